#pragma once
// The export tests write a fixture invoice through the program's own export command and read
// the files with readers of other projects.

#include "invoicefixture.h"

#include <QString>
#include <QStringList>

// The company's logo, and an invoice 2017 for "Meier" with positions: a few (whose texts reach beyond the Western code
// page), or so many that it runs over several pages.
void addInvoice(InvoiceFixture &f, bool manyPages = false);
// The invoice of addInvoice with 150 positions in all (six pages), from the third on each with
// its own quantity, unit, article number and price, every fifth with a text, every third with
// the VAT code "D" of 19 %.
void addLongInvoice(InvoiceFixture &f);
// The company's letterhead: the one LibreOffice wrote, with a PNG picture beside the street.
void addLetterhead(InvoiceFixture &f);
// Runs the export command into file (in the sandbox); false when the program refused.
bool exportTo(InvoiceFixture &f, const QString &file);

struct ToolResult {
    bool ok = false;
    QString out; // as UTF-8
    QByteArray outBytes;
    QString err;
};
// A program of another project (with LC_ALL set to locale when one is given); ok when it ran
// and exited with 0.
ToolResult runTool(const QString &program, const QStringList &args, const QString &locale = {});
// Debian's Python with its modules, with a script given on the command line.
ToolResult runPython(const QString &script, const QStringList &args);
// LibreOffice converts file into the format ("txt", "pdf") in folder, showing numbers in the
// locale's way when one is given; the converted file's path, empty when it failed.
QString convertWithLibreOffice(const QString &file, const QString &format, const QString &folder,
                               const QString &locale = {});

// Every line of our PDF on the same page of theirs, its words whole, apart and in their order
// (and, with samePlace, each within 1.5 mm of where ours has it). The first line that is not,
// or empty.
QString lineMissing(const QString &ours, const QString &theirs, bool samePlace);

// Texts every export of the invoice must hold.
QStringList invoiceTexts();
