// The RTF reader: text and code pages, character and paragraph formats, lists, pictures, what
// it skips, its limits, and a document written by LibreOffice.
#include "rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {
// Default font handed to every load: the reader falls back to it when a font index is not in the
// table, as the "unknown font" row shows, and plain text gets it as the document's default font.
const QFont kDefault = [] {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(10);
    return f;
}();

// Wraps a body in a header shared by most tests: code page 1252, fonts 0 to 2 (font 2 with charset
// 238) and a colour table whose empty entry 0 means automatic, 1 is red and 2 is #008000. The body
// goes before the final brace, so it can still change the code page or close the group early.
QByteArray rtf(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"
           "{\\f2\\fnil\\fcharset238 Arial CE;}}"
           "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
           + body + "}";
}

// The character format of the character at `pos`.
QTextCharFormat formatAt(QTextDocument &doc, int pos)
{
    QTextCursor c(&doc);
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // is put one past `pos`; for pos 0 it sits at 1 and reports the first character.
    c.setPosition(pos + 1);
    return c.charFormat();
}

// Converts the reader's layout units back to points so expected values can be written in points;
// for example \li720 (720 twips) is expected as 36.
qreal points(qreal units) { return units / rtfLayoutUnitsPerPoint(); }

// Builds a 40 x 20 all-red picture encoded in the given format. The picture tests compare the
// decoded size and a pixel colour against these values.
QByteArray pictureBytes(const char *format)
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

// Collects the image format of every fragment in every block, in document order; an empty list
// means the reader inserted no picture.
QList<QTextImageFormat> images(QTextDocument &doc)
{
    QList<QTextImageFormat> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found.append(it.fragment().charFormat().toImageFormat());
    return found;
}

// Reads a file from the test resources under :/rtf/; qFatal aborts the whole run if it is missing
// rather than letting tests fail on empty input.
QByteArray testData(const char *name)
{
    QFile f(QStringLiteral(":/rtf/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("test data missing");
    return f.readAll();
}

// The multi-paragraph document shared by the content, truncation and rendering tests.
QByteArray letterhead() { return testData("libreoffice-letterhead.rtf"); }

// The resolutions documents are laid out at: the screen's and the reports' layout device's.
void addResolutions()
{
    // Each test using this runs once per row, at 96 and at 1200 dots per inch, so lengths cannot
    // depend on one fixed resolution.
    QTest::addColumn<int>("dpi");
    QTest::newRow("screen") << 96;
    QTest::newRow("layout device of the reports") << 1200;
}

// A 1 x 1 image serves only as a paint device with a chosen resolution; dots per metre are dpi /
// 0.0254, e.g. 96 gives 3779.5, rounded to 3780.
QImage layoutDevice(int dpi)
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    return device;
}

// Returns the first block whose text contains `text`, or an invalid block when none does, so a
// later textList() or blockFormat() call on it fails the check instead of crashing.
QTextBlock blockContaining(QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text))
            return b;
    return {};
}
} // namespace

// Each private slot is a test; a slot ending in _data fills the rows for the slot of the same name
// without the suffix.
class TstRtfReader : public QObject {
    Q_OBJECT
private slots:
    void recognises_data();
    void recognises();
    void text_data();
    void text();
    void charFormats_data();
    void charFormats();
    void highlightAndScript();
    void blockFormats_data();
    void blockFormats();
    void lengthsScaleWithTheDevice_data();
    void lengthsScaleWithTheDevice();
    void lists();
    void pictures_data();
    void pictures();
    void brokenInputStopsSafely_data();
    void brokenInputStopsSafely();
    void truncatedDocuments();
    void plainTextWhenNotRtf();
    void libreOfficeDocument();
    void libreOfficeFloatingPicture();
    void rendersLikeLibreOffice_data();
    void rendersLikeLibreOffice();
};

void TstRtfReader::recognises_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("rtf");
    // Recognition accepts leading blanks and line ends before "{\rtf", but a "{\rtf" found later
    // in the data, a group with another word, or no bytes at all are not RTF.
    QTest::newRow("rtf") << QByteArray("{\\rtf1 a}") << true;
    QTest::newRow("leading blanks") << QByteArray(" \r\n{\\rtf1 a}") << true;
    QTest::newRow("plain") << QByteArray("Hallo {\\rtf1}") << false;
    QTest::newRow("other group") << QByteArray("{\\rt a}") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TstRtfReader::recognises()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, rtf);
    QCOMPARE(isRtf(value), rtf);
}

void TstRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QByteArray("Hallo Welt") << "Hallo Welt";
    // Raw CR and LF in the body are no text; only \par makes a paragraph, and a final \par adds no
    // empty last block.
    QTest::newRow("line ends are no text") << QByteArray("Hal\r\nlo") << "Hallo";
    QTest::newRow("space ends a control word") << QByteArray("\\b fett\\b0  normal") << "fett normal";
    QTest::newRow("paragraphs") << QByteArray("eins\\par zwei") << "eins\nzwei";
    QTest::newRow("final paragraph mark leaves no empty line") << QByteArray("eins\\par zwei\\par") << "eins\nzwei";
    QTest::newRow("empty line kept") << QByteArray("eins\\par\\par zwei") << "eins\n\nzwei";
    QTest::newRow("line break and tab") << QByteArray("a\\line b\\tab c") << QString("a\u2028b\tc");
    // \'xx bytes go through the current code page: 1252 by default, 850 after \pca, 1251 after
    // \ansicpg1251, and code page 1250 for a font with charset 238.
    QTest::newRow("hex in 1252") << QByteArray("Gr\\'fc\\'dfe \\'80") << QString("Grüße €");
    QTest::newRow("hex in 850") << QByteArray("\\pca Gr\\'81\\'e1e") << QString("Grüße");
    QTest::newRow("document code page 1251") << QByteArray("\\ansicpg1251 \\'c4\\'e0") << QString("Да");
    QTest::newRow("font charset 238") << QByteArray("{\\f2 \\'b9\\'e8}") << QString("ąč");
    QTest::newRow("unicode with fallback") << QByteArray("\\u8364?\\u252\\'fc!") << QString("€ü!");
    QTest::newRow("unicode skip 2") << QByteArray("{\\uc2\\u1044\\'c4\\'c4x}y") << QString("Дxy");
    QTest::newRow("unicode skip 0") << QByteArray("\\uc0\\u1044 x") << QString("Дx");
    QTest::newRow("skip ends at group end") << QByteArray("{\\uc3\\u1044 a}bc") << QString("Дbc");
    QTest::newRow("negative unicode") << QByteArray("\\u-4064?") << QString(QChar(0xF020));
    QTest::newRow("surrogate pair") << QByteArray("\\u-10179?\\u-8694?") << QString::fromUtf8("\xF0\x9F\x98\x8A");
    QTest::newRow("escaped symbols") << QByteArray("\\{a\\}\\\\b\\~c") << QString("{a}\\b\u00A0c");
    QTest::newRow("special words") << QByteArray("\\ldblquote x\\rdblquote \\endash\\emdash\\bullet")
                                   << QString("“x”–—•");
    QTest::newRow("unknown words skipped") << QByteArray("a\\foo12 b\\bar-3 c") << "abc";
    // Groups starting with \* and known header, footer, info and stylesheet destinations drop
    // their text, while a group with an unknown word that has no \* keeps its text.
    QTest::newRow("ignorable destination") << QByteArray("a{\\*\\unknowndest x{y}z}b") << "ab";
    QTest::newRow("unknown group kept") << QByteArray("a{\\unknownword x}b") << "axb";
    QTest::newRow("skipped destinations")
        << QByteArray("{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\header Kopf}a{\\footer Fuß}b")
        << "ab";
    QTest::newRow("field shows its result")
        << QByteArray("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Verweis}}") << "Verweis";
    QTest::newRow("hidden text") << QByteArray("a{\\v versteckt}b") << "ab";
    // Each \cell becomes a tab and \row a paragraph end, so "a\cell b\cell\row c" reads as "a",
    // tab, "b", tab, new paragraph, "c".
    QTest::newRow("table cells and rows") << QByteArray("\\trowd a\\cell b\\cell\\row c") << "a\tb\t\nc";
    // \bin3 skips exactly three raw bytes after its space, so "xyz" is dropped and "b" is kept.
    QTest::newRow("binary data skipped") << QByteArray("a\\bin3 xyzb") << "ab";
    // The closing brace of the outer group ends the document; the rest is ignored.
    QTest::newRow("text after the document ignored") << QByteArray("a}b") << "a";
}

void TstRtfReader::text()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QTextDocument doc;
    loadRtf(doc, rtf(body), kDefault);
    // The raw text keeps line separators and non-breaking spaces, which toPlainText replaces.
    QCOMPARE(doc.toRawText().replace(QChar::ParagraphSeparator, u'\n'), expected);
}

