#pragma once
// One text laid out in lines on the layout device: measuring for the layout, drawing for the
// painter, both from the same inputs so that they always agree.

#include "preparedpage.h"

#include <QTextLayout>
#include <memory>

class QPainter;

namespace report {

class TextBlock {
public:
    TextBlock(const QString &text, const TextStyle &style, double widthMm);
    int lineCount() const { return int(m_lines.size()); }
    // Bottom of each line in mm from the top of the text.
    QList<double> lineBottoms() const;
    // Draws lines [first, end) with the top of line `first` at `top`, in a painter whose unit is
    // the layout device's dot; x is the left of the text area.
    void draw(QPainter &painter, QPointF topLeftDots, int first, int end) const;
    // What a line shows and where, for exporters that write text rather than draw it: its
    // characters (HTML tags taken out) and its ink box in mm from the text's top left.
    QString lineText(int index) const;
    QRectF lineRect(int index) const;

private:
    struct Line {
        double top, height, x; // dots
        QTextLine line;
    };
    std::unique_ptr<QTextLayout> m_layout;
    QList<Line> m_lines;
};

// How far below its area's top a text begins: vertically centred or at the bottom when it is
// shorter than its area.
double textOffset(const TextItem &text);

} // namespace report
