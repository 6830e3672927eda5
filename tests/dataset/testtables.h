#pragma once
// Small in-memory tables for the toolkit tests.

#include "dataset.h"

#include <QVariantList>
#include <memory>

// Fields Nr (autoinc), Name (text 30), Ort (text), Preis (float), Betrag (currency),
// Bezahlt (yes/no), Datum (date), Notiz (memo), Bild (blob), Gross (64-bit integer).
std::unique_ptr<db::Dataset> makeTable(const QList<QVariantList> &rows, const QString &name = "aTest");
// Fields Nr, Name, Vorname, Anrede, Firma, Zusatz, Strasse, PLZ, Ort, Land (all text but Nr).
std::unique_ptr<db::Dataset> makeAddressTable();

// A table in a SQLite file of its own (in a sandbox), opened as a dataset that writes every
// post and delete back at once through a write unit, as the data module does: a write the file
// refuses is taken back, the typed values are offered again, "Fehler update" is shown and
// ReportedError raised.
class Sandbox;
namespace db {
class SqlConnection;
}
class SqliteTable {
public:
    // schema: the CREATE statements (and rows); table: the one opened as the dataset.
    SqliteTable(const QString &schema, const QString &table);
    ~SqliteTable();
    SqliteTable(const SqliteTable &) = delete;
    SqliteTable &operator=(const SqliteTable &) = delete;

    db::Dataset &dataset() const { return *m_dataset; }
    db::Dataset *operator->() const { return m_dataset.get(); }
    // The first column of every row the query answers, as text.
    QStringList column(const QString &sql) const;
    QString path(const QString &relative) const;

private:
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<db::SqlConnection> m_connection;
    std::unique_ptr<db::Dataset> m_dataset;
};
