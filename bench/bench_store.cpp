// Speed and memory of the data module on a large database, each figure beside the same work
// done directly with SQLite (the floor). Opening and filtering are the median of several runs.
//
//   bench_store [folder]   (default: a temporary folder; the generated files stay there)
//
// Builds, from a fixed seed, a database of 100 000 invoices with 1 000 000 positions, 10 000
// addresses and 5 000 articles, and a small one of 1 000 invoices for comparison.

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
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {
const char *kNames[] = {"Meier", "Müller", "Huber", "Keller", "Schmid", "Weber", "Schneider", "Fischer",
                        "Brunner", "Baumann", "Gerber", "Frei", "Moser", "Zimmermann", "Steiner", "Wyss"};
const char *kFirst[] = {"Anna", "Hans", "Peter", "Maria", "Urs", "Ruth", "Beat", "Lea", "Marco", "Sandra"};
const char *kFirms[] = {"", "", "Muster AG", "Beispiel GmbH", "Holzbau Meili", "Elektro Bernet", "Garage Zemp"};

void exec(QSqlQuery &q)
{
    if (!q.exec()) {
        std::fprintf(stderr, "SQL: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

void buildDatabase(const QString &file, int invoices, int positionsPerInvoice, int addresses, int articles)
{
    QFile::remove(file);
    db::SqlConnection c("build");
    c.open(file, true);
    c.runScript(SchemaScript());
    c.runScript("insert into Firma (Param, MwStArt, Rund05) values ('', 1, 0);"
                "insert into MwSt values ('N', 8.1, 'Normal'); insert into MwSt values ('R', 2.6, 'Reduziert');");
    QRandomGenerator rng(20261214);
    QSqlDatabase d = c.database();
    d.transaction();
    QSqlQuery q(d);
    q.prepare("insert into Adresse (Anrede, Firma, Name, Vorname, Strasse, PLZ, Ort, Land, Kunde, Datum) "
              "values (?,?,?,?,?,?,?,?,1,'2020-01-01 00:00:00')");
    for (int i = 0; i < addresses; ++i) {
        for (const QVariant &v : QVariantList{rng.bounded(2) ? "Herr" : "Frau", kFirms[rng.bounded(7)],
                                              kNames[rng.bounded(16)], kFirst[rng.bounded(10)],
                                              QString("Hauptstrasse %1").arg(i % 200), QString::number(1000 + i % 9000),
                                              "Bern", "CH"})
            q.addBindValue(v);
        exec(q);
    }
    q.prepare("insert into Artikel (ArtikelNr, Bezeichnung, MwstC, Preis, Einheit) values (?,?,?,?,?)");
    for (int i = 0; i < articles; ++i) {
        for (const QVariant &v : QVariantList{QString("A%1").arg(i, 5, 10, QChar('0')), QString("Artikel %1").arg(i),
                                              rng.bounded(4) ? "N" : "R", (rng.bounded(100000) + 100) / 100.0, "Stk"})
            q.addBindValue(v);
        exec(q);
    }
    QSqlQuery h(d), p(d);
    h.prepare("insert into Auftrag (AuftrNr, Rechnung, Titel, AdrNr, Anrede, Firma, Name, Vorname, Strasse, PLZ, Ort, "
              "Land, Datum, DatErl, Netto, BetrMwst, Total, Text) values (?,?,'Rechnung',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    p.prepare("insert into AufPos (AuftrNr, SortNr, Menge, Einheit, ArtikelNr, Bezeichnung, MwStC, Preis, Total) "
              "values (?,?,?,?,?,?,?,?,?)");
    for (int n = 1; n <= invoices; ++n) {
        double sum = 0;
        for (int k = 1; k <= positionsPerInvoice; ++k) {
            const double menge = rng.bounded(10) + 1, preis = (rng.bounded(50000) + 100) / 100.0;
            const double total = RoundStep(0.01, menge * preis);
            sum += total;
            for (const QVariant &v : QVariantList{n, k * 10, menge, "Stk", QString("A%1").arg(rng.bounded(articles), 5, 10, QChar('0')),
                                                  QString("Position %1").arg(k), "N", preis, total})
                p.addBindValue(v);
            exec(p);
        }
        const double vat = RoundStep(0.01, sum * 8.1 / 100);
        const QDate date = QDate(2016, 1, 1).addDays(n * 3650 / invoices);
        for (const QVariant &v : QVariantList{n, n, 1 + rng.bounded(addresses), "Herr", kFirms[rng.bounded(7)],
                                              kNames[rng.bounded(16)], kFirst[rng.bounded(10)], "Hauptstrasse 1",
                                              "3000", "Bern", "CH", date.toString("yyyy-MM-dd 00:00:00"),
                                              n < invoices - 500 ? QVariant(date.addDays(30).toString("yyyy-MM-dd 00:00:00"))
                                                                 : QVariant(QMetaType::fromType<QString>()),
                                              sum, vat, sum + vat, "Vielen Dank für Ihren Auftrag."})
            h.addBindValue(v);
        exec(h);
    }
    d.commit();
    c.close();
}

double ms(QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

long peakRssKb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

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

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    QDir().mkpath(folder);
    setFolderBases({folder, folder, folder + "/bench_store"});
    ResolveFolders(false);
    ScriptedPrompter noQuestions; // nothing is to be asked; anything asked is answered no

    const QString big = folder + "/bench_100k.auf", small = folder + "/bench_1k.auf";
    QElapsedTimer t;
    t.start();
    if (!QFile::exists(big))
        buildDatabase(big, 100000, 10, 10000, 5000);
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
