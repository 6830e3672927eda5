// The preview window on a real invoice of several pages: zoom steps and limits, page width and
// whole page, the page counter with the movement keys and buttons, go to page, the cache of
// page pictures, printing through the print dialog's seam and saving through the save dialog.
#include "dialogdriver.h"
#include "files.h"
#include "invoicefixture.h"
#include "previewthumbnails.h"
#include "previewview.h"
#include "tfprwindow.h"
#include "userformats.h"

#include <QDialog>
#include <QLabel>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QPageRanges>
#include <QTest>
#include <QToolButton>

using namespace report;

namespace {

// To look at the window: KOLVANE_SHOTS=<folder> saves a picture of it at the steps shown.
void shot(QWidget *window, const QString &name)
{
    // Pending events are processed first so queued layouts and paints are in the grab. With the
    // variable unset or empty, nothing is done and a normal run writes no pictures.
    if (const QString shots = qEnvironmentVariable("KOLVANE_SHOTS"); !shots.isEmpty()) {
        QCoreApplication::processEvents();
        window->grab().save(shots + "/preview-" + name + ".png");
    }
}

} // namespace

// Each slot is a Qt Test case run between init and cleanup, so no case sees another's fixture.
// Each _data slot feeds rows to the case of the same name.
class TstPreview : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithThePages();
    void zoomKeys_data();
    void zoomKeys();
    void pageWidthAndWholePage();
    void counterAndMovement();
    void goToPage_data();
    void goToPage();
    void picturesPaintedOncePerZoom();
    void picturesKeptWithinTheirMemory();
    void reportsThePagesPainted();
    void thumbnails();
    void printsThroughThePrintDialog_data();
    void printsThroughThePrintDialog();
    void printRangeWithoutPages();
    void printDialogCancelled();
    void savesThePreviewedPages();
    void modalRun();

private:
    TFPrWindow *open(int positions);
    // The printer prints into a PDF file of the sandbox, whose path this gives.
    QString printToFile();
    // Created anew in init and destroyed in cleanup. Every case reaches the database, the report,
    // the runner, the sandbox folder and the scripted answers through it.
    std::unique_ptr<InvoiceFixture> m_f;
};

void TstPreview::init()
{
    m_f = std::make_unique<InvoiceFixture>();
}

void TstPreview::cleanup()
{
    // The seams are cleared before the fixture goes. Several handlers capture a case's locals by
    // reference, and a handler left set would reach into a finished case.
    TFPr::setPrinterLookup({});
    TFPrWindow::setPrinterDialogHandler({});
    setShellOpenHandler({});
    setDialogDriver({});
    // The counts are read and the fixture released before comparing. A failing QCOMPARE returns
    // from the slot at once, and releasing first keeps the fixture from outliving the case. Both
    // counts must be zero.
    const int unexpected = m_f->script->unexpected();
    const int unanswered = m_f->script->unanswered();
    m_f.reset();
    QCOMPARE(unexpected, 0);
    QCOMPARE(unanswered, 0);
}

// The preview of an invoice with that many positions, shown in a window of a fixed size.
TFPrWindow *TstPreview::open(int positions)
{
    m_f->addInvoice(2017, "Meier");
    for (int i = 1; i <= positions; ++i)
        m_f->addPosition(1, i);
    m_f->dbm->VarForm.ReportIndex = 1;
    // When the run fails, the case gets nullptr and its QVERIFY(w) stops it.
    if (!m_f->rep->Pr("v"))
        return nullptr;
    TFPrWindow *w = m_f->runner->window();
    w->showNormal();
    // A fixed size gives the page-width and whole-page zooms a known room. processEvents lets the
    // resize and the layout settle before anything is measured.
    w->resize(1000, 800);
    QCoreApplication::processEvents();
    return w;
}

QString TstPreview::printToFile()
{
    const QString printed = m_f->box->path("gedruckt.pdf");
    // The lookup stands in for the printer search. It turns the printer into a PDF writer at the
    // sandbox path and reports a printer as found. cleanup clears it.
    TFPr::setPrinterLookup([printed](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printed);
        return true;
    });
    return printed;
}

