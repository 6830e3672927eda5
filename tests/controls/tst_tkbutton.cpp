// The painted button: fills, gradients, disabled and read-only looks, shapes, interaction,
// attribute copying and row layout.
#include "tkbutton.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Paints the button into a pixmap through PrintToPic(false) and turns it into a QImage, so single
// pixels can be read without showing the widget.
QImage render(TKButton &b)
{
    return b.PrintToPic(false).toImage();
}

QColor at(const QImage &img, int x, int y)
{
    return img.pixelColor(x, y);
}
} // namespace

class TstTKButton : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void gradientEnds_data();
    void gradientEnds();
    void equalColoursUseBrush();
    void disabledLooksGreyAndIgnoresClicks();
    void readOnly();
    void hoverAndPressedColours();
    void pressedMovesCaption();
    void roundForcedSquare();
    void shapesClip_data();
    void shapesClip();
    void defaultButtonAndEnter();
    void twoLineCaption();
    void cloneGroups();
    void rowsOfTwo();
    void pictureTools();
    void autoWidth();
};

// A fresh button is 75×25 with a one-pixel pen and no image, and follows its parent's colour.
// Giving it its own colour clears ParentColor, and giving per-state colours clears ColorOnlyOne.
void TstTKButton::defaults()
{
    TKButton b;
    QCOMPARE(b.size(), QSize(75, 25));
    QVERIFY(b.ParentColor);
    QVERIFY(b.ColorOnlyOne);
    QCOMPARE(b.PenWidth, 1);
    QCOMPARE(b.ImageIndex, -1);
    b.setColor(Qt::red);
    QVERIFY(!b.ParentColor);
    b.setStateColors(Qt::red, Qt::red, Qt::red, Qt::red);
    QVERIFY(!b.ColorOnlyOne);
}

// Each row names a gradient kind and the two pixels where colour 1 (blue) and colour 2 (red)
// should be nearly pure. On the 100×40 button, x=1 and x=98 sit one pixel inside the left and
// right ends, and y=1 and y=38 inside the top and bottom. The two "V" kinds compare the edge (x=1)
// with the middle (x=50).
void TstTKButton::gradientEnds_data()
{
    QTest::addColumn<int>("gradient");
    QTest::addColumn<QPoint>("first");  // where colour 1 stands
    QTest::addColumn<QPoint>("second"); // where colour 2 stands
    QTest::newRow("left to right") << int(TKGradient::kgLeftToRight) << QPoint(1, 12) << QPoint(98, 12);
    QTest::newRow("top to bottom") << int(TKGradient::kgTopToBottom) << QPoint(50, 1) << QPoint(50, 38);
    QTest::newRow("right to left") << int(TKGradient::kgRightToLeft) << QPoint(98, 12) << QPoint(1, 12);
    QTest::newRow("out to in V") << int(TKGradient::kgOutToInV) << QPoint(1, 12) << QPoint(50, 12);
    QTest::newRow("in to out V") << int(TKGradient::kgInToOutV) << QPoint(50, 12) << QPoint(1, 12);
}

void TstTKButton::gradientEnds()
{
    QFETCH(int, gradient);
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    TKButton b;
    b.resize(100, 40);
    // The outline and the default look are turned off before pixels close to the edges are
    // sampled.
    b.PenWidth = 0;
    b.OnDefaultShow = false;
    b.setColor(QColor(0, 0, 255));
    b.Color2[0] = QColor(255, 0, 0);
    b.Gradient[0] = TKGradient(gradient);
    const QImage img = render(b);
    const QColor c1 = at(img, first.x(), first.y()), c2 = at(img, second.x(), second.y());
    // The limits of 230 and 25 leave room for the little blending left one pixel in from the ends
    // of the gradient.
    QVERIFY2(c1.blue() > 230 && c1.red() < 25, qPrintable(c1.name()));
    QVERIFY2(c2.red() > 230 && c2.blue() < 25, qPrintable(c2.name()));
}

