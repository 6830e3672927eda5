// Speed and memory of the data module on a large database, each figure beside the same work
// done directly with SQLite (the floor). Opening and filtering are the median of several runs.
//
//   bench_store [folder]   (default: a temporary folder; the generated files stay there)
//
// Builds, from a fixed seed, a database of 100 000 invoices with 1 000 000 positions, 10 000
// addresses and 5 000 articles, and a small one of 1 000 invoices for comparison.

#include "benchdata.h"
#include "folders.h"
#include "numbers.h"
#include "scriptedprompter.h"
#include "sqlconnection.h"
#include "tdbm.h"
#include "schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Direct SQLite: read what opening reads (all rows of the cached tables, the newest invoice's
// positions).
double floorOpen(const QString &file)
{
    QElapsedTimer t;
    t.start();
    db::SqlConnection c("floor");
    c.open(file);
    for (const char *sql : {"select * from Ini", "select * from Firma", "select * from Auftrag",
                            "select * from MwSt", "select * from Titel", "select * from Artikel",
                            "select * from Adresse",
                            "select * from AufPos where AuftrNr = (select max(AuftrNr) from Auftrag)"}) {
        QSqlQuery q(c.database());
        q.setForwardOnly(true);
        q.exec(sql);
        const int cols = q.record().count();
        while (q.next())
            for (int i = 0; i < cols; ++i)
                q.value(i);
        q.finish();
    }
    c.close();
    return ms(t);
}

double floorUpdate(const QString &file)
{
    db::SqlConnection c("floor");
    c.open(file);
    QElapsedTimer t;
    QList<double> runs;
    for (int i = 0; i < 31; ++i) {
        t.restart();
        c.exec("update AufPos set Preis = ? where PosNr = ?", {10.0 + i, 5 + i * 7});
        runs.append(ms(t));
    }
    c.close();
    return median(runs);
}

struct Figures {
    double open = 0, firstOpen = 0, move = 0, post = 0, filter = 0;
    long rssKb = 0;
};

Figures measure(const QString &file, bool withFilter)
{
    Figures f;
    TDBM dbm;
    dbm.setFileName(file);
    QElapsedTimer t;
    t.start();
    dbm.SetActive();
    f.open = ms(t);
    f.rssKb = peakRssKb();
    if (!dbm.Connected()) {
        std::fprintf(stderr, "database not opened\n");
        std::exit(1);
    }
    // Moving to another invoice: its positions follow.
    const int moves = 200;
    t.restart();
    for (int i = 0; i < moves; ++i)
        dbm.aAuftrag.setRecNo(1 + (i * 7919) % dbm.aAuftrag.recordCount());
    f.move = ms(t) / moves;
    // Posting a changed position: rules, write-back, header recompute (median of 31; a commit
    // waits for the disk, whose time varies).
    QList<double> posts;
    for (int i = 0; i < 31; ++i) {
        dbm.aAuftrag.setRecNo(1 + (i * 104729) % dbm.aAuftrag.recordCount());
        dbm.aPos.first();
        dbm.aPos.edit();
        dbm.aPos.fieldByName("Preis")->setValue(dbm.aPos.fieldByName("Preis")->asFloat() + 1);
        t.restart();
        dbm.aPos.post();
        posts.append(ms(t));
    }
    f.post = median(posts);
    if (withFilter) {
        QList<double> runs;
        for (int i = 0; i < 5; ++i) {
            dbm.aAuftrag.setFiltered(false);
            t.restart();
            dbm.aAuftrag.setFilter("Firma like '%mei%' or Name like '%mei%' or Vorname like '%mei%'");
            dbm.aAuftrag.setFiltered(true);
            runs.append(ms(t));
            dbm.aAuftrag.setFilter({});
        }
        f.filter = median(runs);
        dbm.aAuftrag.setFilter("Firma like '%mei%' or Name like '%mei%' or Vorname like '%mei%'");
        std::printf("  (quick filter shows %d of %d invoices)\n", dbm.aAuftrag.recordCount(), dbm.countAuftrag());
    }
    dbm.CloseDB();
    // Opening again twice more: the figure is the median of three.
    QList<double> opens{f.open};
    for (int i = 0; i < 2; ++i) {
        t.restart();
        dbm.SetActive();
        opens.append(ms(t));
        dbm.CloseDB();
    }
    f.firstOpen = opens.first();
    f.open = median(opens);
    return f;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder =
        setUpBenchFolder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), temp.path(), "bench_store");
    ScriptedPrompter noQuestions; // nothing is to be asked; anything asked is answered no

    const QString big = folder + "/bench_100k.auf", small = folder + "/bench_1k.auf";
    QElapsedTimer t;
    t.start();
    bigDatabase(folder);
    if (!QFile::exists(small))
        buildDatabase(small, 1000, 10, 1000, 500);
    std::printf("databases ready in %.1f s (%s)\n", t.elapsed() / 1000.0, qPrintable(folder));

    const double floorOpenMs = median({floorOpen(big), floorOpen(big), floorOpen(big)});
    const double floorUpdateMs = floorUpdate(big);
    const Figures f = measure(big, true);
    const Figures s = measure(small, false);

    std::printf("\n%-48s %10s %10s %s\n", "", "Kolvane", "floor", "target");
    std::printf("%-48s %8.1f ms %7.1f ms  <= 2x floor and < 1500 ms: %s\n", "open 100k invoices (newest current)",
                f.open, floorOpenMs, f.open <= 2 * floorOpenMs && f.open < 1500 ? "ok" : "MISSED");
    std::printf("%-48s %8.1f ms %7.1f ms  (the first in a fresh process)\n", "  first opening", f.firstOpen, floorOpenMs);
    std::printf("%-48s %8.2f ms %10s  <= 5 ms: %s\n", "move to another invoice (positions follow)", f.move, "",
                f.move <= 5 ? "ok" : "MISSED");
    std::printf("%-48s %8.2f ms %7.2f ms  <= 10 ms: %s\n", "post a changed position (100k invoices)", f.post,
                floorUpdateMs, f.post <= 10 ? "ok" : "MISSED");
    std::printf("%-48s %8.2f ms %10s  <= 1.5x: %s\n", "post a changed position (1k invoices)", s.post, "",
                f.post <= 1.5 * s.post ? "ok" : "MISSED");
    std::printf("%-48s %8.1f ms %10s  <= 100 ms: %s\n", "quick filter over all invoices", f.filter, "",
                f.filter <= 100 ? "ok" : "MISSED");
    std::printf("%-48s %8ld MB %10s  <= 400 MB: %s\n", "peak resident memory after opening", f.rssKb / 1024, "",
                f.rssKb / 1024 <= 400 ? "ok" : "MISSED");
    return 0;
}
