#pragma once
// The pieces of RTF output that do not depend on a document: text in the Western code page
// with \uN for the rest, and picture groups.

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QVariant>

namespace rtf {

// Text as RTF: "\", "{" and "}" escaped, characters of code page 1252 beyond ASCII as \'hh,
// every other character as \uN with "?" for readers that do not know it (\uc1), tabs as \tab,
// line breaks as \line, the non-breaking space as \~. Other control characters are left out.
QByteArray encodeText(const QString &text);

// A \pict group for a picture resource of a document (a QImage, QPixmap, or the bytes of a
// file): JPEG and PNG bytes are kept, everything else is written as PNG. `sizeInPoints` is the
// size to show it at; empty when the resource holds no readable picture.
QByteArray encodePicture(const QVariant &resource, const QSizeF &sizeInPoints);

} // namespace rtf
