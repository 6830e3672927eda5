// Speed and memory of the invoice print on a real database, through the whole data path: the
// invoice data provider reads the invoice, the report runner loads the built-in layout, the
// engine prepares the pages and the PDF is written and finished into a file. The floor is the
// same primitives drawn straight to QPdfWriter, in the same run. Then the preview window
// (reportpreviewbench.cpp) and every export format (reportexportbench.cpp).
//
//   bench_report [folder] [print|preview|exports|command]
//                                 median of five runs after a warm-up (three for 500 pages and
//                                 the exports), then each part once more in a fresh process;
//                                 all parts unless one is named
//   bench_report --once folder part   one run of each figure of the part in this process
//
// The database (folder/bench_report.auf, rebuilt on every run) holds a one-page invoice, one of
// 50 pages (1 200 positions, a third with texts, some in HTML) and one ten times as long;
// the company has an RTF letterhead and a JPEG logo. The part "command" runs "kolvane --pdf" on
// the 100 000-invoice database of the folder (built there once; give a folder to keep it).

#include "benchdata.h"
#include "benchfloor.h"
#include "reportbench.h"
#include "folders.h"
#include "reportlayout.h"
#include "scriptedprompter.h"
#include "tdbm.h"
#include "tfpr.h"
#include "tfrep.h"
#include "userformats.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace report;