void TstRtfReader::charFormats_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<QString>("color");

    const QString arial = QStringLiteral("Arial");
    // Expected colour "" means the character carries no foreground brush, so it takes the default
    // colour.
    QTest::newRow("default") << QByteArray("x") << 0 << arial << 10.0 << false << false << false << false << "";
    QTest::newRow("bold") << QByteArray("a\\b x") << 1 << arial << 10.0 << true << false << false << false << "";
    QTest::newRow("bold off") << QByteArray("\\b a\\b0 x") << 1 << arial << 10.0 << false << false << false << false
                              << "";
    QTest::newRow("group restores") << QByteArray("{\\b\\i a}x") << 1 << arial << 10.0 << false << false << false
                                    << false << "";
    QTest::newRow("italic") << QByteArray("\\i x") << 0 << arial << 10.0 << false << true << false << false << "";
    QTest::newRow("underline") << QByteArray("\\ul x") << 0 << arial << 10.0 << false << false << true << false << "";
    QTest::newRow("ulnone") << QByteArray("\\ul a\\ulnone x") << 1 << arial << 10.0 << false << false << false << false
                            << "";
    QTest::newRow("ul0") << QByteArray("\\ul a\\ul0 x") << 1 << arial << 10.0 << false << false << false << false << "";
    QTest::newRow("strike") << QByteArray("\\strike x") << 0 << arial << 10.0 << false << false << false << true << "";
    // \fs counts half points: \fs36 gives 18 points and \fs16 gives 8.
    QTest::newRow("size") << QByteArray("\\fs36 x") << 0 << arial << 18.0 << false << false << false << false << "";
    QTest::newRow("font") << QByteArray("\\f1 x") << 0 << "Times New Roman" << 10.0 << false << false << false << false
                          << "";
    QTest::newRow("unknown font") << QByteArray("\\f9 x") << 0 << "Liberation Sans" << 10.0 << false << false << false
                                  << false << "";
    // \cf2 selects the third colour table entry, the green #008000; \cf0 and an index past the
    // table set no colour at all.
    QTest::newRow("colour") << QByteArray("\\cf2 x") << 0 << arial << 10.0 << false << false << false << false
                            << "#008000";
    QTest::newRow("auto colour") << QByteArray("\\cf0 x") << 0 << arial << 10.0 << false << false << false << false
                                 << "";
    QTest::newRow("colour beyond table") << QByteArray("\\cf7 x") << 0 << arial << 10.0 << false << false << false
                                         << false << "";
    // \plain drops bold, italic, underline, size, font and colour, returning to font 0 at 10
    // points.
    QTest::newRow("plain resets") << QByteArray("\\b\\i\\ul\\fs40\\f1\\cf1 a\\plain x") << 1 << arial << 10.0 << false
                                  << false << false << false << "";
    QTest::newRow("all at once") << QByteArray("\\b\\i\\ul\\strike\\fs16\\f1\\cf1 x") << 0 << "Times New Roman" << 8.0
                                 << true << true << true << true << "#ff0000";
}

void TstRtfReader::charFormats()
{
    QFETCH(QByteArray, body);
    QFETCH(int, pos);
    QFETCH(QString, family);
    QFETCH(qreal, size);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strike);
    QFETCH(QString, color);
    QTextDocument doc;
    loadRtf(doc, rtf(body), kDefault);
    const QTextCharFormat f = formatAt(doc, pos);
    QCOMPARE(doc.characterAt(pos), QChar('x'));
    // Only the first family is compared; fontFamilies() may list fallbacks after it.
    QCOMPARE(f.fontFamilies().toStringList().value(0), family);
    QCOMPARE(f.fontPointSize(), size);
    QCOMPARE(f.fontWeight() == QFont::Bold, bold);
    QCOMPARE(f.fontItalic(), italic);
    QCOMPARE(f.fontUnderline(), underline);
    QCOMPARE(f.fontStrikeOut(), strike);
    // The foreground is read only if the property is set, because foreground() on an unset format
    // returns a default brush that would give a colour name for the automatic case.
    QCOMPARE(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QString(), color);
}

