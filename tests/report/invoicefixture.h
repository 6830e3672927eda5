#pragma once
// A real invoice database for the print tests: a sandbox, the data module on a fresh file, a
// company with footers and VAT codes, and invoices with positions.

#include "sandbox.h"
#include "scriptedprompter.h"
#include "tdbm.h"
#include "tfpr.h"
#include "tfrep.h"

#include <memory>

struct InvoiceFixture {
    InvoiceFixture();
    ~InvoiceFixture();

    // A written invoice; returns its AuftrNr.
    qlonglong addInvoice(int rechnung, const QString &name);
    void addPosition(double menge, double preis, const QString &text = {}, const QString &code = "N");
    void setCompany(const char *field, const QVariant &value);

    std::unique_ptr<Sandbox> box;
    std::unique_ptr<ScriptedPrompter> script;
    std::unique_ptr<TDBM> dbm;
    std::unique_ptr<TFPr> runner;
    std::unique_ptr<TfRep> rep;
};

// A 2:1 logo, red with a white stripe along its foot (the integrated layout draws the colour of
// the lower left pixel transparent).
QByteArray logoJpeg();

// The text of a PDF as pdftotext -layout gives it.
QString pdfText(const QString &pdf);
// A tool's output (pdffonts, pdfinfo).
QString toolOutput(const QString &tool, const QStringList &args);

// A word of a PDF page as pdftotext -bbox places it, in mm from the paper's top left corner.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};
QList<PdfWord> pdfWords(const QString &pdf, int page);
int pdfPageCount(const QString &pdf);
// The first of poppler's tools the PDF tests read with that is not installed, or empty.
QString missingPdfTool();
