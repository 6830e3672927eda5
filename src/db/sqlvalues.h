#pragma once
// How field values are stored in SQLite: dates as ISO text "yyyy-MM-dd HH:mm:ss" (an empty
// date is NULL), yes/no as 1 or 0, everything else as its own type. Read back by the field's
// kind, never by the storage class SQLite reports.

#include "fieldkind.h"

#include <QVariant>

namespace db {

QVariant toSqlValue(const QVariant &value, FieldKind kind);
QVariant fromSqlValue(const QVariant &value, FieldKind kind);
// The kind and size a declared column type stands for ("VARCHAR(30)", "DATETIME TEXT", ...).
FieldKind kindOfDeclaredType(const QString &declared, int *size = nullptr);

} // namespace db
