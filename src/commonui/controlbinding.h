#pragma once
// Binding name=value lists and the settings file to dialog controls by the controls' names:
// the name minus "ed", "e" or "l" in front is the setting's name (eRgNrDisp -> RgNrDisp).
// Line edits, labels and combo boxes hold text; check boxes yes/no ("1" or "0"); spin boxes
// and radio groups integers; memos (the settings file only) lines joined with ";".

#include "strarray.h"

#include <QString>

class QWidget;

// Mode 0 loads the control from the list, mode > 0 stores its value into the list. An empty
// value is replaced by def; storing an empty value removes the line. Returns the value.
QString BindListToControl(StrArray &list, QWidget *control, int mode, const QString &def = {});
// Mode 0 loads, 1 stores, 2 stores only edits the user changed; the edit's changed mark is
// cleared afterwards. Returns the value.
QString BindIniToControl(QWidget *control, int mode, const QString &def = {},
                         const QString &section = {}, const QString &file = {});