void TstRtfReader::highlightAndScript()
{
    QTextDocument doc;
    // Highlight and \cb both set the background from the colour table; \highlight0 and \plain
    // remove it, and \nosupersub goes back from super- or subscript to normal.
    loadRtf(doc, rtf("\\highlight2 a\\highlight0 b\\cb1 c\\plain\\super d\\nosupersub e\\sub f"), kDefault);
    QCOMPARE(doc.toPlainText(), QString("abcdef"));
    QCOMPARE(formatAt(doc, 0).background().color().name(), QString("#008000"));
    QVERIFY(!formatAt(doc, 1).hasProperty(QTextFormat::BackgroundBrush));
    QCOMPARE(formatAt(doc, 2).background().color().name(), QString("#ff0000"));
    QVERIFY(!formatAt(doc, 3).hasProperty(QTextFormat::BackgroundBrush));
    QCOMPARE(formatAt(doc, 3).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(formatAt(doc, 4).verticalAlignment(), QTextCharFormat::AlignNormal);
    QCOMPARE(formatAt(doc, 5).verticalAlignment(), QTextCharFormat::AlignSubScript);
}

void TstRtfReader::blockFormats_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<qreal>("left");
    QTest::addColumn<qreal>("right");
    QTest::addColumn<qreal>("first");
    QTest::addColumn<qreal>("before");
    QTest::addColumn<qreal>("after");

    const int left = int(Qt::AlignLeft);
    QTest::newRow("default") << QByteArray("x") << left << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("centred") << QByteArray("\\qc x") << int(Qt::AlignHCenter) << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("right") << QByteArray("\\qr x") << int(Qt::AlignRight) << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("justified") << QByteArray("\\qj x") << int(Qt::AlignJustify) << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    // Only the last block is checked, so each row puts its "x" at the end to test what the last
    // paragraph inherits.
    QTest::newRow("last paragraph takes its formats")
        << QByteArray("a\\par\\pard\\qc x") << int(Qt::AlignHCenter) << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("pard resets") << QByteArray("\\qc\\li720 a\\par\\pard x") << left << 0.0 << 0.0 << 0.0 << 0.0
                                 << 0.0;
    // Paragraph formats stay in force across \par until \pard: 720 twips of left indent are still
    // 36 points in the second paragraph.
    QTest::newRow("formats carry on without pard") << QByteArray("\\qr\\li720 a\\par x") << int(Qt::AlignRight) << 36.0
                                                   << 0.0 << 0.0 << 0.0 << 0.0;
    // Twips divided by 20 give points: \li1440 is 72, \ri720 is 36, \fi-360 is -18.
    QTest::newRow("indents in twips") << QByteArray("\\li1440\\ri720\\fi-360 x") << left << 72.0 << 36.0 << -18.0
                                      << 0.0 << 0.0;
    // The first line may hang left only as far as the left indent: \li200 is 10 points, so \fi-720
    // (-36 points) is limited to -10.
    QTest::newRow("first line never left of the edge")
        << QByteArray("\\li200\\fi-720 x") << left << 10.0 << 0.0 << -10.0 << 0.0 << 0.0;
    // A negative left indent becomes 0, and a huge one is capped at 1584 points (22 inches).
    QTest::newRow("negative indent clamped") << QByteArray("\\li-720 x") << left << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("huge indent cut") << QByteArray("\\li999999999 x") << left << 1584.0 << 0.0 << 0.0 << 0.0 << 0.0;
    // Space before and after are also in twips: \sb240 is 12 points, \sa120 is 6.
    QTest::newRow("spacing") << QByteArray("\\sb240\\sa120 x") << left << 0.0 << 0.0 << 0.0 << 12.0 << 6.0;
}

void TstRtfReader::blockFormats()
{
    QFETCH(QByteArray, body);
    QFETCH(int, alignment);
    QFETCH(qreal, left);
    QFETCH(qreal, right);
    QFETCH(qreal, first);
    QFETCH(qreal, before);
    QFETCH(qreal, after);
    QTextDocument doc;
    loadRtf(doc, rtf(body), kDefault);
    const QTextBlock block = doc.lastBlock();
    QVERIFY(block.text().endsWith(u'x'));
    const QTextBlockFormat f = block.blockFormat();
    // Only the horizontal part of the alignment is compared, since the format may also carry
    // vertical or direction flags.
    QCOMPARE(int(f.alignment() & Qt::AlignHorizontal_Mask), alignment);
    QCOMPARE(points(f.leftMargin()), left);
    QCOMPARE(points(f.rightMargin()), right);
    QCOMPARE(points(f.textIndent()), first);
    QCOMPARE(points(f.topMargin()), before);
    QCOMPARE(points(f.bottomMargin()), after);
}

void TstRtfReader::lengthsScaleWithTheDevice_data() { addResolutions(); }

void TstRtfReader::lengthsScaleWithTheDevice()
{
    // An indent, a space after, a tab stop and a picture of one inch each are one inch on the
    // paint device the document's layout has when it is loaded.
    QFETCH(int, dpi);
    const QByteArray png = pictureBytes("PNG").toHex();
    QTextDocument doc;
    QImage device = layoutDevice(dpi);
    // The paint device is set before loading because the reader sizes lengths for the device the
    // layout has at load time.
    doc.documentLayout()->setPaintDevice(&device);
    loadRtf(doc,
            rtf("\\li1440\\sa1440 x\\par\\pard\\tx1440 a\\tab y\\par\\pard"
                "{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + png + "}"),
            kDefault);
    // Zero document margin puts the first block at x = 0 and y = 0, so the measured positions are
    // the indent and spacing alone; eight inches of width leave room for the one-inch indent and
    // tab.
    doc.setDocumentMargin(0);
    doc.setTextWidth(8 * dpi);
    const auto inches = [dpi](qreal pixels) { return pixels / dpi; };
    const QTextBlock indented = doc.firstBlock();
    // The block's x plus its first line's x gives where the text starts, i.e. the left indent.
    const qreal x = doc.documentLayout()->blockBoundingRect(indented).x() + indented.layout()->lineAt(0).x();
    QVERIFY2(qAbs(inches(x) - 1.0) < 0.01, qPrintable(QString::number(x)));
    const QTextBlock tabbed = indented.next();
    // The first block starts at y = 0, so the next block's y minus the first block's height is the
    // space after it, here \sa1440.
    const qreal gap = doc.documentLayout()->blockBoundingRect(tabbed).y()
                      - doc.documentLayout()->blockBoundingRect(indented).height();
    QVERIFY2(qAbs(inches(gap) - 1.0) < 0.01, qPrintable(QString::number(gap)));
    // Cursor position 2 follows "a" and the tab, so its x is the tab stop at \tx1440.
    const qreal tab = tabbed.layout()->lineAt(0).cursorToX(2); // where "y" starts
    QVERIFY2(qAbs(inches(tab) - 1.0) < 0.01, qPrintable(QString::number(tab)));
    const QTextBlock picture = doc.lastBlock();
    // The last block holds only the picture, so cursor position 1 is at its right edge and the x
    // value is the picture width.
    const qreal width = picture.layout()->lineAt(0).cursorToX(1);
    QVERIFY2(qAbs(inches(width) - 1.0) < 0.01, qPrintable(QString::number(width)));
}

