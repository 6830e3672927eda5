#pragma once
// Database files of this program with damage made to measure, for the tests of checking,
// repairing and restoring whole files. Part of the store's test data (it needs the schema).

#include <QList>
#include <QString>

// A database of this program at fileName (the built-in schema), with invoices named "K0",
// "K1", ... (each with a long text, so a few hundred fill many pages) and three VAT codes.
void MakeDatabase(const QString &fileName, int invoices);
// The pages of a table or index of a closed file, of one kind ("leaf", "internal"), in order.
QList<int> PagesOf(const QString &fileName, const QString &name, const QString &kind);
// Overwrites a page (1 = the first; its file header is kept) with bytes no page can hold.
void SpoilPage(const QString &fileName, int page);
