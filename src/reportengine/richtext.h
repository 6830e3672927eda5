#pragma once
// Rich-text values of templates (letterheads, texts written in the rich-text editor) into a
// document the engine can lay out and draw.

#include <QByteArray>
#include <QTextDocument>

namespace report {

// Fills doc with the value: RTF is read as RTF; any other value is plain text.
void loadRichText(QTextDocument &doc, const QByteArray &value);

} // namespace report
