#pragma once
// How a number field of the program's tables is shown: amounts of money with two decimals, unit
// prices with the decimals they have (two to four), every other number in its shortest form.
// Grids and bound edits decide by the field's name, so every grid of a table shows its money
// columns alike.

#include <QString>

enum class NumberStyle { Plain, Amount, Price };

// By field name, any case: "Preis" and "Einkauf" are unit prices; "Total", "Netto", "Brutto",
// "BetrMwst", "Zuschlag" and "BetrBez" amounts; anything else plain.
NumberStyle numberStyleOf(const QString &fieldName);
// The number as a grid shows it (thousands separators) or, with forEdit, as an edit shows it
// (none, so that the text reads back as it stands).
QString styledNumberText(NumberStyle style, double value, bool forEdit);
