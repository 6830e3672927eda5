/*
 * Converts between a field kind's stored form, typed text and display text, and reads and writes
 * the field's value through its dataset by column index. setValue and setAsString (without a
 * handler) pass through convert or fromText before the dataset sees the value. The as... readers
 * accept any stored type and give 0, false or an invalid date on null. Failed conversions raise
 * DbError with a German message naming the text, the wanted value and the field.
 */
#include "field.h"

#include "dataset.h"
#include "dates.h"
#include "dberror.h"
#include "numbers.h"
#include "userformats.h"

#include <QRegularExpression>
#include <cmath>

namespace db {

namespace {
// Always throws, so code after a failed check never runs: badValue("abc", "Zahlenwert", "Preis")
// reads 'abc' ist kein gültiger Zahlenwert für das Feld 'Preis'.
[[noreturn]] void badValue(const QString &text, const QString &what, const QString &field)
{
    throw DbError(QString("'%1' ist kein gültiger %2 für das Feld '%3'").arg(text, what, field));
}

// An invalid QVariant and a typed null both count as null, so a cleared field and a database NULL
// read alike.
bool isNullVariant(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Apostrophes are dropped as grouping marks. A user separator other than point or comma is removed
// (thousands) or turned into a point (decimal). Points and commas are left to WithDecimalPoint.
QVariant numberFromText(const QString &text, FieldKind kind, const QString &field)
{
    const UserFormats &f = userFormats();
    QString t = text.trimmed();
    t.remove('\'');
    if (f.thousandSeparator != '.' && f.thousandSeparator != ',')
        t.remove(f.thousandSeparator);
    if (f.decimalSeparator != '.' && f.decimalSeparator != ',')
        t.replace(f.decimalSeparator, '.');
    // A point or comma that cannot group thousands is the decimal mark, whatever the user's
    // separators: "19.90" typed under German formats is 19,90, not 1990.
    t = WithDecimalPoint(t);
    // Accepts an optional sign, digits with an optional point or a leading point, and an optional
    // exponent: "1e3" and ".5" pass, a comma left over fails.
    static const QRegularExpression number(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
    if (!number.match(t).hasMatch())
        badValue(text, isIntegerKind(kind) ? "Ganzzahlwert" : "Zahlenwert", field);
    const double v = t.toDouble();
    if (isIntegerKind(kind)) {
        // Integer kinds take only whole values within the bound, so "2.0" gives 2 and "2.5" raises
        // DbError.
        if (v != std::floor(v) || std::fabs(v) > 9.2e18)
            badValue(text, "Ganzzahlwert", field);
        return qlonglong(v);
    }
    return v;
}
} // namespace

Field::Field(Dataset *dataset, int index, FieldDef def)
    : m_dataset(dataset), m_index(index), m_def(std::move(def))
{
}

// An explicit width wins. Strings use their size held between 4 and 40 (size 0 gives 4, size 100
// gives 40), and other kinds get 10.
int Field::displayWidth() const
{
    if (m_def.displayWidth > 0)
        return m_def.displayWidth;
    if (m_def.kind == FieldKind::String)
        return std::clamp(m_def.size, 4, 40);
    return isDateKind(m_def.kind) ? 10 : 10;
}

QVariant Field::value() const
{
    return m_dataset->fieldValue(m_index);
}

// Conversion runs before the dataset is touched, so a DbError leaves the stored value unchanged.
void Field::setValue(const QVariant &value)
{
    m_dataset->setFieldValue(m_index, convert(value, m_def.kind, m_def.name));
}

bool Field::isNull() const
{
    return isNullVariant(value());
}

void Field::clear()
{
    setValue(QVariant());
}

QString Field::asString() const
{
    return toText(value(), m_def.kind);
}

// Doubles are rounded, not cut off: 2.5 gives 3.
qlonglong Field::asInteger() const
{
    const QVariant v = value();
    if (isNullVariant(v))
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qlonglong(std::llround(v.toDouble()));
    if (v.typeId() == QMetaType::QString)
        return ParseInt(v.toString());
    return v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (isNullVariant(v))
        return 0.0;
    if (v.typeId() == QMetaType::QString)
        return ParseFloat(v.toString());
    // A date-time reads as its numeric form through DateTimeToNumber.
    if (v.typeId() == QMetaType::QDateTime)
        return DateTimeToNumber(v.toDateTime());
    return v.toDouble();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (isNullVariant(v))
        return false;
    if (v.typeId() == QMetaType::QString)
        return IsYes(v.toString());
    return v.toBool();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (isNullVariant(v))
        return {};
    if (v.typeId() == QMetaType::QString)
        return ParseDateTime(v.toString());
    return v.toDateTime();
}

// A handler takes over the whole write, conversion included. Without one, the text is parsed for
// the kind and may raise DbError.
void Field::setAsString(const QString &text)
{
    if (onSetText) {
        onSetText(*this, text);
        return;
    }
    m_dataset->setFieldValue(m_index, fromText(text, m_def.kind, m_def.name));
}

// Unlike asString, numbers use the float and amount formats, booleans show Ja/Nein instead of
// True/False, and binary fields show a placeholder.
QString Field::displayText() const
{
    if (onGetText)
        return onGetText(*this);
    const QVariant v = value();
    if (isNullVariant(v))
        return {};
    switch (m_def.kind) {
    case FieldKind::Float: return FloatText(v.toDouble());
    case FieldKind::Currency: return AmountText(v.toDouble());
    case FieldKind::Boolean: return v.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    case FieldKind::Graphic: return QStringLiteral("(GRAPHIC)");
    case FieldKind::Blob: return QStringLiteral("(BLOB)");
    default: return toText(v, m_def.kind);
    }
}

// Text given to a non-text, non-binary kind is parsed like typed input. Any other value is
// converted by the target kind.
QVariant Field::convert(const QVariant &value, FieldKind kind, const QString &fieldName)
{
    if (isNullVariant(value))
        return {};
    const int type = value.typeId();
    if (type == QMetaType::QString && !isTextKind(kind) && !isBinaryKind(kind))
        return fromText(value.toString(), kind, fieldName);
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::FormattedMemo:
        if (type == QMetaType::QDateTime || type == QMetaType::QDate)
            return toText(value, FieldKind::DateTime);
        if (type == QMetaType::Double)
            return FloatText(value.toDouble());
        return value.toString();
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc: {
        // The ok flag and the floor test reject non-numeric and fractional values before
        // toLongLong: 3.0 gives 3, 3.5 raises DbError.
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || d != std::floor(d))
            badValue(value.toString(), "Ganzzahlwert", fieldName);
        return value.toLongLong();
    }
    case FieldKind::Float:
    case FieldKind::Currency: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            badValue(value.toString(), "Zahlenwert", fieldName);
        return d;
    }
    case FieldKind::Boolean:
        if (type == QMetaType::Bool)
            return value.toBool();
        return value.toLongLong() != 0;
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: {
        // A type other than QDate, QDateTime or double leaves dt invalid, which raises DbError. A
        // Date kind then drops the time.
        QDateTime dt;
        if (type == QMetaType::QDate)
            dt = WallClock(value.toDate());
        else if (type == QMetaType::QDateTime)
            dt = ToWallClock(value.toDateTime());
        else if (type == QMetaType::Double)
            dt = NumberToDateTime(value.toDouble());
        if (!dt.isValid())
            badValue(value.toString(), "Datumswert", fieldName);
        if (kind == FieldKind::Date)
            dt.setTime(QTime(0, 0));
        return dt;
    }
    case FieldKind::Graphic:
    case FieldKind::Blob:
        return value.toByteArray();
    }
    return value;
}

