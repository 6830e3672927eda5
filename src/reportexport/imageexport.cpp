/*
 * Renders each prepared page to a raster image and writes it as JPEG, BMP or GIF through one
 * per-page ExportFileSet. One QImage and one byte buffer serve every page: paintPageImage
 * reallocates only when the size or format changes, and encode refills the buffer. The set commits
 * only after the last page is written.
 */
#include "imageexport.h"

#include "errors.h"
#include "gifwriter.h"
#include "pagepainter.h"

#include <QBuffer>
#include <algorithm>
#include <QPainter>

namespace report {

namespace {

// At 150 dpi there are about 5.906 dots per millimetre, so a 210mm wide page gives qCeil(1240.2) =
// 1241 pixels.
constexpr double kDpi = 150;

void putLittleEndian(char *at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = char((value >> (8 * i)) & 0xFF);
}

// A 24-bit bitmap built in one piece, into the buffer of the previous page when it has the
// same size: Qt's writer goes row by row through the device, and a fresh buffer a page costs
// more in page faults than the conversion itself.
void bmpBytes(const QImage &image, QByteArray &bytes)
{
    const int width = image.width(), height = image.height();
    // BMP rows are padded to a multiple of four bytes: a width of 1241 gives 3723 bytes, rounded
    // up to 3724.
    const qsizetype stride = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    const qsizetype headerSize = 54;
    bytes.resize(headerSize + stride * height);
    char *h = bytes.data();
    std::fill(h, h + headerSize, '\0');
    h[0] = 'B';
    h[1] = 'M';
    putLittleEndian(h + 2, quint32(bytes.size()), 4);
    putLittleEndian(h + 10, headerSize, 4);
    putLittleEndian(h + 14, 40, 4); // BITMAPINFOHEADER
    putLittleEndian(h + 18, quint32(width), 4);
    // A positive height makes the rows bottom-up, so image row y is written to row height-1-y of
    // the file.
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
        // The padding is zeroed because the buffer may still hold the previous page's bytes.
        std::fill(out, reinterpret_cast<uchar *>(h + headerSize + stride * (height - y)), uchar(0)); // row padding
    }
}

// The page's file in the format; bytes may keep the previous page's buffer.
void encode(const QImage &image, const QString &format, QByteArray &bytes)
{
    if (format == "gif") {
        bytes = EncodeGif(image);
        return;
    }
    if (format == "bmp") {
        bmpBytes(image, bytes);
        return;
    }
    // Cleared first, so the JPEG replaces the previous page's bytes instead of following them.
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 95))
        throw Error(QString("Das Bild (%1) konnte nicht erzeugt werden.").arg(format.toUpper()));
}

} // namespace

void paintPageImage(QImage &image, const PreparedPage &page, double dpi)
{
    const double dotsPerMm = dpi / 25.4;
    const QSize size(qCeil(page.size.width() * dotsPerMm), qCeil(page.size.height() * dotsPerMm));
    // bmpBytes reads the scan lines as QRgb, which needs Format_RGB32.
    if (image.size() != size || image.format() != QImage::Format_RGB32)
        image = QImage(size, QImage::Format_RGB32);
    // A failed allocation yields a null image, which is reported here instead of being drawn on.
    if (image.isNull())
        throw Error("Für das Bild der Seite reicht der Speicher nicht.");
    // At 150 dpi this is 5905.5, rounded to 5906, and bmpBytes writes it into the header.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, page, dotsPerMm);
}

void writeImageExport(const PreparedReport &report, const QString &fileName, const QString &format)
{
    ExportFileSet files;
    QImage image;
    QByteArray bytes;
    for (int i = 0; i < report.pages.size(); ++i) {
        paintPageImage(image, report.pages.at(i), kDpi);
        encode(image, format, bytes);
        files.addPage(fileName, i, bytes);
    }
    files.commit();
}

} // namespace report
