/*
 * Pure decimal arithmetic for position totals, the VAT of one rate and the net, VAT and gross
 * split; each rounding function rounds once, on the finished value.
 */
#include "invoicemath.h"

namespace invoicemath {

Decimal positionTotal(const Decimal &preis, const Decimal &menge, const Decimal &rabatt, const Decimal &step)
{
    const Decimal amount = preis * menge;
    if (rabatt.isZero())
        return amount.rounded(step);
    // The discount is applied before dividing by 100, so there is only one rounding: price 19.90 ×
    // 3 at 10 percent gives 90 × 59.70 / 100 = 53.73.
    return Decimal::quotientRounded((Decimal(100) - rabatt) * amount, Decimal(100), step);
}

Decimal vatOf(const Decimal &total, const Decimal &rate, bool inclusive, const Decimal &step)
{
    // Included VAT is total × rate / (100 + rate), rounded to cents whatever step is: 107.70 at
    // 7.7 percent gives 829.29 / 107.7 = 7.70.
    if (inclusive)
        return Decimal::quotientRounded(total * rate, rate + Decimal(100), Decimal(1, 2));
    return Decimal::quotientRounded(total * rate, Decimal(100), step);
}

Amounts withVat(const Decimal &amount, const Decimal &vat, bool inclusive)
{
    if (inclusive)
        return {amount - vat, vat, amount};
    return {amount, vat, amount + vat};
}

Decimal storedAmount(double value)
{
    return Decimal::fromDouble(value).rounded(Decimal(1, 4));
}

} // namespace invoicemath
