#include "exportcommand.h"

#include "codepagecheck.h"
#include "commanddatabase.h"
#include "errors.h"
#include "exportfile.h"
#include "tdbm.h"

#include <QFileInfo>

int runExportCommand(const QString &table, const QString &file, const QString &dbFile)
{
    try {
        TDBM dbm;
        const StoreTable *opened = dbm.openedTable(table);
        if (!opened)
            return CommandFailed(QString("Die Tabelle %1 gibt es nicht.").arg(table));
        db::Dataset *ds = opened->dataset;
        // The program shows the positions of one invoice at a time; the export takes all of them.
        if (ds == &dbm.aPos)
            dbm.aPos.setFiltered(false);
        dbm.setLargeDatasets({ds});
        OpenCommandDatabase(dbm, dbFile);
        // Nobody can be asked for another code page here: what it cannot hold is named.
        const QList<CodePageMiss> misses = dbCodePageMisses(ds, file, "*", 0);
        const int n = dbExportFile(ds, file, "*", 0);
        CommandSays(QString("%1 exportiert -> %2").arg(n).arg(file));
        if (!misses.isEmpty())
            CommandSays(CodePageMissCount(misses) + QString("; in %1 steht an ihrer Stelle „?“:\n%2")
                                                        .arg(QFileInfo(file).fileName(), CodePageMissLines(misses, 50)));
    } catch (const Error &e) {
        return CommandFailed(e.message());
    }
    return 0;
}
