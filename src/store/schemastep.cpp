#include "schemastep.h"

#include "causes.h"
#include "dberror.h"
#include "schema.h"
#include "sqlconnection.h"
#include "sqlvalues.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

using db::DbError;
using db::SqlConnection;

namespace {

QString storedVersion(SqlConnection &c)
{
    if (!c.tableExists("Ini"))
        return {};
    return c.queryValue("select Value from Ini where Name = ? collate nocase", {"Version"}).toString();
}

// The columns of a table with their declared types, names in lower case; empty when the table
// is missing.
QHash<QString, QString> columnsOf(SqlConnection &c, const QString &table)
{
    QHash<QString, QString> columns;
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    if (!q.exec("PRAGMA table_info(\"" + table + "\")"))
        throw DbError(QString("Die Spalten der Tabelle %1 können nicht gelesen werden: %2").arg(table, db::SqlCause(q.lastError())));
    while (q.next())
        columns.insert(q.value(1).toString().toLower(), q.value(2).toString());
    q.finish();
    return columns;
}

void createTable(SqlConnection &c, const QString &table)
{
    QStringList columns;
    for (const SchemaAddition &a : SchemaAdditions())
        if (table == a.table)
            columns << QString("%1 %2").arg(a.column, a.declaration);
    c.exec("CREATE TABLE " + table + " (\n  " + columns.join(",\n  ") + "\n)");
}

// Adds what the tables lack. A column that is there already is kept when it holds the same
// kind of value; one of another kind belongs to something else and stops the step.
void addMissing(SqlConnection &c)
{
    QHash<QString, QHash<QString, QString>> tables;
    for (const SchemaAddition &a : SchemaAdditions()) {
        const QString table = a.table;
        if (!tables.contains(table)) {
            tables.insert(table, columnsOf(c, table));
            if (tables[table].isEmpty()) {
                if (!NewSchemaTables().contains(table))
                    throw DbError(QString("Die Tabelle %1 fehlt.").arg(table));
                createTable(c, table);
                tables[table] = columnsOf(c, table);
            }
        }
        const QString column = QString(a.column);
        const auto have = tables[table].constFind(column.toLower());
        if (have == tables[table].cend()) {
            c.exec(QString("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, a.declaration));
            continue;
        }
        if (db::kindOfDeclaredType(*have) != db::kindOfDeclaredType(a.declaration))
            throw DbError(QString("Die Spalte %1.%2 ist schon vorhanden, aber vom Typ %3 statt %4.")
                              .arg(table, column, have->isEmpty() ? QString("(ohne Typ)") : *have,
                                   QString(a.declaration).section(' ', 0, 0)));
    }
    for (const QString &index : SchemaAdditionIndexes())
        c.exec(index);
}

void writeVersion(SqlConnection &c)
{
    const QVariantList args = {QString(kSchemaVersion), "Version"};
    const QString now = "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')";
    if (c.exec("UPDATE Ini SET Value = ?, Date = " + now + " WHERE Name = ? COLLATE NOCASE", args) == 0)
        c.exec("INSERT INTO Ini (Value, Name) VALUES (?, ?)", args);
}

void step(SqlConnection &c)
{
    if (NeedsUpgrade(storedVersion(c)))
        c.runScript(UpgradeScript());
    addMissing(c);
    // The codes that carry VAT are standard-rated; the others wait for the user's category.
    c.exec("UPDATE MwSt SET Kategorie = 'S' WHERE Satz > 0 AND (Kategorie IS NULL OR Kategorie = '')");
    writeVersion(c);
}

[[noreturn]] void openFailed(const SqlConnection &c, const QString &cause)
{
    throw db::OpenError(QString("Die Datenbank \"%1\" kann nicht geöffnet werden: %2")
                            .arg(QDir::toNativeSeparators(c.fileName()), cause),
                        cause);
}

} // namespace

bool RunSchemaStep(SqlConnection &c)
{
    // Read first without the lock: a file that is up to date is opened without any write.
    if (!NeedsSchemaStep(storedVersion(c)))
        return false;
    try {
        SqlConnection::WriteTransaction transaction(c);
        if (!NeedsSchemaStep(storedVersion(c)))
            return false; // another instance did it while this one waited
        // A damaged file is not written: the repair starts from it as it is.
        if (c.queryValue("PRAGMA quick_check").toString() != "ok")
            openFailed(c, SqliteCause(SQLITE_CORRUPT, {}));
        step(c);
        transaction.commit();
        return true;
    } catch (const db::OpenError &) {
        throw;
    } catch (const DbError &e) {
        openFailed(c, QString("Sie kann nicht auf den Stand der Version %1 gebracht werden und bleibt, wie sie "
                              "war.\n\n%2")
                          .arg(kSchemaVersion, e.message()));
    }
}
