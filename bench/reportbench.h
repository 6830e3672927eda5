#pragma once
// What the parts of bench_report share: the invoices of its database, the current invoice, and
// one line of figures with its target.

#include "benchtimer.h"

#include <QString>

class TDBM;

// The invoices of the benchmark's database, by AuftrNr.
constexpr int kOnePageInvoice = 1;
constexpr int kFiftyPageInvoice = 2;
constexpr int kFiveHundredPageInvoice = 3;

[[noreturn]] void fail(const char *what);
// Makes the invoice the current one of the data module.
void selectInvoice(TDBM &dbm, int auftrNr);
// One figure: what, the value and its unit, the target in words and whether it is met.
void line(const char *what, double value, const char *unit, const QString &target, bool ok);

// The preview window: from the preview command to the first page painted (one page, 50 pages),
// moving to a page and changing the zoom until the page is painted anew. runs after a warm-up,
// or one run in this process when runs is 1.
void benchPreview(TDBM &dbm, int runs);
// Every format of the save list writing the 50-page invoice's previewed pages into folder.
void benchExports(TDBM &dbm, const QString &folder, int runs);
// The command line's "kolvane --pdf" of one invoice on the 100 000-invoice database of folder
// (built there when missing) beside a 1 000-invoice one: the median of runs after a warm-up.
void benchCommand(const QString &folder, int runs);
