#include "sqlvalues.h"

#include "dates.h"

#include <QDateTime>
#include <QRegularExpression>

namespace db {

QVariant toSqlValue(const QVariant &value, FieldKind kind)
{
    if (!value.isValid() || value.isNull()) {
        if (isBinaryKind(kind))
            return QVariant(QMetaType::fromType<QByteArray>());
        if (isNumberKind(kind) || kind == FieldKind::Boolean)
            return QVariant(QMetaType::fromType<qlonglong>());
        return QVariant(QMetaType::fromType<QString>());
    }
    switch (kind) {
    case FieldKind::Boolean: return value.toBool() ? 1 : 0;
    case FieldKind::Date:
    case FieldKind::Time:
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
    case FieldKind::Boolean: return value.toLongLong() != 0 || value.toString().compare("true", Qt::CaseInsensitive) == 0;
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: {
        const QDateTime dt = ParseIsoDateTime(value.toString());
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
    static const QRegularExpression re(R"(^\s*([A-Za-z]+)\s*(?:\(\s*(\d+)\s*\))?)");
    const auto m = re.match(declared);
    const QString word = m.captured(1).toUpper();
    if (size)
        *size = m.captured(2).toInt();
    if (word == "VARCHAR" || word == "CHAR" || word == "TEXT" || word == "STRING")
        return FieldKind::String;
    if (word == "INTEGER" || word == "INT" || word == "SMALLINT")
        return FieldKind::Integer;
    if (word == "LARGEINT" || word == "BIGINT")
        return FieldKind::LargeInt;
    if (word == "AUTOINC")
        return FieldKind::AutoInc;
    if (word == "FLOAT" || word == "REAL" || word == "DOUBLE")
        return FieldKind::Float;
    if (word == "CURRENCY")
        return FieldKind::Currency;
    if (word == "LOGICAL" || word == "BOOLEAN")
        return FieldKind::Boolean;
    if (word == "DATE")
        return FieldKind::Date;
    if (word == "TIME")
        return FieldKind::Time;
    if (word == "DATETIME" || word == "TIMESTAMP")
        return FieldKind::DateTime;
    if (word == "MEMO")
        return FieldKind::Memo;
    if (word == "FORMATTEDMEMO")
        return FieldKind::FormattedMemo;
    if (word == "GRAPHIC")
        return FieldKind::Graphic;
    if (word == "BLOB")
        return FieldKind::Blob;
    return FieldKind::String;
}

} // namespace db
