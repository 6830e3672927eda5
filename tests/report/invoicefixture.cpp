/*
 * Builds a fresh invoice database inside a sandbox for the print tests, and offers helpers that
 * read the printed PDFs back through poppler's command-line tools. The constructor's order
 * matters: the sandbox comes first, then the scripted prompter, so that its yes is waiting when
 * the data module asks to create the file. Then a VAT code "N" and the company fields are written,
 * and only then are the print runner and the report built on the open data module. The PDF helpers
 * all run through toolOutput, and pdfWords turns poppler's point coordinates into millimetres.
 */
#include "invoicefixture.h"

#include "invoicedata.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

InvoiceFixture::InvoiceFixture()
{
    box = std::make_unique<Sandbox>();
    useGermanFormats();
    script = std::make_unique<ScriptedPrompter>();
    script->yes(); // create the database
    dbm = std::make_unique<TDBM>();
    // Without an open database no test can run, so the whole test run stops here instead of
    // failing test by test.
    if (!dbm->SetActive())
        qFatal("no database");
    testdata::postVatCode(*dbm, "N", 7.7, "Normal");
    setCompany("Name", "Muster AG");
    setCompany("Ort", "Bern");
    setCompany("Waehrung", "CHF");
    setCompany("FussL", "Muster AG\nBahnhofstrasse 1");
    setCompany("FussR", "Seite #p, #d");
    setCompany("Briefkopf", QString(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue160;})"
                                    R"(\f0\fs32\b\cf1 Muster AG\b0\cf0\par\fs20 Bahnhofstrasse 1, 3000 Bern\par Tel. 031 123 45 67\par})"));
    runner = std::make_unique<TFPr>();
    // The report holds the data module and the runner by reference, so both must exist before it.
    rep = std::make_unique<TfRep>(*dbm, *runner);
}

InvoiceFixture::~InvoiceFixture()
{
    // The members are dropped in the reverse of construction order: the report first, since it
    // refers to the data module and the runner, and the sandbox last, after everything created
    // while it existed.
    rep.reset();
    runner.reset();
    dbm.reset();
    script.reset();
    box.reset();
}

void InvoiceFixture::setCompany(const char *field, const QVariant &value)
{
    testdata::setCompany(*dbm, field, value);
}

qlonglong InvoiceFixture::addInvoice(int rechnung, const QString &name)
{
    return testdata::postInvoice(*dbm, {{"Rechnung", rechnung},
                                        {"Name", name},
                                        {"Vorname", "Anna"},
                                        {"Strasse", "Gartenweg 5"},
                                        {"PLZ", "3000"},
                                        {"Ort", "Bern"}});
}

void InvoiceFixture::addPosition(double menge, double preis, const QString &text, const QString &code)
{
    // Numbered by the positions the invoice has with this one.
    testdata::Fields fields{{"Menge", menge},
                            {"Preis", preis},
                            {"Bezeichnung", QString("Stück %1").arg(dbm->aPos.recordCount() + 1)},
                            {"MwStC", code}};
    // An empty text leaves the Text field out of the posted fields instead of writing an empty
    // value.
    if (!text.isEmpty())
        fields.append({"Text", text});
    testdata::postPosition(*dbm, fields);
}

// A 2:1 logo, red with a white stripe along its foot (the integrated layout draws the colour of
// the lower left pixel transparent).
QByteArray logoJpeg()
{
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 135 of the 150 rows are red, which leaves a white stripe of 15 pixels, the bottom tenth, so
    // the lower left pixel is white.
    QPainter(&image).fillRect(0, 0, 300, 135, QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

QString toolOutput(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    // A failure or a run longer than 60 s only warns. Whatever standard output was read is still
    // returned, so callers get an empty or partial text, not an abort.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning() << tool << "failed" << p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString &pdf)
{
    return toolOutput("pdftotext", {"-layout", pdf, "-"});
}

QList<PdfWord> pdfWords(const QString &pdf, int page)
{
    const QString html = toolOutput("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    // There are 72 points and 25.4 mm to an inch, so 1 point is about 0.353 mm; an xMin of 283.46
    // points becomes 100 mm.
    constexpr double mm = 25.4 / 72;
    QList<PdfWord> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Only "&amp;" is turned back into "&"; any other entity in a word stays as pdftotext
        // wrote it.
        out.append({m.captured(5).replace("&amp;", "&"), m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                    m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm});
    }
    return out;
}

int pdfPageCount(const QString &pdf)
{
    static const QRegularExpression pages(R"(Pages:\s+(\d+)\n)");
    // Without a "Pages:" line the capture is empty and the count is 0.
    return pages.match(toolOutput("pdfinfo", {pdf})).captured(1).toInt();
}

QString missingPdfTool()
{
    // The tools are checked in list order and only the first missing one is named.
    for (const char *tool : {"pdftotext", "pdffonts", "pdfinfo", "pdftoppm", "pdfimages"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool;
    return {};
}
