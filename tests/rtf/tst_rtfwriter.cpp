// The RTF writer: formatted documents written and read back by our reader keep their text and
// formats; text outside the Western code page; pictures.
#include "rtfreader.h"
#include "rtfwriter.h"
#include "sampledocs.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using namespace samples;

namespace {
using Build = void (*)(QTextDocument &);

// Builds one paragraph whose text has characters that code page 1252 lacks, including an emoji
// beyond the Basic Multilingual Plane. It also holds an en dash and a tab, then a second run after
// a line break.
void beyondWestern(QTextDocument &doc)
{
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Łódź – Ωmega 漢字 😀 tab\there"), chars("Liberation Sans", 11));
    // QChar::LineSeparator breaks the line inside the same block rather than starting a paragraph,
    // so the document stays one block; U+00A0 is a no-break space, which a reader must keep as
    // such and not turn into an ordinary space.
    c.insertText(QString(QChar::LineSeparator) + QStringLiteral("zweite Zeile\u00A0fest"), chars("Liberation Sans", 11));
}

void pictures(QTextDocument &doc)
{
    // The two resources are added in different shapes, one from picture() and one as the raw bytes
    // from jpegBytes(), so describe() has to accept a resource held either as a QImage or as
    // encoded bytes.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("png")), picture(40, 20));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("jpeg")), jpegBytes());
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Logo "), chars("Liberation Sans", 10));
    QTextImageFormat png;
    png.setName(QStringLiteral("png"));
    // An explicit display size different from the 40x20 the picture is built with, so the written
    // size and the pixel size can be told apart when read back.
    png.setWidth(px(60));
    png.setHeight(px(30));
    c.insertImage(png);
    // The JPEG goes into a second, right-aligned paragraph and gets no size, so describe() falls
    // back to its pixel size.
    c.insertBlock(para(Qt::AlignRight));
    QTextImageFormat jpeg;
    jpeg.setName(QStringLiteral("jpeg"));
    c.insertImage(jpeg);
}

// Ends up as four blocks: "A", an empty left-aligned block, a centred "B", and a final empty
// left-aligned block that the writer must not drop.
void emptyParagraphs(QTextDocument &doc)
{
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("A"), chars("Liberation Sans", 10));
    c.insertBlock(para(Qt::AlignLeft));
    c.insertBlock(para(Qt::AlignHCenter));
    c.insertText(QStringLiteral("B"), chars("Liberation Sans", 10));
    c.insertBlock(para(Qt::AlignLeft));
}

// Layout units converted to points and rounded to the nearest half point, so small conversion
// drift between writer and reader does not show; for example 7.3 points gives qRound(14.6) = 15,
// printed as 7.5.
QString rounded(qreal units) { return QString::number(qRound(units / rtfLayoutUnitsPerPoint() * 2) / 2.0); }

// What a reader of the document sees: texts, fonts, paragraph formats and pictures. A list
// item's place is where its text starts; its first-line indent belongs to the marker.
QStringList describe(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        qreal left = f.leftMargin();
        QString list = QStringLiteral("-");
        if (b.textList()) {
            // A list's indent level counts in the indentWidth() steps of the document, added to
            // the block's own margin so both ways of indenting compare as one position.
            left += b.textList()->format().indent() * doc.indentWidth();
            list = QString::number(b.textList()->format().style());
        }
        // Only the horizontal alignment bits are kept, and list items print "-" for the first-line
        // indent, because that indent belongs to the marker and is not compared.
        out << QStringLiteral("P align=%1 left=%2 right=%3 first=%4 list=%5")
                   .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(rounded(left), rounded(f.rightMargin()), b.textList() ? QStringLiteral("-") : rounded(f.textIndent()), list);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            if (c.isImageFormat()) {
                const QTextImageFormat img = c.toImageFormat();
                // Whichever form the resource is stored in, the conversion to the other form
                // yields a null image, so the one that decodes is used.
                const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
                const QImage fromBytes = QImage::fromData(doc.resource(QTextDocument::ImageResource, QUrl(img.name())).toByteArray());
                const QImage shown = image.isNull() ? fromBytes : image;
                // Without a size of its own a picture is shown a pixel per layout unit.
                out << QStringLiteral("  image %1x%2 shown %3x%4 left pixel %5")
                           .arg(shown.width()).arg(shown.height())
                           .arg(rounded(img.width() > 0 ? img.width() : shown.width()))
                           .arg(rounded(img.height() > 0 ? img.height() : shown.height()))
                           .arg(QColor(shown.pixel(0, 0)).red() > 200 ? QStringLiteral("red") : QStringLiteral("other"));
                continue;
            }
            // One line per text run: the first font family, the point size, bold meaning at least
            // DemiBold, and "auto" or "none" where no brush is set, so an unset colour and an
            // explicit one do not compare equal.
            out << QStringLiteral("  \"%1\" %2 %3pt b%4 i%5 u%6 s%7 fg=%8 bg=%9")
                       .arg(it.fragment().text(), c.fontFamilies().toStringList().value(0))
                       .arg(c.fontPointSize())
                       .arg(c.fontWeight() >= QFont::DemiBold)
                       .arg(c.fontItalic())
                       .arg(c.fontUnderline())
                       .arg(c.fontStrikeOut())
                       .arg(c.foreground().style() == Qt::NoBrush ? QStringLiteral("auto") : c.foreground().color().name(),
                            c.background().style() == Qt::NoBrush ? QStringLiteral("none") : c.background().color().name());
        }
    }
    return out;
}
} // namespace