namespace {

// The positions of the invoices kOnePageInvoice, kFiftyPageInvoice and kFiveHundredPageInvoice.
const QList<int> kPositions = {8, 1200, 12000};

const char *const kLetterhead =
    R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
    R"({\colortbl;\red0\green0\blue160;\red120\green120\blue120;})"
    R"(\pard\f0\fs36\b\cf1 Muster AG\b0\cf0\par)"
    R"(\fs20 Schreinerei und Innenausbau\par)"
    R"(\cf2 Bahnhofstrasse 1, 3000 Bern\par Tel. 031 123 45 67 \endash  info@muster.ch\cf0\par)"
    R"(\f1\i\fs18 Qualit\'e4t seit 1921\i0\par})";

QByteArray logoJpeg()
{
    QImage image(900, 450, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 900, 450);
    g.setColorAt(0, QColor(20, 60, 160));
    g.setColorAt(1, QColor(240, 200, 40));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    p.setFont(QFont("Liberation Sans", 90, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, "MUSTER");
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

struct Figures {
    double onePage = 0, prepare50 = 0, full50 = 0, floor50 = 0, prepare500 = 0, full500 = 0;
    qsizetype pages1 = 0, pages50 = 0, pages500 = 0;
    long peakKb = 0;
};

class Bench {
public:
    explicit Bench(const QString &folder) : m_folder(folder)
    {
        m_dbm.setFileName(folder + "/bench_report.auf");
        if (!m_dbm.SetActive())
            fail("the database cannot be opened");
    }

    // Template load to the written PDF: the report runner as the print button uses it.
    double full(int auftrNr)
    {
        selectInvoice(m_dbm, auftrNr);
        TFPr runner;
        runner.ExportFile = m_folder + "/rechnung.pdf";
        TfRep rep(m_dbm, runner);
        bool done = false;
        const double t = timed([&] { done = rep.Pr("e"); });
        if (!done || m_prompts.unexpected() > 0)
            fail("the invoice was not written");
        return t;
    }

    // Template load, invoice read and layout, without the PDF; the pages are kept for the floor.
    double prepare(int auftrNr, PreparedReport &pages)
    {
        selectInvoice(m_dbm, auftrNr);
        pages = {}; // the last run's pages are freed outside the time taken
        TFPr runner;
        TfRep rep(m_dbm, runner);
        return timed([&] {
            if (!runner.LoadFromRes(rep.templateName() + ".fr3"))
                fail("no built-in layout");
            runner.Report.name = runner.Title;
            ReportData data;
            rep.prepareData(data);
            pages = prepareReport(runner.Report, data);
        });
    }

    double floor(const PreparedReport &pages)
    {
        return timed([&] {
            QFile file(m_folder + "/floor.pdf");
            if (!file.open(QIODevice::WriteOnly))
                fail("the floor's file cannot be written");
            floorPdf(pages, &file);
        });
    }

    TDBM &dbm() { return m_dbm; }
    // Messages shown so far (none are expected).
    int asked() const { return m_prompts.unexpected(); }

private:
    QString m_folder;
    ScriptedPrompter m_prompts; // nothing is to be asked; anything asked is answered no
    TDBM m_dbm;
};

// runs of each figure (the first of them a warm-up unless runs is 1); 500 pages in longRuns.
Figures measure(Bench &b, int runs, int longRuns)
{
    const bool warmUp = runs > 1;
    QList<double> one, prep, full, floor, prep500, full500;
    Figures f;
    PreparedReport pages;
    for (int i = 0; i < runs + (warmUp ? 1 : 0); ++i) {
        const double o = b.full(kOnePageInvoice);
        b.prepare(kOnePageInvoice, pages);
        f.pages1 = pages.pages.size();
        const double p = b.prepare(kFiftyPageInvoice, pages);
        f.pages50 = pages.pages.size();
        const double w = b.full(kFiftyPageInvoice);
        const double fl = b.floor(pages);
        if (warmUp && i == 0)
            continue;
        one << o;
        prep << p;
        full << w;
        floor << fl;
    }
    for (int i = 0; i < longRuns; ++i) {
        prep500 << b.prepare(kFiveHundredPageInvoice, pages);
        f.pages500 = pages.pages.size();
        full500 << b.full(kFiveHundredPageInvoice);
    }
    pages = {};
    f.onePage = median(one);
    f.prepare50 = median(prep);
    f.full50 = median(full);
    f.floor50 = median(floor);
    f.prepare500 = median(prep500);
    f.full500 = median(full500);
    f.peakKb = peakRssKb();
    return f;
}

void print(const Figures &f)
{
    const double ratio = f.full50 / f.floor50;
    std::printf("  pages: %lld, %lld and %lld\n", static_cast<long long>(f.pages1), static_cast<long long>(f.pages50),
                static_cast<long long>(f.pages500));
    line("(a) one page, template load to written PDF", f.onePage, "ms", "<= 150 ms", f.onePage <= 150);
    line("(b) 50 pages: preparing the pages", f.prepare50, "ms", "<= 250 ms", f.prepare50 <= 250);
    line("(c) 50 pages: preparing and writing the PDF", f.full50, "ms", "<= 1000 ms", f.full50 <= 1000);
    line("    floor: the same primitives straight to QPdfWriter", f.floor50, "ms", "", true);
    line("    the same to the floor", ratio, "x", "<= 3x the floor", ratio <= 3);
    line("(d) 500 pages: preparing the pages", f.prepare500, "ms",
         QString("<= 10x 50 pages (%1x)").arg(f.prepare500 / f.prepare50, 0, 'f', 1), f.prepare500 <= 10 * f.prepare50);
    line("    500 pages: preparing and writing the PDF", f.full500, "ms",
         QString("<= 10x 50 pages (%1x)").arg(f.full500 / f.full50, 0, 'f', 1), f.full500 <= 10 * f.full50);
    line("(e) peak resident memory (VmHWM)", f.peakKb / 1024.0, "MB", "<= 300 MB", f.peakKb <= 300 * 1024);
}

const QStringList kParts = {"print", "preview", "exports", "command"};

// The offscreen platform says on every show of the preview window that it cannot raise it.
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith("This plugin does not support"))
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Runs the part: the median after a warm-up, or once (runs 1).
void runPart(const QString &part, const QString &folder, int runs)
{
    if (part == "command") {
        benchCommand(folder, runs);
        return;
    }
    Bench b(folder);
    if (part == "print")
        print(measure(b, runs, runs > 1 ? 3 : 1));
    else if (part == "preview")
        benchPreview(b.dbm(), runs);
    else
        benchExports(b.dbm(), folder, runs > 1 ? 3 : 1);
    if (b.asked() > 0)
        fail("a message was shown");
}

} // namespace

void fail(const char *what)
{
    std::fprintf(stderr, "bench_report: %s\n", what);
    std::exit(1);
}

void selectInvoice(TDBM &dbm, int auftrNr)
{
    if (!dbm.aAuftrag.locate("AuftrNr", {auftrNr}))
        fail("invoice missing");
}

void line(const char *what, double value, const char *unit, const QString &target, bool ok)
{
    std::printf("  %-56s %9.1f %-3s %-34s %s\n", what, value, unit, qPrintable(target), ok ? "ok" : "MISS");
}

int main(int argc, char **argv)
{
    // Offscreen on a full-HD screen, so the preview window (shown maximized) has the size it has
    // on a user's desk; a platform set from outside (xcb under xvfb) is kept.
    QTemporaryFile screen;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && screen.open()) {
        screen.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080, )"
                     R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screen.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    }
    qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool once = !args.isEmpty() && args.first() == "--once";
    if (once)
        args.removeFirst();
    QStringList parts;
    QString given;
    for (const QString &arg : std::as_const(args)) {
        if (kParts.contains(arg))
            parts << arg;
        else
            given = arg;
    }
    if (parts.isEmpty())
        parts = kParts;
    QTemporaryDir temp;
    const QString folder = setUpBenchFolder(given, temp.path(), "bench_report", true);
    UserFormats formats;
    formats.decimalSeparator = '.';
    formats.thousandSeparator = '\'';
    setUserFormats(formats);
    if (once) {
        for (const QString &part : std::as_const(parts))
            runPart(part, folder, 1);
        return 0;
    }
    QElapsedTimer t;
    t.start();
    buildInvoiceDatabase(folder + "/bench_report.auf", kPositions, kLetterhead, logoJpeg());
    std::printf("database ready in %.1f s (%s)\n", t.elapsed() / 1000.0, qPrintable(folder));
    std::printf("median of five runs after a warm-up (500 pages and the exports: three):\n");
    for (const QString &part : std::as_const(parts))
        runPart(part, folder, 5);
    // Each part in a process of its own, so its first run pays what a first run in the program does.
    for (const QString &part : std::as_const(parts)) {
        if (part == "command")
            continue; // every run of it is a fresh process
        QProcess fresh;
        fresh.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fresh.start(QCoreApplication::applicationFilePath(), {"--once", folder, part});
        if (!fresh.waitForFinished(-1) || fresh.exitCode() != 0)
            fail("the run in a fresh process failed");
        std::printf("one run in a fresh process (%s):\n%s", qPrintable(part), fresh.readAllStandardOutput().constData());
    }
    return 0;
}
