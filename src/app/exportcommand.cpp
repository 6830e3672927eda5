#include "exportcommand.h"

#include "codepagecheck.h"
#include "commanddatabase.h"
#include "errors.h"
#include "exportfile.h"
#include "tdbm.h"

#include <QFileInfo>
#include <cstdio>

namespace {

// The cached dataset of a table the program opens: "Adresse" or "aAdresse", in any letter case.
db::Dataset *tableOf(TDBM &dbm, const QString &table)
{
    for (db::Dataset *ds : {&dbm.aAuftrag, &dbm.aPos, &dbm.aArtikel, &dbm.aMwst, &dbm.aAdresse, &dbm.aTitel, &dbm.aFirma})
        if (ds->name().compare(table, Qt::CaseInsensitive) == 0 ||
            ds->name().mid(1).compare(table, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

} // namespace

int runExportCommand(const QString &table, const QString &file, const QString &dbFile)
{
    try {
        TDBM dbm;
        db::Dataset *ds = tableOf(dbm, table);
        if (!ds)
            return CommandFailed(QString("Die Tabelle %1 gibt es nicht.").arg(table));
        // The program shows the positions of one invoice at a time; the export takes all of them.
        if (ds == &dbm.aPos)
            dbm.aPos.setFiltered(false);
        dbm.setLargeDatasets({ds});
        if (const QString reason = OpenCommandDatabase(dbm, dbFile); !reason.isEmpty())
            return CommandFailed(reason);
        // Nobody can be asked for another code page here: what it cannot hold is named.
        const QList<CodePageMiss> misses = dbCodePageMisses(ds, file, "*", 0);
        const int n = dbExportFile(ds, file, "*", 0);
        std::fprintf(stderr, "%s\n", QString("%1 exportiert -> %2").arg(n).arg(file).toLocal8Bit().constData());
        if (!misses.isEmpty())
            std::fprintf(stderr, "%s\n",
                         (CodePageMissCount(misses) + QString("; in %1 steht an ihrer Stelle „?“:\n%2")
                                                          .arg(QFileInfo(file).fileName(), CodePageMissLines(misses, 50)))
                             .toLocal8Bit()
                             .constData());
    } catch (const Error &e) {
        return CommandFailed(e.message());
    }
    return 0;
}
