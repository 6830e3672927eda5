/*
 * Writes a dataset as a binary spreadsheet stream. Each export column gets a cell kind once; then
 * row 0 takes the titles, and dbWalkRecords hands each record to a lambda that writes one row of
 * cells. The row count and the cut texts gather in a local report, which is copied out only at the
 * end.
 */
#include "exportxls.h"

#include "codepages.h"
#include "exportlines.h"
#include "fieldlists.h"
#include "fieldvalues.h"
#include "linefile.h"
#include "xlsrecords.h"

#include <algorithm>
#include <cmath>

using db::Dataset;

namespace {

// Turns CRLF into LF and converts to the Western code page. It cuts the bytes at kXlsMaxText,
// counting each cut in cut, and prefixes the 16-bit byte length the label cell carries.
QByteArray textCell(int row, int col, const QString &text, int &cut)
{
    QByteArray t = ToWestern(QString(text).replace("\r\n", "\n"));
    if (t.size() > kXlsMaxText) {
        t.truncate(kXlsMaxText);
        ++cut;
    }
    QByteArray counted;
    xls::put16(counted, int(t.size()));
    return xls::labelCell(row, col, 0, counted + t);
}

enum class CellKind { None, Number, Integer, Text };

// The order of the tests matters: a currency field answers both "f" and "i", so testing "f" first
// makes it a Number, and integers and counters fall to Integer. A column naming no field answers
// no letter and becomes an empty Text cell.
CellKind cellKind(const Dataset *ds, const QString &field)
{
    if (dbIsType(ds, field, "x"))
        return CellKind::None;
    if (dbIsType(ds, field, "f"))
        return CellKind::Number;
    if (dbIsType(ds, field, "i"))
        return CellKind::Integer;
    return CellKind::Text;
}

} // namespace

int dbExportXls(Dataset *dataset, const QString &fileName, const QString &fieldList, int count,
                XlsExportReport *report)
{
    if (!dataset || !dataset->active() || fileName.isEmpty())
        return 0;
    const QList<ExportColumn> columns = dbExportColumns(dataset, fieldList);
    QList<CellKind> kinds;
    QList<const db::Field *> fields;
    for (const ExportColumn &c : columns) {
        kinds.append(cellKind(dataset, c.field));
        fields.append(c.f);
    }
    XlsExportReport r;
    ByteFile file(fileName);
    file.write(xls::record(xls::kBof, QByteArray::fromHex("0000100000000000"))); // version 0, a worksheet
    for (qsizetype c = 0; c < columns.size(); ++c)
        file.write(textCell(0, int(c), columns[c].title, r.textsCut));
    int row = 0;
    // The zero-based position of the first record exported, kept to count what is left; recNo() -
    // 1 turns the record number into that position.
    const int start = count == 0 || dataset->isEmpty() ? 0 : dataset->recNo() - 1;
    r.rows = dbWalkRecords(dataset, count, [&] {
        // Row 16 383 is the last; answering false stops the walk, so r.rows never exceeds
        // kXlsMaxRow.
        if (row >= kXlsMaxRow)
            return false;
        ++row;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const db::Field *f = fields[c];
            switch (kinds[c]) {
            case CellKind::None:
                break;
            case CellKind::Number:
                file.write(xls::numberCell(row, int(c), 0, f->isNull() ? 0.0 : f->asFloat()));
                break;
            case CellKind::Integer:
                // A value is truncated toward zero, so 3.7 becomes 3 and -3.7 becomes -3; a null
                // number is written as 0.
                file.write(xls::numberCell(row, int(c), 0, f->isNull() ? 0.0 : std::trunc(f->asFloat())));
                break;
            case CellKind::Text:
                file.write(textCell(row, int(c), dbFieldText(fields[c]), r.textsCut));
                break;
            }
        }
        return true;
    });
    // The records the format has no row for, counted without moving there.
    const int available = dataset->recordCount() - start;
    // For example, with 20 000 records, count 0 and start 0, the walk stops at 16 383 rows, so
    // recordsLeft is 3 617.
    r.recordsLeft = std::max(0, (count == 0 ? available : std::min(count, available)) - r.rows);
    file.write(xls::record(xls::kEof, {}));
    file.commit();
    if (report)
        *report = r;
    return r.rows;
}
