#include "exportcommand.h"

#include "commanddatabase.h"
#include "errors.h"
#include "exportfile.h"
#include "tdbm.h"

#include <QFileInfo>
#include <cstdio>

namespace {

// The cached dataset of a table: "Adresse" or "aAdresse", in any letter case.
db::Dataset *tableOf(TDBM &dbm, const QString &table)
{
    for (db::Dataset *ds : {&dbm.aAuftrag, &dbm.aPos, &dbm.aArtikel, &dbm.aMwst, &dbm.aAdresse, &dbm.aTitel,
                            &dbm.aKontxt, &dbm.aFirma})
        if (ds->name().compare(table, Qt::CaseInsensitive) == 0 ||
            ds->name().mid(1).compare(table, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

} // namespace

bool isExportCommand(const QStringList &arguments)
{
    return arguments.contains("--export");
}

int runExportCommand(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf("--export");
    const QString table = arguments.value(at + 1);
    const QString file = arguments.value(at + 2);
    const qsizetype dbAt = arguments.indexOf("--db");
    const QString dbFile = dbAt >= 0 ? arguments.value(dbAt + 1) : QString();
    if (table.isEmpty() || file.isEmpty() || table.startsWith("--") || file.startsWith("--") ||
        (dbAt >= 0 && dbFile.isEmpty()))
        return CommandFailed("Aufruf: kolvane --export <Tabelle> <Datei> [--db <Datenbank>]");
    try {
        TDBM dbm;
        if (const QString reason = OpenCommandDatabase(dbm, dbFile); !reason.isEmpty())
            return CommandFailed(reason);
        db::Dataset *ds = tableOf(dbm, table);
        if (!ds)
            return CommandFailed(QString("Die Tabelle %1 gibt es nicht.").arg(table));
        const int n = dbExportFile(ds, QFileInfo(file).absoluteFilePath(), "*", 0);
        std::fprintf(stderr, "%s\n", QString("%1 exportiert -> %2").arg(n).arg(file).toLocal8Bit().constData());
    } catch (const Error &e) {
        return CommandFailed(e.message());
    }
    return 0;
}
