#pragma once
// The pictures the preview shows: each prepared page painted once per zoom through the page
// painter and kept, so scrolling and moving between pages only copy pixels. A change of zoom
// drops the pictures of the old one, and pages far from the one shown are dropped when the
// pictures would take too much memory.

#include "preparedpage.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <memory>

namespace report {

class PreviewImages {
public:
    // dotsPerInch: the screen's logical resolution at zoom 100; pixelRatio: device pixels per
    // logical pixel, so a picture stays sharp on a high-resolution screen.
    explicit PreviewImages(double dotsPerInch = 96, double pixelRatio = 1);

    void setPages(std::shared_ptr<const PreparedReport> pages);
    int pageCount() const;
    // The zoom in percent; a different one empties the cache.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }

    // The page's size in logical pixels at the zoom (index from 0).
    QSize pixelSize(int index) const;
    QSize pixelSize(int index, int percent) const;
    // The page painted at the zoom, from the cache when it is there; a null image for an index
    // out of range.
    const QImage &image(int index);
    bool cached(int index) const { return m_images.contains(index); }
    // How many pages were painted so far (not taken from the cache).
    int painted() const { return m_painted; }

    // The pictures kept take at most this many bytes (and at least the one last painted).
    static constexpr qsizetype kCacheBytes = qsizetype(256) << 20;

private:
    void forgetFarPages(int index, qsizetype adding);

    double m_dpi;
    double m_ratio;
    int m_zoom = 100;
    int m_painted = 0;
    std::shared_ptr<const PreparedReport> m_pages;
    QHash<int, QImage> m_images;
};

} // namespace report