// Text and binary kinds keep empty text as empty, not null. For all other kinds, blank text is
// null.
QVariant Field::fromText(const QString &text, FieldKind kind, const QString &fieldName)
{
    if (isTextKind(kind))
        return text;
    if (isBinaryKind(kind))
        return text.toUtf8();
    if (text.trimmed().isEmpty())
        return {};
    if (isNumberKind(kind))
        return numberFromText(text, kind, fieldName);
    if (kind == FieldKind::Boolean) {
        const QString l = text.trimmed().toLower();
        // Compared after trimming and lowercasing, so " Nein " is false. Yes words beyond true and
        // wahr come from IsYes.
        if (l == "true" || l == "wahr" || IsYes(l))
            return true;
        if (l == "false" || l == "falsch" || l == "nein" || l == "no" || l == "n" || l == "0" || l == "off")
            return false;
        badValue(text, "Ja/Nein-Wert", fieldName);
    }
    if (kind == FieldKind::Time) {
        const QTime t = ParseTime(text);
        if (!t.isValid())
            badValue(text, "Zeitwert", fieldName);
        // A time alone is placed on the same base date as in the filter's literals, so stored
        // times and filter times compare.
        return WallClock(QDate(1899, 12, 30), t);
    }
    const QDateTime dt = ParseDateTime(text);
    if (!dt.isValid())
        badValue(text, "Datumswert", fieldName);
    if (kind == FieldKind::Date)
        return WallClock(dt.date());
    return dt;
}

// Booleans give True/False here. A DateTime at midnight gives the date alone.
QString Field::toText(const QVariant &value, FieldKind kind)
{
    if (isNullVariant(value))
        return {};
    const UserFormats &f = userFormats();
    switch (kind) {
    case FieldKind::Float:
    case FieldKind::Currency: return FloatText(value.toDouble());
    case FieldKind::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date: return value.toDateTime().date().toString(f.shortDateFormat);
    case FieldKind::Time: return value.toDateTime().time().toString(f.timeFormat);
    case FieldKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(f.shortDateFormat);
        return dt.date().toString(f.shortDateFormat) + " " + dt.time().toString(f.timeFormat);
    }
    default: return value.toString();
    }
}

} // namespace db