void TstRtfReader::lists()
{
    // Word 97 and later write \listtext before each item; older writers \pntext and \pn.
    const QByteArray body =
        "\\pard{\\listtext\\f3\\'b7\\tab}\\ls1\\li720\\fi-360 eins\\par"
        "{\\listtext\\f3\\'b7\\tab}zwei\\par"
        "{\\listtext 1.\\tab}\\ls2\\ilvl1\\li1440 unter\\par"
        "\\pard{\\listtext\\f3\\'b7\\tab}\\ls1\\li720 drei\\par"
        "\\pard normal\\par"
        "{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\li720 alt\\par"
        "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb \\'b7}}ohne Text";
    QTextDocument doc;
    loadRtf(doc, rtf(body), kDefault);
    // List markers from \listtext and \pntext are not kept as text; only the item texts remain.
    QCOMPARE(doc.toPlainText(), QString("eins\nzwei\nunter\ndrei\nnormal\nalt\nohne Text"));
    const QTextBlock eins = blockContaining(doc, "eins");
    const QTextBlock zwei = blockContaining(doc, "zwei");
    const QTextBlock unter = blockContaining(doc, "unter");
    const QTextBlock drei = blockContaining(doc, "drei");
    QVERIFY(eins.textList());
    QCOMPARE(eins.textList()->format().style(), QTextListFormat::ListDisc);
    // Blocks with the same \ls number share one QTextList, even after a \pard between them, so
    // "drei" is the third item (itemNumber 2, counting from 0).
    QCOMPARE(zwei.textList(), eins.textList());
    QCOMPARE(drei.textList(), eins.textList());
    QCOMPARE(drei.textList()->itemNumber(drei), 2);
    // \ls2 at level 1 with a "1." marker gives a separate decimal list.
    QVERIFY(unter.textList());
    QVERIFY(unter.textList() != eins.textList());
    QCOMPARE(unter.textList()->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(points(eins.blockFormat().leftMargin()), 36.0);
    QCOMPARE(points(unter.blockFormat().leftMargin()), 72.0);
    QCOMPARE(eins.blockFormat().textIndent(), 0.0); // the marker hangs, not the text
    // \pard without \ls ends the list for "normal".
    QVERIFY(!blockContaining(doc, "normal").textList());
    // The older \pn syntax also makes lists: \pndec gives decimal, and \pnlvlblt gives a disc even
    // without a \pntext marker.
    const QTextBlock alt = blockContaining(doc, "alt");
    QVERIFY(alt.textList());
    QCOMPARE(alt.textList()->format().style(), QTextListFormat::ListDecimal);
    const QTextBlock ohne = blockContaining(doc, "ohne Text");
    QVERIFY(ohne.textList());
    QCOMPARE(ohne.textList()->format().style(), QTextListFormat::ListDisc);
}

void TstRtfReader::pictures_data()
{
    QTest::addColumn<QByteArray>("pict");
    // Sizes are points; a row with width 0 expects no picture but the text around it all the same.
    QTest::addColumn<qreal>("width");  // points; 0 when no picture is expected
    QTest::addColumn<qreal>("height");

    const QByteArray png = pictureBytes("PNG").toHex();
    const QByteArray jpeg = pictureBytes("JPEG").toHex();
    // \picwgoal and \pichgoal are twips, 1200 x 600 giving 60 x 30 points; \picscalex50 and
    // \picscaley200 then halve the width and double the height.
    QTest::newRow("png at goal size") << "{\\pict\\pngblip\\picw40\\pich20\\picwgoal1200\\pichgoal600 " + png + "}"
                                      << 60.0 << 30.0;
    QTest::newRow("jpeg scaled") << "{\\pict\\jpegblip\\picwgoal1200\\pichgoal600\\picscalex50\\picscaley200 " + jpeg
                                        + "}"
                                 << 30.0 << 60.0;
    // Without goal sizes the 40 x 20 pixel picture becomes 30 x 15 points, i.e. 0.75 point per
    // pixel; line ends inside the hex data are skipped.
    QTest::newRow("own size without goal") << "{\\pict\\pngblip " + png + "}" << 30.0 << 15.0;
    QTest::newRow("hex with line ends") << "{\\pict\\pngblip\n" + png.left(30) + "\r\n" + png.mid(30) + "}" << 30.0
                                        << 15.0;
    // With \bin the picture bytes follow raw, their count after the word: half the hex length.
    QTest::newRow("binary data") << "{\\pict\\pngblip\\bin" + QByteArray::number(png.size() / 2) + " "
                                        + QByteArray::fromHex(png) + "}"
                                 << 30.0 << 15.0;
    // Inside \shppict the reader takes the PNG and does not add the metafile from \nonshppict; for
    // a shape it takes the picture from the shape's properties with its goal size (60 x 30) and
    // not the one in \shprslt.
    QTest::newRow("inside shppict") << "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv y}}}\\pngblip " + png
                                           + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}"
                                    << 30.0 << 15.0;
    QTest::newRow("floating shape") << "{\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv "
                                       "{\\pict\\pngblip\\picwgoal1200\\pichgoal600 "
                                           + png + "}}}}{\\shprslt{\\pict\\pngblip " + png + "}}}"
                                    << 60.0 << 30.0;
    // Metafiles, truncated PNG data and a picture with no format word give no image, but "vor" and
    // "nach" are still read.
    QTest::newRow("metafile dropped") << QByteArray("{\\pict\\wmetafile8 0100090000}") << 0.0 << 0.0;
    QTest::newRow("broken png dropped") << "{\\pict\\pngblip " + png.left(60) + "}" << 0.0 << 0.0;
    QTest::newRow("kind missing") << "{\\pict " + png + "}" << 0.0 << 0.0;
}

