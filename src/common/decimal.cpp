/*
 * Decimal values are a 128-bit coefficient and a count of places, and every result passes through
 * make, whose normalize step gives each value one form so that operator== can compare fields
 * directly. Text and doubles enter through parseDecimal, which yields a coefficient and places
 * that checkedPlaces bounds. Sums, products and negations of coefficients go through checked
 * helpers that raise the German "too many digits" Error instead of wrapping. quotientRounded
 * rounds on an exact integer fraction, so no double is involved in rounding.
 */
#include "decimal.h"

#include "errors.h"
#include "texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {
__extension__ typedef __int128 Int128;

constexpr int kMaxDigits = 38; // 10^38 still fits a signed 128-bit integer

[[noreturn]] void tooManyDigits()
{
    throw Error(Tr("decimal.e_digits", "Der Betrag hat zu viele Stellen, um genau gerechnet zu werden."));
}

// The checked helpers use the compiler's overflow builtins, which return true when the exact
// result does not fit; each such case becomes the too-many-digits Error.
Int128 checkedMul(Int128 a, Int128 b)
{
    Int128 r;
    if (__builtin_mul_overflow(a, b, &r))
        tooManyDigits();
    return r;
}

Int128 checkedAdd(Int128 a, Int128 b)
{
    Int128 r;
    if (__builtin_add_overflow(a, b, &r))
        tooManyDigits();
    return r;
}

// Negating the most negative coefficient is the only input that overflows here.
Int128 checkedNeg(Int128 a)
{
    Int128 r;
    if (__builtin_sub_overflow(Int128(0), a, &r))
        tooManyDigits();
    return r;
}

// Negative n and n above 38 raise, since 10^39 does not fit; within that range the plain loop
// cannot overflow, e.g. pow10(2) is 100.
Int128 pow10(int n)
{
    if (n < 0 || n > kMaxDigits)
        tooManyDigits();
    Int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Decimal digits of |v|, most significant first.
std::string digitsOf(Int128 v)
{
    std::string out;
    do {
        // For a negative v, % gives a negative remainder and / truncates toward zero, so each
        // digit is the remainder's absolute value; this also works for the most negative
        // coefficient, which could not be negated first.
        const int d = int(v % 10);
        out.insert(out.begin(), char('0' + (d < 0 ? -d : d)));
        v /= 10;
    } while (v != 0);
    return out;
}
} // namespace

Decimal Decimal::make(Coef coef, int places)
{
    Decimal d;
    d.m_coef = coef;
    d.m_places = places;
    d.normalize();
    return d;
}

void Decimal::normalize()
{
    // Negative places mean a whole number times a power of ten: make(5, -2) becomes coefficient
    // 500 with no places, and scaledUp raises if that needs more than 38 digits.
    if (m_places < 0) {
        m_coef = scaledUp(m_coef, -m_places);
        m_places = 0;
    }
    if (m_coef == 0)
        m_places = 0;
    // Stripping trailing zeros keeps one form per value: (1200, 3) becomes (12, 1), both 1.2.
    while (m_places > 0 && m_coef % 10 == 0) {
        m_coef /= 10;
        --m_places;
    }
}

Decimal::Coef Decimal::scaledUp(Coef coef, int digits)
{
    // Zero is returned unscaled, so zero never raises however many digits it is asked to gain.
    return digits == 0 || coef == 0 ? coef : checkedMul(coef, pow10(digits));
}

int Decimal::alignedPlaces(const Decimal &a, const Decimal &b)
{
    return std::max(a.m_places, b.m_places);
}

namespace {
// "[+-]digits[.digits][(e|E)[+-]digits]" as coefficient and places; false when it is not such.
bool parseDecimal(std::string_view s, Int128 &coef, long long &places)
{
    size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    int digits = 0;
    long long fraction = 0;
    bool point = false;
    coef = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == '.' && !point) {
            point = true;
        } else if (s[i] >= '0' && s[i] <= '9') {
            // Every digit, before or after the point, enters the coefficient; too many digits
            // raise instead of returning false.
            coef = checkedAdd(checkedMul(coef, 10), s[i] - '0');
            ++digits;
            if (point)
                ++fraction;
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool negExp = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        const size_t start = i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000LL);
        if (i == start)
            return false;
        if (negExp)
            exponent = -exponent;
    }
    // Anything left over makes the text no number: "1.2.3" stops at the second point and fails
    // here.
    if (i != s.size())
        return false;
    if (negative)
        coef = -coef;
    // Example: "12.345e1" gives coefficient 12345, three fraction digits and exponent 1, so places
    // 2, that is 123.45.
    places = fraction - exponent;
    return true;
}

int checkedPlaces(long long places)
{
    // Below -38 the scaling in normalize could not fit in 38 digits; more than 100000 places are
    // refused outright.
    if (places < -kMaxDigits || places > 100000)
        tooManyDigits();
    return int(places);
}
} // namespace

Decimal Decimal::fromString(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    Coef coef = 0;
    long long places = 0;
    if (!parseDecimal(std::string_view(bytes.constData(), size_t(bytes.size())), coef, places))
        throw Error(Tr("decimal.e_number", "'%1' ist keine Zahl.").arg(text));
    return make(coef, checkedPlaces(places));
}

