/*
 * Draws prepared report pages into a PDF with plain QPainter calls, as the floor for the report
 * engine's PDF. Item rectangles and lines are given in millimetres and multiplied by kDotsPerMm,
 * while the writer's resolution is set to kLayoutDpi. Each page's items are drawn in their stored
 * order, so later items paint over earlier ones.
 */
#include "benchfloor.h"

#include "reportfonts.h"

#include <QAbstractTextDocumentLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

using namespace report;

void floorPdf(const PreparedReport &r, QIODevice *device)
{
    QPdfWriter writer(device);
    writer.setResolution(int(kLayoutDpi));
    writer.setPageSize(QPageSize(QPageSize::A4));
    // With zero margins the painter's origin is the page corner, so item positions need no offset.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    const double k = kDotsPerMm;
    const auto dots = [k](const QRectF &mm) { return QRectF(mm.topLeft() * k, mm.size() * k); };
    for (qsizetype i = 0; i < r.pages.size(); ++i) {
        // The writer starts with one page, so a new page is opened only before the second and
        // later pages.
        if (i > 0)
            writer.newPage();
        for (const PageItem &item : r.pages[i].items) {
            if (const auto *t = std::get_if<TextItem>(&item)) {
                p.setFont(t->style.font);
                p.drawText(dots(t->rect), Qt::TextWordWrap, t->text);
            } else if (const auto *l = std::get_if<LineItem>(&item)) {
                p.drawLine(QLineF(l->line.p1() * k, l->line.p2() * k));
            } else if (const auto *rect = std::get_if<RectItem>(&item)) {
                if (rect->fill.isValid())
                    p.fillRect(dots(rect->rect), rect->fill);
                if (rect->frame.any())
                    p.drawRect(dots(rect->rect));
            } else if (const auto *pic = std::get_if<PictureItem>(&item)) {
                p.drawImage(dots(pic->rect), pic->image);
            } else if (const auto *rich = std::get_if<RichTextItem>(&item)) {
                // The translation is undone after each rich text, so the items after it are not
                // shifted.
                p.save();
                p.translate(rich->rect.topLeft() * k);
                rich->document->drawContents(&p, QRectF(QPointF(0, 0), rich->rect.size() * k));
                p.restore();
            }
        }
    }
    // Ending the painter finishes the PDF in device.
    p.end();
}
