/*
 * Draws the navigator's 16 by 16 button pictures with QPainter. Each one starts on a transparent
 * pixmap, antialiased, with the dark ink as both pen and brush. Each command word takes its own
 * branch, built from lines, rectangles and polygons, with the triangle, funnel and cross helpers
 * shared. A word without a branch returns a null pixmap.
 */
#include "naviicons.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kSize = 16;
const QColor kInk(40, 60, 110);
const QColor kGreen(30, 130, 50);
const QColor kRed(180, 35, 35);

// A triangle 5 wide, from y 3 to 13: pointing left, its tip is at x; pointing right, its tip is at
// x + 5.
QPolygonF triangle(double x, bool left)
{
    return left ? QPolygonF({{x + 5, 3}, {x, 8}, {x + 5, 13}}) : QPolygonF({{x, 3}, {x + 5, 8}, {x, 13}});
}

void funnel(QPainter &p)
{
    p.setBrush(QColor(90, 120, 190));
    p.drawPolygon(QPolygonF({{2, 2}, {14, 2}, {9, 8}, {9, 14}, {7, 13}, {7, 8}}));
}

void cross(QPainter &p, QRectF r)
{
    p.setPen(QPen(kRed, 2));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}
} // namespace

QPixmap NaviIcon(const QString &c)
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(kInk);
    if (c == "first" || c == "last") {
        const bool left = c == "first";
        // "first" has a bar at x 3 and a left-pointing triangle over 6 to 11; "last" mirrors this,
        // with a triangle over 5 to 10 and a bar at 12.
        p.drawRect(QRectF(left ? 3 : 12, 3, 1.5, 10));
        p.drawPolygon(triangle(left ? 6 : 5, left));
    } else if (c == "prior" || c == "next") {
        // Without a bar, the triangle sits centred over x 5 to 10.
        p.drawPolygon(triangle(5, c == "prior"));
    } else if (c == "search") {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, 1.8));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
    } else if (c == "filter") {
        funnel(p);
    } else if (c == "filterdel") {
        funnel(p);
        // The funnel gets a small red cross in its lower right 5 by 5 corner.
        cross(p, QRectF(9, 9, 5, 5));
    } else if (c == "sort") {
        p.drawPolygon(QPolygonF({{4, 2}, {7, 6}, {1, 6}}));
        p.drawRect(QRectF(3.3, 6, 1.4, 8));
        // Takes the painter's current font family at 6 points, so that "A" and "Z" fit the 7-pixel
        // boxes.
        p.setFont(QFont(p.font().family(), 6));
        p.drawText(QRectF(8, 1, 8, 7), Qt::AlignCenter, "A");
        p.drawText(QRectF(8, 8, 8, 7), Qt::AlignCenter, "Z");
    } else if (c == "refresh") {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kGreen, 1.8));
        // QPainter angles are in sixteenths of a degree: the arc starts at 60° and runs 290°,
        // leaving a 70° gap near the top where the arrowhead is drawn.
        p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 290 * 16);
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({{9, 1}, {13, 4}, {9, 6}}));
    } else if (c == "insert") {
        p.setPen(QPen(kGreen, 2.6));
        p.drawLine(QPointF(8, 2), QPointF(8, 14));
        p.drawLine(QPointF(2, 8), QPointF(14, 8));
    } else if (c == "delete") {
        p.setPen(QPen(kRed, 2.6));
        p.drawLine(QPointF(2, 8), QPointF(14, 8));
    } else if (c == "update") {
        p.setBrush(QColor(230, 180, 60));
        p.drawPolygon(QPolygonF({{3, 13}, {4, 10}, {11, 3}, {13, 5}, {6, 12}}));
    } else if (c == "cancel") {
        cross(p, QRectF(4, 4, 8, 8));
    } else if (c == "post") {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kGreen, 2.4));
        p.drawPolyline(QPolygonF({{2, 8}, {6, 12}, {14, 3}}));
    } else if (c == "tool") {
        // Three bars 1.4 thick, centred on y 4, 8 and 12.
        for (int y : {4, 8, 12})
            p.drawRect(QRectF(3, y - 0.7, 10, 1.4));
    } else if (c == "print") {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 2, 8, 5));
        p.setBrush(kInk);
        p.drawRect(QRectF(2, 7, 12, 5));
    } else if (c == "copy" || c == "paste") {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 2, 8, 10));
        p.drawRect(QRectF(6, 5, 8, 10));
    } else if (c == "exit" || c == "close") {
        cross(p, QRectF(3, 3, 10, 10));
    } else if (c == "up" || c == "down") {
        // Each triangle spans x 3 to 13; "up" has its tip at y 3, "down" at y 13.
        p.drawPolygon(c == "up" ? QPolygonF({{8, 3}, {13, 11}, {3, 11}}) : QPolygonF({{8, 13}, {13, 5}, {3, 5}}));
    } else {
        return {};
    }
    return pm;
}
