/*
 * Builds drop-down panels of stacked buttons on a TKPanel. MakeDropPanel makes an empty panel
 * anchored at the bottom, and AddDropButton appends a button and lays out all of them again.
 * SlideOutBelow moves the panel under a tool-bar button and slides it open; SlideIn closes it.
 * fullHeight both places the shown buttons and returns the height they need.
 */
#include "slidepanel.h"

#include "tkbutton.h"
#include "tkpanel.h"
#include "toolbar.h"

#include <QTimer>

namespace {
constexpr int kSpacing = 3;
constexpr int kButtonWidth = 190;
constexpr int kButtonHeight = 25;

// The panel's full height: down to its last shown button.
int fullHeight(TKPanel *panel)
{
    // Each shown direct-child button takes the next slot down; for example, two shown buttons end
    // at 3 + 2 * (25 + 3) = 59.
    int y = kSpacing;
    for (TKButton *b : panel->findChildren<TKButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A hidden button takes no slot, so the buttons below it move up.
        if (b->isHidden())
            continue;
        b->setGeometry(kSpacing, y, kButtonWidth, kButtonHeight);
        y += kButtonHeight + kSpacing;
    }
    return y;
}
} // namespace

TKPanel *MakeDropPanel(QWidget *page, const QString &name)
{
    auto *panel = new TKPanel(page);
    panel->setObjectName(name);
    panel->PanelPos = TKPanelPos::pBottom;
    panel->PanelSize = 0;
    panel->Gradient = TKPanelGradient::grTopToBottom;
    panel->ParentColor = false;
    panel->Color1 = QColor(250, 250, 252);
    panel->Color2 = QColor(214, 222, 236);
    panel->BorderColor = QColor(90, 110, 140);
    panel->SpeedInPixel = panel->SpeedOutPixel = 30;
    // The width is 190 + 2 * 3 = 196; the height of 0 keeps the panel slid in until it is opened.
    panel->setGeometry(0, 0, kButtonWidth + 2 * kSpacing, 0);
    panel->setDrivenOut(false);
    // Raised over the page's other children so the panel overlays them when it slides out.
    panel->raise();
    return panel;
}

TKButton *AddDropButton(TKPanel *panel, const QString &name, const QString &caption, const QString &hint)
{
    auto *b = new TKButton(panel);
    b->setObjectName(name);
    StyleToolButton(b, caption);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    // Called for its side effect of placing the new button; the height is used only when the panel
    // slides out.
    fullHeight(panel);
    return b;
}

void SlideOutBelow(TKPanel *panel, QWidget *button)
{
    QWidget *page = panel->parentWidget();
    // The button's lower-left corner, mapped into the page's coordinates, is where the panel's
    // top-left corner goes.
    const QPoint below = button->mapTo(page, QPoint(0, button->height()));
    // The panel records its full place only while it rests open: set it there, then let it
    // grow from nothing.
    panel->setDrivenOut(true);
    panel->openingTimer()->stop();
    panel->setGeometry(below.x(), below.y(), kButtonWidth + 2 * kSpacing, fullHeight(panel));
    panel->setDrivenOut(false);
    panel->closingTimer()->stop();
    panel->resize(panel->width(), 0);
    panel->raise();
    panel->setDrivenOut(true);
}

void SlideIn(TKPanel *panel)
{
    // The check keeps a panel that is already in from being driven in again.
    if (panel->DrivenOut())
        panel->setDrivenOut(false);
}
