#include "numbers.h"

#include "decimal.h"
#include "errors.h"
#include "textfields.h"
#include "userformats.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
int hexValue(QChar c)
{
    if (c >= '0' && c <= '9')
        return c.unicode() - '0';
    if (c >= 'a' && c <= 'f')
        return c.unicode() - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// Length of the longest prefix of s that reads as a decimal number with a point.
qsizetype floatPrefixLength(const QString &s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto isDigit = [&](qsizetype k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    const qsizetype mantissaStart = i;
    while (isDigit(i))
        ++i;
    bool digits = i > mantissaStart;
    if (i < n && s[i] == '.') {
        qsizetype j = i + 1;
        while (isDigit(j))
            ++j;
        if (digits || j > i + 1) {
            digits = true;
            i = j;
        }
    }
    if (!digits)
        return 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            i = j;
        }
    }
    return i;
}

double readFloatPrefix(const QString &s)
{
    const qsizetype len = floatPrefixLength(s);
    if (len == 0)
        return 0.0;
    bool ok = false;
    const double v = s.left(len).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// Groups the whole part of |value|'s digits ("1234.50") when asked and sets the separators;
// the sign only when a digit other than zero is shown.
QString formatDigits(const QString &digits, bool negative, QChar decimal, QChar thousands, bool group)
{
    const qsizetype dot = digits.indexOf('.');
    QString whole = dot < 0 ? digits : digits.left(dot);
    const QString frac = dot < 0 ? QString() : digits.mid(dot + 1);
    if (group)
        for (qsizetype p = whole.size() - 3; p > 0; p -= 3)
            whole.insert(p, thousands);
    const bool zero = std::none_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= '1' && c <= '9'; });
    return (negative && !zero ? "-" : "") + whole + (frac.isEmpty() ? QString() : decimal + frac);
}

// Formats |value| with two decimals and, when asked, groups of three.
QString formatTwoDecimals(double value, QChar decimal, QChar thousands, bool group)
{
    return formatDigits(QString::number(std::fabs(value), 'f', 2), value < 0, decimal, thousands, group);
}
} // namespace

int ParseInt(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Hexadecimal reads up to 32 bits and wraps, so that system colours ($FF00000F) keep
    // their meaning; decimal stops before the digit that would overflow.
    uint64_t value = 0;
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : uint64_t(std::numeric_limits<int>::max());
    for (; i < n; ++i) {
        const int d = base == 16 ? hexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i].unicode() - '0' : -1);
        if (d < 0)
            break;
        const uint64_t next = value * base + d;
        if (next > limit)
            break;
        value = next;
    }
    if (base == 16) {
        const auto v = int32_t(uint32_t(value));
        return negative ? -v : v;
    }
    return negative ? -int(value) : int(value);
}

double ParseFloat(const QString &text)
{
    QString s = text;
    if (!s.contains('.'))
        s.replace(',', '.');
    s.remove(',').remove(' ').remove('\'');
    return readFloatPrefix(s);
}

double ParseFloatLocal(const QString &text)
{
    QString s = text;
    const QChar dec = userFormats().decimalSeparator;
    if (dec != '.' && dec != ',')
        s.replace(dec, '.');
    s.remove('\'');
    return readFloatPrefix(WithDecimalPoint(s));
}

QString WithDecimalPoint(const QString &text)
{
    const qsizetype points = text.count('.'), commas = text.count(',');
    if (points == 0 && commas == 0)
        return text;
    QString s = text;
    if (points > 0 && commas > 0) {
        // Both marks: whichever comes last marks the decimals, the other groups thousands.
        const QChar decimal = s.lastIndexOf('.') > s.lastIndexOf(',') ? '.' : ',';
        s.remove(decimal == '.' ? ',' : '.');
        return s.replace(',', '.');
    }
    const QChar mark = points > 0 ? '.' : ',';
    // Where the mark may group thousands: one to three digits, not a lone leading zero, before
    // the first, and exactly three digits after each, up to the end of the digits.
    static const QRegularExpression grouped(R"(^\s*[+-]?(?!0[.,])\d{1,3}([.,]\d{3})+(?![\d.,]))");
    const bool mayGroup = grouped.match(s).hasMatch();
    const qsizetype count = points + commas;
    // Once, "1.234" is ambiguous and the user's own thousands separator decides; several
    // times ("1.234.567") the mark can only group.
    if (mayGroup && (count > 1 || mark == userFormats().thousandSeparator))
        return s.remove(mark);
    return s.replace(',', '.');
}

