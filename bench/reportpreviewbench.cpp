// The preview window of bench_report, offscreen, as the user works it: the preview command of
// the invoice print until the view has drawn the first page, then on the 50-page invoice the
// next-page button and zoom changes, each until the view has drawn the page anew.
// "Drawn" is the view's own signal from its paint event, after the page's picture was made.

#include "benchdata.h"
#include "previewview.h"
#include "reportbench.h"
#include "tfpr.h"
#include "tfprwindow.h"
#include "tfrep.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QToolButton>
#include <cstdio>

using namespace report;

namespace {

// Handles events until the view has drawn the page at the zoom.
void waitUntilPainted(PreviewView *view, int page, int zoom)
{
    bool seen = false;
    const QMetaObject::Connection watch =
        QObject::connect(view, &PreviewView::pagePainted, [&](int p, int z) { seen = seen || (p == page && z == zoom); });
    const QDeadlineTimer deadline(20000);
    while (!seen && !deadline.hasExpired())
        QCoreApplication::processEvents();
    QObject::disconnect(watch);
    if (!seen)
        fail("the preview did not paint the page");
}

class PreviewBench {
public:
    explicit PreviewBench(TDBM &dbm) : m_dbm(dbm), m_rep(dbm, m_runner) {}

    // The preview command until the first page is painted; the window stays open.
    double open(int auftrNr)
    {
        selectInvoice(m_dbm, auftrNr);
        // Between two runs the user has closed the window.
        if (m_runner.window())
            m_runner.window()->close();
        QCoreApplication::processEvents();
        return timed([&] {
            if (!m_rep.Pr("v") || !m_runner.window())
                fail("the preview was not shown");
            waitUntilPainted(view(), 1, view()->zoom());
        });
    }

    // The next-page button until the new page is painted.
    double nextPage()
    {
        const int page = view()->currentPage() + 1;
        return timed([&] {
            m_runner.window()->btNext->click();
            waitUntilPainted(view(), page, view()->zoom());
        });
    }

    // A zoom typed into the tool bar until the current page is painted at it.
    double zoomTo(int percent)
    {
        return timed([&] {
            m_runner.window()->setZoom(percent);
            waitUntilPainted(view(), view()->currentPage(), percent);
        });
    }

    int pageCount() { return view()->pageCount(); }
    QSize viewSize() { return view()->viewport()->size(); }

private:
    PreviewView *view() { return m_runner.window()->Blatt; }

    TDBM &m_dbm;
    TFPr m_runner; // lives as long as the program's: the window is made at the first preview
    TfRep m_rep;
};

struct PreviewFigures {
    double one = 0, fifty = 0, page = 0, pageSlowest = 0, zoom = 0, zoomSlowest = 0;
    int pages = 0;
    QSize view;
};

// Zooms typed one after the other: steps, a large one and back.
const QList<int> kZooms = {105, 110, 125, 150, 200, 75, 50, 100};
constexpr int kPageMoves = 10;

PreviewFigures measure(TDBM &dbm, int runs)
{
    const bool warmUp = runs > 1;
    PreviewBench b(dbm);
    QList<double> one, fifty, pages, zooms;
    PreviewFigures f;
    for (int i = 0; i < runs + (warmUp ? 1 : 0); ++i) {
        const bool kept = !warmUp || i > 0;
        const double o = b.open(kOnePageInvoice);
        const double w = b.open(kFiftyPageInvoice);
        f.pages = b.pageCount();
        f.view = b.viewSize();
        if (kept) {
            one << o;
            fifty << w;
        }
        for (int k = 0; k < kPageMoves; ++k) {
            const double t = b.nextPage();
            if (kept)
                pages << t;
        }
        for (int z : kZooms) {
            const double t = b.zoomTo(z);
            if (kept)
                zooms << t;
        }
    }
    f.one = median(one);
    f.fifty = median(fifty);
    f.page = median(pages);
    f.pageSlowest = *std::max_element(pages.begin(), pages.end());
    f.zoom = median(zooms);
    f.zoomSlowest = *std::max_element(zooms.begin(), zooms.end());
    return f;
}

} // namespace

void benchPreview(TDBM &dbm, int runs)
{
    const PreviewFigures f = measure(dbm, runs);
    std::printf("  preview window (%d pages, the view %d x %d pixels; page moves: %d per run, zooms: %d per run)\n",
                f.pages, f.view.width(), f.view.height(), kPageMoves, int(kZooms.size()));
    line("(f) one page: preview command to first page painted", f.one, "ms", "<= 150 ms", f.one <= 150);
    line("(g) 50 pages: preview command to first page painted", f.fifty, "ms", "<= 400 ms", f.fifty <= 400);
    line("(h) next page until painted", f.page, "ms", "<= 50 ms", f.page <= 50);
    line("    slowest", f.pageSlowest, "ms", "", true);
    line("(i) zoom changed until the page is painted", f.zoom, "ms", "<= 100 ms", f.zoom <= 100);
    line("    slowest", f.zoomSlowest, "ms", "", true);
}
