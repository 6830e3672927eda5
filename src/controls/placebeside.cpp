/*
 * Computes where a rectangle goes relative to another from a string of letters, taking the other's
 * size first and then its position.
 */
#include "placebeside.h"

QRect PlaceBeside(const QRect &self, const QRect &other, const QString &attr, int spacing, const QMargins &margins)
{
    // Later tests win: for the left edge l beats r, c and x; for the top b beats t, m and y. With
    // "cb" the rectangle is centred horizontally and placed below.
    const QString a = attr.contains('s') ? attr + "wh" : attr;
    QRect r = self;
    if (a.contains('w'))
        r.setWidth(other.width());
    if (a.contains('h'))
        r.setHeight(other.height());
    int x = r.x(), y = r.y();
    if (a.contains('x'))
        x = other.x();
    if (a.contains('y'))
        y = other.y();
    if (a.contains('c'))
        x = other.x() + other.width() / 2 - r.width() / 2;
    if (a.contains('m'))
        y = other.y() + other.height() / 2 - r.height() / 2;
    if (a.contains('t'))
        y = other.y() - r.height() - spacing - margins.top();
    if (a.contains('r'))
        x = other.x() + other.width() + spacing + margins.right();
    if (a.contains('b'))
        y = other.y() + other.height() + spacing + margins.bottom();
    if (a.contains('l'))
        x = other.x() - r.width() - spacing - margins.left();
    r.moveTo(x, y);
    return r;
}
