#pragma once
// The preview's page view: the prepared pages one below the other on a grey ground, each
// painted once per zoom (previewimages), scrolled with the bars, the wheel and the arrow keys.
// The page at the top of the view is the current page.

#include "previewimages.h"

#include <QAbstractScrollArea>
#include <memory>

namespace report {

class PreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { Fixed, PageWidth, WholePage };
    static constexpr int kMinZoom = 25;
    static constexpr int kMaxZoom = 600;

    explicit PreviewView(QWidget *parent = nullptr);

    void setPages(std::shared_ptr<const PreparedReport> pages);
    std::shared_ptr<const PreparedReport> pages() const { return m_pages; }
    int pageCount() const { return m_images.pageCount(); }
    // The current page, from 1; 0 without pages.
    int currentPage() const { return m_current; }
    // Moves to the page (limited to the first and the last) and shows its top.
    void setCurrentPage(int page);

    int zoom() const { return m_images.zoom(); }
    ZoomMode zoomMode() const { return m_mode; }
    // A fixed zoom in percent, limited to 25 to 600.
    void setZoom(int percent);
    // The zoom at which the widest page fills the view's width, or the whole current page
    // fits in it; they stay in force when the view changes its size.
    void setZoomMode(ZoomMode mode);
    int pageWidthZoom() const;
    int wholePageZoom() const;

    const PreviewImages &images() const { return m_images; }
    // Where the page (from 1) is drawn, in content coordinates (the scroll offset not applied).
    QRect pageRect(int page) const;

signals:
    void currentPageChanged(int page);
    void zoomChanged(int percent);
    // The page's picture at the zoom was drawn on the screen by a paint event (one signal per
    // page drawn), so a caller can tell when a move or a zoom is visible.
    void pagePainted(int page, int zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void applyZoom(int percent);
    // The largest zoom at which the page (index from 0) fits into room.
    int fittingZoom(int index, QSize room) const;
    void relayout();
    int pageAt(int contentY) const;
    QSize contentSize() const;

    std::shared_ptr<const PreparedReport> m_pages;
    PreviewImages m_images;
    ZoomMode m_mode = ZoomMode::Fixed;
    QList<int> m_tops; // content y of each page's top at the zoom
    int m_current = 0;
    bool m_moving = false; // the view scrolls to a page: the page is set already
};

} // namespace report
