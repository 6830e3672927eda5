/*
 * Builds the SQLite benchmark databases and holds the helpers the benchmarks share for timing,
 * memory and folders. buildDatabase fills a fresh file in one transaction from a fixed-seed random
 * generator. buildInvoiceDatabase derives every value from the position index, so neither builder
 * depends on the machine. bigDatabase and bigDatabaseReady build the large file only when it is
 * missing. ms, median and reportTime turn QElapsedTimer readings into the printed figures.
 */
#include "benchdata.h"

#include "folders.h"
#include "numbers.h"
#include "schema.h"
#include "sqlconnection.h"
#include "tdbm.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <algorithm>
#include <cstdlib>

namespace {
const char *kNames[] = {"Meier", "Müller", "Huber", "Keller", "Schmid", "Weber", "Schneider", "Fischer",
                        "Brunner", "Baumann", "Gerber", "Frei", "Moser", "Zimmermann", "Steiner", "Wyss"};
const char *kFirst[] = {"Anna", "Hans", "Peter", "Maria", "Urs", "Ruth", "Beat", "Lea", "Marco", "Sandra"};
const char *kFirms[] = {"", "", "Muster AG", "Beispiel GmbH", "Holzbau Meili", "Elektro Bernet", "Garage Zemp"};

// Any failed insert ends the whole process with the SQL error, so a build never leaves a
// half-filled database behind for later runs.
void exec(QSqlQuery &q)
{
    if (!q.exec()) {
        std::fprintf(stderr, "SQL: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

} // namespace

void buildDatabase(const QString &file, int invoices, int positionsPerInvoice, int addresses, int articles)
{
    // The file is replaced rather than appended to, so a rebuild with other counts never mixes
    // with old rows.
    QFile::remove(file);
    db::SqlConnection c("build");
    c.open(file, true);
    c.runScript(SchemaScript());
    // One Firma row and the two MwSt rates are inserted before the bulk data; the headers' VAT
    // below uses the 8.1 of rate N.
    c.runScript("insert into Firma (Param, MwStArt, Rund05) values ('', 1, 0);"
                "insert into MwSt values ('N', 8.1, 'Normal'); insert into MwSt values ('R', 2.6, 'Reduziert');");
    // The fixed seed gives the same sequence on every build. Adding, removing or reordering any
    // rng.bounded call, even inside the value lists, changes every row generated after it.
    QRandomGenerator rng(20261214);
    QSqlDatabase d = c.database();
    // All inserts form one transaction, committed once after the last invoice; each insert
    // committed on its own would make a build far slower.
    d.transaction();
    QSqlQuery q(d);
    q.prepare("insert into Adresse (Anrede, Firma, Name, Vorname, Strasse, PLZ, Ort, Land, Kunde, Datum) "
              "values (?,?,?,?,?,?,?,?,1,'2020-01-01 00:00:00')");
    // Values are bound in list order, which must match the order of the question marks in the
    // prepared statement.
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
        // Article numbers are zero-padded to five digits (i = 42 gives A00042), so positions can
        // refer to them by the same format. About three in four articles get rate N, and prices
        // run from 1.00 to 1000.99.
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
            // Quantity is 1 to 10 and price 1.00 to 500.99.
            const double menge = rng.bounded(10) + 1, preis = (rng.bounded(50000) + 100) / 100.0;
            const double total = RoundStep(0.01, menge * preis);
            // The header's Netto is the sum of the rounded position totals, so it matches its
            // positions exactly.
            sum += total;
            // The position's ArtikelNr is drawn from the same A00000 range as the articles built
            // above.
            for (const QVariant &v : QVariantList{n, k * 10, menge, "Stk", QString("A%1").arg(rng.bounded(articles), 5, 10, QChar('0')),
                                                  QString("Position %1").arg(k), "N", preis, total})
                p.addBindValue(v);
            exec(p);
        }
        const double vat = RoundStep(0.01, sum * 8.1 / 100);
        // Invoice dates spread evenly over 3650 days from 2016-01-01. With 1000 invoices, n = 500
        // gives 1825 days.
        const QDate date = QDate(2016, 1, 1).addDays(n * 3650 / invoices);
        // AdrNr is 1 to addresses. DatErl is 30 days after the date for n < invoices - 500 and a
        // null string otherwise. With 1000 invoices, numbers 500 to 1000 (501 invoices) get no
        // DatErl.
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

void buildInvoiceDatabase(const QString &file, const QList<int> &positions, const QByteArray &rtf,
                          const QByteArray &logo)
{
    QFile::remove(file);
    db::SqlConnection c("build");
    c.open(file, true);
    c.runScript(SchemaScript());
    c.runScript("insert into MwSt values ('N', 8.1, 'Normal'); insert into MwSt values ('R', 2.6, 'Reduziert');");
    QSqlDatabase d = c.database();
    d.transaction();
    QSqlQuery f(d);
    f.prepare("insert into Firma (Name, Ort, Waehrung, MwStArt, Rund05, Briefkopf, Logo, FussL, FussR, Param) "
              "values ('Muster AG', 'Bern', 'CHF', 1, 0, ?, ?, ?, 'Seite #p, #d', '')");
    // Each byte of rtf becomes one character, so the letterhead is stored unchanged. The logo is
    // bound as raw bytes.
    f.addBindValue(QString::fromLatin1(rtf));
    f.addBindValue(logo);
    f.addBindValue(QString("Muster AG\nBahnhofstrasse 1\n3000 Bern"));
    exec(f);
    QSqlQuery h(d), p(d);
    h.prepare("insert into Auftrag (AuftrNr, Rechnung, Titel, Anrede, Name, Vorname, Strasse, PLZ, Ort, Land, Datum, "
              "Netto, BetrMwst, Total, Text) values (?,?,'Rechnung','Frau','Meier','Anna','Gartenweg 5','3000','Bern',"
              "'CH','2026-12-14 00:00:00',?,?,?,'Vielen Dank für Ihren <b>Auftrag</b>.')");
    p.prepare("insert into AufPos (AuftrNr, SortNr, Menge, Einheit, ArtikelNr, Bezeichnung, MwStC, Preis, Total, Text) "
              "values (?,?,?,?,?,?,?,?,?,?)");
    for (qsizetype n = 1; n <= positions.size(); ++n) {
        double sum = 0;
        for (int k = 1; k <= positions[n - 1]; ++k) {
            // For k = 3: quantity 4, price (111 + 100) / 100 = 2.11, total 8.44.
            const double menge = k % 10 + 1, preis = (k * 37 % 50000 + 100) / 100.0;
            const double total = RoundStep(0.01, menge * preis);
            sum += total;
            QString text;
            // Every third position gets a text. Multiples of 15 get the HTML one, odd multiples of
            // 3 the long wrapping one, and even ones the short one.
            if (k % 3 == 0)
                text = k % 5 == 0 ? QString("Montage <b>inklusive</b> Anfahrt, Position %1").arg(k)
                       : k % 2 ? QString("Ein Hinweis zur Position %1, der über eine Zeile hinaus geht und deshalb "
                                         "umbricht, damit die Zeile wächst.").arg(k)
                               : QString("Lieferung ab Lager, Position %1").arg(k);
            const QString name = k % 7 == 0 ? QString("Artikel <i>%1</i> Sonderanfertigung").arg(k)
                                            : QString("Artikel %1").arg(k);
            for (const QVariant &v : QVariantList{n, k * 10, menge, "Stk", QString("A%1").arg(k % 5000, 5, 10, QChar('0')),
                                                  name, "N", preis, total, text})
                p.addBindValue(v);
            exec(p);
        }
        const double vat = RoundStep(0.01, sum * 8.1 / 100);
        // The header is inserted after its positions, because its amounts are their sum.
        for (const QVariant &v : QVariantList{n, n, sum, vat, sum + vat})
            h.addBindValue(v);
        exec(h);
    }
    d.commit();
    c.close();
}

QString bigDatabase(const QString &folder)
{
    const QString big = folder + "/bench_100k.auf";
    // An existing file is reused whatever it holds; delete it to rebuild.
    if (!QFile::exists(big))
        buildDatabase(big, 100000, 10, 10000, 5000);
    return big;
}

double ms(QElapsedTimer &t)
{
    // Fractional milliseconds from nanoseconds; the timer must have been started.
    return t.nsecsElapsed() / 1e6;
}

long peakRssKb()
{
    // This reads Linux's own process status. The line "VmHWM:   123456 kB" yields 123456, the peak
    // in kB. It returns 0 when the file or the line is missing.
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

QString setUpBenchFolder(const QString &given, const QString &fallback, const QString &benchName,
                         bool createFolders)
{
    const QString folder = given.isEmpty() ? fallback : given;
    QDir().mkpath(folder);
    // The bases are set before ResolveFolders runs. Two of them are the folder itself and the
    // third is benchName below it.
    setFolderBases({folder, folder, folder + "/" + benchName});
    ResolveFolders(createFolders);
    return folder;
}

double median(QList<double> v)
{
    // The copy is sorted, so the caller's list stays in its order. For an even count the upper
    // middle is taken: {1, 2, 3, 4} gives 3.
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

void reportTime(const char *what, double value, double target)
{
    // The target must be beaten strictly; a value equal to it prints MISSED.
    std::printf("%-58s %8.2f ms   < %5.0f ms: %s\n", what, value, target, value < target ? "ok" : "MISSED");
}

QString bigDatabaseReady(const QString &folder)
{
    QElapsedTimer t;
    t.start();
    const QString file = bigDatabase(folder);
    std::printf("database ready in %.1f s (%s)\n", t.elapsed() / 1000.0, qPrintable(folder));
    return file;
}

bool openBenchDatabase(TDBM &dbm, const QString &file)
{
    dbm.setFileName(file);
    dbm.SetActive();
    if (!dbm.Connected())
        std::fprintf(stderr, "database not opened\n");
    return dbm.Connected();
}
