#include "schema.h"

#include "codepages.h"
#include "files.h"
#include "numbers.h"
#include "sqlconnection.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringDecoder>

namespace {
QString scriptText(const char *name)
{
    const QByteArray bytes = LoadResourceText(name);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? FromWestern(bytes) : text;
}
} // namespace

QString SchemaScript()
{
    return scriptText("crea_db.sql");
}

QString UpgradeScript()
{
    return scriptText("db_up_4.1.sql");
}

QStringList SchemaColumns(const QString &table)
{
    // The scripts are run once on a database in memory: the columns are what SQLite made of
    // them, whatever the scripts' spelling.
    static const QHash<QString, QStringList> columns = [] {
        QHash<QString, QStringList> all;
        db::SqlConnection schema("kolvane-schema-columns");
        schema.open(":memory:", true);
        schema.runScript(SchemaScript() + "\n" + UpgradeScript());
        QSqlQuery tables("SELECT name FROM sqlite_master WHERE type = 'table'", schema.database());
        while (tables.next()) {
            const QString name = tables.value(0).toString();
            QSqlQuery info(schema.database());
            info.exec("PRAGMA table_info(\"" + name + "\")");
            while (info.next())
                all[name.toLower()] << info.value(1).toString();
        }
        return all;
    }();
    return columns.value(table.toLower());
}

bool NeedsUpgrade(const QString &versionText)
{
    return ParseFloat(versionText) < 4.09;
}
