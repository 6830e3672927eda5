#pragma once
// The amounts of invoices and positions, computed exactly in decimal: a position's total, the
// VAT of one VAT code and the net, VAT and gross amounts that follow from them. Pure functions;
// the rules feed them the values of the fields (as the decimals they were typed as) and write
// the results back.

#include "decimal.h"

namespace invoicemath {

// Price × quantity, less the discount in percent when there is one, rounded to step.
Decimal positionTotal(const Decimal &preis, const Decimal &menge, const Decimal &rabatt, const Decimal &step);

// The VAT in total at rate percent: included in it, rounded to cents; added to it, rounded to
// step.
Decimal vatOf(const Decimal &total, const Decimal &rate, bool inclusive, const Decimal &step);

struct Amounts {
    Decimal net, vat, gross;
};
// Net and gross of an amount whose VAT is vat: included in it, or added to it.
Amounts withVat(const Decimal &amount, const Decimal &vat, bool inclusive);

// A stored amount as a fixed-point value with four decimals, so that a binary remainder an
// amount may have been written with (59.970000000000006) does not enter a sum.
Decimal storedAmount(double value);

} // namespace invoicemath