void TstPreview::opensWithThePages()
{
    // 130 positions give an invoice of at least three pages, which the movement and go-to cases
    // rely on.
    TFPrWindow *w = open(130);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QCOMPARE(w->windowTitle(), QString("Seitenansicht"));
    // The suffix (r) goes with the layout taken from the built-in resource. The template editor
    // tests show (f) once a file in the report folder is used.
    QCOMPARE(w->statusText->text(), QString("Auftrag1(r)"));
    const int count = w->Blatt->pageCount();
    QVERIFY(count >= 3);
    QCOMPARE(w->lPage->text(), QString("1 / %1").arg(count));
    QCOMPARE(w->zoom(), 100);
    QCOMPARE(w->eZoom->value(), 100);
    // The hints of the tool bar, as the user reads them.
    const QStringList hints{w->btFirst->toolTip(), w->btPrior->toolTip(), w->btNext->toolTip(), w->btLast->toolTip(),
                            w->btGoTo->toolTip(), w->btSave->toolTip(), w->btSetup->toolTip(), w->btPrint->toolTip(),
                            w->btClose->toolTip(), w->btPage100->toolTip(), w->btPageWidth->toolTip(),
                            w->btPageZoom->toolTip(), w->btThumbNail->toolTip()};
    QCOMPARE(hints, QStringList({"erste Seite", "vorherige Seite", "nächste Seite", "letzte Seite", "gehe zu Seite...",
                                 "Seite speichern", "Printer Setup", "Drucken...", "Schliessen", "Zoom 100%",
                                 "Seitenbreite", "Ganze Seite", "ThumbNail"}));
    // A second run replaces the pages and starts on the first page again.
    w->moveToPage(3);
    m_f->dbm->aPos.first();
    QVERIFY(m_f->rep->Pr("v"));
    // The second run reuses the same window object. The page counter must therefore be reset by
    // the run itself, back from page 3 to 1.
    QCOMPARE(m_f->runner->window(), w);
    QCOMPARE(w->PageNr(), 1);
    // Escape hides the window; the object stays alive, as the runner still owns it.
    QTest::keyClick(w->Blatt, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void TstPreview::zoomKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expected");
    // '+' and '>' step up by 5, '-' and '<' down by 5, and the result is held within 25..600. So
    // 598 plus a step gives 600, not 603. Rows with an empty key only show that setZoom clamps a
    // start out of range: 900 becomes 600, and 5 becomes 25.
    QTest::newRow("+ from 100") << 100 << "+" << 105;
    QTest::newRow("> from 100") << 100 << ">" << 105;
    QTest::newRow("- from 100") << 100 << "-" << 95;
    QTest::newRow("< from 100") << 100 << "<" << 95;
    QTest::newRow("+ at the top") << 600 << "+" << 600;
    QTest::newRow("+ below the top") << 598 << "+" << 600;
    QTest::newRow("- at the bottom") << 25 << "-" << 25;
    QTest::newRow("- above the bottom") << 27 << "-" << 25;
    QTest::newRow("beyond the top") << 900 << "" << 600;
    QTest::newRow("below the bottom") << 5 << "" << 25;
}

void TstPreview::zoomKeys()
{
    QFETCH(int, start);
    QFETCH(QString, key);
    QFETCH(int, expected);
    TFPrWindow *w = open(3);
    QVERIFY(w);
    w->setZoom(start);
    if (!key.isEmpty())
        QTest::keyClick(w->Blatt, key.at(0).toLatin1());
    QCOMPARE(w->eZoom->value(), expected);
    // The next check turns the zoom into pixels. At 96 dpi and 105% that is 210 / 25.4 × 96 × 105
    // / 100 ≈ 833.4, so 833 px.
    QCOMPARE(w->zoom(), expected);
    // The pages are drawn at that zoom: A4 is 210 mm wide.
    QCOMPARE(w->Blatt->pageRect(1).width(), qRound(210 / 25.4 * w->Blatt->logicalDpiY() * expected / 100));
}

void TstPreview::pageWidthAndWholePage()
{
    TFPrWindow *w = open(130);
    QVERIFY(w);
    PreviewView *v = w->Blatt;
    // Both lambdas read fresh on each call, so after a resize they give the new viewport size.
    // pageAt asks the picture cache for the size of page index 0 at any percent, without changing
    // the window's zoom.
    const auto room = [v] { return v->viewport()->size(); };
    const auto pageAt = [v](int percent) { return v->images().pixelSize(0, percent); };

    shot(w, "100");
    w->btPageWidth->click();
    shot(w, "seitenbreite");
    int z = w->zoom();
    QCOMPARE(w->eZoom->value(), z);
    // The limits 25 and 600 are those seen in zoomKeys. QVERIFY2 prints the zoom if it falls
    // outside them.
    QVERIFY2(z > 25 && z < 600, qPrintable(QString::number(z)));
    // The widest zoom whose page, with its margins, fits the width of the view.
    QVERIFY(pageAt(z).width() + 24 <= room().width());
    // Requiring z + 1 to overflow proves z is the largest fitting zoom, not just some zoom that
    // fits. The checks count 24 pixels of margin around the page in total.
    QVERIFY(pageAt(z + 1).width() + 24 > room().width());
    // It stays in force when the window grows.
    w->resize(1300, 800);
    QCoreApplication::processEvents();
    // Page width stays the mode after the resize, so the zoom is worked out again for the wider
    // view.
    QVERIFY(w->zoom() > z);
    QVERIFY(pageAt(w->zoom()).width() + 24 <= room().width());
    QVERIFY(pageAt(w->zoom() + 1).width() + 24 > room().width());
    QCOMPARE(w->eZoom->value(), w->zoom());

    w->btPageZoom->click();
    shot(w, "ganze-seite");
    z = w->zoom();
    QCOMPARE(w->eZoom->value(), z);
    QVERIFY(pageAt(z).width() + 24 <= room().width() && pageAt(z).height() + 24 <= room().height());
    // At z both width and height fit; at z + 1 at least one of them no longer does.
    QVERIFY(pageAt(z + 1).width() + 24 > room().width() || pageAt(z + 1).height() + 24 > room().height());
    // The whole page shows: its top and bottom lie in the view.
    w->moveToPage(2);
    // pageRect is in document coordinates. Subtracting the scroll value turns it into viewport
    // coordinates.
    const QRect shown = v->pageRect(2).translated(0, -v->verticalScrollBar()->value());
    QVERIFY2(shown.top() >= 0 && shown.bottom() < room().height(), qPrintable(QString("%1 %2").arg(shown.top()).arg(shown.bottom())));

    w->btPage100->click();
    QCOMPARE(w->zoom(), 100);
    QCOMPARE(w->eZoom->value(), 100);
    w->resize(900, 700); // a fixed zoom stays
    QCoreApplication::processEvents();
    QCOMPARE(w->zoom(), 100);
}

void TstPreview::counterAndMovement()
{
    TFPrWindow *w = open(130);
    QVERIFY(w);
    const int n = w->Blatt->pageCount();
    const auto counter = [w] { return w->lPage->text(); };
    const auto at = [n](int page) { return QString("%1 / %2").arg(page).arg(n); };
    QCOMPARE(counter(), at(1));
    // On the first page the backward buttons are off and Next is on.
    QVERIFY(!w->btPrior->isEnabled() && !w->btFirst->isEnabled() && w->btNext->isEnabled());
    QTest::keyClick(w->Blatt, Qt::Key_PageDown);
    QCOMPARE(counter(), at(2));
    QTest::keyClick(w->Blatt, Qt::Key_End);
    QCOMPARE(counter(), at(n));
    QVERIFY(!w->btNext->isEnabled() && !w->btLast->isEnabled());
    QTest::keyClick(w->Blatt, Qt::Key_PageDown); // stays on the last
    QCOMPARE(counter(), at(n));
    QTest::keyClick(w->Blatt, Qt::Key_PageUp);
    QCOMPARE(counter(), at(n - 1));
    QTest::keyClick(w->Blatt, Qt::Key_Home);
    QCOMPARE(counter(), at(1));
    // PageUp on the first page stays there, as PageDown did on the last.
    QTest::keyClick(w->Blatt, Qt::Key_PageUp);
    QCOMPARE(counter(), at(1));
    w->btNext->click();
    QCOMPARE(counter(), at(2));
    w->btLast->click();
    QCOMPARE(counter(), at(n));
    w->btPrior->click();
    QCOMPARE(counter(), at(n - 1));
    w->btFirst->click();
    QCOMPARE(counter(), at(1));
    // The runner's PageNr follows the page the window shows.
    QCOMPARE(m_f->runner->PageNr, 1);
    // Scrolling with the bar changes the page as well.
    w->Blatt->verticalScrollBar()->setValue(w->Blatt->pageRect(2).top());
    QCOMPARE(counter(), at(2));
    QCOMPARE(m_f->runner->PageNr, 2);
    // The keys reach the window from the zoom field as well.
    w->eZoom->setFocus();
    QTest::keyClick(w->eZoom, Qt::Key_End);
    QCOMPARE(counter(), at(n));
}

void TstPreview::goToPage_data()
{
    QTest::addColumn<QString>("typed"); // empty: cancelled
    QTest::addColumn<int>("expected");  // -1: the last page
    // Input below 1 is held at 1, and beyond the last page at the last. Letters and a cancelled
    // box leave the window on page 3, where the case put it.
    QTest::newRow("two") << "2" << 2;
    QTest::newRow("zero counts as one") << "0" << 1;
    QTest::newRow("below one") << "-4" << 1;
    QTest::newRow("beyond the last") << "99" << -1;
    QTest::newRow("letters ignored") << "zwei" << 3;
    QTest::newRow("cancelled") << "" << 3;
}

void TstPreview::goToPage()
{
    QFETCH(QString, typed);
    QFETCH(int, expected);
    TFPrWindow *w = open(130);
    QVERIFY(w);
    w->moveToPage(3);
    // The answer is set up before G is pressed, because the question is asked during the key press
    // and must find its answer waiting.
    if (typed.isEmpty())
        m_f->script->cancel();
    else
        m_f->script->type(typed);
    QTest::keyClick(w->Blatt, Qt::Key_G);
    QCOMPARE(m_f->script->asked().last().text, QString("Zu welcher Seite?"));
    // -1 in the data stands for the last page, whose number only the open window knows.
    const int page = expected < 0 ? w->Blatt->pageCount() : expected;
    QCOMPARE(w->PageNr(), page);
    QCOMPARE(w->lPage->text(), QString("%1 / %2").arg(page).arg(w->Blatt->pageCount()));
}

void TstPreview::picturesPaintedOncePerZoom()
{
    TFPrWindow *w = open(130);
    QVERIFY(w);
    const PreviewImages &images = w->Blatt->images();
    w->Blatt->grab();
    // cached and pixelSize count pages from 0, while pageRect and moveToPage count from 1. Index 2
    // is therefore page 3, below the view.
    QVERIFY(images.cached(0));
    QVERIFY(!images.cached(2)); // not in view: not painted
    const int painted = images.painted();
    w->Blatt->grab();
    QCOMPARE(images.painted(), painted); // from the cache
    // The step to 105% drops the pictures painted at 100%.
    QTest::keyClick(w->Blatt, '+');
    QVERIFY(!images.cached(0)); // another zoom: painted anew
    const QImage page = w->Blatt->grab().toImage();
    QVERIFY(images.cached(0));
    QVERIFY(images.painted() > painted);
    // Something of the invoice is on the page: dark pixels inside its white area.
    const QRect r = w->Blatt->pageRect(1).intersected(QRect(QPoint(), page.size()));
    int dark = 0;
    // Every second pixel in each direction is sampled, a quarter of the area. Pixels with a gray
    // below 128 count as ink, and over 100 such samples are required.
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            dark += qGray(page.pixel(x, y)) < 128;
    QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
}

void TstPreview::picturesKeptWithinTheirMemory()
{
    TFPrWindow *w = open(130);
    QVERIFY(w);
    const PreviewImages &images = w->Blatt->images();
    w->setZoom(600); // an A4 page is 128 MB here
    const int n = w->Blatt->pageCount();
    // Visiting and grabbing every page in turn at the largest zoom makes the cache drop pictures
    // to stay within its memory.
    for (int page = 1; page <= n; ++page) {
        w->moveToPage(page);
        w->Blatt->grab();
    }
    QVERIFY(images.cached(n - 1));
    QVERIFY(!images.cached(0)); // the farthest went
    qsizetype kept = 0;
    for (int i = 0; i < n; ++i)
        kept += images.cached(i) ? w->Blatt->images().pixelSize(i).width() * w->Blatt->images().pixelSize(i).height() * 4 : 0;
    QVERIFY(kept <= PreviewImages::kCacheBytes);
}

void TstPreview::reportsThePagesPainted()
{
    TFPrWindow *w = open(130);
    QVERIFY(w);
    // The spy records one (page, zoom) pair for each picture painted from here on.
    QSignalSpy painted(w->Blatt, &PreviewView::pagePainted);
    const auto seen = [&](int page, int zoom) {
        for (const QList<QVariant> &args : std::as_const(painted))
            if (args.at(0).toInt() == page && args.at(1).toInt() == zoom)
                return true;
        return false;
    };
    w->moveToPage(3);
    // Moving does not paint at once. QTRY_VERIFY runs the event loop until the paint arrives or
    // its timeout passes.
    QVERIFY(!seen(3, 100)); // moved, not drawn yet
    QTRY_VERIFY(seen(3, 100));
    QVERIFY(w->Blatt->images().cached(2));
    QVERIFY(!seen(1, 100)); // out of view now
    // Clearing keeps the 100% entries from answering the checks at 150%.
    painted.clear();
    w->setZoom(150);
    QVERIFY(!seen(3, 150));
    QTRY_VERIFY(seen(3, 150));
    // After the zoom change, page 3 is painted only at the new zoom.
    QVERIFY(!seen(3, 100));
}

void TstPreview::thumbnails()
{
    TFPrWindow *w = open(130);
    QVERIFY(w);
    QVERIFY(!w->thumbnails->isVisible());
    w->btThumbNail->click();
    QVERIFY(w->thumbnails->isVisible());
    QCOMPARE(w->thumbnails->model()->rowCount(), w->Blatt->pageCount());
    w->moveToPage(2);
    shot(w, "uebersicht-seite-2");
    // Rows count from 0, so page 2 is row 1.
    QCOMPARE(w->thumbnails->currentIndex().row(), 1);
    const QRect third = w->thumbnails->visualRect(w->thumbnails->model()->index(2, 0));
    // Clicking the centre of row 2 moves the preview to page 3.
    QTest::mouseClick(w->thumbnails->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(w->PageNr(), 3);
    w->btThumbNail->click();
    QVERIFY(!w->thumbnails->isVisible());
}

void TstPreview::printsThroughThePrintDialog_data()
{
    QTest::addColumn<int>("range"); // QPrinter::PrintRange
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("list"); // pages chosen one by one, as "1,3"
    QTest::addColumn<int>("pages"); // -1: all of them
    QTest::addColumn<int>("first"); // the first page printed
    // The case prints from page 2. "current page" prints one page starting with "Seite: 2".
    // "beyond the last" (2..99) prints pages 2..n, which -2 maps to n - 1. The list row prints
    // pages 1 and 3 and checks the second page printed is page 3.
    QTest::newRow("all") << int(QPrinter::AllPages) << 0 << 0 << QList<int>() << -1 << 1;
    QTest::newRow("two and three") << int(QPrinter::PageRange) << 2 << 3 << QList<int>() << 2 << 2;
    QTest::newRow("current page") << int(QPrinter::CurrentPage) << 0 << 0 << QList<int>() << 1 << 2;
    QTest::newRow("beyond the last") << int(QPrinter::PageRange) << 2 << 99 << QList<int>() << -2 << 2;
    QTest::newRow("one and three") << int(QPrinter::PageRange) << 0 << 0 << QList<int>{1, 3} << 2 << 1;
}

void TstPreview::printsThroughThePrintDialog()
{
    QFETCH(int, range);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, list);
    QFETCH(int, pages);
    QFETCH(int, first);
    // The PDF is counted and read through an external tool; without it the case is skipped, not
    // failed.
    if (!missingPdfTool().isEmpty())
        QSKIP(qPrintable(missingPdfTool() + " is not installed"));
    const QString printed = printToFile();
    QList<TFPrWindow::PrinterDialog> dialogs;
    // The handler plays the user in the dialog. It records which dialog was asked for, sets the
    // range on the printer and returns true as if accepted.
    TFPrWindow::setPrinterDialogHandler([&](TFPrWindow::PrinterDialog kind, QPrinter &p) {
        dialogs << kind;
        p.setPrintRange(QPrinter::PrintRange(range));
        // from/to are set only for rows that give a range. A list replaces them with single pages.
        if (from > 0)
            p.setFromTo(from, to);
        if (!list.isEmpty()) {
            QPageRanges chosen;
            for (int n : list)
                chosen.addPage(n);
            p.setPageRanges(chosen);
        }
        return true;
    });
    TFPrWindow *w = open(130);
    QVERIFY(w);
    const int n = w->Blatt->pageCount();
    w->moveToPage(2);
    QTest::keyClick(w->Blatt, Qt::Key_P);
    QCOMPARE(dialogs, QList<TFPrWindow::PrinterDialog>({TFPrWindow::PrinterDialog::Print}));
    QCOMPARE(pdfPageCount(printed), pages == -1 ? n : pages == -2 ? n - 1 : pages);
    // pdfText separates pages by form feed, so section 0 is the first printed page.
    const QString firstPage = pdfText(printed).section('\f', 0, 0);
    QVERIFY2(firstPage.contains(QString("Seite: %1").arg(first)), qPrintable(firstPage));
    if (!list.isEmpty())
        QVERIFY(pdfText(printed).section('\f', 1, 1).contains(QString("Seite: %1").arg(list.last())));
    // Printing leaves the preview on the page it showed.
    QCOMPARE(w->lPage->text(), QString("2 / %1").arg(n));
    QCOMPARE(m_f->runner->printer().printRange(), QPrinter::AllPages); // a later print prints it all
}

// A range with none of the report's pages prints nothing, not a blank sheet, and says so.
void TstPreview::printRangeWithoutPages()
{
    const QString printed = printToFile();
    // Pages 5..6 lie outside the three-page invoice.
    TFPrWindow::setPrinterDialogHandler([&](TFPrWindow::PrinterDialog, QPrinter &p) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(5, 6);
        return true;
    });
    TFPrWindow *w = open(3);
    QVERIFY(w);
    m_f->script->ok();
    w->btPrint->click();
    QCOMPARE(m_f->script->texts().last(),
             QString::fromUtf8("Im gewählten Bereich liegt keine Seite; der Bericht hat %1 Seiten.").arg(w->Blatt->pageCount()));
    // No file was even started, so not a blank sheet either.
    QVERIFY(!QFile::exists(printed));
}

