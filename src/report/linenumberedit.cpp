/*
 * Shows line numbers in a margin at the left of a plain-text edit and can mark one line. The
 * margin is a small child widget that only forwards painting to the edit. The edit reserves room
 * for it with a viewport margin sized to the digit count, places it over that margin on each
 * resize, and scrolls or repaints it whenever the text area asks for an update. Marking a line
 * makes its number bold and red and lays a full-width background over it.
 */
#include "linenumberedit.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

namespace {

// The margin at the left of the text: it only paints what the edit tells it.
class NumberArea : public QWidget {
public:
    explicit NumberArea(LineNumberEdit *edit) : QWidget(edit), m_edit(edit) {}
    QSize sizeHint() const override { return {m_edit->numberAreaWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_edit->paintNumbers(event); }

private:
    LineNumberEdit *m_edit;
};

} // namespace

LineNumberEdit::LineNumberEdit(QWidget *parent) : QPlainTextEdit(parent), m_numbers(new NumberArea(this))
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    // Without wrapping, each block is one row on screen, so a block's number stands beside a
    // single row.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabStopDistance(fontMetrics().horizontalAdvance(' ') * 4);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateMargin(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) { updateArea(rect, dy); });
    updateMargin();
}

int LineNumberEdit::numberAreaWidth() const
{
    // Room is reserved for at least three digits, plus 10 pixels of padding. A text of 50 lines
    // gets 3 digit widths and one of 1234 lines gets 4, so the margin widens only from 1000 lines
    // on.
    const int digits = QString::number(std::max(1, blockCount())).size();
    return 10 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(3, digits);
}

void LineNumberEdit::updateMargin()
{
    setViewportMargins(numberAreaWidth(), 0, 0, 0);
}

void LineNumberEdit::updateArea(const QRect &rect, int dy)
{
    // A scroll of the text moves the numbers by the same dy; any other update repaints only the
    // strip beside the changed rows.
    if (dy != 0)
        m_numbers->scroll(0, dy);
    else
        m_numbers->update(0, rect.y(), m_numbers->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateMargin();
}

void LineNumberEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    // contentsRect leaves out the frame, so the margin sits inside it, over the space the viewport
    // margin keeps free.
    m_numbers->setGeometry(QRect(r.left(), r.top(), numberAreaWidth(), r.height()));
}

void LineNumberEdit::paintNumbers(QPaintEvent *event)
{
    QPainter p(m_numbers);
    p.fillRect(event->rect(), palette().color(QPalette::AlternateBase).darker(104));
    QTextBlock block = firstVisibleBlock();
    // Block geometry is in document coordinates; contentOffset moves it into the viewport, so the
    // first visible block may start above 0.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int right = m_numbers->width() - 5;
    // Blocks are walked downward until one starts below the damaged rectangle; blocks ending above
    // it are skipped.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
            const int line = block.blockNumber() + 1;
            QFont f = font();
            f.setBold(line == m_marked);
            p.setFont(f);
            p.setPen(line == m_marked ? QColor(170, 0, 0) : palette().color(QPalette::PlaceholderText));
            p.drawText(0, top, right, height, Qt::AlignRight | Qt::AlignVCenter, QString::number(line));
        }
        top += height;
        block = block.next();
    }
}

void LineNumberEdit::markLine(int line)
{
    m_marked = line;
    applyMark();
    m_numbers->update();
}

void LineNumberEdit::applyMark()
{
    QList<QTextEdit::ExtraSelection> marks;
    // For m_marked 0 this looks up block -1, which is invalid, so no selection is set and any old
    // mark is cleared.
    const QTextBlock block = document()->findBlockByNumber(m_marked - 1);
    if (m_marked > 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(255, 222, 222));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks << mark;
    }
    setExtraSelections(marks);
}

void LineNumberEdit::moveCursorTo(int line, int column)
{
    QTextBlock block = document()->findBlockByNumber(std::max(1, line) - 1);
    if (!block.isValid())
        block = document()->lastBlock();
    QTextCursor c(block);
    // length() counts the block's separator, so length()-1 is the end of the line: column 10 on
    // "abc" gives offset 3, after the c.
    c.setPosition(block.position() + std::clamp(column - 1, 0, block.length() - 1));
    setTextCursor(c);
    centerCursor();
    setFocus();
}

int LineNumberEdit::cursorLine() const
{
    return textCursor().blockNumber() + 1;
}

int LineNumberEdit::cursorColumn() const
{
    return textCursor().positionInBlock() + 1;
}
