/*
 * Copies the invoice row, its positions and the company row into memory datasets through prepared,
 * forward-only queries, turning ISO date texts into dates on the way. The positions are wrapped in
 * PositionRows, which keeps running sums of Feld1 to Feld3 as the print steps through them. first
 * resets those sums, so each pass starts from 0.
 */
#include "invoicesnapshot.h"

#include "dberror.h"
#include "numbers.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace report {

namespace {

QVariant readValue(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        static const QRegularExpression iso(R"(^\d{4}-\d\d-\d\d( \d\d:\d\d:\d\d)?$)");
        const QString s = v.toString();
        // Most texts are no date: only one of a date's lengths is tried against the pattern.
        if ((s.size() == 10 || s.size() == 19) && iso.match(s).hasMatch())
            return QDateTime::fromString(s.left(10), "yyyy-MM-dd").date();
    }
    return v;
}

} // namespace

std::unique_ptr<MemoryDataset> queryRows(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(db);
    // The rows are read only once, into the copy.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw db::DbError("Der Auftrag kann nicht gelesen werden: " + db::SqlCause(q.lastError()));
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        throw db::DbError("Der Auftrag kann nicht gelesen werden: " + db::SqlCause(q.lastError()));
    QStringList fields;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        fields << rec.fieldName(i);
    auto rows = std::make_unique<MemoryDataset>(fields);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i)
            row << readValue(q.value(i));
        rows->appendRow(row);
    }
    // The copy is rewound before it is returned, so callers start on the first row.
    rows->first();
    return rows;
}

void PositionRows::first()
{
    m_sums = {};
    m_rows->first();
    addRow();
}

void PositionRows::next()
{
    m_rows->next();
    addRow();
}

void PositionRows::addRow()
{
    // At eof nothing is added, so a next past the end leaves the sums unchanged.
    if (m_rows->eof())
        return;
    // Each row reached adds Feld1, Feld2 and Feld3 into sums 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
        m_sums.at(size_t(i)) += ParseFloat(m_rows->value(QString("Feld%1").arg(i + 1)).toString());
}

InvoiceSnapshot readInvoice(const QSqlDatabase &db, qlonglong auftrNr)
{
    InvoiceSnapshot s;
    s.invoice = queryRows(db, "SELECT * FROM Auftrag WHERE AuftrNr = ?", {auftrNr});
    s.positions = std::make_unique<PositionRows>(
        queryRows(db, "SELECT * FROM AufPos WHERE AuftrNr = ? ORDER BY SortNr, PosNr", {auftrNr}));
    s.company = queryRows(db, "SELECT * FROM Firma LIMIT 1", {});
    return s;
}

} // namespace report
