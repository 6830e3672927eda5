// Speed and memory of the table export and import on the large database: all invoices to
// delimited text, the spreadsheet workbook, HTML and XML (and the .xls stream up to its row
// limit), and 10 000 addresses imported from delimited text as one write.
//
//   bench_export [folder [form]]   (default: a temporary folder; the database is built there
//   once; with a form, "csv", "xlsx", "htm", "xml", "xls" or "import", only that is measured)
#include "benchdata.h"
#include "dbact.h"
#include "exportfile.h"
#include "exportlines.h"
#include "folders.h"
#include "scriptedprompter.h"
#include "tdbm.h"
#include "userformats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The processor time of this process: on a machine shared with others the wall clock says
// more about the others than about the export.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void report(const char *what, const QList<double> &runs, const QList<double> &cpu, double target)
{
    const double m = median(runs), c = median(cpu);
    std::printf("%-40s %7.0f ms (%.0f-%.0f), processor %6.0f ms  < %5.0f ms: %s\n", what, m,
                *std::min_element(runs.begin(), runs.end()), *std::max_element(runs.begin(), runs.end()), c, target,
                c < target ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder =
        setUpBenchFolder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), temp.path(), "bench_export");
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // The formats of a Swiss user, as the program reads them from the system at start-up.
    setUserFormats(UserFormats::fromLocale(QLocale(QLocale::German, QLocale::Switzerland)));
    ScriptedPrompter noQuestions;
    QElapsedTimer t;
    t.start();
    const QString big = bigDatabase(folder);
    // The import writes into a copy, so the shared database stays as the other benchmarks expect.
    const QString file = folder + "/export.auf";
    QFile::remove(file);
    QFile::copy(big, file);
    std::printf("database ready in %.1f s (%s)\n", t.elapsed() / 1000.0, qPrintable(folder));
    TDBM dbm;
    if (!openBenchDatabase(dbm, file))
        return 1;
    const long rssOpen = peakRssKb();
    db::Dataset &invoices = dbm.aAuftrag;
    std::printf("%d invoices, %d fields each\n", invoices.recordCount(), invoices.fieldCount());
    struct Form {
        const char *name, *ext;
        double target;
    };
    for (const Form &f : {Form{"all invoices to .csv", "csv", 2000}, Form{"all invoices to .xlsx", "xlsx", 6000},
                          Form{"all invoices to .htm", "htm", 3000}, Form{"all invoices to .xml", "xml", 3000},
                          Form{"invoices to .xls (its 16 383 rows)", "xls", 2000}}) {
        if (!only.isEmpty() && only != f.ext)
            continue;
        QList<double> runs, cpu;
        int n = 0;
        for (int round = 0; round < 3; ++round) {
            const double c0 = cpuMs();
            t.restart();
            n = dbExportFile(&invoices, folder + "/auftrag." + f.ext, "*", 0);
            runs.append(ms(t));
            cpu.append(cpuMs() - c0);
        }
        report(f.name, runs, cpu, f.target);
        std::printf("    %d records, %.1f MB\n", n, QFileInfo(folder + "/auftrag." + f.ext).size() / 1e6);
    }
    const long rssExport = peakRssKb();

    // 10 000 addresses out and back in, into the emptied table.
    if (!only.isEmpty() && only != "import")
        return 0;
    db::Dataset &addresses = dbm.aAdresse;
    const QString csv = folder + "/adressen.csv";
    const int out = dbExportFile(&addresses, csv, "*,-Adrnr", 0);
    const QStringList lines = dbLoadLines(csv);
    const auto together = [&dbm](const std::function<void()> &posts) { dbm.writeTogether(posts); };
    const auto importRuns = [&](const char *name, const QStringList &input) {
        QList<double> runs, cpu;
        int in = 0;
        for (int round = 0; round < 3; ++round) {
            dbm.exec("delete from Adresse");
            addresses.refresh();
            dbErrorLog().clear();
            const double c0 = cpuMs();
            t.restart();
            in = dbImportLines(input, &addresses, {}, true, together);
            runs.append(ms(t));
            cpu.append(cpuMs() - c0);
        }
        report(name, runs, cpu, 3000);
        std::printf("    %lld lines, %d imported, %d in the table, %lld logged\n", qlonglong(input.size() - 1), in,
                    dbm.ABSDatabase1.queryValue("select count(*) from Adresse").toInt(),
                    qlonglong(dbErrorLog().size()));
        if (!dbErrorLog().isEmpty())
            std::printf("    first logged: %s\n", qPrintable(dbErrorLog().first()));
    };
    std::printf("    %d addresses exported\n", out);
    importRuns("import of the addresses from .csv", lines);
    // A quote opened on the first record and never closed: the rest of the file is still read
    // once, not again for every line.
    QStringList unclosed = lines;
    unclosed[1].prepend('"');
    importRuns("the same with one quote never closed", unclosed);
    // With their numbers: each is looked up in the file before it is kept.
    const QString numbered = folder + "/adressen_nr.csv";
    dbExportFile(&addresses, numbered, "*", 0);
    importRuns("the same with their numbers kept", dbLoadLines(numbered));
    std::printf("peak resident memory: %ld MB after opening, %ld MB after the exports, %ld MB at the end"
                " (limit 400 MB)\n",
                rssOpen / 1024, rssExport / 1024, peakRssKb() / 1024);
    return 0;
}
