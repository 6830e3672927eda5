#pragma once
// A sliding panel of buttons that hangs below a tool-bar button: it starts slid in, slides out
// below the button when opened, and ends below its last shown button.

#include <QString>

class QWidget;
class TKButton;
class TKPanel;

// A panel on page, slid in.
TKPanel *MakeDropPanel(QWidget *page, const QString &name);
// A button of the panel, one below the other.
TKButton *AddDropButton(TKPanel *panel, const QString &name, const QString &caption, const QString &hint = {});
// Slides the panel out just below the button (its full height: down to its last shown button).
void SlideOutBelow(TKPanel *panel, QWidget *button);
// Slides it in; nothing happens when it is in already.
void SlideIn(TKPanel *panel);