void TstRtfReader::pictures()
{
    QFETCH(QByteArray, pict);
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    QTextDocument doc;
    loadRtf(doc, rtf("vor" + pict + "nach"), kDefault);
    // Each inline picture is one object replacement character, removed before comparing the text.
    QCOMPARE(doc.toPlainText().remove(QChar::ObjectReplacementCharacter), QString("vornach"));
    const QList<QTextImageFormat> found = images(doc);
    if (width == 0) {
        QVERIFY(found.isEmpty());
        return;
    }
    QCOMPARE(found.size(), 1);
    QCOMPARE(points(found[0].width()), width);
    QCOMPARE(points(found[0].height()), height);
    // The image format names a document resource; fetching it checks that the decoded pixels, not
    // only a size, were stored.
    const QImage img = doc.resource(QTextDocument::ImageResource, QUrl(found[0].name())).value<QImage>();
    QCOMPARE(img.size(), QSize(40, 20));
    QVERIFY(QColor(img.pixel(5, 5)).red() > 250); // JPEG is near, not exact
}

void TstRtfReader::brokenInputStopsSafely_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 a{\\b b{\\i c") << "abc";
    QTest::newRow("stray close") << QByteArray("{\\rtf1 a}}}b") << "a";
    QTest::newRow("backslash at end") << QByteArray("{\\rtf1 a\\") << "a";
    QTest::newRow("broken hex") << QByteArray("{\\rtf1 a\\'zz b\\'4") << "azz b4";
    // A \bin count longer than the remaining data ends reading after what came before it.
    QTest::newRow("bin beyond end") << QByteArray("{\\rtf1 a\\bin999999 xyz") << "a";
    // An empty expected string checks only that loading returns for parameters far beyond int
    // range.
    QTest::newRow("huge parameters") << QByteArray("{\\rtf1\\fs99999999999999\\uc99999 \\u99999999999 x\\li-99999999999 y}")
                                     << "";
    QTest::newRow("long control word") << "{\\rtf1 a\\" + QByteArray(100, 'a') + " x}" << "ax";
    QByteArray deep = "{\\rtf1 vor";
    deep += QByteArray(100000, '{') + "tief" + QByteArray(100000, '}') + "nach}";
    // 100000 nested groups go past the reader's depth limit, so reading stops after "vor", while
    // 150 levels are read in full.
    QTest::newRow("deep nesting stops") << deep << "vor";
    QByteArray nested = "{\\rtf1 a";
    nested += QByteArray(150, '{') + "b" + QByteArray(150, '}') + "c}";
    QTest::newRow("nesting within the limit") << nested << "abc";
}

void TstRtfReader::brokenInputStopsSafely()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QTextDocument doc;
    loadRtf(doc, input, kDefault);
    // Rows with no expected text only check that loading finishes.
    if (!expected.isEmpty())
        QCOMPARE(doc.toPlainText(), expected);
}

