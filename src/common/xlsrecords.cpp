/*
 * Builds the byte records of the binary spreadsheet format. The put helpers append little-endian
 * integers and doubles, record puts type and data length in front of the data, and the cell
 * builders place the six-byte row, column and format head before the value.
 */
#include "xlsrecords.h"

#include <QtEndian>

namespace xls {

namespace {

QByteArray cellHead(int row, int column, int format)
{
    QByteArray d;
    put16(d, row);
    put16(d, column);
    put16(d, format);
    return d;
}

} // namespace

void put8(QByteArray &b, int v)
{
    b.append(char(quint8(v)));
}

// Only the low 16 bits are kept, so a value of 70000 is written as 4464.
void put16(QByteArray &b, int v)
{
    char bytes[2];
    qToLittleEndian<quint16>(quint16(v), bytes);
    b.append(bytes, 2);
}

void put32(QByteArray &b, quint32 v)
{
    char bytes[4];
    qToLittleEndian<quint32>(v, bytes);
    b.append(bytes, 4);
}

void putDouble(QByteArray &b, double v)
{
    char bytes[8];
    qToLittleEndian<double>(v, bytes);
    b.append(bytes, 8);
}

QByteArray record(int type, const QByteArray &data)
{
    QByteArray r;
    r.reserve(4 + data.size());
    put16(r, type);
    // The length is not checked against kMaxRecordData here.
    put16(r, int(data.size()));
    return r + data;
}

// A number cell is 4 bytes of record head, 6 of cell head and 8 of double: 18 bytes, with a length
// field of 14.
QByteArray numberCell(int row, int column, int format, double value)
{
    QByteArray d = cellHead(row, column, format);
    putDouble(d, value);
    return record(kNumber, d);
}

QByteArray blankCell(int row, int column, int format)
{
    return record(kBlank, cellHead(row, column, format));
}

QByteArray labelCell(int row, int column, int format, const QByteArray &text)
{
    return record(kLabel, cellHead(row, column, format) + text);
}

} // namespace xls
