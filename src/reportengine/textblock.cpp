/*
 * Lays a text out once with QTextLayout on the report's layout device and keeps each line's
 * position. Callers can then measure lines in mm, draw any run of lines, and place a text
 * vertically in its rectangle. Positions inside the layout are in device dots; results in mm are
 * divided by kDotsPerMm.
 */
#include "textblock.h"

#include "htmltext.h"
#include "reportfonts.h"

#include <QPainter>

namespace report {

TextBlock::TextBlock(const QString &text, const TextStyle &style, double widthMm)
{
    StyledText styled;
    // Plain text becomes one paragraph: carriage returns are dropped and newlines become line
    // separators, which QTextLayout breaks on.
    if (style.html) {
        styled = parseHtmlText(text);
    } else {
        styled.text = text;
        styled.text.remove('\r');
        styled.text.replace('\n', QChar::LineSeparator);
    }
    m_layout = std::make_unique<QTextLayout>(styled.text, style.font, layoutDevice());
    m_layout->setFormats(styled.formats);
    QTextOption option;
    option.setWrapMode(style.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    if (style.align == HAlign::Justify)
        option.setAlignment(Qt::AlignJustify);
    m_layout->setTextOption(option);
    // A negative width is treated as 0.
    const double width = std::max(0.0, widthMm * kDotsPerMm);
    // Unwrapped lines end only at line breaks; they are cut at the object's right side.
    const double lineWidth = style.wordWrap ? width : 1e9;
    m_layout->beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        // Leading is counted in the height, so lines stacked by their heights keep their spacing.
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        double x = 0;
        // Right and Center are placed by hand from the line's natural width. Example: width 100
        // dots and natural 60 put x at 40 for Right and at 20 for Center.
        const double natural = line.naturalTextWidth();
        if (style.align == HAlign::Right)
            x = width - natural;
        else if (style.align == HAlign::Center)
            x = (width - natural) / 2;
        line.setPosition(QPointF(x, y));
        m_lines.append({y, line.height(), x, line});
        y += line.height();
    }
    m_layout->endLayout();
}

QList<double> TextBlock::lineBottoms() const
{
    QList<double> bottoms;
    bottoms.reserve(m_lines.size());
    for (const Line &l : m_lines)
        bottoms.append((l.top + l.height) / kDotsPerMm);
    return bottoms;
}

void TextBlock::draw(QPainter &painter, QPointF topLeftDots, int first, int end) const
{
    if (first >= m_lines.size())
        return;
    // A negative end, or one past the last line, means drawing through the last line.
    if (end < 0 || end > m_lines.size())
        end = int(m_lines.size());
    // Shifts the origin up by the top of the first drawn line, so that line lands at topLeftDots.
    // Example: a top of 120 and a topLeftDots.y of 50 give an origin y of -70.
    const QPointF origin = topLeftDots - QPointF(0, m_lines[first].top);
    for (int i = first; i < end; ++i)
        m_lines[i].line.draw(&painter, origin);
}

QString TextBlock::lineText(int index) const
{
    const QTextLine &line = m_lines.at(index).line;
    QString text = m_layout->text().mid(line.textStart(), line.textLength());
    // Line separators are dropped from the returned text.
    text.remove(QChar::LineSeparator);
    return text;
}

QRectF TextBlock::lineRect(int index) const
{
    const Line &l = m_lines.at(index);
    return QRectF(l.x / kDotsPerMm, l.top / kDotsPerMm, l.line.naturalTextWidth() / kDotsPerMm, l.height / kDotsPerMm);
}

double textOffset(const TextItem &text)
{
    const double room = text.rect.height() - text.textHeight();
    // Only a text that fits and starts at its first line is moved; a continued piece stays at the
    // top. Example: height 20 and text 12 give 4 for Center and 8 for Bottom.
    if (room <= 0 || text.firstLine > 0)
        return 0;
    switch (text.style.valign) {
    case VAlign::Center: return room / 2;
    case VAlign::Bottom: return room;
    case VAlign::Top: break;
    }
    return 0;
}

} // namespace report
