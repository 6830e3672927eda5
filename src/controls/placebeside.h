#pragma once
// Where a control goes when it is placed beside another by letters: "s" (= "wh") width and
// height of the other, "w" width, "h" height, "x" same left, "y" same top, "c" centred
// horizontally, "m" centred vertically, "t" above, "r" right of, "b" below, "l" left of it
// (spacing apart, plus the margins given).

#include <QMargins>
#include <QRect>
#include <QString>

QRect PlaceBeside(const QRect &self, const QRect &other, const QString &attr, int spacing,
                  const QMargins &margins = {});
