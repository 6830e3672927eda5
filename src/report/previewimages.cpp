/*
 * Caches one painted picture per prepared page at the current zoom, keyed by the page index.
 * image() paints a missing page with paintPage, at the screen resolution times the zoom times the
 * pixel ratio. It then trims the cache before storing the new picture. setPages and any real
 * change of zoom empty the cache.
 */
#include "previewimages.h"

#include "pagepainter.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>

namespace report {

PreviewImages::PreviewImages(double dotsPerInch, double pixelRatio) : m_dpi(dotsPerInch), m_ratio(pixelRatio) {}

void PreviewImages::setPages(std::shared_ptr<const PreparedReport> pages)
{
    m_pages = std::move(pages);
    m_images.clear();
}

int PreviewImages::pageCount() const
{
    return m_pages ? int(m_pages->pages.size()) : 0;
}

void PreviewImages::setZoom(int percent)
{
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    m_images.clear();
}

QSize PreviewImages::pixelSize(int index) const
{
    return pixelSize(index, m_zoom);
}

QSize PreviewImages::pixelSize(int index, int percent) const
{
    if (index < 0 || index >= pageCount())
        return {};
    const QSizeF mm = m_pages->pages.at(index).size;
    // At 96 dpi and zoom 100, an A4 page of 210 × 297 mm is 794 × 1123 pixels.
    const double pxPerMm = m_dpi / 25.4 * percent / 100.0;
    return QSize(int(std::lround(mm.width() * pxPerMm)), int(std::lround(mm.height() * pxPerMm)));
}

const QImage &PreviewImages::image(int index)
{
    static const QImage none;
    if (index < 0 || index >= pageCount())
        return none;
    auto it = m_images.find(index);
    if (it != m_images.end())
        return *it;
    const QSize size = pixelSize(index) * m_ratio;
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        const PreparedPage &page = m_pages->pages.at(index);
        // The scale is device pixels per millimetre: the picture's width over the page's width.
        // With a ratio of 2 the page is drawn twice as finely into a picture twice as large.
        paintPage(painter, page, size.width() / page.size.width());
    }
    img.setDevicePixelRatio(m_ratio);
    ++m_painted;
    // Trimming happens before the new picture is inserted, so that picture is never among the ones
    // dropped.
    forgetFarPages(index, img.sizeInBytes());
    return *m_images.insert(index, img);
}

void PreviewImages::forgetFarPages(int index, qsizetype adding)
{
    // At 600 % an A4 page takes 128 MB: the pages farthest from the one painted go first.
    qsizetype total = adding;
    for (const QImage &img : std::as_const(m_images))
        total += img.sizeInBytes();
    while (total > kCacheBytes && !m_images.isEmpty()) {
        // Among pages equally far away, the one met first in the hash's order goes.
        int farthest = m_images.constBegin().key();
        for (auto it = m_images.constBegin(); it != m_images.constEnd(); ++it)
            if (std::abs(it.key() - index) > std::abs(farthest - index))
                farthest = it.key();
        total -= m_images.take(farthest).sizeInBytes();
    }
}

} // namespace report
