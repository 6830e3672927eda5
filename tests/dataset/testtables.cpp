/*
 * Builds datasets for the tests. makeTable fills a fixed ten-field in-memory table from rows of
 * values, and makeAddressTable opens an empty address table. SqliteTable opens a table of a SQLite
 * file inside its own sandbox. Its post and delete hooks write every change straight back through
 * WriteUnit. It lets tests query the file directly.
 */
#include "testtables.h"

#include "sandbox.h"
#include "sqlconnection.h"
#include "tableprovider.h"
#include "writeunit.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace db;

std::unique_ptr<Dataset> makeTable(const QList<QVariantList> &rows, const QString &name)
{
    auto ds = std::make_unique<Dataset>(name);
    FieldDef nr = fieldDef("Nr", FieldKind::AutoInc);
    ds->setFieldDefs({nr, fieldDef("Name", FieldKind::String, 30), fieldDef("Ort", FieldKind::String, 30),
                      fieldDef("Preis", FieldKind::Float), fieldDef("Betrag", FieldKind::Currency),
                      fieldDef("Bezahlt", FieldKind::Boolean), fieldDef("Datum", FieldKind::Date),
                      fieldDef("Notiz", FieldKind::Memo), fieldDef("Bild", FieldKind::Blob),
                      fieldDef("Gross", FieldKind::LargeInt)});
    ds->open();
    for (const QVariantList &r : rows) {
        ds->append();
        // Invalid values leave their field untouched, so a row can be shorter than the field list
        // or skip fields. Each value is first converted to its field's kind.
        for (int i = 0; i < r.size(); ++i)
            if (r[i].isValid())
                ds->setFieldValue(i, Field::convert(r[i], ds->field(i)->kind(), ds->field(i)->name()));
        ds->post();
    }
    // Applies all appended rows at once, then rests on the first record so that tests start at the
    // beginning.
    ds->applyUpdates();
    ds->first();
    return ds;
}

std::unique_ptr<Dataset> makeAddressTable()
{
    auto ds = std::make_unique<Dataset>("aAdresse");
    QList<FieldDef> defs{fieldDef("Nr", FieldKind::Integer)};
    for (const char *n : {"Name", "Vorname", "Anrede", "Firma", "Zusatz", "Strasse", "PLZ", "Ort", "Land"})
        defs.append(fieldDef(n, FieldKind::String, 60));
    ds->setFieldDefs(defs);
    ds->open();
    return ds;
}

SqliteTable::SqliteTable(const QString &schema, const QString &table) : m_box(std::make_unique<Sandbox>())
{
    // A running number gives every SqliteTable a connection name of its own, such as "testtable1"
    // and then "testtable2".
    static int serial = 0;
    m_connection = std::make_unique<SqlConnection>(QString("testtable%1").arg(++serial));
    m_connection->open(m_box->path("tables.auf"), true);
    m_connection->runScript(schema);
    m_dataset = std::make_unique<Dataset>("a" + table);
    m_dataset->setProvider(std::make_shared<TableProvider>(*m_connection, table));
    // Written as the program writes its cached tables.
    SqlConnection &connection = *m_connection;
    // The hooks capture the connection by reference. This holds because the destructor drops the
    // dataset before the connection.
    m_dataset->afterPost = [&connection](Dataset &ds) { WriteUnit::writeBack(connection, ds, WriteUnit::Report::Box); };
    m_dataset->afterDelete = [&connection](Dataset &ds, const RecordValues &) {
        WriteUnit::writeBack(connection, ds, WriteUnit::Report::Box);
    };
    m_dataset->open();
}

// The order is needed: the dataset goes before the connection its provider and hooks use, and the
// connection goes before the sandbox holding its file.
SqliteTable::~SqliteTable()
{
    m_dataset.reset();
    m_connection.reset();
    m_box.reset();
}

QStringList SqliteTable::column(const QString &sql) const
{
    QStringList out;
    QSqlQuery q(m_connection->database());
    // A failed query answers a single entry, "?" followed by the database error, instead of
    // throwing.
    if (!q.exec(sql))
        return {"?" + q.lastError().text()};
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

QString SqliteTable::path(const QString &relative) const
{
    return m_box->path(relative);
}
