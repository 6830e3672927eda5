// The sliding panel: steps of its timers, anchoring, the strip, placing and row layout.
#include "tkpanel.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TstTKPanel : public QObject {
    Q_OBJECT
private slots:
    void closesToNothingAndBack();
    void fixedTopStaysPut();
    void rightStripAnchoring();
    void currentValueRestartsTimer();
    void stripClickToggles();
    void timersRunBySelves();
    void placing();
    void childrenInRows();
    void paintsGradientAndArrow();
};

// Setting the geometry while the panel is open records RealHeight as 95. Twenty closing steps are
// more than enough to reach height 0, and the step that finds nothing left to change stops the
// closing timer. Twenty opening steps must then restore exactly (10, 20, 200, 95).
void TstTKPanel::closesToNothingAndBack()
{
    QWidget parent;
    TKPanel panel(&parent);
    panel.PanelPos = TKPanelPos::pBottom;
    parent.show();
    panel.setGeometry(10, 20, 200, 95);
    QCOMPARE(panel.RealHeight, 95); // recorded by the resize while open
    panel.setDrivenOut(false);
    for (int i = 0; i < 20; ++i)
        panel.DriveIn();
    QCOMPARE(panel.height(), 0);
    QVERIFY(!panel.closingTimer()->isActive()); // the step that changed nothing stopped it
    panel.setDrivenOut(true);
    for (int i = 0; i < 20; ++i)
        panel.DriveOut();
    QCOMPARE(panel.geometry(), QRect(10, 20, 200, 95)); // back to the recorded size
    QVERIFY(!panel.openingTimer()->isActive());
}

// The closing timer ticks every 5 ms, and each DriveIn takes 10 pixels off: 60, then 50, then 40.
// With PanelFix on a top panel, the top stays at y=50. With PanelFix off, the bottom edge stays at
// 50 + 60 − 1 = 109 instead.
void TstTKPanel::fixedTopStaysPut()
{
    QWidget parent;
    TKPanel panel(&parent);
    panel.PanelPos = TKPanelPos::pTop;
    panel.PanelFix = true;
    panel.setGeometry(0, 50, 100, 60);
    panel.setDrivenOut(false);
    QCOMPARE(panel.closingTimer()->interval(), 5);
    panel.DriveIn();
    QCOMPARE(panel.geometry(), QRect(0, 50, 100, 50)); // the bottom edge moves up by 10
    panel.DriveIn();
    QCOMPARE(panel.geometry(), QRect(0, 50, 100, 40));
    panel.PanelFix = false; // now the bottom edge stays
    panel.DriveIn();
    QCOMPARE(panel.geometry().bottom(), QRect(0, 50, 100, 60).bottom());
}

// The test relies on the default position being pRight. The panel shrinks from 150 to the 12-pixel
// strip, and its right edge stays at 100 + 150 − 1 = 249.
void TstTKPanel::rightStripAnchoring()
{
    QWidget parent;
    TKPanel panel(&parent);
    panel.PanelSize = 12;
    panel.PanelFix = true; // pRight: the right edge stays
    panel.setGeometry(100, 0, 150, 40);
    panel.setDrivenOut(false);
    for (int i = 0; i < 30; ++i)
        panel.DriveIn();
    QCOMPARE(panel.width(), 12); // down to the strip
    QCOMPARE(panel.geometry().right(), 249);
}

// Setting DrivenOut to true starts the opening timer even though the panel is already open. The
// first opening step then finds nothing to change and stops it, leaving the default 75×25 size
// untouched.
void TstTKPanel::currentValueRestartsTimer()
{
    TKPanel panel;
    QVERIFY(!panel.openingTimer()->isActive());
    panel.setDrivenOut(true);
    QVERIFY(panel.openingTimer()->isActive());
    QVERIFY(!panel.closingTimer()->isActive());
    panel.DriveOut(); // nothing to change: stops
    QVERIFY(!panel.openingTimer()->isActive());
    QCOMPARE(panel.size(), QSize(75, 25));
}

