#pragma once
// How a value of an expression becomes printed text.
//   ""            numbers in the shortest form, dates in the user's short date format
//   "%W.Pn"       P decimals with the user's decimal and thousands separators ("%2.2n")
//   "%W.Pf"       P decimals without thousands separators
//   "%W.Pp"       a unit price: its own decimals up to P (4 when not given), at least two,
//                 with thousands separators ("%2.4p" prints 0.335 as "0,335", 19.9 "19,90")
//   "%g"          the shortest form of the number; "%d" the whole number
//   "%%"          a percent sign; any other character stands for itself ("%g%%")
//   "date"        the user's short date; "date:dd.MM.yy" a pattern of one's own
// A width W pads on the left with blanks. With hideZero a number that prints as zero gives an
// empty text. A value that is not a number keeps its text under a number format.

#include <QString>
#include <QVariant>

namespace report {

QString formatValue(const QVariant &value, const QString &format, bool hideZero);

} // namespace report
