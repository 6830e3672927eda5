/*
 * Draws a prepared page's items onto any painter, in list order, so later items paint over earlier
 * ones. paintPage scales the painter so that one unit is one layout dot; each helper then turns
 * its millimetre geometry into dots with dots() and draws one kind of item. Helpers that change
 * the clip, pen, font or render hints save and restore the painter, so these settings do not carry
 * over to the next item.
 */
#include "pagepainter.h"

#include "reportfonts.h"
#include "textblock.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace report {

namespace {

// One millimetre is kDotsPerMm dots, about 47.24 at 1200 dpi, so a 10 mm wide rectangle becomes
// about 472.4 dots wide.
QRectF dots(const QRectF &mm)
{
    return QRectF(mm.x() * kDotsPerMm, mm.y() * kDotsPerMm, mm.width() * kDotsPerMm, mm.height() * kDotsPerMm);
}

QPointF dots(const QPointF &mm)
{
    return mm * kDotsPerMm;
}

void paintText(QPainter &p, const TextItem &t)
{
    p.save();
    // The clip cuts off any line that reaches past the object's area. The TextBlock is built again
    // from text, style and width, and only the lines [firstLine, endLine) are drawn, starting
    // textOffset below the top.
    p.setClipRect(dots(t.rect), Qt::IntersectClip);
    p.setPen(t.style.color);
    p.setFont(t.style.font);
    const TextBlock block(t.text, t.style, t.rect.width());
    block.draw(p, dots(QPointF(t.rect.left(), t.rect.top() + textOffset(t))), t.firstLine, t.endLine);
    p.restore();
}

void paintRichText(QPainter &p, const RichTextItem &r)
{
    p.save();
    p.translate(dots(r.rect.topLeft()));
    // With clipHeight -1 the whole rect shows; a band that was split keeps only the top clipHeight
    // mm of the document. The clip starts at 0,0 because the painter is already translated.
    const double height = r.clipHeight >= 0 ? r.clipHeight : r.rect.height();
    const QRectF clip(0, 0, r.rect.width() * kDotsPerMm, height * kDotsPerMm);
    p.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    // Text the document gives no colour of its own is drawn black, whatever the palette of the
    // device.
    context.palette.setColor(QPalette::Text, Qt::black);
    r.document->documentLayout()->draw(&p, context);
    p.restore();
}

void paintPicture(QPainter &p, const PictureItem &pic)
{
    p.save();
    // The image rect is already fitted and may reach past the object; the clip cuts it to the
    // object's area.
    p.setClipRect(dots(pic.clip), Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(dots(pic.rect), pic.image);
    p.restore();
}

QPen penOf(double widthMm, const QColor &colour)
{
    QPen pen(colour, widthMm * kDotsPerMm);
    // Flat caps end each side exactly at the rectangle's corners instead of half a pen width
    // beyond them.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void paintRect(QPainter &p, const RectItem &r)
{
    const QRectF area = dots(r.rect);
    // The fill comes first, so the frame lines are drawn over it.
    if (r.fill.isValid())
        p.fillRect(area, r.fill);
    if (!r.frame.any())
        return;
    p.setPen(penOf(r.frame.width, r.frame.color));
    if (r.frame.top)
        p.drawLine(area.topLeft(), area.topRight());
    if (r.frame.bottom)
        p.drawLine(area.bottomLeft(), area.bottomRight());
    if (r.frame.left)
        p.drawLine(area.topLeft(), area.bottomLeft());
    if (r.frame.right)
        p.drawLine(area.topRight(), area.bottomRight());
}

} // namespace

void paintPage(QPainter &painter, const PreparedPage &page, double deviceDotsPerMm)
{
    painter.save();
    // Maps layout dots to device dots. For example, a 96 dpi preview has about 3.78 dots per mm,
    // so the scale is 3.78 / 47.24, about 0.08.
    painter.scale(deviceDotsPerMm / kDotsPerMm, deviceDotsPerMm / kDotsPerMm);
    painter.setBrush(Qt::NoBrush);
    for (const PageItem &item : page.items) {
        if (const auto *t = std::get_if<TextItem>(&item))
            paintText(painter, *t);
        else if (const auto *r = std::get_if<RichTextItem>(&item))
            paintRichText(painter, *r);
        else if (const auto *pic = std::get_if<PictureItem>(&item))
            paintPicture(painter, *pic);
        else if (const auto *l = std::get_if<LineItem>(&item)) {
            // The line's pen stays set after this item; the restore at the end gives the caller
            // back its own pen.
            painter.setPen(penOf(l->width, l->color));
            painter.drawLine(QLineF(dots(l->line.p1()), dots(l->line.p2())));
        } else if (const auto *rect = std::get_if<RectItem>(&item))
            paintRect(painter, *rect);
    }
    painter.restore();
}

} // namespace report
