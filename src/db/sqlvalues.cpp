/*
 * Converts field values between the program's QVariant forms and the values bound to or read from
 * SQLite, choosing by FieldKind rather than by the variant's own type. Outgoing nulls become typed
 * nulls, so a binding keeps the column's type; incoming nulls become an invalid QVariant.
 * kindOfDeclaredType reads only the first word of a declared column type, plus an optional size in
 * parentheses.
 */
#include "sqlvalues.h"

#include "dates.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

namespace db {

QVariant toSqlValue(const QVariant &value, FieldKind kind)
{
    if (!value.isValid() || value.isNull()) {
        if (isBinaryKind(kind))
            return QVariant(QMetaType::fromType<QByteArray>());
        // For example, a null Boolean becomes a null qlonglong.
        if (isNumberKind(kind) || kind == FieldKind::Boolean)
            return QVariant(QMetaType::fromType<qlonglong>());
        return QVariant(QMetaType::fromType<QString>());
    }
    switch (kind) {
    case FieldKind::Boolean: return value.toBool() ? 1 : 0;
    case FieldKind::Date:
    case FieldKind::Time:
    // A date of 5 March 2020 is written as "2020-03-05 00:00:00"; the time part is always
    // included.
    case FieldKind::DateTime: return value.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    case FieldKind::Float:
    case FieldKind::Currency: return value.toDouble();
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc: return value.toLongLong();
    case FieldKind::Graphic:
    case FieldKind::Blob: return value.toByteArray();
    default: return value.toString();
    }
}

QVariant fromSqlValue(const QVariant &value, FieldKind kind)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    // Any non-zero number, or the text "true" in any case, counts as true; "0" and "false" both
    // give false.
    case FieldKind::Boolean: return value.toLongLong() != 0 || value.toString().compare("true", Qt::CaseInsensitive) == 0;
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: {
        const QDateTime dt = ParseIsoDateTime(value.toString());
        // Text that is not an ISO date reads as null rather than raising an error.
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldKind::Float:
    case FieldKind::Currency: return value.toDouble();
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc: return value.toLongLong();
    case FieldKind::Graphic:
    case FieldKind::Blob: return value.toByteArray();
    default: return value.toString();
    }
}

FieldKind kindOfDeclaredType(const QString &declared, int *size)
{
    // "VARCHAR(30)" gives String with size 30. "DATETIME TEXT" gives DateTime with size 0, because
    // only a parenthesized number directly after the word counts.
    static const QRegularExpression re(R"(^\s*([A-Za-z]+)\s*(?:\(\s*(\d+)\s*\))?)");
    const auto m = re.match(declared);
    const QString word = m.captured(1).toUpper();
    if (size)
        *size = m.captured(2).toInt();
    static const QHash<QString, FieldKind> kinds = {
        {"VARCHAR", FieldKind::String},     {"CHAR", FieldKind::String},       {"TEXT", FieldKind::String},
        {"STRING", FieldKind::String},      {"INTEGER", FieldKind::Integer},   {"INT", FieldKind::Integer},
        {"SMALLINT", FieldKind::Integer},   {"LARGEINT", FieldKind::LargeInt}, {"BIGINT", FieldKind::LargeInt},
        {"AUTOINC", FieldKind::AutoInc},    {"FLOAT", FieldKind::Float},       {"REAL", FieldKind::Float},
        {"DOUBLE", FieldKind::Float},       {"CURRENCY", FieldKind::Currency}, {"LOGICAL", FieldKind::Boolean},
        {"BOOLEAN", FieldKind::Boolean},    {"DATE", FieldKind::Date},         {"TIME", FieldKind::Time},
        {"DATETIME", FieldKind::DateTime},  {"TIMESTAMP", FieldKind::DateTime}, {"MEMO", FieldKind::Memo},
        {"FORMATTEDMEMO", FieldKind::FormattedMemo}, {"GRAPHIC", FieldKind::Graphic}, {"BLOB", FieldKind::Blob}};
    // Unknown words and an empty declaration both fall back to String.
    return kinds.value(word, FieldKind::String);
}

} // namespace db
