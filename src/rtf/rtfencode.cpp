/*
 * Turns text and pictures into RTF byte strings. encodeText walks the text one UTF-16 unit at a
 * time, choosing an escape for each. It tracks whether a control word was written last, because a
 * following letter, digit or blank would otherwise be read as part of that word. encodePicture
 * first reads the resource as an image to check it and to get its pixel size. It keeps original
 * JPEG or PNG bytes, re-encodes anything else as PNG, and writes the data as hex in fixed-width
 * lines.
 */
#include "rtfencode.h"

#include "codepages.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>

namespace rtf {

namespace {
// 128 hex digits per line are 64 bytes of picture data.
constexpr int kHexPerLine = 128;

// Only the leading signature bytes are checked, not the whole file.
bool isJpeg(const QByteArray &b) { return b.startsWith("\xFF\xD8\xFF"); }
bool isPng(const QByteArray &b) { return b.startsWith("\x89PNG\r\n\x1A\n"); }

// An empty result when saving fails, which encodePicture treats as no picture.
QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

// Bytes are decoded with QImage::fromData. Any other variant type gives a null image.
QImage imageOf(const QVariant &resource)
{
    if (resource.typeId() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    if (resource.typeId() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    return {};
}
} // namespace

QByteArray encodeText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    bool wordOpen = false; // a control word was written last: a letter, digit or blank would extend it
    const auto word = [&](const char *w) {
        out += w;
        wordOpen = true;
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
            wordOpen = false;
        } else if (u == '\t') {
            // \tab and \line leave wordOpen set, so a following printable character is preceded by
            // a space: "a\tb" becomes "a\tab b".
            word("\\tab");
        } else if (u == QChar::LineSeparator || u == '\n') {
            word("\\line");
        } else if (u == 0xA0) {
            out += "\\~";
            wordOpen = false;
        } else if (u >= 0x20 && u < 0x7F) {
            if (wordOpen)
                out += ' ';
            out += char(u);
            wordOpen = false;
        } else if (u < 0x20 || u == 0x7F || u == QChar::ObjectReplacementCharacter) {
            // Other control characters and U+FFFC, the placeholder Qt uses for inline objects, are
            // dropped.
            continue;
        } else if (const QByteArray western = ToWestern(QString(c)); western != "?") {
            // The byte becomes two lowercase hex digits after \'.
            out += "\\'" + western.toHex();
            wordOpen = false;
        } else {
            // \uN takes a signed 16-bit number; the "?" is what older readers show instead.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
            wordOpen = false;
        }
    }
    // A final space keeps whatever the caller appends next from being read as part of a trailing
    // \tab or \line.
    if (wordOpen)
        out += ' ';
    return out;
}

QByteArray encodePicture(const QVariant &resource, const QSizeF &sizeInPoints)
{
    QByteArray data;
    const char *kind = "\\pngblip";
    const QImage image = imageOf(resource);
    if (image.isNull())
        return {};
    // Raw bytes exist only for QByteArray resources, so a QImage or QPixmap is always written as
    // PNG.
    const QByteArray raw = resource.typeId() == QMetaType::QByteArray ? resource.toByteArray() : QByteArray();
    if (isJpeg(raw)) {
        data = raw;
        kind = "\\jpegblip";
    } else if (isPng(raw)) {
        data = raw;
    } else {
        data = pngBytes(image);
    }
    if (data.isEmpty())
        return {};
    // Without a usable size, the pixel size is taken at 0.75 points per pixel: 200×100 px becomes
    // 150×75 pt.
    const QSizeF points = sizeInPoints.isValid() && !sizeInPoints.isEmpty() ? sizeInPoints
                                                                           : QSizeF(image.size()) * 0.75;
    // \picw and \pich are in pixels; the goal sizes are in twips, 20 per point, so 150 pt gives
    // \picwgoal3000.
    QByteArray out = "{\\pict" + QByteArray(kind) + "\\picw" + QByteArray::number(image.width()) + "\\pich"
                     + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(qRound(points.width() * 20))
                     + "\\pichgoal" + QByteArray::number(qRound(points.height() * 20)) + "\n";
    const QByteArray hex = data.toHex();
    // The last line may be shorter than kHexPerLine.
    for (qsizetype i = 0; i < hex.size(); i += kHexPerLine)
        out += hex.mid(i, kHexPerLine) + '\n';
    out += '}';
    return out;
}

} // namespace rtf
