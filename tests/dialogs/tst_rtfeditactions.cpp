// The rich-text editor's ruler (its pixel rules and a marker dragged with the mouse) and its
// formatting actions on a text control, without the window.
#include "rtfeditactions.h"
#include "rtfreader.h"
#include "rtfruler.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

namespace {
// Selects from..to (document positions) in the editor.
void select(QTextEdit &e, int from, int to)
{
    // The anchor stays at from and the cursor moves to to, so the selection runs from..to.
    QTextCursor c(e.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
}

QTextCharFormat at(QTextEdit &e, int pos)
{
    QTextCursor c(e.document());
    // A cursor's charFormat is that of the character before it, so pos + 1 reads the character at
    // pos.
    c.setPosition(pos + 1);
    return c.charFormat();
}
} // namespace

class TstRtfEditActions : public QObject {
    Q_OBJECT
private slots:
    void markerPlaces_data();
    void markerPlaces();
    void droppedMarkerGivesIndents_data();
    void droppedMarkerGivesIndents();
    void draggingWithTheMouse();
    void boldOnMixedSelection();
    void styleSizeFontAlignment();
    void bulletsKeepTheTextInPlace();
    void indentsOfTheSelectedParagraphs();
    void defaultFontInPoints();
    void blank_data();
    void blank();
};

void TstRtfEditActions::markerPlaces_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("firstX");
    QTest::addColumn<int>("leftX");
    QTest::addColumn<int>("rightX");
    // Ruler 600 pixels wide; 4/3 pixel per point, truncated, 2 pixels in, the right side less
    // the gutter twice.
    QTest::newRow("none") << 0 << 0 << 0 << 2 << 2 << 600 - 8 - 6;
    // Pixels are trunc(points * 4/3) + 2. First 18 gives 24 + 2 = 26; the left marker stands at
    // first + left = 0 points, so at 2. The right marker is 600 - 8 - 6 = 586 less its own
    // truncated pixels.
    QTest::newRow("first line 18 pt at 26 px") << 18 << -18 << 0 << 26 << 2 << 586;
    QTest::newRow("hanging") << 0 << 20 << 10 << 2 << 28 << 600 - 21 - 6;
    // One point is trunc(1.33) = 1 pixel, so first lands at 3. The left marker at 1 + 1 = 2 points
    // is trunc(2.67) = 2, giving 4, and right 1 gives 600 - 1 - 8 - 6.
    QTest::newRow("truncated") << 1 << 1 << 1 << 3 << 4 << 600 - 9 - 6;
    // First -1 is trunc(-1.33) = -1, so it lands at 1; left sits at -1 + 4 = 3 points = 4 pixels,
    // giving 6.
    QTest::newRow("negative first truncates towards zero") << -1 << 4 << 0 << 1 << 6 << 586;
}

void TstRtfEditActions::markerPlaces()
{
    QFETCH(int, first);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, firstX);
    QFETCH(int, leftX);
    QFETCH(int, rightX);
    RtfRuler r;
    r.resize(600, r.height());
    r.setIndents({first, left, right});
    QCOMPARE(r.FirstInd->x(), firstX);
    QCOMPARE(r.LeftInd->x(), leftX);
    QCOMPARE(r.RightInd->x(), rightX);
}

void TstRtfEditActions::droppedMarkerGivesIndents_data()
{
    QTest::addColumn<int>("markerLeft");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // first = trunc((x + ofs - 6) * 3/4); left = trunc((x + ofs - 6) * 3/4) - first;
    // right = trunc((600 + ofs - x - 2) * 3/4) - 12
    QTest::newRow("at the gutter") << 2 << 4 << 0 << 0 << 438;
    QTest::newRow("26 px") << 26 << 4 << 18 << 0 << 420;
    // x 27 gives first trunc(25 * 0.75) = trunc(18.75) = 18, and right trunc(575 * 0.75) - 12 =
    // 431 - 12 = 419.
    QTest::newRow("truncated") << 27 << 4 << 18 << 0 << 419;
    // At x 586 first is trunc(584 * 0.75) = 438 and right trunc(16 * 0.75) - 12 = 0; left is
    // always 0 here since it is the first value less first.
    QTest::newRow("right marker home") << 586 << 4 << 438 << 0 << 0;
}

