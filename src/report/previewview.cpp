/*
 * Lays the pages out in one column, each centred, with a margin around and between them, and draws
 * them from the PreviewImages cache, offset by the scroll bars. relayout turns the page sizes at
 * the current zoom into page tops and scroll ranges. It must run after every change of zoom or
 * size. The current page follows the scroll position, except while m_moving marks a move to a
 * given page. The fitting zoom modes recompute their zoom for new pages and on each resize.
 */
#include "previewview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace report {

namespace {

constexpr int kMargin = 12; // around the pages and between them
constexpr int kShadow = 3;

} // namespace

PreviewView::PreviewView(QWidget *parent)
    : QAbstractScrollArea(parent), m_images(logicalDpiY(), devicePixelRatioF())
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

void PreviewView::setPages(std::shared_ptr<const PreparedReport> pages)
{
    m_pages = std::move(pages);
    m_images.setPages(m_pages);
    m_current = pageCount() > 0 ? 1 : 0;
    relayout();
    if (m_mode != ZoomMode::Fixed)
        setZoomMode(m_mode);
    setCurrentPage(m_current);
    // Emitted in any case, because setCurrentPage stays silent when the number is unchanged, even
    // though the pages are new.
    emit currentPageChanged(m_current);
}

QSize PreviewView::contentSize() const
{
    int width = 0;
    for (int i = 0; i < pageCount(); ++i)
        width = std::max(width, m_images.pixelSize(i).width());
    // For two A4 pages at 100 % and 96 dpi, each 1123 pixels high, the tops are 12 and 1147, so
    // the content is 1147 + 1123 + 12 = 2282 pixels high.
    const int height = m_tops.isEmpty() ? 0 : m_tops.last() + m_images.pixelSize(pageCount() - 1).height() + kMargin;
    return QSize(width + 2 * kMargin, height);
}

void PreviewView::relayout()
{
    m_tops.clear();
    int y = kMargin;
    for (int i = 0; i < pageCount(); ++i) {
        m_tops << y;
        y += m_images.pixelSize(i).height() + kMargin;
    }
    const QSize content = contentSize();
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    viewport()->update();
}

QRect PreviewView::pageRect(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    const QSize size = m_images.pixelSize(page - 1);
    // Centred within the wider of the viewport and the content, so a narrow page sits in the
    // middle of a wide window.
    const int room = std::max(viewport()->width(), contentSize().width());
    return QRect(QPoint((room - size.width()) / 2, m_tops.at(page - 1)), size);
}

int PreviewView::pageAt(int contentY) const
{
    // The page whose top is the last one at or above the line a third down the view.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), contentY + viewport()->height() / 3);
    // upper_bound counts the tops at or above the line, and that count is the page number. With a
    // 600-pixel view scrolled to 1000, the line is at 1200, past both tops 12 and 1147, so page 2
    // is returned. Above the first top the count is 0, and page 1 is returned.
    return std::max(1, int(it - m_tops.begin()));
}

void PreviewView::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    const bool changed = page != m_current;
    m_current = page;
    // Keeps scrollContentsBy from choosing a page. Near the end the scroll bar clamps the value,
    // and pageAt could then pick an earlier page than the one asked for.
    m_moving = true;
    verticalScrollBar()->setValue(m_tops.at(page - 1) - kMargin);
    m_moving = false;
    if (changed)
        emit currentPageChanged(page);
}

void PreviewView::setZoom(int percent)
{
    m_mode = ZoomMode::Fixed;
    applyZoom(percent);
}

void PreviewView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    if (mode == ZoomMode::PageWidth)
        applyZoom(pageWidthZoom());
    else if (mode == ZoomMode::WholePage)
        applyZoom(wholePageZoom());
}

void PreviewView::applyZoom(int percent)
{
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    if (percent == zoom())
        return;
    // Keep the same place of the current page at the top of the view.
    const int page = m_current;
    double within = 0;
    if (page > 0) {
        const int height = std::max(1, m_images.pixelSize(page - 1).height());
        // This is the fraction of the current page above the view's top. Scrolled to 500 on an A4
        // page of 1123 pixels with its top at 12, it is 0.445. At 200 % that puts the view 999
        // pixels into the page.
        within = double(verticalScrollBar()->value() + kMargin - m_tops.at(page - 1)) / height;
    }
    m_images.setZoom(percent);
    relayout();
    if (page > 0) {
        m_moving = true;
        verticalScrollBar()->setValue(m_tops.at(page - 1) - kMargin + int(within * m_images.pixelSize(page - 1).height()));
        m_moving = false;
    }
    emit zoomChanged(percent);
}

int PreviewView::fittingZoom(int index, QSize room) const
{
    // Estimated from the size at 100, then checked against the sizes the pages are drawn at.
    const QSize at100 = m_images.pixelSize(index, 100);
    // Integer division can be off by one against the rounded sizes pixelSize returns, hence the
    // two correcting loops. If the page does not fit even at kMinZoom, kMinZoom is returned.
    int zoom = std::min(room.width() * 100 / std::max(1, at100.width()), room.height() * 100 / std::max(1, at100.height()));
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const auto fits = [&](int z) {
        const QSize size = m_images.pixelSize(index, z);
        return size.width() <= room.width() && size.height() <= room.height();
    };
    while (zoom < kMaxZoom && fits(zoom + 1))
        ++zoom;
    while (zoom > kMinZoom && !fits(zoom))
        --zoom;
    return zoom;
}

int PreviewView::pageWidthZoom() const
{
    if (pageCount() == 0)
        return 100;
    int zoom = kMaxZoom;
    const QSize room(viewport()->width() - 2 * kMargin, 1 << 20); // any height
    // Takes the minimum over all pages, so the widest page fits.
    for (int i = 0; i < pageCount(); ++i)
        zoom = std::min(zoom, fittingZoom(i, room));
    return zoom;
}

int PreviewView::wholePageZoom() const
{
    if (pageCount() == 0)
        return 100;
    return fittingZoom(std::max(0, m_current - 1), viewport()->size() - QSize(2 * kMargin, 2 * kMargin));
}

void PreviewView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // relayout runs first because applyZoom returns early when the fitting zoom is unchanged.
    // Without it, the scroll ranges would still match the old size.
    relayout();
    if (m_mode != ZoomMode::Fixed)
        setZoomMode(m_mode);
}

void PreviewView::scrollContentsBy(int, int)
{
    // The whole viewport is repainted because paintEvent places the pages from the scroll bar
    // values.
    viewport()->update();
    if (m_moving || pageCount() == 0)
        return;
    const int page = pageAt(verticalScrollBar()->value());
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
}

void PreviewView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    p.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect visible = event->rect().translated(offset);
    for (int page = 1; page <= pageCount(); ++page) {
        const QRect r = pageRect(page);
        // Tops grow with the page number, so no later page can be visible either.
        if (r.top() > visible.bottom())
            break;
        if (!r.adjusted(0, 0, kShadow, kShadow).intersects(visible))
            continue;
        const QRect shown = r.translated(-offset);
        p.fillRect(shown.translated(kShadow, kShadow), QColor(0x40, 0x40, 0x40));
        p.drawImage(shown.topLeft(), m_images.image(page - 1));
        emit pagePainted(page, zoom());
    }
}

void PreviewView::keyPressEvent(QKeyEvent *event)
{
    // Arrows scroll here; page keys, Home and End move between pages in the window.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        QAbstractScrollArea::keyPressEvent(event);
        break;
    default:
        // Ignored keys go on to the parent widget.
        event->ignore();
    }
}

void PreviewView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    QAbstractScrollArea::mousePressEvent(event);
}

} // namespace report
