#pragma once
// What the benchmarks share: the large invoice database they measure on, built once from a
// fixed seed, and the clock and memory readings.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

class TDBM;

// A database of invoices with positions, addresses and articles (replaces the file).
void buildDatabase(const QString &file, int invoices, int positionsPerInvoice, int addresses, int articles);
// One invoice per entry of positions (AuftrNr 1, 2, ...), each with that many positions: a third
// with a text of one or two lines, every seventh name and every fifth text in HTML; the company
// has the letterhead rtf, the JPEG logo and footers.
void buildInvoiceDatabase(const QString &file, const QList<int> &positions, const QByteArray &rtf,
                          const QByteArray &logo);
// The 100 000-invoice database in folder, built when it is not there yet.
QString bigDatabase(const QString &folder);
// The same, telling how long it took to have it ready.
QString bigDatabaseReady(const QString &folder);
// The folder a benchmark works in (the one given, else fallback), made when missing, with the
// program's folders set up in it and benchName below it for the program's own files.
QString setUpBenchFolder(const QString &given, const QString &fallback, const QString &benchName,
                         bool createFolders = false);
double ms(QElapsedTimer &t);
// Opens the data module on file; false (said on stderr) when it cannot.
bool openBenchDatabase(TDBM &dbm, const QString &file);
// The middle of the measurements (0 for none).
double median(QList<double> v);
// One timing line: what, the figure in ms, the target and whether it is met.
void reportTime(const char *what, double value, double target);
long peakRssKb();
