#pragma once
// Character and paragraph formats as RTF control words set them, and the Qt formats they give.

#include "rtfcontrolwords.h"
#include "rtftokenizer.h"

#include <QColor>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <QTextOption>

namespace rtf {

struct CharState {
    int font = -1; // index into the font table; -1 for the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    int color = 0;      // index into the colour table; 0 for automatic
    int background = 0;
    bool operator==(const CharState &) const = default;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0; // twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0; // twips (at least, or exactly when negative), or 240ths of a line
    bool lineMultiple = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    int listOverride = 0;
    int listLevel = 0;
    QTextListFormat::Style pnStyle = QTextListFormat::ListStyleUndefined; // from \pn
};

// Apply a character or paragraph control word; false when the word is not one of theirs.
bool applyCharWord(CharState &c, Word w, const Token &t, int defaultHalfPoints);
// `unitsPerPoint` places tab stops.
bool applyParagraphWord(ParaState &p, Word w, const Token &t, qreal unitsPerPoint);
// The list style a \pn control word sets, ListStyleUndefined for other words.
QTextListFormat::Style pnListStyle(Word w);

QTextCharFormat toCharFormat(const CharState &c, const QString &family, const QList<QColor> &colors);
// Indents (left, right, first line) and the other lengths in the document's units for each; a
// list item's first line is left to its marker.
QTextBlockFormat toBlockFormat(const ParaState &p, bool listItem, qreal indentUnitsPerPoint, qreal unitsPerPoint);

} // namespace rtf
