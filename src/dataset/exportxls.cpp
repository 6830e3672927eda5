#include "exportxls.h"

#include "codepages.h"
#include "exportlines.h"
#include "fieldlists.h"
#include "fieldvalues.h"
#include "linefile.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

using db::Dataset;

namespace {

void put16(QByteArray &b, int v)
{
    char bytes[2];
    qToLittleEndian<quint16>(quint16(v), bytes);
    b.append(bytes, 2);
}

QByteArray record(int type, const QByteArray &data)
{
    QByteArray r;
    put16(r, type);
    put16(r, int(data.size()));
    return r + data;
}

QByteArray cellHead(int row, int col)
{
    QByteArray d;
    put16(d, row);
    put16(d, col);
    put16(d, 0); // format index
    return d;
}

QByteArray numberCell(int row, int col, double value)
{
    QByteArray d = cellHead(row, col);
    char bytes[8];
    qToLittleEndian<double>(value, bytes);
    d.append(bytes, 8);
    return record(0x0203, d);
}

QByteArray textCell(int row, int col, const QString &text, int &cut)
{
    QByteArray t = ToWestern(QString(text).replace("\r\n", "\n"));
    if (t.size() > kXlsMaxText) {
        t.truncate(kXlsMaxText);
        ++cut;
    }
    QByteArray d = cellHead(row, col);
    put16(d, int(t.size()));
    return record(0x0204, d + t);
}

enum class CellKind { None, Number, Integer, Text };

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
    file.write(record(0x0809, QByteArray::fromHex("0000100000000000"))); // version 0, a worksheet
    for (qsizetype c = 0; c < columns.size(); ++c)
        file.write(textCell(0, int(c), columns[c].title, r.textsCut));
    int row = 0;
    const int start = count == 0 || dataset->isEmpty() ? 0 : dataset->recNo() - 1;
    r.rows = dbWalkRecords(dataset, count, [&] {
        if (row >= kXlsMaxRow)
            return false;
        ++row;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const db::Field *f = fields[c];
            switch (kinds[c]) {
            case CellKind::None:
                break;
            case CellKind::Number:
                file.write(numberCell(row, int(c), f->isNull() ? 0.0 : f->asFloat()));
                break;
            case CellKind::Integer:
                file.write(numberCell(row, int(c), f->isNull() ? 0.0 : std::trunc(f->asFloat())));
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
    r.recordsLeft = std::max(0, (count == 0 ? available : std::min(count, available)) - r.rows);
    file.write(record(0x000A, {}));
    file.commit();
    if (report)
        *report = r;
    return r.rows;
}
