/*
 * Lists the prepared pages as thumbnails in a single column. A private list model owns its own
 * PreviewImages, set to the zoom at which the first page is about 110 pixels wide. It paints a
 * page only when the view asks for that page's icon. The view's icon size is the first page's size
 * at that zoom, and a click reports the page number, counted from 1.
 */
#include "previewthumbnails.h"

#include <QAbstractListModel>
#include <QPalette>
#include <QPixmap>

namespace report {

namespace {

constexpr int kThumbWidth = 110; // pixels

} // namespace

class PreviewThumbnails::Model : public QAbstractListModel {
public:
    explicit Model(double dpi, double ratio) : m_images(dpi, ratio) {}

    void setPages(std::shared_ptr<const PreparedReport> pages)
    {
        beginResetModel();
        m_images.setPages(std::move(pages));
        if (m_images.pageCount() > 0) // the zoom that makes the first page kThumbWidth wide
            m_images.setZoom(std::max(1, kThumbWidth * 100 / std::max(1, m_images.pixelSize(0, 100).width())));
        endResetModel();
    }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_images.pageCount(); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return QString::number(index.row() + 1);
        if (role == Qt::DecorationRole) // painted only once a thumbnail is looked at
            return QPixmap::fromImage(m_images.image(index.row()));
        if (role == Qt::ToolTipRole)
            return QString("Seite %1").arg(index.row() + 1);
        return {};
    }

    QSize iconSize() const { return m_images.pageCount() > 0 ? m_images.pixelSize(0) : QSize(kThumbWidth, kThumbWidth); }

private:
    // It is mutable because data() is const, yet image() fills the cache.
    mutable PreviewImages m_images;
};

PreviewThumbnails::PreviewThumbnails(QWidget *parent) : QListView(parent)
{
    m_model = new Model(logicalDpiY(), devicePixelRatioF());
    // Parented to the view, so it is deleted with it.
    m_model->setParent(this);
    setModel(m_model);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(kThumbWidth + 40);
    // The ground of the page view, so that the white pages stand out.
    QPalette ground = palette();
    ground.setColor(QPalette::Base, QColor(0x80, 0x80, 0x80));
    ground.setColor(QPalette::Text, Qt::white);
    setPalette(ground);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) { emit pageChosen(index.row() + 1); });
}

void PreviewThumbnails::setPages(std::shared_ptr<const PreparedReport> pages)
{
    m_model->setPages(std::move(pages));
    setIconSize(m_model->iconSize());
}

void PreviewThumbnails::setCurrentPage(int page)
{
    // Rows out of range give an invalid index, so page numbers outside 1 to the page count are
    // ignored.
    const QModelIndex index = m_model->index(page - 1);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

} // namespace report
