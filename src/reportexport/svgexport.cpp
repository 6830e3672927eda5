#include "svgexport.h"

#include "errors.h"
#include "pagepainter.h"
#include "reportfonts.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace report {

namespace {

// The layout device's resolution: texts are written with the sizes they were measured with.
constexpr double kDpi = kLayoutDpi;
constexpr double kGapMm = 5; // between two pages

} // namespace

QByteArray svgExport(const PreparedReport &report, const QString &description)
{
    double width = 0, height = 0;
    for (const PreparedPage &p : report.pages) {
        width = std::max(width, p.size.width());
        height += p.size.height() + (height > 0 ? kGapMm : 0);
    }
    const double dotsPerMm = kDpi / 25.4;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(int(kDpi));
    const QSize size(qCeil(width * dotsPerMm), qCeil(height * dotsPerMm));
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(report.name);
    svg.setDescription(description);
    QPainter painter(&svg);
    if (!painter.isActive())
        throw Error("Die SVG-Grafik konnte nicht angelegt werden.");
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    double top = 0;
    for (const PreparedPage &p : report.pages) {
        painter.save();
        painter.translate(0, top * dotsPerMm);
        painter.fillRect(QRectF(0, 0, p.size.width() * dotsPerMm, p.size.height() * dotsPerMm), Qt::white);
        paintPage(painter, p, dotsPerMm);
        painter.restore();
        top += p.size.height() + kGapMm;
    }
    painter.end();
    return bytes;
}

} // namespace report
