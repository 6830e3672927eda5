#pragma once
// Writes a QTextDocument as RTF, in the subset the reader (rtfreader.h) reads back: the Western
// code page 1252 with \uN for every other character, the font and colour tables, bold, italic,
// underline, strike, super- and subscript, size, text and highlight colour, paragraphs with
// alignment, left, right and first-line indents, spacing, line breaks and tabs, bullet and
// numbered lists (as \pn numbering, which word processors read too), PNG and JPEG pictures
// (JPEG bytes are kept as they are, every other picture is written as PNG).
//
// Lengths: the indents are taken in pixels of the document layout's paint device (the screen's
// default resolution without one), as the reader sets them; pictures at the default resolution.

#include <QByteArray>

class QTextDocument;

QByteArray saveRtf(const QTextDocument &doc);
