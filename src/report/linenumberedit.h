#pragma once
// A plain-text edit in a fixed-width font with the line numbers in a margin at its left, and
// one line that can be marked (the line of a fault).

#include <QPlainTextEdit>

class LineNumberEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LineNumberEdit(QWidget *parent = nullptr);

    // Marks the line (from 1) with a light red background; 0 takes the mark away.
    void markLine(int line);
    int markedLine() const { return m_marked; }
    // Puts the cursor on line and column (both from 1; clamped to the text) and shows it.
    void moveCursorTo(int line, int column);
    // Where the cursor is, from 1.
    int cursorLine() const;
    int cursorColumn() const;

    int numberAreaWidth() const;
    void paintNumbers(QPaintEvent *event);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateMargin();
    void updateArea(const QRect &rect, int dy);
    void applyMark();

    QWidget *m_numbers;
    int m_marked = 0;
};
