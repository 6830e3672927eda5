#include "imageexport.h"

#include "errors.h"
#include "gifwriter.h"
#include "pagepainter.h"

#include <QBuffer>
#include <algorithm>
#include <QPainter>

namespace report {

namespace {

constexpr double kDpi = 150;

void putLittleEndian(char *at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = char((value >> (8 * i)) & 0xFF);
}

// A 24-bit bitmap written in one piece: Qt's writer goes row by row through the device and
// took most of the time of a long report's export.
QByteArray bmpBytes(const QImage &page)
{
    const QImage image = page.format() == QImage::Format_RGB32 ? page : page.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    const qsizetype stride = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    const qsizetype headerSize = 54;
    QByteArray bytes(headerSize + stride * height, Qt::Uninitialized);
    char *h = bytes.data();
    std::fill(h, h + headerSize, '\0');
    h[0] = 'B';
    h[1] = 'M';
    putLittleEndian(h + 2, quint32(bytes.size()), 4);
    putLittleEndian(h + 10, headerSize, 4);
    putLittleEndian(h + 14, 40, 4); // BITMAPINFOHEADER
    putLittleEndian(h + 18, quint32(width), 4);
    putLittleEndian(h + 22, quint32(height), 4); // bottom-up
    putLittleEndian(h + 26, 1, 2);
    putLittleEndian(h + 28, 24, 2);
    putLittleEndian(h + 34, quint32(stride * height), 4);
    putLittleEndian(h + 38, quint32(image.dotsPerMeterX()), 4);
    putLittleEndian(h + 42, quint32(image.dotsPerMeterY()), 4);
    for (int y = 0; y < height; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *out = reinterpret_cast<uchar *>(h + headerSize + stride * (height - 1 - y));
        for (int x = 0; x < width; ++x) {
            *out++ = uchar(qBlue(in[x]));
            *out++ = uchar(qGreen(in[x]));
            *out++ = uchar(qRed(in[x]));
        }
        std::fill(out, reinterpret_cast<uchar *>(h + headerSize + stride * (height - y)), uchar(0)); // row padding
    }
    return bytes;
}

QByteArray encoded(const QImage &image, const QString &format)
{
    if (format == "gif")
        return EncodeGif(image);
    if (format == "bmp")
        return bmpBytes(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 95))
        throw Error(QString("Das Bild (%1) konnte nicht erzeugt werden.").arg(format.toUpper()));
    return bytes;
}

} // namespace

QImage pageImage(const PreparedPage &page, double dpi)
{
    const double dotsPerMm = dpi / 25.4;
    QImage image(qCeil(page.size.width() * dotsPerMm), qCeil(page.size.height() * dotsPerMm), QImage::Format_RGB32);
    if (image.isNull())
        throw Error("Für das Bild der Seite reicht der Speicher nicht.");
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, page, dotsPerMm);
    return image;
}

QList<ExportFile> imageExport(const PreparedReport &report, const QString &fileName, const QString &format)
{
    QList<ExportFile> files;
    for (int i = 0; i < report.pages.size(); ++i)
        files.append({pageFileName(fileName, i), encoded(pageImage(report.pages.at(i), kDpi), format)});
    return files;
}

} // namespace report
