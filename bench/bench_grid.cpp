// Speed and memory of the grid frame over all invoices of the large database: how soon the
// grid shows once the dataset is open, painting one screen, moving the current row by
// keyboard, and typing into a quick filter, in a bare grid and in the invoice search.
//
//   bench_grid [folder [picture.png]]   (default: a temporary folder; the database is built
//   there once; with a picture name the window is saved there after the measurements)

#include "benchdata.h"
#include "datasetmodel.h"
#include "folders.h"
#include "scriptedprompter.h"
#include "tdbframe.h"
#include "tdbm.h"
#include "tdbtool.h"
#include "tformsearch.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder =
        setUpBenchFolder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), temp.path(), "bench_grid");
    ScriptedPrompter noQuestions;
    const QString file = bigDatabaseReady(folder);
    QElapsedTimer t;

    dbTool = new TdbTool;
    TDBFrame::OddRowColor = QColor(216, 241, 254);
    TDBM dbm;
    if (!openBenchDatabase(dbm, file))
        return 1;
    const long rssOpen = peakRssKb();
    db::Dataset &invoices = dbm.aAuftrag;
    auto quickFilter = [&invoices](const QString &text) {
        const QString like = "'%" + QString(text).replace("'", "''") + "%'";
        invoices.setFilter("Firma like " + like + " or Name like " + like + " or Vorname like " + like);
        invoices.setFiltered(true);
    };
    // The same filtering without any grid: what the dataset itself needs (positions follow the
    // current invoice).
    QList<double> floorTyped;
    for (int round = 0; round < 3; ++round) {
        invoices.setFiltered(false);
        for (const QString text : {"m", "me", "mei"}) {
            t.restart();
            quickFilter(text);
            floorTyped.append(ms(t));
        }
    }
    invoices.setFiltered(false);
    invoices.setFilter({});

    // The grid of all invoices, as the invoice search shows it, in a window of a usual size.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *quick = new QLineEdit(&window);
    layout->addWidget(quick);
    window.resize(1000, 700);
    t.restart();
    auto *frame = new TDBFrame(&window);
    layout->addWidget(frame);
    frame->exec(&invoices, "AuftrNr,Datum,Name,Vorname,Firma,Ort,Total,DatErl");
    frame->ReadOnly(true);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "window not shown\n");
        return 1;
    }
    frame->DBGrid->viewport()->repaint();
    const double appear = ms(t);
    const int rowsOnScreen = frame->DBGrid->viewport()->height() / frame->DBGrid->rowHeight(0);

    QList<double> paints;
    for (int i = 0; i < 31; ++i) {
        t.restart();
        frame->DBGrid->viewport()->repaint();
        paints.append(ms(t));
    }
    frame->DBGrid->setFocus();
    invoices.setRecNo(invoices.recordCount() / 2);
    QCoreApplication::processEvents();
    QList<double> moves;
    for (int i = 0; i < 60; ++i) {
        t.restart();
        QTest::keyClick(frame->DBGrid, i < 30 ? Qt::Key_Down : Qt::Key_Up);
        QCoreApplication::processEvents(); // the grid paints what changed
        moves.append(ms(t));
    }
    // The quick filter: each character typed filters the invoices and the grid shows the result.
    QObject::connect(quick, &QLineEdit::textChanged, frame, quickFilter);
    QList<double> typed;
    for (int round = 0; round < 3; ++round) {
        quick->clear();
        invoices.setFiltered(false);
        for (const QChar c : QString("mei")) {
            t.restart();
            QTest::keyClick(quick, c.toLatin1());
            QCoreApplication::processEvents(); // the grid paints what changed
            typed.append(ms(t));
        }
    }
    const int shown = invoices.recordCount();
    if (argc > 2) {
        invoices.setRecNo(3);
        frame->DBGrid->scrollToTop();
        frame->DBNavi->setAct("w+,Sort");
        QCoreApplication::processEvents();
        const QString picture = QString::fromLocal8Bit(argv[2]);
        window.grab().save(picture);
        frame->DBNavi->mnTool->popup(window.mapToGlobal(QPoint(300, 60)));
        QCoreApplication::processEvents();
        frame->DBNavi->mnTool->grab().save(QString(picture).replace(".png", "-menu.png"));
        frame->DBNavi->mnTool->hide();
    }
    const long rssGrid = peakRssKb();
    window.hide();
    quick->disconnect(frame);
    invoices.setFiltered(false);

    // The same typing in the invoice search's quick filter: its grid and its panel of the
    // current invoice follow every character.
    auto *search = new TFormSearch;
    search->configure(&invoices);
    search->resize(1000, 700);
    search->show();
    if (!QTest::qWaitForWindowExposed(search)) {
        std::fprintf(stderr, "search window not shown\n");
        return 1;
    }
    QCoreApplication::processEvents();
    QList<double> searchTyped, searchCleared;
    for (int round = 0; round < 3; ++round) {
        for (const QChar c : QString("mei")) {
            t.restart();
            QTest::keyClick(search->eQFilter, c.toLatin1());
            QCoreApplication::processEvents();
            searchTyped.append(ms(t));
        }
        t.restart();
        search->btQFilterClick(true); // "Filter löschen"
        QCoreApplication::processEvents();
        searchCleared.append(ms(t));
    }
    search->sQFilter->setCurrentIndex(1);
    t.restart();
    search->btFilterClick(); // "offene Aufträge"
    QCoreApplication::processEvents();
    const double openInvoices = ms(t);
    const int openCount = invoices.recordCount();
    if (argc > 2) {
        search->sQFilter->setCurrentIndex(0);
        search->btFilterClick();
        QTest::keyClicks(search->eQFilter, "mei");
        QCoreApplication::processEvents();
        search->grab().save(QString::fromLocal8Bit(argv[2]).replace(".png", "-search.png"));
    }

    std::printf("\ngrid over %d invoices, %d rows on screen; the filter \"mei\" leaves %d\n",
                dbm.countAuftrag(), rowsOnScreen, shown);
    reportTime("grid shown after the dataset is open", appear, 200);
    reportTime("one screen painted (median of 31)", median(paints), 16);
    reportTime("current row moved by keyboard, painted (median of 60)", median(moves), 5);
    reportTime("one character typed into the quick filter (median of 9)", median(typed), 100);
    std::printf("%-58s %8.2f ms\n", "  the dataset's own filtering without a grid (median)", median(floorTyped));
    std::printf("%-58s %8.2f ms\n", "  slowest character", *std::max_element(typed.begin(), typed.end()));
    std::printf("%-58s %8ld MB  (after opening: %ld MB)  <= 400 MB: %s\n", "peak resident memory with the grid",
                rssGrid / 1024, rssOpen / 1024, rssGrid / 1024 <= 400 ? "ok" : "MISSED");
    std::printf("\ninvoice search; \"offene Aufträge\" leaves %d\n", openCount);
    reportTime("one character typed into its quick filter (median of 9)", median(searchTyped), 100);
    std::printf("%-58s %8.2f ms\n", "  slowest character",
                *std::max_element(searchTyped.begin(), searchTyped.end()));
    reportTime("\"Filter löschen\", all invoices shown (median of 3)", median(searchCleared), 100);
    std::printf("%-58s %8.2f ms\n", "\"offene Aufträge\" chosen, grid shown", openInvoices);
    delete search;
    delete frame;
    dbm.CloseDB();
    delete dbTool;
    return 0;
}
