/*
 * Extracts the visible text of a prepared page as frames of placed lines in millimetres, and the
 * pictures inline in rich text, for exporters that write text and images instead of painting.
 * pageTexts takes the items in order. A TextItem is laid out again with TextBlock and cut to its
 * line range and to its foot, while each paragraph of a RichTextItem's document becomes a frame
 * built from its QTextLayout lines, converted from layout dots by kDotsPerMm and cut at
 * clipHeight. Frames without a non-space character are dropped. pngBytes encodes pictures at most
 * at 300 dpi and remembers recent results.
 */
#include "pagetexts.h"

#include "reportfonts.h"
#include "textblock.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

namespace report {

namespace {

bool hasInk(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
}

void addText(QList<TextFrame> &frames, const TextItem &t)
{
    const TextBlock block(t.text, t.style, t.rect.width());
    const int end = t.endLine < 0 ? block.lineCount() : std::min(t.endLine, block.lineCount());
    if (t.firstLine >= end)
        return;
    TextFrame f;
    f.font = t.style.font;
    f.color = t.style.color;
    f.align = t.style.align;
    const double firstTop = block.lineRect(t.firstLine).top();
    // Shifts the block so that line firstLine lands at the object's top plus its text offset,
    // which places a part continued from an earlier page at the top.
    const QPointF origin(t.rect.left(), t.rect.top() + textOffset(t) - firstTop);
    for (int i = t.firstLine; i < end; ++i) {
        const QRectF line = block.lineRect(i).translated(origin);
        if (line.top() >= t.rect.bottom() - 0.01) // cut at the object's foot, as the painter does
            break;
        f.lines.append({block.lineText(i), line});
    }
    if (f.lines.isEmpty() || !hasInk(f.text()))
        return;
    // The frame is as wide as the object and reaches from the first kept line's top to the last
    // one's bottom.
    f.rect = QRectF(t.rect.left(), f.lines.first().rect.top(), t.rect.width(),
                    f.lines.last().rect.bottom() - f.lines.first().rect.top());
    // Value and format are kept only when every line of the block is in this frame; a frame
    // holding part of the text carries neither.
    if (t.firstLine == 0 && end == block.lineCount() && f.lines.size() == end) {
        f.value = t.value;
        f.format = t.format;
    }
    frames.append(f);
}

// Right is tested before centre, and every other alignment, justify included, is taken as left.
HAlign alignOf(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return HAlign::Right;
    if (a & Qt::AlignHCenter)
        return HAlign::Center;
    return HAlign::Left;
}

// The line's letters without the pictures at its ends: a line "street [logo]" is as wide as
// the street.
QRectF textOfLine(const QTextBlock &b, const QTextLine &line)
{
    const QString text = b.text();
    const auto notText = [&text](int i) {
        return text[i] == QChar::ObjectReplacementCharacter || text[i] == QChar::LineSeparator;
    };
    int start = line.textStart(), end = start + line.textLength();
    // Trailing picture and line-separator characters are dropped first, then leading ones, so a
    // line made only of them gets zero width.
    while (end > start && notText(end - 1))
        --end;
    while (start < end && notText(start))
        ++start;
    const double left = line.cursorToX(start), right = line.cursorToX(end);
    return QRectF(left, line.y(), right - left, line.height());
}

// A paragraph of a rich text becomes a frame with its first character's font and colour.
void addRichText(QList<TextFrame> &frames, const RichTextItem &r)
{
    // A negative clipHeight means the whole rectangle is shown.
    const double clip = r.clipHeight >= 0 ? r.clipHeight : r.rect.height();
    QAbstractTextDocumentLayout *layout = r.document->documentLayout();
    for (QTextBlock b = r.document->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *lines = b.layout();
        const QPointF blockPos = layout->blockBoundingRect(b).topLeft();
        TextFrame f;
        // An empty block has no fragment, so the block's own character format is taken.
        const QTextCharFormat format = b.begin().atEnd() ? b.charFormat() : b.begin().fragment().charFormat();
        f.font = format.font();
        // A font given in pixels has no point size, so the document's default font is used
        // instead.
        if (f.font.pointSizeF() <= 0)
            f.font = r.document->defaultFont();
        f.color = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
        f.align = alignOf(b.blockFormat().alignment());
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const QRectF dots = textOfLine(b, line).translated(blockPos);
            const QRectF mm(r.rect.left() + dots.left() / kDotsPerMm, r.rect.top() + dots.top() / kDotsPerMm,
                            dots.width() / kDotsPerMm, dots.height() / kDotsPerMm);
            // Stops at the first line whose bottom passes the shown height by more than 0.01mm;
            // the lines after it are lower still.
            if (mm.bottom() - r.rect.top() > clip + 0.01)
                break;
            QString text = b.text().mid(line.textStart(), line.textLength());
            // The line's text without the picture and line-separator characters.
            text.remove(QChar::LineSeparator).remove(QChar::ObjectReplacementCharacter);
            f.lines.append({text, mm});
        }
        if (f.lines.isEmpty() || !hasInk(f.text()))
            continue;
        f.rect = QRectF(r.rect.left(), f.lines.first().rect.top(), r.rect.width(),
                        f.lines.last().rect.bottom() - f.lines.first().rect.top());
        frames.append(f);
    }
}

} // namespace

