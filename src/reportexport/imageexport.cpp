#include "imageexport.h"

#include "errors.h"
#include "gifwriter.h"
#include "pagepainter.h"

#include <QBuffer>
#include <QPainter>

namespace report {

namespace {

constexpr double kDpi = 150;

QByteArray encoded(const QImage &image, const QString &format)
{
    if (format == "gif")
        return EncodeGif(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format == "jpg" ? "JPG" : "BMP", format == "jpg" ? 95 : -1))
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
