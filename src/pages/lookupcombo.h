#pragma once
// A page's lookup combo box brought up to date: what others added to its lookup table since
// (on their page, or in another program window) is read again and listed.

class QComboBox;

// Reads the combo's lookup dataset again (a failure shows the error box) and fills its list
// anew; the chosen value stays.
void RefreshLookupCombo(QComboBox *combo);