QString TextFrame::text() const
{
    QStringList texts;
    for (const TextLine &l : lines)
        texts.append(l.text);
    return texts.join('\n');
}

QList<TextFrame> pageTexts(const PreparedPage &page)
{
    QList<TextFrame> frames;
    for (const PageItem &item : page.items) {
        if (const auto *t = std::get_if<TextItem>(&item))
            addText(frames, *t);
        else if (const auto *r = std::get_if<RichTextItem>(&item))
            addRichText(frames, *r);
    }
    return frames;
}

namespace {
// A picture's size in a rich text as the text's layout takes it: what the format tells, the
// missing side by the picture's aspect, the picture's own pixels when neither is told.
QSizeF naturalSize(const QTextImageFormat &format, const QImage &image)
{
    // A picture formatted 200 wide with no height, from a 400 by 100 image, gets 200 * 100 / 400 =
    // 50 high.
    double w = format.width(), h = format.height();
    const double iw = image.width(), ih = image.height();
    if (w <= 0 && h <= 0)
        return QSizeF(iw, ih);
    if (w <= 0)
        w = ih > 0 ? h * iw / ih : 0;
    if (h <= 0)
        h = iw > 0 ? w * ih / iw : 0;
    return QSizeF(w, h);
}
} // namespace

QList<PictureItem> richTextPictures(const RichTextItem &r)
{
    QList<PictureItem> pictures;
    const QRectF shown(r.rect.topLeft(), QSizeF(r.rect.width(), r.clipHeight >= 0 ? r.clipHeight : r.rect.height()));
    QAbstractTextDocumentLayout *layout = r.document->documentLayout();
    for (QTextBlock b = r.document->begin(); b.isValid(); b = b.next()) {
        const QPointF blockPos = layout->blockBoundingRect(b).topLeft();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            const QTextImageFormat format = fragment.charFormat().toImageFormat();
            // The picture is looked up among the document's resources by its name, and a null
            // result is skipped.
            const QImage image = r.document->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
            const int inBlock = fragment.position() - b.position();
            const QTextLine line = b.layout()->lineForTextPosition(inBlock);
            if (image.isNull() || !line.isValid())
                continue;
            // Its size is in pixels of 96 dpi, which the layout scales to its device; an inline
            // picture stands on the line's baseline.
            const QPaintDevice *device = layout->paintDevice();
            // On a device of 192 dpi the factor is 2, so a 100 pixel picture takes 200 dots.
            const QSizeF size = naturalSize(format, image) * (device ? device->logicalDpiY() / 96.0 : 1.0);
            // The top is the line's baseline minus the picture's height, so the picture's foot
            // stands on the baseline.
            const QPointF dots = blockPos + QPointF(line.cursorToX(inBlock), line.y() + line.ascent() - size.height());
            PictureItem p;
            p.rect = QRectF(r.rect.left() + dots.x() / kDotsPerMm, r.rect.top() + dots.y() / kDotsPerMm,
                            size.width() / kDotsPerMm, size.height() / kDotsPerMm);
            p.clip = shown;
            p.name = r.name;
            p.image = image;
            // Only pictures that reach into the shown area are returned; the clip cuts the rest of
            // them.
            if (p.rect.intersects(shown))
                pictures.append(p);
        }
    }
    return pictures;
}

QRectF pictureArea(const PictureItem &picture)
{
    return picture.clip.isValid() ? picture.rect.intersected(picture.clip) : picture.rect;
}

QSize pngPixelSize(const PictureItem &picture)
{
    const QSizeF mm = picture.rect.size();
    // The limit is 300 dpi of the picture's area, plus one pixel: 25.4mm wide gives 301 pixels.
    const QSize most(int(mm.width() / 25.4 * 300) + 1, int(mm.height() / 25.4 * 300) + 1);
    const QSize size = picture.image.size();
    // Larger images are scaled down to fit the limit, keeping their aspect ratio; smaller ones are
    // never enlarged.
    return size.width() > most.width() || size.height() > most.height() ? size.scaled(most, Qt::KeepAspectRatio) : size;
}

QByteArray pngBytes(const PictureItem &picture)
{
    // A logo stands on every page: it is encoded once and its bytes are taken again while the
    // same picture comes at the same size. A cache key names the image's contents for good.
    struct Encoded {
        qint64 key;
        QSizeF mm;
        QByteArray png;
    };
    // The eight latest encodings, newest first and keyed by the image and its size in millimetres.
    static QList<Encoded> recent;
    const QSizeF mm = picture.rect.size();
    for (const Encoded &e : recent)
        if (e.key == picture.image.cacheKey() && e.mm == mm)
            return e.png;
    QImage image = picture.image;
    const QSize pixels = pngPixelSize(picture);
    if (pixels != image.size())
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Its resolution makes its natural size the area it fills, for readers that place it so.
    if (mm.width() > 0 && mm.height() > 0) {
        // 600 pixels over 50.8mm give 11811 dots per metre, which is 300 dpi.
        image.setDotsPerMeterX(qRound(image.width() / mm.width() * 1000));
        image.setDotsPerMeterY(qRound(image.height() / mm.height() * 1000));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    recent.prepend({picture.image.cacheKey(), mm, bytes});
    if (recent.size() > 8)
        recent.removeLast();
    return bytes;
}

} // namespace report
