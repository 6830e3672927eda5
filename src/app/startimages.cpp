/*
 * Builds the start panel's image list by painting on transparent 24-by-24 pixmaps. blank() gives
 * the ground, three painters draw a folder, an info sign and an exit sign on it, and
 * MakeStartImages puts them at fixed places in a list of eight.
 */
#include "startimages.h"

#include <QPainter>
#include <QPainterPath>

namespace {
QPixmap blank()
{
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    return p;
}

QPixmap folder()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(120, 80, 10), 1.2));
    g.setBrush(QColor(240, 190, 60));
    g.drawRect(QRectF(2.5, 6.5, 17, 13));
    // The tab on the folder's back runs from 4.5 to 7.5, overlapping the body's top edge at 6.5 so
    // the two read as one outline.
    g.drawRect(QRectF(2.5, 4.5, 7, 3));
    g.setBrush(QColor(255, 215, 100));
    // The open front flap is a parallelogram from x 5.5..22.5 at the top to 2.5..19.5 at the
    // bottom. It is drawn last, so it covers the back.
    QPainterPath open;
    open.moveTo(5.5, 10.5);
    open.lineTo(22.5, 10.5);
    open.lineTo(19.5, 19.5);
    open.lineTo(2.5, 19.5);
    open.closeSubpath();
    g.drawPath(open);
    return p;
}

QPixmap info()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(20, 70, 150), 1.5));
    g.setBrush(QColor(60, 130, 220));
    g.drawEllipse(QRectF(2, 2, 20, 20));
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(QRectF(10.5, 5.5, 3, 3));
    g.drawRect(QRectF(10.5, 10, 3, 8));
    return p;
}

QPixmap exitSign()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 90, 90), 1.5));
    g.setBrush(QColor(230, 230, 230));
    g.drawRect(QRectF(3, 3, 11, 18)); // the door
    g.setPen(QPen(QColor(190, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawLine(QPointF(10, 12), QPointF(21, 12)); // the arrow out
    g.drawLine(QPointF(17, 8), QPointF(21, 12));
    g.drawLine(QPointF(17, 16), QPointF(21, 12));
    return p;
}
} // namespace

QList<QPixmap> MakeStartImages()
{
    QList<QPixmap> list;
    // Entries 0, 2, 4, 5 and 7 stay transparent; the list always has eight entries.
    for (int i = 0; i < 8; ++i)
        list.append(blank());
    list[1] = folder();
    list[3] = info();
    list[6] = exitSign();
    return list;
}
