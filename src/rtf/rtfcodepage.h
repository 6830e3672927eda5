#pragma once
// Code pages of RTF text: the document's (\ansicpg) and a font's (\fcharset, \cpg).

#include <QByteArray>
#include <QString>

namespace rtf {

// The Windows code page a font character set stands for; 0 when the set names no code page of
// its own (the document's code page applies).
int codePageOfCharset(int charset);

// Decodes bytes of a code page: 1252 and 850 from the program's own tables, others through
// Qt's converters (ICU) when it knows them, else as 1252.
QString decodeCodePage(const QByteArray &bytes, int codePage);

} // namespace rtf