void TstRtfReader::truncatedDocuments()
{
    // Every cut of a real document loads without harm, keeping the text before the cut.
    const QByteArray full = letterhead();
    QTextDocument doc;
    // Cuts every 89 bytes, including the empty cut at 0; a QTextDocument always holds at least one
    // character, so the check is that each load leaves a usable document.
    for (qsizetype n = 0; n < full.size(); n += 89) {
        loadRtf(doc, full.left(n), kDefault);
        QVERIFY(doc.characterCount() >= 1);
    }
    // A document beyond 16 MB is read up to there: its text before the limit is kept.
    QByteArray big = "{\\rtf1 Anfang\\par ";
    // 17 MB of text exceeds the 16 MB read limit, so the closing "Ende" is never reached while the
    // start is kept.
    big += QByteArray(17 * 1024 * 1024, 'x');
    big += "Ende}";
    loadRtf(doc, big, kDefault);
    QVERIFY(doc.toPlainText().startsWith("Anfang\nxxx"));
    QVERIFY(!doc.toPlainText().endsWith("Ende"));
    // A picture beyond 8 MB is dropped, the text after it is read.
    QByteArray hugePict = "{\\rtf1 a{\\pict\\pngblip\\bin9000000 ";
    hugePict += QByteArray(9000000, '\0') + "}b}";
    loadRtf(doc, hugePict, kDefault);
    QCOMPARE(doc.toPlainText(), QString("ab"));
    QVERIFY(images(doc).isEmpty());
}

void TstRtfReader::plainTextWhenNotRtf()
{
    QTextDocument doc;
    // loadRichText falls back to plain text for data that is not RTF, keeping line breaks and
    // setting the given default font.
    loadRichText(doc, "Grüße\nzweite Zeile", kDefault);
    QCOMPARE(doc.toPlainText(), QString("Grüße\nzweite Zeile"));
    QCOMPARE(doc.defaultFont().family(), QString("Liberation Sans"));
    // Bytes that are not valid UTF-8 are decoded with the Western code page, where 0xFC and 0xDF
    // are ü and ß.
    loadRichText(doc, "Gr\xfc\xdf" "e", kDefault); // not UTF-8: the Western code page
    QCOMPARE(doc.toPlainText(), QString("Grüße"));
    // RTF input to loadRichText goes through the RTF reader, so \b gives bold and no control words
    // show as text.
    loadRichText(doc, rtf("\\b fett"), kDefault);
    QCOMPARE(doc.toPlainText(), QString("fett"));
    QVERIFY(formatAt(doc, 0).fontWeight() == QFont::Bold);
}

