#pragma once
// The preview's page thumbnails: a list of small pictures of the pages, painted when they come
// into view; a click moves the preview to that page.

#include "previewimages.h"

#include <QListView>
#include <memory>

namespace report {

class PreviewThumbnails : public QListView {
    Q_OBJECT
public:
    explicit PreviewThumbnails(QWidget *parent = nullptr);

    void setPages(std::shared_ptr<const PreparedReport> pages);
    // Marks the page (from 1) and scrolls it into view.
    void setCurrentPage(int page);

signals:
    void pageChosen(int page);

private:
    class Model;
    Model *m_model;
};

} // namespace report