// Both gradient ends have the same colour, so two distant pixels must match it exactly. A drawn
// gradient could be off by one in a channel; an exact match at both points shows a plain fill.
void TstTKButton::equalColoursUseBrush()
{
    TKButton b;
    b.PenWidth = 0;
    b.OnDefaultShow = false;
    b.setColor(QColor(10, 120, 10));
    b.Color2[0] = QColor(10, 120, 10);
    b.Gradient[0] = TKGradient::kgLeftToRight;
    const QImage img = render(b);
    QCOMPARE(at(img, 5, 5), QColor(10, 120, 10));
    QCOMPARE(at(img, 70, 20), QColor(10, 120, 10)); // a plain fill: the gradient has no effect
}

// A disabled button ignores Click() and paints no colour at all. Every interior pixel, two pixels
// in from each edge, must have all three channels within 2 of each other, the picture's blue pixel
// included. At least two distinct greys must appear, which is the hatch.
void TstTKButton::disabledLooksGreyAndIgnoresClicks()
{
    TKButton b;
    b.resize(80, 30);
    b.setColor(QColor(200, 40, 40));
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(Qt::white);
    pic.setPixelColor(4, 4, Qt::blue);
    b.setPicture(QPixmap::fromImage(pic));
    b.setEnabled(false);
    QSignalSpy clicks(&b, &TKButton::clicked);
    b.Click();
    QCOMPARE(clicks.count(), 0);
    const QImage img = render(b);
    // No red is left anywhere: the face is grey with a diagonal hatch.
    QSet<QRgb> colours;
    for (int y = 2; y < 28; ++y)
        for (int x = 2; x < 78; ++x) {
            const QColor c = at(img, x, y);
            QVERIFY2(std::abs(c.red() - c.green()) < 3 && std::abs(c.green() - c.blue()) < 3, qPrintable(c.name()));
            colours.insert(c.rgb());
        }
    QVERIFY(colours.size() >= 2); // the hatch
    // Grey weighs red by 0.114, green by 0.578 and blue by 0.299. For (200, 40, 40) that is 22.8 +
    // 23.12 + 11.96 = 57.88, so every channel is 58.
    QCOMPARE(TKButton::Grey(QColor(200, 40, 40)), QColor(qRound(0.114 * 200 + 0.578 * 40 + 0.299 * 40),
                                                       qRound(0.114 * 200 + 0.578 * 40 + 0.299 * 40),
                                                       qRound(0.114 * 200 + 0.578 * 40 + 0.299 * 40)));
}

// ReadOnly blocks real mouse clicks and Click(), and a press leaves ButtonState at 0. Unlike
// setEnabled(false), it leaves the widget enabled. The host is shown so that QTest's mouse events
// reach the button.
void TstTKButton::readOnly()
{
    QWidget host;
    auto *b = new TKButton(&host);
    b->ReadOnly = true;
    host.show();
    QSignalSpy clicks(b, &TKButton::clicked);
    QTest::mouseClick(b, Qt::LeftButton);
    b->Click();
    QCOMPARE(clicks.count(), 0);
    QTest::mousePress(b, Qt::LeftButton);
    QCOMPARE(b->ButtonState(), 0); // never pressed
    QVERIFY(b->isEnabled());       // looks enabled
}

// MouseOver is set directly instead of moving the mouse. The sampled face pixel must equal
// Darken(colour, 10) exactly, not merely be darker.
void TstTKButton::hoverAndPressedColours()
{
    TKButton b;
    b.PenWidth = 0;
    b.OnDefaultShow = false;
    b.setColor(QColor(100, 150, 200));
    b.MouseOver = true;
    const QColor hover = at(render(b), 30, 12);
    QVERIFY(hover.lightness() < QColor(100, 150, 200).lightness()); // darker by ColorOverDark
    QCOMPARE(hover.rgb(), TKButton::Darken(QColor(100, 150, 200), 10).rgb());
}