// On a 100-wide panel with a 10-pixel strip, x=95 falls in the strip (90–99). A click there
// toggles DrivenOut and emits no clicked. A click on the body emits clicked. Once Locked, a strip
// click no longer toggles.
void TstTKPanel::stripClickToggles()
{
    TKPanel panel;
    panel.PanelSize = 10;
    panel.resize(100, 40);
    QSignalSpy clicks(&panel, &TKPanel::clicked);
    panel.Click(QPoint(95, 20)); // in the strip
    QVERIFY(!panel.DrivenOut());
    QCOMPARE(clicks.count(), 0);
    panel.Click(QPoint(30, 20)); // on the body
    QCOMPARE(clicks.count(), 1);
    panel.Locked = true;
    panel.Click(QPoint(95, 20));
    QVERIFY(!panel.DrivenOut());
}

// QTRY_COMPARE spins the event loop, so here the timers drive the panel closed and open again with
// no manual steps.
void TstTKPanel::timersRunBySelves()
{
    QWidget parent;
    TKPanel panel(&parent);
    panel.PanelPos = TKPanelPos::pTop;
    panel.setGeometry(0, 0, 80, 60);
    panel.setDrivenOut(false);
    QTRY_COMPARE(panel.height(), 0);
    panel.setDrivenOut(true);
    QTRY_COMPARE(panel.height(), 60);
}

// "xb" with gap 2 keeps the button's x of 40 and sets y to 30 + 20 + 2 = 52. "wr" with gap 5 takes
// the button's width of 90 and sets x to 40 + 90 + 5 = 135. "vcm" hides the panel and centres it
// on the button's middle: 30 + 10 − 50/2 = 15.
void TstTKPanel::placing()
{
    QWidget parent;
    QPushButton button(&parent);
    button.setGeometry(40, 30, 90, 20);
    TKPanel panel(&parent);
    panel.resize(120, 50);
    panel.Clip(&button, "xb", 2);
    QCOMPARE(panel.pos(), QPoint(40, 52));
    panel.Clip(&button, "wr", 5);
    QCOMPARE(panel.width(), 90);
    QCOMPARE(panel.x(), 135);
    panel.Clip(&button, "vcm", 0);
    QVERIFY(panel.isHidden());
    QCOMPARE(panel.pos(), QPoint(40, 30 + 10 - 25));
}

// Buttons of 100×30 with a gap of 5 fit two to a row on 230 pixels: 5 + 100 + 5 + 100 + 5 plus the
// 4-pixel strip is 219. Rows start at y 5, 40 and 75. The height becomes the last bottom (105),
// plus the gap (5), the strip (4) and 2, which is 116.
void TstTKPanel::childrenInRows()
{
    TKPanel panel;
    panel.PanelSize = 4;
    panel.resize(230, 10);
    QList<QPushButton *> buttons;
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(&panel);
        b->resize(100, 30);
        buttons.append(b);
    }
    panel.ClipComp({}, 5);
    QCOMPARE(buttons[0]->pos(), QPoint(5, 5));
    QCOMPARE(buttons[1]->pos(), QPoint(110, 5));
    QCOMPARE(buttons[2]->pos(), QPoint(5, 40));
    QCOMPARE(buttons[4]->pos(), QPoint(5, 75));
    QCOMPARE(panel.height(), 105 + 5 + 4 + 2);
}

// The body (x 0–99) runs from blue to red. The 20-pixel strip on the right must hold at least 10
// dark pixels of the arrow.
void TstTKPanel::paintsGradientAndArrow()
{
    TKPanel panel;
    panel.ParentColor = false;
    panel.Border = false;
    panel.Color1 = QColor(0, 0, 255);
    panel.Color2 = QColor(255, 0, 0);
    panel.PanelSize = 20;
    panel.PanelColor1 = Qt::white;
    panel.resize(120, 60);
    const QImage img = panel.grab().toImage();
    QVERIFY(img.pixelColor(1, 30).blue() > 240);   // the body starts in colour 1
    QVERIFY(img.pixelColor(98, 30).red() > 240);   // and ends in colour 2
    // pRight, driven out: an arrow pointing left in the strip
    int dark = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 100; x < 120; ++x)
            dark += img.pixelColor(x, y).lightness() < 60 ? 1 : 0;
    QVERIFY(dark >= 10);
}

QTEST_MAIN(TstTKPanel)
#include "tst_tkpanel.moc"
