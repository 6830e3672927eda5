#pragma once
// Reads RTF into a QTextDocument (Qt has no RTF reader).
//
// Read: groups, the code page (\ansicpg, \'hh, font character sets), \uN with \ucN, the font
// and colour tables, bold, italic, underline, strike, super- and subscript, hidden text (left out), size,
// text and highlight colour, paragraphs with alignment, indents, spacing and tab stops, line
// breaks, tabs, bullet and numbered lists (\listtext, \pntext, \pn), PNG and JPEG pictures
// (with their goal size and scale; a floating one is shown where it is anchored), field results.
// Table cells become tabs and rows paragraphs.
// Skipped: every other destination (style sheet, document information, headers and footers,
// footnotes, fields' instructions, shape fallbacks, ignorable \* groups), unknown control words,
// and pictures of other kinds (metafiles, bitmaps).
// Limits: the first 16 MB of input and 200 nested groups are read, pictures larger than 8 MB
// are dropped; beyond a limit the reader stops and keeps what it has read.
//
// Lengths: Qt takes a paragraph's left and right indents and first-line indent in pixels of the
// paint device of the document's layout, so a document laid out on another device (the reports'
// 1200 dpi) must have it set before loading (without one: pixels of the default resolution).
// Spacing, line heights, tab stops and picture sizes are given at the default resolution, which
// Qt scales to the device itself.

#include <QByteArray>
#include <QFont>

class QTextDocument;

// True when the bytes are RTF: they start with "{\rtf" (leading blanks allowed).
bool isRtf(const QByteArray &value);

// Replaces the document's content with the RTF. Where the RTF sets no font or size,
// `defaultFont` applies; it also becomes the document's default font.
void loadRtf(QTextDocument &doc, const QByteArray &rtf, const QFont &defaultFont);

// Loads RTF when the value is RTF, otherwise the value as plain text (UTF-8, or the Western
// code page when it is not valid UTF-8) in `defaultFont`.
void loadRichText(QTextDocument &doc, const QByteArray &value, const QFont &defaultFont);

// Layout units of a QTextDocument without a paint device per typographic point.
qreal rtfLayoutUnitsPerPoint();
