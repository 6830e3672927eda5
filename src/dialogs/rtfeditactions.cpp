/*
 * Applies the rich-text editor's tool bar and ruler commands to a QTextEdit, and checks the files
 * taken into a letterhead. Character commands merge a partial QTextCharFormat into the current
 * selection. Paragraph commands go through forSelectedBlocks, which calls its callback once per
 * selected block inside one edit block. Indents move between the ruler's whole points and the
 * document's units by unitsPerPoint, with list indentation added by listOffset. The file functions
 * check size and content first and report each failure by throwing Error.
 */
#include "rtfeditactions.h"

#include "errors.h"
#include "rtfreader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QUrl>

namespace rtfedit {

namespace {
constexpr int kDefaultPixels = 13;
constexpr qreal kMaxPictureWidthMm = 170; // the text of an A4 page
constexpr int kPictureDpi = 300;          // more pixels than this print no sharper
constexpr int kMaxDecodedMegabytes = 64;  // as the RTF reader decodes at most

qreal unitsPerPoint() { return rtfLayoutUnitsPerPoint(); }

// Each selected paragraph in turn (the caret's paragraph without a selection).
template <typename F>
void forSelectedBlocks(QTextEdit &e, F work)
{
    const QTextCursor c = e.textCursor();
    // Blocks are found from the selection's two ends, so a caret with no selection gives just its
    // own block.
    QTextBlock b = e.document()->findBlock(c.selectionStart());
    const QTextBlock last = e.document()->findBlock(c.selectionEnd());
    QTextCursor edit(e.document());
    // One edit block makes the whole change a single undo step. A separate cursor does the work,
    // so the user's selection stays as it was.
    edit.beginEditBlock();
    for (;; b = b.next()) {
        edit.setPosition(b.position());
        work(edit, b);
        if (b == last || !b.next().isValid())
            break;
    }
    edit.endEditBlock();
}

// Where a paragraph's text starts: its left margin, and for a list item the list's indentation.
qreal listOffset(const QTextEdit &e, const QTextBlock &b)
{
    // A list at indent level 1, with an indent width of 40 units, puts the text 40 units in; a
    // block outside a list adds nothing.
    return b.textList() ? b.textList()->format().indent() * e.document()->indentWidth() : 0;
}
} // namespace

QFont defaultFont()
{
    QFont f(QStringLiteral("Arial"));
    // 13 pixels at 96 dpi is 9.75 points; doubled that is 19.5, which rounds to 20, and halved
    // gives 10 points.
    f.setPointSizeF(qRound(kDefaultPixels * 72.0 / 96 * 2) / 2.0);
    return f;
}

void setStyle(QTextEdit &e, Style style, bool on)
{
    QTextCharFormat f;
    if (style == Bold)
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (style == Italic)
        f.setFontItalic(on);
    else
        f.setFontUnderline(on);
    e.mergeCurrentCharFormat(f);
}

void setFontSize(QTextEdit &e, int points)
{
    QTextCharFormat f;
    f.setFontPointSize(qBound(6, points, 48));
    e.mergeCurrentCharFormat(f);
}

void setFontFamily(QTextEdit &e, const QString &family)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    e.mergeCurrentCharFormat(f);
}

