// The exports of bench_report: the 50-page invoice's pages as the preview shows them, written
// in every format of the save list, as the preview's save button writes them (the file named,
// so no dialog). The formats are read from the save dialog's filter, so a format added there is
// measured without a change here. BENCH_FORMATS="bmp,svg" measures only those.

#include "benchdata.h"
#include "reportbench.h"
#include "reportexport.h"
#include "reportoutput.h"
#include "tfpr.h"
#include "tfprwindow.h"
#include "tfrep.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cstdio>
#include <ctime>

using namespace report;

namespace {

// The processor time of the whole process so far (every thread).
double processorMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The first extension of every entry of the save list, in its order.
QStringList savedExtensions()
{
    QStringList extensions;
    const QString filter = reportSaveFilter();
    for (int i = 1;; ++i) {
        const QString extension = filterExtension(filter, i);
        if (extension.isEmpty())
            return extensions;
        extensions << extension;
    }
}

} // namespace

void benchExports(TDBM &dbm, const QString &folder, int runs)
{
    TFPr runner;
    TfRep rep(dbm, runner);
    selectInvoice(dbm, kFiftyPageInvoice);
    if (!rep.Pr("v") || !runner.window())
        fail("the preview was not shown");
    runner.window()->close();
    QCoreApplication::processEvents();
    const auto pages = runner.window()->pages();
    const QString target = folder + "/exports";
    QDir().mkpath(target);
    const bool warmUp = runs > 1;
    std::printf("  exports of the 50-page invoice's previewed pages (%lld pages)\n",
                static_cast<long long>(pages->pages.size()));
    const QStringList only = qEnvironmentVariable("BENCH_FORMATS").split(',', Qt::SkipEmptyParts);
    for (const QString &extension : savedExtensions()) {
        if (!only.isEmpty() && !only.contains(extension))
            continue;
        const QString file = target + "/rechnung." + extension;
        QList<double> times, processor;
        for (int i = 0; i < runs + (warmUp ? 1 : 0); ++i) {
            const double started = processorMs();
            const double t = timed([&] {
                if (!exportPages(*pages, runner.Report, runner.Title, runner.FRDatum, file))
                    fail("an export was not written");
            });
            if (!warmUp || i > 0) {
                times << t;
                processor << processorMs() - started;
            }
        }
        const double m = median(times);
        // On a shared machine the processor time tells the export's own work.
        const QString what = QString("(j) to .%1 (processor %2 ms)").arg(extension).arg(median(processor), 0, 'f', 0);
        line(qPrintable(what), m, "ms", "<= 2000 ms", m <= 2000);
    }
    // An export that holds all of its files before it writes them shows here.
    line("    peak resident memory (VmHWM)", peakRssKb() / 1024.0, "MB", "", true);
}
