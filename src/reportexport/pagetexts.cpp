#include "pagetexts.h"

#include "reportfonts.h"
#include "textblock.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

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
    const QPointF origin(t.rect.left(), t.rect.top() + textOffset(t) - firstTop);
    for (int i = t.firstLine; i < end; ++i) {
        const QRectF line = block.lineRect(i).translated(origin);
        if (line.top() >= t.rect.bottom() - 0.01) // cut at the object's foot, as the painter does
            break;
        f.lines.append({block.lineText(i), line});
    }
    if (f.lines.isEmpty() || !hasInk(f.text()))
        return;
    f.rect = QRectF(t.rect.left(), f.lines.first().rect.top(), t.rect.width(),
                    f.lines.last().rect.bottom() - f.lines.first().rect.top());
    if (t.firstLine == 0 && end == block.lineCount() && f.lines.size() == end) {
        f.value = t.value;
        f.format = t.format;
    }
    frames.append(f);
}

HAlign alignOf(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return HAlign::Right;
    if (a & Qt::AlignHCenter)
        return HAlign::Center;
    return HAlign::Left;
}

// A paragraph of a rich text becomes a frame with its first character's font and colour.
void addRichText(QList<TextFrame> &frames, const RichTextItem &r)
{
    const double clip = r.clipHeight >= 0 ? r.clipHeight : r.rect.height();
    QAbstractTextDocumentLayout *layout = r.document->documentLayout();
    for (QTextBlock b = r.document->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *lines = b.layout();
        const QPointF blockPos = layout->blockBoundingRect(b).topLeft();
        TextFrame f;
        const QTextCharFormat format = b.begin().atEnd() ? b.charFormat() : b.begin().fragment().charFormat();
        f.font = format.font();
        if (f.font.pointSizeF() <= 0)
            f.font = r.document->defaultFont();
        f.color = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
        f.align = alignOf(b.blockFormat().alignment());
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const QRectF dots = line.naturalTextRect().translated(blockPos);
            const QRectF mm(r.rect.left() + dots.left() / kDotsPerMm, r.rect.top() + dots.top() / kDotsPerMm,
                            dots.width() / kDotsPerMm, dots.height() / kDotsPerMm);
            if (mm.bottom() - r.rect.top() > clip + 0.01)
                break;
            QString text = b.text().mid(line.textStart(), line.textLength());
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

QRectF withRoom(const TextFrame &frame)
{
    constexpr double room = 3;
    switch (frame.align) {
    case HAlign::Right: return frame.rect.adjusted(-room, 0, 0, 0);
    case HAlign::Center: return frame.rect.adjusted(-room / 2, 0, room / 2, 0);
    case HAlign::Left:
    case HAlign::Justify: break;
    }
    return frame.rect.adjusted(0, 0, room, 0);
}

QRectF pictureArea(const PictureItem &picture)
{
    return picture.clip.isValid() ? picture.rect.intersected(picture.clip) : picture.rect;
}

QByteArray pngBytes(const PictureItem &picture)
{
    QImage image = picture.image;
    const QSizeF mm = picture.rect.size();
    const QSize most(int(mm.width() / 25.4 * 300) + 1, int(mm.height() / 25.4 * 300) + 1);
    if (image.width() > most.width() || image.height() > most.height())
        image = image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Its resolution makes its natural size the area it fills, for readers that place it so.
    if (mm.width() > 0 && mm.height() > 0) {
        image.setDotsPerMeterX(qRound(image.width() / mm.width() * 1000));
        image.setDotsPerMeterY(qRound(image.height() / mm.height() * 1000));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace report
