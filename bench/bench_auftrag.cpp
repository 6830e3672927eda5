// Speed of the invoice page on the large database: how soon the page shows the newest invoice
// with its positions once the data module is open, and moving from one invoice to the next
// (header, position grid and total painted).
//
//   bench_auftrag [folder [picture.png]]   (default: a temporary folder; the database is built
//   there once; with a picture name the page is saved there after the measurements)

#include "benchdata.h"
#include "scriptedprompter.h"
#include "tbtdlg.h"
#include "tdbform.h"
#include "tdbframe.h"
#include "tdbm.h"
#include "tdbtool.h"
#include "tformauftrag.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder =
        setUpBenchFolder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), temp.path(), "bench_auftrag");
    ScriptedPrompter noQuestions;
    const QString file = bigDatabaseReady(folder);

    QWidget host;
    BtDlg = new TBtDlg(&host);
    dbTool = new TdbTool(&host);
    DBForm = new TDBForm(&host);
    TDBM dbm;
    DBM = &dbm;
    QElapsedTimer t;
    t.start();
    if (!openBenchDatabase(dbm, file))
        return 1;
    const double opened = ms(t);

    // The page as the program shows it in its first tab, at the newest invoice.
    t.restart();
    auto *page = new TFormAuftrag;
    page->resize(1000, 700);
    dbm.aAuftrag.last();
    page->init();
    page->show();
    if (!QTest::qWaitForWindowExposed(page)) {
        std::fprintf(stderr, "page not shown\n");
        return 1;
    }
    page->repaint();
    const double appear = ms(t);
    const int newest = dbm.aAuftrag.fieldByName("AuftrNr")->asInteger();
    const int newestPositions = dbm.aPos.recordCount();

    // Moving through the invoices: each move repaints the header, the grid of its positions and
    // the total before the next one.
    QList<double> moves;
    int positionsSeen = 0;
    for (int i = 0; i < 200; ++i) {
        t.restart();
        if (i < 100)
            dbm.aAuftrag.prior();
        else
            dbm.aAuftrag.next();
        QCoreApplication::processEvents();
        page->repaint();
        moves.append(ms(t));
        positionsSeen += page->fPos->DBGrid->model()->rowCount();
    }
    if (argc > 2) {
        dbm.aAuftrag.last();
        QCoreApplication::processEvents();
        page->grab().save(QString::fromLocal8Bit(argv[2]));
    }

    std::printf("\n%d invoices; the newest, Nr. %d, has %d positions; %d position rows shown while moving\n",
                dbm.countAuftrag(), newest, newestPositions, positionsSeen);
    std::printf("%-58s %8.2f ms\n", "data module opened", opened);
    reportTime("page shown at the newest invoice after the module is open", appear, 300);
    reportTime("moved to another invoice, painted (median of 200)", median(moves), 20);
    std::printf("%-58s %8.2f ms\n", "  slowest move", *std::max_element(moves.begin(), moves.end()));
    std::printf("%-58s %8ld MB\n", "peak resident memory", peakRssKb() / 1024);
    delete page;
    return 0;
}
