#pragma once
// The records of Excel's binary file format, which both the table export's spreadsheet stream
// and the report's workbook write: a record is its type and the length of its data (16 bits
// each, little-endian), then the data. Cell records begin with their row, column and the index
// of their cell format.

#include <QByteArray>

namespace xls {

enum RecordType : int {
    kBof = 0x0809,
    kEof = 0x000A,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBlank = 0x0201,
};

// The most data a record of the workbook format holds.
constexpr int kMaxRecordData = 8224;

void put8(QByteArray &b, int v);
void put16(QByteArray &b, int v);
void put32(QByteArray &b, quint32 v);
void putDouble(QByteArray &b, double v);

QByteArray record(int type, const QByteArray &data);
// A number cell.
QByteArray numberCell(int row, int column, int format, double value);
// A cell with a format and no value.
QByteArray blankCell(int row, int column, int format);
// A text cell; text is the text as the format's version stores it (its length, then its
// characters).
QByteArray labelCell(int row, int column, int format, const QByteArray &text);

} // namespace xls