QString IntText(qint64 value)
{
    return QString::number(value);
}

QString FloatText(double value)
{
    QString s = QString::number(value, 'g', 15);
    s.replace('.', userFormats().decimalSeparator);
    return s;
}

QString AmountText(double value, bool showZero, bool plain)
{
    const UserFormats &f = userFormats();
    const QString s = formatTwoDecimals(value, f.decimalSeparator, f.thousandSeparator, !plain);
    if (!showZero && QString::number(std::fabs(value), 'f', 2) == QLatin1String("0.00"))
        return {};
    return s;
}

QString PriceText(double value, bool plain)
{
    const UserFormats &f = userFormats();
    QString digits;
    try {
        // Rounded on the decimals the price stands for, a half to even as amounts are.
        const Decimal rounded = Decimal::fromDouble(std::fabs(value)).rounded(Decimal(1, 4));
        digits = rounded.toString();
        const qsizetype dot = digits.indexOf('.');
        const qsizetype places = dot < 0 ? 0 : digits.size() - dot - 1;
        if (dot < 0)
            digits += '.';
        digits += QString(std::max<qsizetype>(0, 2 - places), '0');
    } catch (const Error &) {
        digits = QString::number(std::fabs(value), 'f', 2); // not finite, or beyond any price
    }
    return formatDigits(digits, value < 0, f.decimalSeparator, f.thousandSeparator, !plain);
}

QString MoneyDot(double value)
{
    return formatTwoDecimals(value, '.', ',', false);
}

QString MoneyText(const QString &text)
{
    return MoneyDot(ParseFloat(text));
}

double RoundStep(double step, double value)
{
    if (step == 0.0)
        step = 0.01;
    // Decided on the decimals the numbers stand for, so that 4.975 (binary 4.97499...) is a
    // half and goes to the even 4.98.
    try {
        return Decimal::fromDouble(value).rounded(Decimal::fromDouble(step)).toDouble();
    } catch (const Error &) {
        // Not finite or beyond the 38 digits of the decimal: no amount of money gets there.
        return std::nearbyint(value / step) * step;
    }
}

double RoundAway(double value)
{
    const double whole = std::trunc(value);
    if (whole == value)
        return whole;
    return value > 0 ? whole + 1 : whole - 1;
}

bool IsYes(const QString &text)
{
    if (text.isEmpty() || text == "0")
        return false;
    if (InList(text.toLower(), "j,ja,o,oui,y,yes,w,wahr,x,true,an,on", false, ","))
        return true;
    return ParseInt(text) != 0;
}

QString BoolText(bool flag, const QString &wordPair)
{
    const QString pair = wordPair.isEmpty() ? QStringLiteral("1,0") : wordPair;
    return GetField(pair, DetectDelimiter(pair), flag ? 1 : 2);
}

int ColorOf(const QString &text)
{
    if (text.size() >= 7 && text.startsWith('#')) {
        bool ok = false;
        const int rgb = text.mid(1, 6).toInt(&ok, 16);
        if (!ok)
            return 0;
        const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        return b * 65536 + g * 256 + r;
    }
    return ParseInt(text);
}

namespace {
// The system colour indexes that settings may name (high byte FF), mapped to the palette.
QColor systemColour(int index)
{
    const QPalette pal = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                             ? QGuiApplication::palette()
                             : QPalette();
    switch (index) {
    case 5: return pal.color(QPalette::Base);             // window
    case 6: return pal.color(QPalette::Shadow);           // window frame
    case 7: return pal.color(QPalette::Text);             // menu text
    case 8: return pal.color(QPalette::Text);             // window text
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);          // button face
    case 16: return pal.color(QPalette::Dark);            // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 20: return pal.color(QPalette::Light);           // button highlight
    case 24: return pal.color(QPalette::ToolTipBase);
    case 23: return pal.color(QPalette::ToolTipText);
    default: return pal.color(QPalette::Window);
    }
}
} // namespace

Rgb SplitColor(int colour)
{
    const auto u = uint32_t(colour);
    if ((u >> 24) == 0xFF) {
        const QColor c = systemColour(int(u & 0xFF));
        return {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())};
    }
    if (u > 0x02FFFFFFu)
        return {};
    return {uint8_t(u & 0xFF), uint8_t((u >> 8) & 0xFF), uint8_t((u >> 16) & 0xFF)};
}
