#pragma once
// What an invoice print reads from the file: the invoice row, its positions in SortNr order and
// the company row, copied when the print starts. Printing walks the copies, so the data
// module's datasets and the cursor of the page on screen never move.

#include "reportdata.h"

#include <QSqlDatabase>
#include <array>
#include <memory>

namespace report {

// Rows of a query; dates stored as ISO text come back as dates.
std::unique_ptr<MemoryDataset> queryRows(const QSqlDatabase &db, const QString &sql, const QVariantList &params);

// The positions; rewinding sets the sums of Feld1, Feld2 and Feld3 to 0, and every row
// reached adds its fields (read as numbers; a text adds 0).
class PositionRows : public ReportDataset {
public:
    explicit PositionRows(std::unique_ptr<MemoryDataset> rows) : m_rows(std::move(rows)) {}
    void first() override;
    void next() override;
    bool eof() const override { return m_rows->eof(); }
    QVariant value(const QString &field) const override { return m_rows->value(field); }
    double fieldSum(int n) const { return m_sums.at(size_t(n - 1)); } // n 1 to 3

private:
    void addRow();
    std::unique_ptr<MemoryDataset> m_rows;
    std::array<double, 3> m_sums{};
};

struct InvoiceSnapshot {
    std::unique_ptr<MemoryDataset> invoice, company;
    std::unique_ptr<PositionRows> positions;
};

// Raises DbError when the file cannot be read.
InvoiceSnapshot readInvoice(const QSqlDatabase &db, qlonglong auftrNr);

} // namespace report