void TstPreview::printDialogCancelled()
{
    const QString printed = printToFile();
    QList<TFPrWindow::PrinterDialog> dialogs;
    // Returning false acts as Cancel in either dialog.
    TFPrWindow::setPrinterDialogHandler([&](TFPrWindow::PrinterDialog kind, QPrinter &) {
        dialogs << kind;
        return false;
    });
    TFPrWindow *w = open(3);
    QVERIFY(w);
    // D opens the print dialog and the setup button opens the setup dialog; both are cancelled, so
    // nothing is printed.
    QTest::keyClick(w->Blatt, Qt::Key_D);
    w->btSetup->click();
    QCOMPARE(dialogs, QList<TFPrWindow::PrinterDialog>({TFPrWindow::PrinterDialog::Print, TFPrWindow::PrinterDialog::Setup}));
    QVERIFY(!QFile::exists(printed));
    // Without a printer the dialogs are not shown; the user is told why.
    TFPr::setPrinterLookup([](QPrinter &) { return false; });
    m_f->script->ok();
    w->btPrint->click();
    QCOMPARE(m_f->script->texts().last(), QString("Kein Drucker installiert: der Bericht kann nicht gedruckt werden."));
    // Still two dialogs: none was shown for the third attempt.
    QCOMPARE(dialogs.size(), 2);
}