void TstRtfEditActions::droppedMarkerGivesIndents()
{
    QFETCH(int, markerLeft);
    QFETCH(int, offset);
    QFETCH(int, first);
    QFETCH(int, left);
    QFETCH(int, right);
    QCOMPARE(ruler::firstFromMarker(markerLeft, offset), first);
    QCOMPARE(ruler::leftFromMarker(markerLeft, offset, first), left);
    QCOMPARE(ruler::rightFromMarker(600, markerLeft, offset), right);
}

void TstRtfEditActions::draggingWithTheMouse()
{
    RtfRuler r;
    r.resize(600, r.height());
    r.setIndents({0, 0, 0});
    r.show();
    QSignalSpy dropped(&r, &RtfRuler::indentsDropped);
    const int half = r.FirstInd->width() / 2;
    // Held at its middle and moved 24 pixels right: the first line moves 18 points in, the
    // other lines stay where they were.
    QTest::mousePress(r.FirstInd, Qt::LeftButton, {}, QPoint(half, 3));
    // The move is sent as a QMouseEvent with the left button held, so the marker treats it as a
    // drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(half + 24, 3), r.FirstInd->mapToGlobal(QPointF(half + 24, 3)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(r.FirstInd, &move);
    QCOMPARE(r.FirstInd->x(), 2 + 24);
    QTest::mouseRelease(r.FirstInd, Qt::LeftButton, {}, QPoint(half, 3));
    QCOMPARE(dropped.size(), 1);
    // 24 pixels are 24 * 3/4 = 18 points; left -18 keeps the other lines at 0 points.
    QCOMPARE(dropped[0][0].value<RulerIndents>(), (RulerIndents{18, -18, 0}));
    // The right marker held at its middle and moved 40 pixels left: 30 points.
    r.setIndents({0, 0, 0});
    QTest::mousePress(r.RightInd, Qt::LeftButton, {}, QPoint(half, 3));
    QMouseEvent left(QEvent::MouseMove, QPointF(half - 40, 3), r.RightInd->mapToGlobal(QPointF(half - 40, 3)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(r.RightInd, &left);
    QTest::mouseRelease(r.RightInd, Qt::LeftButton, {}, QPoint(half, 3));
    QCOMPARE(dropped.size(), 2);
    // 40 pixels left are 40 * 3/4 = 30 points of right indent.
    QCOMPARE(dropped[1][0].value<RulerIndents>().right, 30);
}

void TstRtfEditActions::boldOnMixedSelection()
{
    QTextEdit e;
    QTextCursor c(e.document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText("eins ");
    c.insertText("zwei", bold);
    c.insertText(" drei", QTextCharFormat());
    // 14 is the length of "eins zwei drei", so the selection covers plain and already bold text.
    select(e, 0, 14);
    rtfedit::setStyle(e, rtfedit::Bold, true);
    // A selection that is partly bold is set bold throughout, and then cleared throughout, rather
    // than toggled per character.
    for (int i = 0; i < 14; ++i)
        QVERIFY2(at(e, i).fontWeight() == QFont::Bold, qPrintable(QString::number(i)));
    rtfedit::setStyle(e, rtfedit::Bold, false);
    for (int i = 0; i < 14; ++i)
        QVERIFY(at(e, i).fontWeight() != QFont::Bold);
}

void TstRtfEditActions::styleSizeFontAlignment()
{
    QTextEdit e;
    e.setPlainText("Briefkopf\nZweite");
    select(e, 0, 5);
    rtfedit::setStyle(e, rtfedit::Italic, true);
    rtfedit::setStyle(e, rtfedit::Underline, true);
    // Sizes are limited, so the asked 60 points become 48.
    rtfedit::setFontSize(e, 60); // the box goes to 48
    rtfedit::setFontFamily(e, "Liberation Serif");
    QVERIFY(at(e, 0).fontItalic());
    QVERIFY(at(e, 4).fontUnderline());
    QCOMPARE(at(e, 4).fontPointSize(), 48.0);
    QCOMPARE(at(e, 0).fontFamilies().toStringList(), QStringList{"Liberation Serif"});
    QVERIFY(!at(e, 5).fontItalic()); // outside the selection
    for (int a : {2, 1, 0}) {
        rtfedit::setAlignment(e, a);
        QCOMPARE(rtfedit::alignment(e), a);
    }
    rtfedit::setAlignment(e, 2);
    // Alignment 2 is centred and reaches only the first block, since the selection 0..5 lies
    // inside "Briefkopf".
    QCOMPARE(e.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(e.document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

void TstRtfEditActions::bulletsKeepTheTextInPlace()
{
    QTextEdit e;
    e.setPlainText("Vorher\nPunkt eins\nPunkt zwei\nNachher");
    // "Vorher" and its break take positions 0..6; "Punkt eins" starts at 7 and "Punkt zwei" at 18,
    // so 8..20 touches blocks 1 and 2 only.
    select(e, 8, 20);
    rtfedit::setBullets(e, true);
    const QTextBlock one = e.document()->findBlockByNumber(1);
    const QTextBlock two = e.document()->findBlockByNumber(2);
    QVERIFY(one.textList());
    QCOMPARE(one.textList(), two.textList());
    QCOMPARE(one.textList()->format().style(), QTextListFormat::ListDisc);
    QVERIFY(!e.document()->findBlockByNumber(0).textList());
    QVERIFY(!e.document()->findBlockByNumber(3).textList());
    QVERIFY(rtfedit::bullets(e));
    const RulerIndents inList = rtfedit::indents(e);
    QVERIFY(inList.first > 0); // the text stands in from the edge
    rtfedit::setBullets(e, false);
    QVERIFY(!e.document()->findBlockByNumber(1).textList());
    QVERIFY(!rtfedit::bullets(e));
    // Removing the bullets keeps the indents the list gave, so the text does not jump.
    QCOMPARE(rtfedit::indents(e), inList);
}

void TstRtfEditActions::indentsOfTheSelectedParagraphs()
{
    QTextEdit e;
    e.setPlainText("eins\nzwei\ndrei");
    // Position 6 lies in "zwei", so blocks 0 and 1 are selected and block 2 is not.
    select(e, 0, 6);
    rtfedit::setIndents(e, {18, 9, 36});
    QCOMPARE(rtfedit::indents(e), (RulerIndents{18, 9, 36}));
    // First line at 18 pt, the others at 27 pt, in the document's units.
    const QTextBlockFormat f = e.document()->findBlockByNumber(1).blockFormat();
    // Left margin is first + left = 18 + 9 = 27 points, and the text indent -9 brings the first
    // line back to 18.
    QCOMPARE(qRound(f.leftMargin() / rtfLayoutUnitsPerPoint()), 27);
    QCOMPARE(qRound(f.textIndent() / rtfLayoutUnitsPerPoint()), -9);
    QCOMPARE(qRound(f.rightMargin() / rtfLayoutUnitsPerPoint()), 36);
    QCOMPARE(e.document()->findBlockByNumber(2).blockFormat().leftMargin(), 0.0);
}

void TstRtfEditActions::defaultFontInPoints()
{
    // 13 pixels of a 96 dpi screen are 9.75 points; RTF keeps half points.
    QCOMPARE(rtfedit::defaultFont().pointSizeF(), 10.0);
    QCOMPARE(rtfedit::defaultFont().pixelSize(), -1);
    QCOMPARE(rtfedit::defaultFont().family(), QString("Arial"));
}

void TstRtfEditActions::blank_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << "" << true;
    // Blanks, tabs, line breaks and the paragraph and line separators are blank; the object
    // replacement character, which stands for an embedded object, is not.
    QTest::newRow("blanks and breaks") << "  \n \u2029\t\u2028" << true;
    QTest::newRow("a letter") << " a " << false;
    QTest::newRow("a picture") << QString(QChar::ObjectReplacementCharacter) << false;
}

void TstRtfEditActions::blank()
{
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QCOMPARE(rtfedit::isBlank(text), blank);
}

QTEST_MAIN(TstRtfEditActions)
#include "tst_rtfeditactions.moc"
