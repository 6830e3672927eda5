#include "valueformat.h"

#include "decimal.h"
#include "expression.h"
#include "numbers.h"
#include "userformats.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Whether a printed number shows a digit other than zero.
bool hasNonZeroDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

// |value| with `places` decimals, rounded on the decimal the double stands for (half to even,
// as the amounts are rounded), grouped by thousands when asked; the sign only when the
// printed value is not zero.
QString fixedText(double value, int places, bool group)
{
    QString digits;
    if (std::isfinite(value) && std::fabs(value) < 1e30) {
        Decimal d = Decimal::fromDouble(std::fabs(value)).rounded(Decimal(1, places));
        digits = d.toString();
    } else {
        digits = QString::number(std::fabs(value), 'f', places);
    }
    qsizetype dot = digits.indexOf('.');
    QString whole = dot < 0 ? digits : digits.left(dot);
    QString frac = dot < 0 ? QString() : digits.mid(dot + 1);
    frac = frac.leftJustified(places, '0', true);
    const UserFormats &f = userFormats();
    if (group)
        for (qsizetype p = whole.size() - 3; p > 0; p -= 3)
            whole.insert(p, f.thousandSeparator);
    const bool zero = !hasNonZeroDigit(whole) && !hasNonZeroDigit(frac);
    QString s = whole;
    if (places > 0)
        s += f.decimalSeparator + frac;
    return (value < 0 && !zero ? "-" : "") + s;
}

// A unit price: the decimals it has up to `places`, at least two, grouped by thousands.
QString priceText(double value, int places)
{
    QString s = fixedText(value, std::max(places, 2), true);
    const QChar decimal = userFormats().decimalSeparator;
    const qsizetype keep = s.indexOf(decimal) + 3; // the decimal mark and two decimals
    while (s.size() > keep && s.endsWith('0'))
        s.chop(1);
    return s;
}

bool isDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

QString dateText(const QVariant &v, const QString &pattern)
{
    const QDateTime dt = v.toDateTime();
    if (!dt.isValid())
        return {};
    const QString p = pattern.isEmpty() ? userFormats().shortDateFormat : pattern;
    if (pattern.isEmpty() && v.typeId() == QMetaType::QDateTime && dt.time() != QTime(0, 0))
        return dt.toString(p + ' ' + userFormats().timeFormat);
    return dt.toString(p);
}

QString plainText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return BoolText(v.toBool());
    if (isNumber(v))
        return FloatText(v.toDouble());
    if (isDate(v))
        return dateText(v, {});
    return v.toString();
}

// Applies a "%" format; false when a numeric placeholder met a value that is not a number.
QString numberFormat(const QVariant &value, const QString &format)
{
    const double x = toNumber(value);
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        qsizetype j = i + 1;
        if (format[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        int width = 0, places = -1;
        while (j < format.size() && format[j].isDigit())
            width = std::min(width * 10 + format[j++].digitValue(), 100);
        if (j < format.size() && format[j] == '.') {
            places = 0;
            ++j;
            while (j < format.size() && format[j].isDigit())
                places = std::min(places * 10 + format[j++].digitValue(), 20);
        }
        if (j >= format.size()) {
            out += format.mid(i);
            break;
        }
        const QChar kind = format[j].toLower();
        QString s;
        if (kind == 'n' || kind == 'm')
            s = fixedText(x, places < 0 ? 2 : places, true);
        else if (kind == 'p')
            s = priceText(x, places < 0 ? 4 : places);
        else if (kind == 'f')
            s = fixedText(x, places < 0 ? 2 : places, false);
        else if (kind == 'g' || kind == 'e')
            s = FloatText(x);
        else if (kind == 'd')
            s = fixedText(std::trunc(x), 0, false);
        else if (kind == 's')
            s = plainText(value);
        else {
            out += format.mid(i, j - i + 1);
            i = j;
            continue;
        }
        out += s.rightJustified(width, ' ');
        i = j;
    }
    return out;
}

} // namespace

QString formatValue(const QVariant &value, const QString &format, bool hideZero)
{
    if (!value.isValid() || value.isNull())
        return {};
    const bool numeric = isNumber(value);
    QString formatted; // the number under a "%" format, when hiding zero needed it
    if (hideZero && numeric) {
        if (value.toDouble() == 0)
            return {};
        // A value that rounds to zero under the format is hidden too.
        if (format.contains('%')) {
            formatted = numberFormat(value, format);
            if (!hasNonZeroDigit(formatted))
                return {};
        }
    }
    if (format.isEmpty())
        return plainText(value);
    if (format.compare("date", Qt::CaseInsensitive) == 0)
        return isDate(value) ? dateText(value, {}) : plainText(value);
    if (format.startsWith("date:", Qt::CaseInsensitive))
        return isDate(value) ? dateText(value, format.mid(5)) : plainText(value);
    if (!numeric && value.typeId() != QMetaType::Bool)
        return plainText(value);
    return formatted.isNull() ? numberFormat(value, format) : formatted;
}

} // namespace report
