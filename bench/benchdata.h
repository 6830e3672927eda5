#pragma once
// What the benchmarks share: the large invoice database they measure on, built once from a
// fixed seed, and the clock and memory readings.

#include <QElapsedTimer>
#include <QString>

// A database of invoices with positions, addresses and articles (replaces the file).
void buildDatabase(const QString &file, int invoices, int positionsPerInvoice, int addresses, int articles);
// The 100 000-invoice database in folder, built when it is not there yet.
QString bigDatabase(const QString &folder);
double ms(QElapsedTimer &t);
long peakRssKb();