void TstPreview::savesThePreviewedPages()
{
    if (!missingPdfTool().isEmpty())
        QSKIP(qPrintable(missingPdfTool() + " is not installed"));
    QStringList opened;
    // Targets are recorded instead of being opened.
    setShellOpenHandler([&](const QString &target) {
        opened << target;
        return true;
    });
    TFPrWindow *w = open(130);
    QVERIFY(w);
    // The name is formatted as the default file name is, before the clock moves. A name built from
    // the moment of saving would then differ.
    const QString started = Now().toString("yyyyMMdd_HHmmss");
    setClock([] { return QDateTime(QDate(2026, 3, 15), QTime(8, 0)); }); // saved a day later
    // The chosen name has no extension. The PDF entry, first in the filter, gives Rechnung.pdf.
    m_f->script->chooseFile(m_f->box->path("Rechnung"));
    QTest::keyClick(w->Blatt, Qt::Key_S);
    const FileRequest asked = m_f->script->filesAsked().last();
    QCOMPARE(asked.kind, FileRequest::Kind::Save);
    QCOMPARE(asked.fileName, "Auftrag_" + started); // the moment of the run, not of the save
    QVERIFY(asked.filter.startsWith("PDF Dokument (*.pdf)|*.pdf|Word Dokument (*.rtf)|*.rtf|"));
    QVERIFY(asked.filter.endsWith("|SVG-Grafikdatei (*.svg)|*.svg|Text (*.txt)|*.txt"));
    const QString file = m_f->box->path("Rechnung.pdf");
    QCOMPARE(pdfPageCount(file), w->Blatt->pageCount());
    QVERIFY(pdfText(file).contains("Nr. 2017"));
    // After saving, the sandbox root, which holds the file, is opened once.
    QCOMPARE(opened, QStringList({m_f->box->root()}));
    // An existing file is overwritten only when the user says so (a name with its extension
    // is asked about by the save dialog itself; one without it, here).
    m_f->script->chooseFile(m_f->box->path("Rechnung")).no();
    w->btSave->click();
    QCOMPARE(m_f->script->texts().last(), QString("Datei überschreiben?"));
    QCOMPARE(opened.size(), 1);
    // A format without an exporter is refused, nothing is written.
    m_f->script->chooseFile(m_f->box->path("Rechnung.abc")).ok();
    QTest::keyClick(w->Blatt, Qt::Key_E);
    QCOMPARE(m_f->script->texts().last(), QString("Format nicht definiert (.abc)!"));
    QVERIFY(!QFile::exists(m_f->box->path("Rechnung.abc")));
}

