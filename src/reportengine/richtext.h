#pragma once
// Rich-text values of templates (letterheads, texts written in the rich-text editor) into a
// document the engine can lay out and draw.

#include <QByteArray>
#include <QFont>
#include <QTextDocument>

namespace report {

// Fills doc with the value: RTF is read as RTF; any other value is plain text in font. The
// document is laid out on the report's layout device, set before the RTF is read, since its
// indents are taken in pixels of that device.
void loadRichText(QTextDocument &doc, const QByteArray &value, const QFont &font);

} // namespace report
