#pragma once
// The three extra fields (Feld1 to Feld3) of articles and positions, shown under the captions the
// company gave them (ZFeld1 to ZFeld3) and only when it gave one.

class QLabel;
class QLineEdit;

// Sets the captions and shows the fields that have one; true when any has.
bool ShowExtraFields(QLabel *const labels[3], QLineEdit *const edits[3]);
