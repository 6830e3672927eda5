#pragma once
// Formatted documents the RTF tests write: a letterhead with fonts, sizes, styles, colours,
// alignment and indents, lists, and pictures.

#include <QFont>
#include <QImage>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextDocument;

namespace samples {

extern const QFont kDefault;

// Layout units (of a document without a paint device) for a length in points.
qreal px(qreal points);
QTextCharFormat chars(const char *family, qreal size, bool bold = false, bool italic = false, bool underline = false);
QTextBlockFormat para(Qt::Alignment align, qreal left = 0, qreal right = 0, qreal first = 0);
// A picture whose left half is red and right half blue.
QImage picture(int w, int h);
QByteArray jpegBytes();

// "Kolvane GmbH" centred, bold, 16 pt, blue; a right-aligned paragraph (right indent 36 pt)
// with italic, underlined (12 pt) and red struck-out text; a paragraph indented 54 pt left,
// 18 pt right and 27 pt on its first line; a justified one hanging 9 pt from 18 pt.
void letterhead(QTextDocument &doc);
// A paragraph, two bullet items (the second bold), two numbered items, a paragraph.
void lists(QTextDocument &doc);

} // namespace samples
