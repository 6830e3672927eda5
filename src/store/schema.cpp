/*
 * Supplies the built-in schema: the create and upgrade SQL scripts from resources, the columns,
 * tables and indexes the schema step adds, and the version tests that decide whether the upgrade
 * script and the step run. SchemaColumns brings these together. It runs both scripts once on an
 * in-memory SQLite database, reads back each table's columns and appends the additions, keeping
 * the result for the rest of the process.
 */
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
    // A script that is not valid UTF-8 is decoded as a Western code page instead, so a resource
    // saved in either encoding loads.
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

// Declared as the scripts declare: dates and memos carry TEXT, so that their SQLite affinity
// never alters a stored value. All nullable, so that every old row stays valid.
const QList<SchemaAddition> &SchemaAdditions()
{
    // The Beleg entries can carry PRIMARY KEY and NOT NULL without a default only because Beleg is
    // created whole from them; SQLite's ALTER TABLE ADD COLUMN accepts neither.
    static const QList<SchemaAddition> additions = {
        {"Firma", "Strasse", "VARCHAR(70)"},
        {"Firma", "Zusatz", "VARCHAR(70)"},
        {"Firma", "LandISO", "VARCHAR(2)"},
        {"Firma", "UStId", "VARCHAR(20)"},
        {"Firma", "StNr", "VARCHAR(20)"},
        {"Firma", "HRNr", "VARCHAR(40)"},
        {"Firma", "EAdresse", "VARCHAR(100)"},
        {"Firma", "EAdrSchema", "VARCHAR(4) DEFAULT 'EM'"},
        {"Firma", "Kontakt", "VARCHAR(70)"},
        {"Firma", "Telefon", "VARCHAR(30)"},
        {"Firma", "EMail", "VARCHAR(100)"},
        {"Firma", "IBAN", "VARCHAR(34)"},
        {"Firma", "BIC", "VARCHAR(11)"},
        {"Firma", "Kontoinhaber", "VARCHAR(70)"},
        {"Firma", "QRIBAN", "VARCHAR(21)"},
        {"Firma", "BesrId", "VARCHAR(6)"},
        {"Firma", "WaehrungISO", "VARCHAR(3)"},
        {"Adresse", "LandISO", "VARCHAR(2)"},
        {"Adresse", "LeitwegId", "VARCHAR(46)"},
        {"Adresse", "EAdresse", "VARCHAR(100)"},
        {"Adresse", "EAdrSchema", "VARCHAR(4)"},
        {"Adresse", "ZahlZiel", "INTEGER"},
        {"Auftrag", "BelegNr", "VARCHAR(30)"},
        {"Auftrag", "BelegArt", "INTEGER DEFAULT 380"},
        {"Auftrag", "Ausgestellt", "DATETIME TEXT"},
        {"Auftrag", "WaehrungISO", "VARCHAR(3)"},
        {"Auftrag", "Rund05", "LOGICAL"},
        {"Auftrag", "LeitwegId", "VARCHAR(46)"},
        {"Auftrag", "BestellNr", "VARCHAR(50)"},
        {"Auftrag", "UStId", "VARCHAR(20)"},
        {"Auftrag", "LandISO", "VARCHAR(2)"},
        {"Auftrag", "EAdresse", "VARCHAR(100)"},
        {"Auftrag", "EAdrSchema", "VARCHAR(4)"},
        {"Auftrag", "LieferDat", "DATETIME TEXT"},
        {"Auftrag", "LeistVon", "DATETIME TEXT"},
        {"Auftrag", "LeistBis", "DATETIME TEXT"},
        {"Auftrag", "ZahlBed", "MEMO TEXT"},
        {"Auftrag", "ZahlArt", "INTEGER DEFAULT 58"},
        {"Auftrag", "ZahlRef", "VARCHAR(35)"},
        {"Auftrag", "StornoZu", "INTEGER"},
        {"Auftrag", "StorniertDurch", "INTEGER"},
        {"AufPos", "MwStSatz", "FLOAT"},
        {"AufPos", "MwStKat", "VARCHAR(2)"},
        {"AufPos", "EinheitCode", "VARCHAR(3)"},
        {"MwSt", "Kategorie", "VARCHAR(2)"},
        {"MwSt", "BefreiungText", "VARCHAR(255)"},
        {"MwSt", "BefreiungCode", "VARCHAR(30)"},
        {"Artikel", "EinheitCode", "VARCHAR(3)"},
        // The archive of issued documents: rows are only ever inserted.
        {"Beleg", "BelegId", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"Beleg", "AuftrNr", "INTEGER NOT NULL"},
        {"Beleg", "Art", "VARCHAR(10)"},
        {"Beleg", "Name", "VARCHAR(100)"},
        {"Beleg", "Inhalt", "BLOB"},
        {"Beleg", "SHA256", "VARCHAR(64)"},
        {"Beleg", "Erstellt", "DATETIME TEXT"},
    };
    return additions;
}

const QStringList &NewSchemaTables()
{
    static const QStringList tables = {"Beleg"};
    return tables;
}

const QStringList &SchemaAdditionIndexes()
{
    // An invoice's documents are read by its number.
    static const QStringList indexes = {"CREATE INDEX IF NOT EXISTS Beleg_AuftrNr ON Beleg (AuftrNr)"};
    return indexes;
}

QStringList SchemaColumns(const QString &table)
{
    // The scripts are run once on a database in memory: the columns are what SQLite made of
    // them, whatever the scripts' spelling. The step appends its columns after them.
    static const QHash<QString, QStringList> columns = [] {
        QHash<QString, QStringList> all;
        db::SqlConnection schema("kolvane-schema-columns");
        schema.open(":memory:", true);
        // The upgrade script runs after the create script, as it does on a real old database, so
        // the columns it adds follow the created ones.
        schema.runScript(SchemaScript() + "\n" + UpgradeScript());
        QSqlQuery tables("SELECT name FROM sqlite_master WHERE type = 'table'", schema.database());
        while (tables.next()) {
            const QString name = tables.value(0).toString();
            QSqlQuery info(schema.database());
            info.exec("PRAGMA table_info(\"" + name + "\")");
            // Table names are lower-cased here and again in the lookup, so a table is found
            // whatever case the caller uses; column names keep SQLite's spelling.
            while (info.next())
                all[name.toLower()] << info.value(1).toString();
        }
        // Additions are appended after the script columns, in SchemaAdditions order, which is
        // where ALTER TABLE ADD COLUMN puts them.
        for (const SchemaAddition &a : SchemaAdditions())
            all[QString(a.table).toLower()] << a.column;
        return all;
    }();
    return columns.value(table.toLower());
}

bool NeedsUpgrade(const QString &versionText)
{
    // "4.1" and "4,1" both give 4.1 and skip the upgrade script, while "4.08" or "4.0" still runs
    // it.
    return ParseFloat(versionText) < 4.09;
}

bool NeedsSchemaStep(const QString &versionText)
{
    // Both texts are read alike: "4.20" is the step's version, "4.10" is below it.
    return ParseFloat(versionText) < ParseFloat(kSchemaVersion);
}
