#pragma once
// Units of quantity as UN/ECE Recommendation 20 codes, read from what users type ("Stk", "Std",
// "m²", "psch").

#include <QString>

// The code for the unit text: a known spelling ("Stück" H87, "Std" HUR, "qm" MTK), or a common
// code typed as such ("KGM"); "C62" (one) for an empty or unknown text, whose wording the caller
// keeps as the unit's text.
QString UnitCodeFor(const QString &text);
