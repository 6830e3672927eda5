#include "svgexport.h"

#include "errors.h"
#include "pagepainter.h"
#include "pagetexts.h"
#include "reportfonts.h"

#include <QBuffer>
#include <QHash>
#include <QPainter>
#include <QSvgGenerator>

namespace report {

namespace {

// The layout device's resolution: texts are written with the sizes they were measured with.
constexpr double kDpi = kLayoutDpi;
constexpr double kGapMm = 5; // between two pages

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Qt's SVG generator encodes a picture as PNG every time it is drawn, and a logo on each page of
// a long invoice took most of the export. So each distinct picture is drawn as a one-pixel
// stand-in whose colour numbers it, and once the drawing is done, the stand-in's data is
// replaced by the picture's PNG, encoded once and at no more than the resolution it is shown in.
class StandIns {
public:
    // The page with a stand-in in place of each picture's image.
    PreparedPage withStandIns(const PreparedPage &page)
    {
        PreparedPage copy = page;
        for (PageItem &item : copy.items)
            if (auto *pic = std::get_if<PictureItem>(&item); pic && !pic->image.isNull())
                pic->image = standInFor(*pic);
        return copy;
    }

    // One pass over the drawing, however many pictures it has.
    void putPictures(QByteArray &svg) const
    {
        if (m_pictures.isEmpty())
            return;
        QHash<QByteArray, qsizetype> byData;
        for (qsizetype i = 0; i < m_pictures.size(); ++i)
            byData.insert(pngOf(m_pictures.at(i).standIn).toBase64(), i);
        QList<QByteArray> real(m_pictures.size());
        static const QByteArray marker = "base64,";
        QByteArray out;
        out.reserve(svg.size());
        qsizetype from = 0;
        for (qsizetype at = svg.indexOf(marker); at >= 0; at = svg.indexOf(marker, from)) {
            const qsizetype data = at + marker.size(), end = svg.indexOf('"', data);
            if (end < 0)
                break;
            out.append(svg.constData() + from, data - from);
            const auto found = byData.constFind(QByteArray::fromRawData(svg.constData() + data, end - data));
            if (found == byData.constEnd()) {
                out.append(svg.constData() + data, end - data);
            } else {
                QByteArray &png = real[*found];
                if (png.isEmpty())
                    png = pngBytes(m_pictures.at(*found).item).toBase64();
                out.append(png);
            }
            from = end;
        }
        out.append(svg.constData() + from, svg.size() - from);
        svg = out;
    }

private:
    struct Picture {
        PictureItem item;
        QImage standIn;
    };

    QImage standInFor(const PictureItem &pic)
    {
        const auto key = std::make_pair(pic.image.cacheKey(), std::make_pair(pic.rect.width(), pic.rect.height()));
        auto found = m_index.constFind(key);
        if (found == m_index.constEnd()) {
            QImage standIn(1, 1, QImage::Format_RGB32);
            standIn.fill(QRgb(0xFF000000u | quint32(m_pictures.size() + 1)));
            m_pictures.append({pic, standIn});
            found = m_index.insert(key, m_pictures.size() - 1);
        }
        return m_pictures.at(*found).standIn;
    }

    QHash<std::pair<qint64, std::pair<double, double>>, qsizetype> m_index;
    QList<Picture> m_pictures;
};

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
    StandIns standIns;
    double top = 0;
    for (const PreparedPage &p : report.pages) {
        painter.save();
        painter.translate(0, top * dotsPerMm);
        painter.fillRect(QRectF(0, 0, p.size.width() * dotsPerMm, p.size.height() * dotsPerMm), Qt::white);
        paintPage(painter, standIns.withStandIns(p), dotsPerMm);
        painter.restore();
        top += p.size.height() + kGapMm;
    }
    painter.end();
    standIns.putPictures(bytes);
    return bytes;
}

} // namespace report
