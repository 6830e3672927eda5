#pragma once
// A small invoice-like report for the layout tests: positions in memory, variables computed
// when asked, and helpers to find what landed on the prepared pages.

#include "reportdata.h"
#include "reportlayout.h"
#include "templatexml.h"

#include <QList>
#include <QString>

struct ReportFixture {
    report::MemoryDataset positions{{"Menge", "Total", "Text"}};
    report::MemoryDataset company{{"Ort"}, {{QString("Bern")}}};
    report::VariableDataset variables;
    report::ReportData data;
    int variableReads = 0;

    ReportFixture();
    // n positions; position i (from 1) has the total i × 1.10 and, when textEvery > 0, every
    // textEvery-th one a text of textLines lines.
    void addPositions(int n, int textEvery = 0, int textLines = 1);
    report::PreparedReport prepare(const QByteArray &xml);
};

// The invoice template of the tests: header (35 mm) with an address child on page 1, column
// header (13 mm) with the page, rows (4.5 mm) with a text child, carry-over (8 mm), a hidden
// summary with a total child, footer (17 mm).
QByteArray invoiceTemplate();

const report::TextItem *findText(const report::PreparedPage &page, const QString &name);
QList<const report::TextItem *> textsNamed(const report::PreparedPage &page, const QString &name);