// Finds the leftmost dark pixel of the caption: x runs in the outer loop, so the first hit has the
// smallest column. Pressing must move that pixel exactly one column to the right.
void TstTKButton::pressedMovesCaption()
{
    TKButton b;
    b.resize(80, 30);
    b.setCaption("X");
    b.PenWidth = 0;
    b.OnDefaultShow = false;
    b.setColor(Qt::white);
    // Scans column by column and returns (-1, -1) when no pixel has a lightness below 100.
    auto firstDark = [](const QImage &img) {
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixelColor(x, y).lightness() < 100)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    };
    const QPoint normal = firstDark(render(b));
    b.MouseDown = true;
    const QPoint pressed = firstDark(render(b));
    QVERIFY(normal.x() >= 0);
    QCOMPARE(pressed.x() - normal.x(), 1); // DownOnClick
}

// A round button forces its width to its height once it is painted, so 80×30 becomes 30 wide. With
// AutoWidth and a caption, the width comes from the text instead, so it is no longer 30.
void TstTKButton::roundForcedSquare()
{
    TKButton b;
    b.resize(80, 30);
    b.ButtonKind = TKButtonKind::kkRound;
    // The shape is applied during painting, so the width is read only after a render.
    render(b);
    QCOMPARE(b.width(), 30);
    TKButton w;
    w.resize(80, 30);
    w.ButtonKind = TKButtonKind::kkRound;
    w.AutoWidth = true;
    w.setCaption("breit");
    render(w);
    QVERIFY(w.width() != 30);
}

// The points are given on a 100×40 button. The first point lies outside the shape and must be
// fully transparent. The second lies inside and must show the fill exactly. Examples are the
// corner of the round button, the space beside an arrow's shaft or beyond its tip, and the free
// corner of a tab.
void TstTKButton::shapesClip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("outside");
    QTest::addColumn<QPoint>("inside");
    QTest::newRow("round corner") << int(TKButtonKind::kkRound) << QPoint(1, 1) << QPoint(15, 15);
    QTest::newRow("arrow right, below the shaft") << int(TKButtonKind::kkArrowRight) << QPoint(10, 38)
                                                  << QPoint(10, 20);
    QTest::newRow("arrow right, beyond the tip") << int(TKButtonKind::kkArrowRight) << QPoint(97, 3)
                                                 << QPoint(90, 20);
    QTest::newRow("arrow left") << int(TKButtonKind::kkArrowLeft) << QPoint(2, 3) << QPoint(80, 20);
    QTest::newRow("tab right") << int(TKButtonKind::kkButtonRight) << QPoint(98, 2) << QPoint(50, 20);
}

void TstTKButton::shapesClip()
{
    QFETCH(int, kind);
    QFETCH(QPoint, outside);
    QFETCH(QPoint, inside);
    TKButton b;
    b.resize(100, 40);
    b.ButtonKind = TKButtonKind(kind);
    b.setColor(QColor(0, 128, 0));
    b.OnDefaultShow = false;
    const QImage img = render(b);
    QCOMPARE(qAlpha(img.pixel(outside)), 0); // transparent outside the shape
    QCOMPARE(at(img, inside.x(), inside.y()), QColor(0, 128, 0));
}

// Return in the line edit must click the default button once. When another TKButton takes the
// focus, ok loses Active and Return there leaves ok unclicked. The window is made active first so
// that focus and key events are delivered.
void TstTKButton::defaultButtonAndEnter()
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *edit = new QLineEdit(&form);
    auto *ok = new TKButton(&form);
    auto *other = new TKButton(&form);
    ok->Default = true;
    layout->addWidget(edit);
    layout->addWidget(ok);
    layout->addWidget(other);
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy clicks(ok, &TKButton::clicked);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1); // the default button answers Enter
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QVERIFY(!ok->Active);
    QTest::keyClick(other, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1); // not while another button has the focus
}

// A "|" in the caption splits it into two lines. The dark pixels of the text must span more rows
// vertically than one line of the button font.
void TstTKButton::twoLineCaption()
{
    TKButton b;
    b.resize(100, 50);
    b.setCaption("Neue|Rechnung");
    b.setColor(Qt::white);
    b.PenWidth = 0;
    b.OnDefaultShow = false;
    const QImage img = render(b);
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).lightness() < 120) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    QVERIFY(bottom - top > QFontMetrics(b.Font[0]).height()); // two lines
}

