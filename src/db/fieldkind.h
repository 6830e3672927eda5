#pragma once
// The kinds of fields the program's tables hold.

#include <QString>

namespace db {

enum class FieldKind {
    String,
    Integer,
    LargeInt,
    AutoInc,
    Float,
    Currency,
    Boolean,
    Date,
    Time,
    DateTime,
    Memo,
    FormattedMemo,
    Graphic,
    Blob,
};

bool isTextKind(FieldKind k);    // String, Memo, FormattedMemo
bool isNumberKind(FieldKind k);  // Integer, LargeInt, AutoInc, Float, Currency
bool isIntegerKind(FieldKind k); // Integer, LargeInt, AutoInc
bool isDateKind(FieldKind k);    // Date, Time, DateTime
bool isBinaryKind(FieldKind k);  // Graphic, Blob
QString kindName(FieldKind k);

} // namespace db