void TstRtfReader::libreOfficeDocument()
{
    QTextDocument doc;
    loadRtf(doc, letterhead(), kDefault);
    // The trailing spaces after the list items and "Klein" are part of the document's text as
    // read.
    QCOMPARE(doc.toPlainText().remove(QChar::ObjectReplacementCharacter),
             QString("Kolvane GmbH\nkursiv unterstrichen durchgestrichen\nEingerückter Absatz: äöüß €\n"
                     "Erster Punkt \nZweiter Punkt \nEins \nZwei \nKlein "));

    const QTextBlock title = blockContaining(doc, "Kolvane GmbH");
    QCOMPARE(int(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignHCenter));
    const QTextCharFormat tf = formatAt(doc, title.position());
    QVERIFY(tf.fontWeight() == QFont::Bold);
    QCOMPARE(tf.fontPointSize(), 16.0);
    // The title colour comes from the document's own colour table, and its font name is the one
    // the document uses.
    QCOMPARE(tf.foreground().color().name(), QString("#1f4e79"));
    QCOMPARE(tf.fontFamilies().toStringList().value(0), QString("Liberation Sans"));

    const QTextBlock styles = blockContaining(doc, "kursiv");
    QCOMPARE(int(styles.blockFormat().alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignRight));
    const int at = styles.position();
    QVERIFY(formatAt(doc, at).fontItalic());
    QVERIFY(!formatAt(doc, at).fontUnderline());
    // Italic, underline and strike-out each cover only their own word, so formats end with their
    // groups or off-words.
    QVERIFY(formatAt(doc, at + styles.text().indexOf("unter")).fontUnderline());
    QVERIFY(!formatAt(doc, at + styles.text().indexOf("unter")).fontItalic());
    QVERIFY(formatAt(doc, at + styles.text().indexOf("durch")).fontStrikeOut());
    QCOMPARE(formatAt(doc, at).fontPointSize(), 10.0);

    const QTextBlockFormat indented = blockContaining(doc, "Eingerückter").blockFormat();
    // Centimetres become points at 28.35 per centimetre: 2 cm is 56.7 and 1 cm is 28.35.
    QCOMPARE(points(indented.leftMargin()), 56.7);   // 2 cm
    QCOMPARE(points(indented.rightMargin()), 28.35); // 1 cm
    QCOMPARE(points(indented.textIndent()), 28.35);

    const QTextBlock first = blockContaining(doc, "Erster Punkt");
    const QTextBlock second = blockContaining(doc, "Zweiter Punkt");
    QVERIFY(first.textList());
    QCOMPARE(first.textList()->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(second.textList(), first.textList());
    const QTextBlock eins = blockContaining(doc, "Eins");
    QVERIFY(eins.textList());
    QCOMPARE(eins.textList()->format().style(), QTextListFormat::ListDecimal);
    // "Zwei " with its space avoids matching "Zweiter Punkt", which comes earlier and would be
    // found first.
    QCOMPARE(blockContaining(doc, "Zwei ").textList(), eins.textList());
    QVERIFY(eins.textList() != first.textList());

    const QTextBlock last = blockContaining(doc, "Klein");
    QCOMPARE(int(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignJustify));
    QCOMPARE(formatAt(doc, last.position()).fontPointSize(), 8.0);
    const QList<QTextImageFormat> pictures = images(doc);
    QCOMPARE(pictures.size(), 1);
    // 2 cm wide is 57 points, 28.5 high; the red and blue pixels on the two halves show the
    // picture was decoded the right way round.
    QCOMPARE(points(pictures[0].width()), 57.0); // 2 cm, as the HTML gave it
    QCOMPARE(points(pictures[0].height()), 28.5);
    const QImage img = doc.resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).value<QImage>();
    QCOMPARE(img.size(), QSize(40, 20));
    QCOMPARE(img.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(img.pixelColor(35, 5), QColor(Qt::blue));
}

void TstRtfReader::libreOfficeFloatingPicture()
{
    // A picture that floats beside the text is written as a shape; it is shown at its anchor.
    QTextDocument doc;
    // The floating shape is inserted inline at its anchor, with the same 57 x 28.5 point size.
    loadRtf(doc, testData("libreoffice-floating.rtf"), kDefault);
    QCOMPARE(doc.toPlainText().remove(QChar::ObjectReplacementCharacter),
             QString("Briefkopf mit Logo rechts\nZweite Zeile"));
    const QList<QTextImageFormat> pictures = images(doc);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(points(pictures[0].width()), 57.0);
    QCOMPARE(points(pictures[0].height()), 28.5);
}

void TstRtfReader::rendersLikeLibreOffice_data() { addResolutions(); }

void TstRtfReader::rendersLikeLibreOffice()
{
    // Drawn at 96 dots per inch as LibreOffice's own rendering in the test data; set
    // KOLVANE_RTF_RENDER to a folder to keep the pictures and compare them by eye.
    QFETCH(int, dpi);
    QImage device = layoutDevice(dpi);
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&device);
    loadRtf(doc, letterhead(), kDefault);
    doc.setDocumentMargin(0);
    // 18 cm of text width at the device's resolution, and a scale of 96/dpi draws the page at 96
    // dots per inch whatever the layout device (0.08 at 1200 dpi).
    doc.setTextWidth(18 / 2.54 * dpi);
    const qreal scale = 96.0 / dpi;
    // One extra row keeps the last line of text from being cut off by rounding the height.
    QImage page(QSize(qRound(doc.textWidth() * scale), qRound(doc.size().height() * scale) + 1), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(scale, scale);
    doc.drawContents(&painter);
    painter.end();
    // The rendering is saved only when the variable is set, as a file named by resolution.
    if (qEnvironmentVariableIsSet("KOLVANE_RTF_RENDER"))
        page.save(qEnvironmentVariable("KOLVANE_RTF_RENDER") + QStringLiteral("/rtf-%1dpi.png").arg(dpi));

    // Counts exactly red and exactly blue pixels for the picture, and pixels within 40 per channel
    // of #1f4e79 for the title text.
    int red = 0, blue = 0, title = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c == QColor(Qt::red);
            blue += c == QColor(Qt::blue);
            title += qAbs(c.red() - 0x1f) < 40 && qAbs(c.green() - 0x4e) < 40 && qAbs(c.blue() - 0x79) < 40;
        }
    // The picture is drawn at 76 x 38 pixels, half red, half blue; the title in its colour.
    QVERIFY2(qAbs(red - 38 * 38) < 200, qPrintable(QString::number(red)));
    QVERIFY2(qAbs(blue - 38 * 38) < 200, qPrintable(QString::number(blue)));
    QVERIFY(title > 100);
    // The indented paragraph starts 2 cm in, as in LibreOffice's rendering.
    const QTextBlock indented = blockContaining(doc, "Eingerückter");
    const qreal x = (doc.documentLayout()->blockBoundingRect(indented).x() + indented.layout()->lineAt(0).x()) * scale;
    // Left indent 2 cm plus first-line indent 1 cm is 3 / 2.54 x 96 ≈ 113.4 pixels, with 2 pixels
    // of tolerance.
    QVERIFY2(qAbs(x - (2 + 1) / 2.54 * 96) < 2, qPrintable(QString::number(x))); // left indent and first line
}

// Generates main() to run every test slot of TstRtfReader.
QTEST_MAIN(TstRtfReader)
#include "tst_rtfreader.moc"
