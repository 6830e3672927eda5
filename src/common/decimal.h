#pragma once
// Exact decimal numbers for money: an integer coefficient of up to 38 digits and a number of
// decimal places. Sums, differences and products are exact; a quotient is only ever needed
// rounded to a step, and that rounding is decided on the exact quotient. Values come from the
// doubles that fields keep as the shortest decimal that reads back as the same double (so
// 4.975 is 4.975, not the binary 4.97499999...), and go back as the double nearest to the
// exact result. A result that needs more than 38 digits raises an Error with a German message.

#include <QString>
#include <compare>
#include <concepts>

class Decimal {
public:
    constexpr Decimal() = default;
    // units × 10^-places: Decimal(5, 2) is 0.05, Decimal(100) is 100.
    // (Integers only: a double goes through fromDouble.)
    template <std::integral T>
    explicit Decimal(T units, int places = 0) : m_coef(units), m_places(places)
    {
        normalize();
    }

    // The shortest decimal that reads back as x; an infinite or undefined x raises.
    static Decimal fromDouble(double x);
    // Text such as "-12.345" or "1.5e-3" (a point as decimal mark); anything else raises.
    static Decimal fromString(const QString &text);

    // The double nearest to the exact value.
    double toDouble() const;
    // All decimals the value has, at least one digit before the point: "4.975", "-0.5", "12".
    QString toString() const;

    bool isZero() const { return m_coef == 0; }
    int places() const { return m_places; }

    Decimal operator-() const;
    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator*(const Decimal &other) const;
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    bool operator==(const Decimal &other) const;
    std::strong_ordering operator<=>(const Decimal &other) const;

    // dividend / divisor rounded to a multiple of step, a half to the even multiple. A zero
    // divisor or step raises.
    static Decimal quotientRounded(const Decimal &dividend, const Decimal &divisor, const Decimal &step);
    // This value rounded to a multiple of step, a half to the even multiple.
    Decimal rounded(const Decimal &step) const { return quotientRounded(*this, Decimal(1), step); }

private:
    __extension__ typedef __int128 Coef;
    static Decimal make(Coef coef, int places);
    void normalize();
    static Coef scaledUp(Coef coef, int digits);
    static int alignedPlaces(const Decimal &a, const Decimal &b);

    Coef m_coef = 0; // value = m_coef × 10^-m_places, no trailing zero while m_places > 0
    int m_places = 0;
};