void setAlignment(QTextEdit &e, int alignment)
{
    e.setAlignment(alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
}

int alignment(const QTextEdit &e)
{
    const Qt::Alignment a = e.alignment() & Qt::AlignHorizontal_Mask;
    // Centre is tested first. Any other horizontal alignment, justified text included, reports 0.
    if (a & Qt::AlignHCenter)
        return 2;
    if (a & Qt::AlignRight)
        return 1;
    return 0;
}

void setBullets(QTextEdit &e, bool on)
{
    forSelectedBlocks(e, [&e, on](QTextCursor &c, const QTextBlock &b) {
        QTextList *list = b.textList();
        if (!on && list) {
            // The text stays where it was; only the marker goes.
            QTextBlockFormat f = b.blockFormat();
            // The offset must be read before remove, while the block still belongs to the list.
            f.setLeftMargin(f.leftMargin() + listOffset(e, b));
            f.setObjectIndex(-1);
            list->remove(b);
            c.setBlockFormat(f);
        } else if (on && !list) {
            QTextBlock previous = b.previous();
            // Joining a disc list directly above keeps consecutive selected paragraphs in one
            // list. Each block listed here is the previous block of the next one in the loop.
            if (previous.isValid() && previous.textList()
                && previous.textList()->format().style() == QTextListFormat::ListDisc) {
                previous.textList()->add(b);
                return;
            }
            QTextListFormat f;
            f.setStyle(QTextListFormat::ListDisc);
            f.setIndent(1);
            c.createList(f);
        }
    });
}

bool bullets(const QTextEdit &e)
{
    return e.textCursor().currentList() != nullptr;
}

RulerIndents indents(const QTextEdit &e)
{
    const QTextBlock b = e.textCursor().block();
    const QTextBlockFormat f = b.blockFormat();
    const qreal left = f.leftMargin() + listOffset(e, b);
    // A list item's text indent is read as 0, so its first line is not set apart from its other
    // lines.
    const qreal text = b.textList() ? 0 : f.textIndent();
    RulerIndents r;
    // int() truncates. A margin of 20 points with a text indent of -10 points gives first 10 and
    // left 10.
    r.first = int((left + text) / unitsPerPoint());
    r.left = int(-text / unitsPerPoint());
    r.right = int(f.rightMargin() / unitsPerPoint());
    return r;
}

void setIndents(QTextEdit &e, const RulerIndents &r)
{
    forSelectedBlocks(e, [&e, r](QTextCursor &c, const QTextBlock &b) {
        QTextBlockFormat f = b.blockFormat();
        // The other lines start at first + left; the first line is indented by -left from them.
        const qreal left = (r.first + r.left) * unitsPerPoint();
        // The list's own indentation is subtracted, so that the margin plus listOffset lands at
        // first + left. The margin never goes below 0; with first 10 and left 10 it is 20 points.
        f.setLeftMargin(qMax<qreal>(0, left - listOffset(e, b)));
        f.setTextIndent(-r.left * unitsPerPoint());
        f.setRightMargin(qMax(0, r.right) * unitsPerPoint());
        c.setBlockFormat(f);
    });
}

bool isBlank(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

QByteArray readLetterheadFile(const QString &fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Die Datei kann nicht gelesen werden:\n%1").arg(shown));
    // The size is checked before anything is read, and read takes at most one byte beyond the
    // limit.
    if (file.size() > kMaxFileBytes)
        throw Error(QStringLiteral("Die Datei ist zu groß für einen Briefkopf (höchstens %1 MB):\n%2")
                        .arg(kMaxFileBytes / (1024 * 1024))
                        .arg(shown));
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Die Datei kann nicht gelesen werden:\n%1").arg(shown));
    if (isRtf(bytes))
        return bytes;
    // Plain text has no control characters but tabs, line and page breaks (which rules out
    // pictures, documents of word processors and other programs' files).
    for (const char ch : bytes) {
        const uchar u = uchar(ch);
        // Bytes from 0x80 upward pass, so UTF-8 and other 8-bit encodings count as text.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f')
            throw Error(QStringLiteral("Die Datei ist weder RTF noch reiner Text und kann nicht als Briefkopf "
                                       "geladen werden:\n%1")
                            .arg(shown));
    }
    return bytes;
}

const char *const kPictureFilter = "Bilder (*.png,*.jpg,*.jpeg,*.bmp,*.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif";

void insertPicture(QTextEdit &e, const QString &fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Das Bild kann nicht gelesen werden:\n%1").arg(shown));
    if (file.size() > kMaxFileBytes)
        throw Error(QStringLiteral("Das Bild ist zu groß für einen Briefkopf (höchstens %1 MB):\n%2")
                        .arg(kMaxFileBytes / (1024 * 1024))
                        .arg(shown));
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader is given no file name, so the format comes from the bytes alone, whatever the
    // file's extension says.
    QImageReader reader(&buffer);
    // The limit is in megabytes of decoded image; a larger picture makes read return a null image.
    reader.setAllocationLimit(kMaxDecodedMegabytes);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "bmp" && format != "gif")
        throw Error(QStringLiteral("Die Datei ist kein Bild im Format PNG, JPEG, BMP oder GIF:\n%1").arg(shown));
    QImage image = reader.read();
    if (image.isNull())
        throw Error(QStringLiteral("Das Bild kann nicht gelesen werden (beschädigt oder zu groß):\n%1").arg(shown));
    // A resolution the file does not name reads as Qt's default; an absurd one as 96 dpi.
    const qreal dpi = image.dotsPerMeterX() * 0.0254;
    // A file of 3780 dots per metre gives about 96 dpi, and 960 pixels at that resolution are 720
    // points.
    QSizeF points = QSizeF(image.size()) * 72.0 / (dpi >= 50 && dpi <= 1200 ? dpi : 96.0);
    // 170 mm is about 481.9 points, so a 720-point picture is narrowed to that width, with its
    // height scaled by the same ratio.
    const qreal maxWidth = kMaxPictureWidthMm / 25.4 * 72;
    if (points.width() > maxWidth)
        points *= maxWidth / points.width();
    // 481.9 points at 300 dpi is 2008 pixels. A 960-pixel image is kept as it is; a 4000-pixel one
    // is scaled down to 2008.
    const int pixels = qRound(points.width() / 72 * kPictureDpi);
    const bool scaled = image.width() > pixels;
    if (scaled)
        image = image.scaledToWidth(pixels, Qt::SmoothTransformation);
    // PNG and JPEG keep their bytes; BMP, GIF and scaled pictures are written anew.
    if (scaled || format == "bmp" || format == "gif") {
        bytes.clear();
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        // JPEG stays JPEG at quality 90; every other format is written as PNG.
        QImageWriter writer(&out, format == "jpeg" ? "jpeg" : "png");
        if (format == "jpeg")
            writer.setQuality(90);
        if (!writer.write(image))
            throw Error(QStringLiteral("Das Bild kann nicht übernommen werden:\n%1").arg(shown));
    }
    // Checked again, because writing the picture anew can give more bytes than the file had.
    if (bytes.size() > kMaxFileBytes)
        throw Error(QStringLiteral("Das Bild ist zu groß für einen Briefkopf (höchstens %1 MB):\n%2")
                        .arg(kMaxFileBytes / (1024 * 1024))
                        .arg(shown));
    // A name no picture of the text has (the reader and the clipboard name theirs otherwise).
    static int inserted = 0;
    const QString name = QStringLiteral("bild-%1").arg(++inserted);
    // The resource is added under the picture's name before the image is inserted, so the document
    // holds its data from the start.
    e.document()->addResource(QTextDocument::ImageResource, QUrl(name), bytes);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(points.width() * unitsPerPoint());
    f.setHeight(points.height() * unitsPerPoint());
    e.textCursor().insertImage(f);
}

} // namespace rtfedit