void TstPreview::modalRun()
{
    m_f->addInvoice(2017, "Meier");
    m_f->addPosition(1, 10);
    m_f->dbm->VarForm.ReportIndex = 1;
    QString seen;
    bool modal = false;
    // The driver receives the window when it is run as a modal dialog. It records what it sees,
    // and rejecting ends the modal run so Pr can return.
    setDialogDriver([&](QDialog &dialog) {
        auto *w = qobject_cast<TFPrWindow *>(&dialog);
        QVERIFY(w);
        modal = w->isModal();
        seen = w->lPage->text();
        dialog.reject();
    });
    QVERIFY(m_f->rep->Pr("m"));
    QCOMPARE(seen, QString("1 / 1"));
    QVERIFY(modal);
    QVERIFY(!m_f->runner->window()->isVisible());
    QVERIFY(!m_f->runner->window()->isModal()); // "m" is for this run only
    seen.clear();
    // With Modal set on the runner, a "v" run is modal too.
    m_f->runner->Modal = true;
    QVERIFY(m_f->rep->Pr("v"));
    QCOMPARE(seen, QString("1 / 1"));
    m_f->runner->Modal = false;
    seen.clear();
    QVERIFY(m_f->rep->Pr("v"));
    QVERIFY(seen.isEmpty()); // shown beside the program
    QVERIFY(m_f->runner->window()->isVisible());
}

// QTEST_MAIN builds the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