Decimal Decimal::fromDouble(double x)
{
    if (!std::isfinite(x))
        throw Error(Tr("decimal.e_number", "'%1' ist keine Zahl.").arg(x));
    char buf[64];
    // Scientific notation without a precision gives the shortest digits that read back as x.
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    Coef coef = 0;
    long long places = 0;
    parseDecimal(std::string_view(buf, size_t(r.ptr - buf)), coef, places); // always a number
    // 4.975 prints as 4.975e+00, giving coefficient 4975 with places 3 rather than the binary
    // expansion.
    return make(coef, checkedPlaces(places));
}

double Decimal::toDouble() const
{
    // Writing the exact value as text such as "-4975e-3" lets from_chars do the nearest-double
    // conversion; the sign is added separately because digitsOf gives the magnitude.
    const std::string text = (m_coef < 0 ? "-" : "") + digitsOf(m_coef) + "e-" + std::to_string(m_places);
    double out = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    if (r.ec == std::errc::result_out_of_range) // only a value too small for a double
        return m_coef < 0 ? -0.0 : 0.0;
    return out;
}

QString Decimal::toString() const
{
    std::string digits = digitsOf(m_coef);
    // Pads with leading zeros so a digit precedes the point: coefficient 5 with 2 places gives
    // "5", padded to "005", then "0.05".
    if (int(digits.size()) <= m_places)
        digits.insert(0, size_t(m_places + 1 - int(digits.size())), '0');
    if (m_places > 0)
        digits.insert(digits.size() - size_t(m_places), 1, '.');
    return QString::fromLatin1((m_coef < 0 ? "-" : "") + digits);
}

Decimal Decimal::operator-() const
{
    return make(checkedNeg(m_coef), m_places);
}

Decimal Decimal::operator+(const Decimal &other) const
{
    // Both coefficients are scaled to the larger places count first: 1.5 (15, 1) plus 0.25 (25, 2)
    // is 150 + 25 = 175 at 2 places, 1.75.
    const int places = alignedPlaces(*this, other);
    return make(checkedAdd(scaledUp(m_coef, places - m_places), scaledUp(other.m_coef, places - other.m_places)),
                places);
}

Decimal Decimal::operator-(const Decimal &other) const
{
    return *this + -other;
}

Decimal Decimal::operator*(const Decimal &other) const
{
    // Places add up in a product: 1.5 × 0.25 is 15 × 25 = 375 at 3 places, 0.375.
    return make(checkedMul(m_coef, other.m_coef), m_places + other.m_places);
}

bool Decimal::operator==(const Decimal &other) const
{
    return m_coef == other.m_coef && m_places == other.m_places; // both normalised
}

std::strong_ordering Decimal::operator<=>(const Decimal &other) const
{
    // The ordering takes the sign of the exact difference, so comparing values whose difference
    // needs more than 38 digits raises.
    const Coef d = (*this - other).m_coef;
    return d < 0 ? std::strong_ordering::less : d > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

Decimal Decimal::quotientRounded(const Decimal &dividend, const Decimal &divisor, const Decimal &step)
{
    if (divisor.isZero() || step.isZero())
        throw Error(Tr("decimal.e_zero", "Division durch null."));
    // dividend / (divisor × step) as the integer fraction num / den.
    const long long shift = static_cast<long long>(divisor.m_places) + step.m_places - dividend.m_places;
    Coef num = dividend.m_coef;
    Coef den = checkedMul(divisor.m_coef, step.m_coef);
    // With dividend = num × 10^-pd and divisor × step = den × 10^-(pv + ps), the ratio is num ×
    // 10^shift / den, so a positive shift scales num and a negative one scales den.
    if (shift >= 0) {
        // Capped at 39 so the conversion to int stays in range; pow10 then raises for anything
        // past 38 unless num is zero.
        num = scaledUp(num, int(std::min<long long>(shift, kMaxDigits + 1)));
    } else if (-shift > kMaxDigits) {
        // |den| >= 10^39 > 2 |num|: less than half a step.
        return Decimal();
    } else {
        den = scaledUp(den, int(-shift));
    }
    // A positive den leaves the sign to num alone, so the truncated q and the remainder r both
    // carry num's sign.
    if (den < 0) {
        num = checkedNeg(num);
        den = checkedNeg(den);
    }
    // Example: 10 / 3 to a step of 0.01 gives shift 2, num 1000, den 3, q 333 and rest 1 against 2
    // left, so q stays 333.
    Coef q = num / den;
    const Coef r = num % den;
    const Coef rest = r < 0 ? -r : r;
    // Compared with what is left to the next multiple instead of doubling, which cannot
    // overflow: more than half, or exactly half with an odd quotient, goes away from zero.
    if (rest > den - rest || (rest == den - rest && q % 2 != 0))
        q += num < 0 ? -1 : 1;
    // The result is the rounded count of steps times the step. Example: 0.125 to 0.01 gives shift
    // -1, num 125, den 10, q 12, rest 5 equal to 5 left, q even, so 0.12.
    return make(checkedMul(q, step.m_coef), step.m_places);
}
