/*
 * Keeps one graphic as its stored bytes plus a format tag, and converts between formats through
 * QImage. fromData tags bytes with FileKindOf; fromImage encodes as GIF through EncodeGif, as
 * JPEG, BMP or PNG, and leaves the format empty when encoding fails. SaveImage chooses a converter
 * by the file's extension. Each converter re-encodes and hands the result to deliver, which writes
 * it under the name with the right extension or, without a name, replaces the caller's picture.
 * JPEG, PNG and GIF conversion may first turn the picture into a BMP in place, so the caller's
 * picture can change even when a file name is given.
 */
#include "picture.h"

#include "errors.h"
#include "files.h"
#include "gifwriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace {
QByteArray encode(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save gives an empty array, which callers read as failure through isEmpty.
    if (!image.save(&buffer, format, quality))
        return {};
    return bytes;
}

QString withExtension(const QString &fileName, const QString &ext)
{
    const QFileInfo fi(fileName);
    const QString suffix = fi.suffix();
    // Example "bild.tar.gz": the suffix is "gz", giving "bild.tar.png" for "png"; "bild" becomes
    // "bild.png".
    const QString base = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    return base + "." + ext;
}

// Writes the converted picture to file (with the format's extension) or puts it in place.
bool deliver(Picture &picture, const Picture &converted, const QString &fileName,
             const QString &ext)
{
    // An empty conversion touches neither the picture nor any file.
    if (converted.isEmpty())
        return false;
    if (fileName.isEmpty()) {
        picture = converted;
        return true;
    }
    return converted.saveToFile(withExtension(fileName, ext));
}

// Formats the target cannot take directly are first made a bitmap in place.
void ensureBitmapOrPng(Picture &picture)
{
    if (picture.format() != "bmp" && picture.format() != "png")
        SaveAsBmp(picture);
}
} // namespace

Picture Picture::fromData(const QByteArray &data)
{
    Picture p;
    p.m_data = data;
    p.m_format = FileKindOf(data);
    if (p.m_format.isEmpty() && data.startsWith("GIF87a"))
        p.m_format = QStringLiteral("gif"); // a graphic all the same, though not a GIF89a
    return p;
}

Picture Picture::fromFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return fromData(f.readAll());
}

Picture Picture::fromImage(const QImage &image, const QString &format, int quality)
{
    Picture p;
    if (image.isNull())
        return p;
    if (format == "gif")
        p.m_data = EncodeGif(image);
    else if (format == "jpg")
        p.m_data = encode(image.convertToFormat(QImage::Format_RGB32), "JPEG", quality);
    else
        p.m_data = encode(image, format == "bmp" ? "BMP" : "PNG");
    p.m_format = p.m_data.isEmpty() ? QString() : format;
    // Kept for every format; SaveAsJpeg reads it to decide whether a JPEG can be used as it is.
    p.m_quality = quality;
    return p;
}

QImage Picture::image() const
{
    // Decoded again on each call, with Qt telling the format from the bytes; a null image when
    // they cannot be decoded.
    return QImage::fromData(m_data);
}

bool Picture::saveToFile(const QString &fileName) const
{
    try {
        // Only IoError becomes false; other exceptions pass on to the caller.
        WriteFileAtomically(fileName, m_data);
        return true;
    } catch (const IoError &) {
        return false;
    }
}

bool SaveImage(Picture &picture, const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    const QString fmt = picture.format();
    // The extension is compared lower-cased; ".jpeg" also gives a JPEG, at quality 100.
    if (ext == "bmp" && fmt != "bmp")
        return SaveAsBmp(picture, fileName);
    if ((ext == "jpg" || ext == "jpeg") && fmt != "jpg")
        return SaveAsJpeg(picture, fileName, 100);
    if (ext == "png" && fmt != "png")
        return SaveAsPng(picture, fileName);
    if (ext == "gif" && fmt != "gif")
        return SaveAsGif(picture, fileName);
    return picture.saveToFile(fileName);
}

bool SaveAsBmp(Picture &picture, const QString &fileName)
{
    Picture bmp;
    if (picture.format() == "bmp") {
        bmp = picture;
    } else {
        const QImage source = picture.image();
        // Transparency is painted over white. A source that cannot be decoded gives a blank white
        // 200×40 bitmap instead of a failure.
        QImage canvas(source.isNull() ? QSize(200, 40) : source.size(), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        if (!source.isNull())
            painter.drawImage(0, 0, source);
        painter.end();
        bmp = Picture::fromImage(canvas, "bmp");
    }
    return deliver(picture, bmp, fileName, "bmp");
}

bool SaveAsJpeg(Picture &picture, const QString &fileName, int quality)
{
    if (picture.isEmpty())
        return false;
    // Out of range, e.g. 0 or 150, means 100.
    if (quality < 1 || quality > 100)
        quality = 100;
    // A BMP or a JPEG of quality 100 is decoded as it is; anything else, a lower-quality JPEG
    // included, first becomes a BMP in place.
    const bool takesDirectly = picture.format() == "bmp" ||
                               (picture.format() == "jpg" && picture.jpegQuality() == 100);
    if (!takesDirectly)
        SaveAsBmp(picture);
    return deliver(picture, Picture::fromImage(picture.image(), "jpg", quality), fileName, "jpg");
}

bool SaveAsPng(Picture &picture, const QString &fileName)
{
    if (picture.isEmpty())
        return false;
    // The picture may already be a BMP here even if the later write fails.
    ensureBitmapOrPng(picture);
    return deliver(picture, Picture::fromImage(picture.image(), "png"), fileName, "png");
}

bool SaveAsGif(Picture &picture, const QString &fileName)
{
    if (picture.isEmpty())
        return false;
    ensureBitmapOrPng(picture);
    return deliver(picture, Picture::fromImage(picture.image(), "gif"), fileName, "gif");
}