// Clone with "c" copies the colour, which also clears ParentColor, but keeps the target's font and
// kind. "x" copies the size (120×33), the font and the button kind. Neither group gives the target
// a caption.
void TstTKButton::cloneGroups()
{
    TKButton src, dst;
    src.resize(120, 33);
    src.setColor(Qt::yellow);
    QFont big;
    big.setPointSize(20);
    src.setButtonFont(big);
    src.ButtonKind = TKButtonKind::kkRounded;
    src.setCaption("Quelle");
    src.Clone(&dst, "c");
    QCOMPARE(dst.Color[0], QColor(Qt::yellow));
    QVERIFY(!dst.ParentColor);
    QVERIFY(dst.Font[0].pointSize() != 20); // fonts unchanged with "c" alone
    QCOMPARE(dst.ButtonKind, TKButtonKind::kkButton);
    src.Clone(&dst, "x");
    QCOMPARE(dst.size(), QSize(120, 33));
    QCOMPARE(dst.Font[0].pointSize(), 20);
    QCOMPARE(dst.ButtonKind, TKButtonKind::kkRounded);
    QCOMPARE(dst.Caption[0], QString()); // never copied
}

// The five buttons are linked through Next, and ClipAll from the first lays them out two to a row
// with a gap of 2. Each next column is 100 + 2 = 102 to the right and each next row is 25 + 2 = 27
// lower, so the fifth button starts a third row at y = 54.
void TstTKButton::rowsOfTwo()
{
    QWidget parent;
    parent.resize(250, 200);
    QList<TKButton *> buttons;
    for (int i = 0; i < 5; ++i) {
        auto *b = new TKButton(&parent);
        b->resize(100, 25);
        if (!buttons.isEmpty())
            buttons.last()->Next = b;
        buttons.append(b);
    }
    buttons[0]->move(0, 0);
    buttons[0]->ClipAll("ayrs", 2);
    QCOMPARE(buttons[1]->pos(), QPoint(102, 0));
    QCOMPARE(buttons[2]->pos(), QPoint(0, 27));
    QCOMPARE(buttons[3]->pos(), QPoint(102, 27));
    QCOMPARE(buttons[4]->pos(), QPoint(0, 54));
}

// PicMonoColor with a tolerance of 30 paints the given grey over pixels that differ from the
// background (250,250,250). Pixels within the tolerance keep the background, such as
// (245,255,248), which is at most 5 off per channel.
void TstTKButton::pictureTools()
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(QColor(250, 250, 250));
    img.setPixelColor(1, 1, QColor(200, 10, 10));
    img.setPixelColor(2, 2, QColor(245, 255, 248)); // within the tolerance of the background
    const QImage mono = TKButton::PicMonoColor(img, QColor(128, 128, 128), 30);
    QCOMPARE(mono.pixelColor(1, 1), QColor(128, 128, 128));
    QCOMPARE(mono.pixelColor(2, 2), QColor(250, 250, 250));
    const QImage grey = TKButton::PicGray(img);
    // PicGray uses integer weights over 256. For (200, 10, 10) that is (15400 + 1510 + 280) / 256
    // = 17190 / 256, which truncates to 67.
    const int g = (77 * 200 + 151 * 10 + 28 * 10) / 256;
    QCOMPARE(grey.pixelColor(1, 1), QColor(g, g, g));
}

// With AutoWidth the starting width of 10 is replaced during painting. The new width is the
// caption's advance plus 25 minus the font's line height, taken from Font[0].
void TstTKButton::autoWidth()
{
    TKButton b;
    b.resize(10, 25);
    b.AutoWidth = true;
    b.setCaption("Datenbank öffnen");
    render(b);
    const QFontMetrics fm(b.Font[0]);
    QCOMPARE(b.width(), fm.horizontalAdvance("Datenbank öffnen") + 25 - fm.height());
}

// QTEST_MAIN creates a full QApplication, which the widgets and the rendering need.
QTEST_MAIN(TstTKButton)
#include "tst_tkbutton.moc"
