#pragma once
// Reading and writing numbers, amounts, yes/no values and colours the way the whole program
// expects. Parsing never fails: unreadable input gives 0 (or false).

#include <QString>
#include <cstdint>

// Longest readable prefix: blanks, sign, decimal digits or hexadecimal after "$", "x" or "0x".
int ParseInt(const QString &text);
// Accepts "," or "." as decimal mark; with a point present, commas are thousands separators.
double ParseFloat(const QString &text);
// Like ParseFloat, and the user's decimal separator counts as decimal mark too. A point or
// comma reads as the decimal mark unless it can only group thousands (see WithDecimalPoint).
double ParseFloatLocal(const QString &text);
// Typed number text with "." as its only decimal mark and no thousands separators. With both
// marks, the last one is the decimal mark. A single kind of mark groups thousands only where
// it can: after one to three digits (not a lone 0) and before exactly three digits each time,
// and, when it stands only once ("1.234"), only if it is the user's thousands separator.
// Every other point or comma is the decimal mark: "19.90" and "7,5" read as 19.9 and 7.5
// under any formats.
QString WithDecimalPoint(const QString &text);
QString IntText(qint64 value);
QString FloatText(double value);
// "#,##0.00" with the user's separators ("0.00" when plain); zero empty unless showZero.
QString AmountText(double value, bool showZero = true, bool plain = false);
// A unit price with the decimals it has, at least two and at most four (rounded half to even),
// with the user's separators: 0.335 gives "0,335", 19.9 "19,90". No thousands when plain.
QString PriceText(double value, bool plain = false);
// Two decimals with a point, no thousands separators, whatever the user's formats.
QString MoneyDot(double value);
QString MoneyText(const QString &text);
// Value rounded to a multiple of step, ties to even, decided on the shortest decimals of step
// and value; a step of 0 counts as 0.01.
double RoundStep(double step, double value);
double RoundAway(double value);
bool IsYes(const QString &text);
QString BoolText(bool flag, const QString &wordPair = {});

// Colours are numbers with red in the low byte, as stored in settings and parameters.
int ColorOf(const QString &text);
struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb &) const = default;
};
Rgb SplitColor(int colour);