class TstRtfWriter : public QObject {
    Q_OBJECT
private slots:
    void readBackAlike_data();
    void readBackAlike();
    void westernCodePage();
    void jpegKeptAsItIs();
};

void TstRtfWriter::readBackAlike_data()
{
    // Builders are stored as void* and cast back to Build in readBackAlike(), which is how a plain
    // function pointer travels through a test-data column here.
    QTest::addColumn<void *>("build");
    QTest::newRow("letterhead: fonts, sizes, styles, colours, alignment, indents") << (void *)&letterhead;
    QTest::newRow("bullet and numbered lists") << (void *)&lists;
    QTest::newRow("characters beyond the code page, tabs, line breaks") << (void *)&beyondWestern;
    QTest::newRow("PNG and JPEG pictures") << (void *)&pictures;
    QTest::newRow("empty paragraphs, the last one too") << (void *)&emptyParagraphs;
}

void TstRtfWriter::readBackAlike()
{
    QFETCH(void *, build);
    QTextDocument doc;
    doc.setDefaultFont(kDefault);
    // The default font is set before building and passed to loadRtf() as well, so runs using the
    // default compare alike on both sides.
    reinterpret_cast<Build>(build)(doc);
    const QByteArray rtf = saveRtf(doc);
    QVERIFY(isRtf(rtf));
    QTextDocument back;
    loadRtf(back, rtf, kDefault);
    // Plain text is compared first, so a lost or added character shows plainly before the longer
    // per-run description is compared.
    QCOMPARE(back.toPlainText(), doc.toPlainText());
    QCOMPARE(describe(back), describe(doc));
    // Saved again and again, nothing drifts: the second writing (where a JPEG read back is
    // written as PNG) is written the same from then on.
    const QByteArray again = saveRtf(back);
    QTextDocument third;
    loadRtf(third, again, kDefault);
    QCOMPARE(describe(third), describe(doc));
    // Writing the third document must give the same bytes as the second writing, which proves that
    // writing has reached a fixed point.
    QCOMPARE(saveRtf(third), again);
}

void TstRtfWriter::westernCodePage()
{
    QTextDocument doc;
    doc.setDefaultFont(kDefault);
    QTextCursor(&doc).insertText(QStringLiteral("ä€Ł{"));
    const QByteArray rtf = saveRtf(doc);
    // The header must declare ANSI with code page 1252, the page the escapes below rely on.
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // Western characters as code page bytes, others as \uN with a fallback, braces escaped;
    // the file itself is plain ASCII.
    QVERIFY2(rtf.contains("\\'e4\\'80\\u321?\\{"), rtf.constData());
    // Every byte is checked, so a raw UTF-8 or code page byte anywhere in the output fails the
    // test.
    for (const char ch : rtf)
        QVERIFY(uchar(ch) < 0x80);
}

void TstRtfWriter::jpegKeptAsItIs()
{
    QTextDocument doc;
    const QByteArray jpeg = jpegBytes();
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("j")), jpeg);
    QTextImageFormat f;
    f.setName(QStringLiteral("j"));
    QTextCursor(&doc).insertImage(f);
    const QByteArray rtf = saveRtf(doc);
    // The JPEG must be stored under \jpegblip, not converted to another format.
    QVERIFY(rtf.contains("\\jpegblip"));
    // Line breaks are removed first because the writer may wrap the hex dump; the lowercase hex of
    // the untouched bytes must then appear in one piece.
    QVERIFY(QByteArray(rtf).replace('\n', "").contains(jpeg.toHex()));
}

QTEST_MAIN(TstRtfWriter)
#include "tst_rtfwriter.moc"
