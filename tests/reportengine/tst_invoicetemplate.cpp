// An invoice layout written in the template format, run on invoice data and checked in the
// PDF a customer receives: positions of objects within 0.3 mm, the blocks each VAT mode
// prints, the carry-over and the footer rules.

#include "decimal.h"
#include "pdfexport.h"
#include "reporttesthelpers.h"
#include "reportlayout.h"
#include "templatexml.h"
#include "userformats.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// The logo is a 200 x 100 white image with a red block, encoded as JPEG so that the PDF carries a
// compressed picture.
QByteArray logo()
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 180; ++x)
            image.setPixel(x, y, qRgb(200, 40, 40));
    return imageBytes(image, "JPG");
}

// The coordinates are in millimetres, converted from the PDF points that pdftotext reports. yMax
// is matched but not kept.
struct Word {
    QString text;
    double xMin, yMin, xMax; // mm
};

// The words of one page as pdftotext -bbox places them.
QList<Word> words(const QString &pdf, int page)
{
    // -f and -l limit the output to the one page, and "-" sends it to the returned text instead of
    // a file.
    const QString html = runTool("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    static const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    QList<Word> out;
    // A point is 1/72 inch, so one point is 25.4/72, about 0.353 mm, and 72 pt become 25.4 mm.
    const double mm = 25.4 / 72;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(4), m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm, m.captured(3).toDouble() * mm});
    }
    return out;
}

// Returns the first word whose text is equal, as a pointer into the list. The pointer stays valid
// only while that list lives unchanged.
const Word *wordNamed(const QList<Word> &all, const QString &text)
{
    for (const Word &w : all)
        if (w.text == text)
            return &w;
    return nullptr;
}

// The test invoice has the four datasets that the template refers to by name. It also has a page
// number that the template reports back through setPage.
struct Invoice {
    MemoryDataset order{{"Titel", "Datum", "Text", "Netto", "BetrMwst", "Total"}};
    MemoryDataset positions{{"Menge", "Einheit", "ArtikelNr", "Bezeichnung", "MwStC", "Rabatt", "Preis", "Total", "Text"}};
    MemoryDataset company{{"Briefkopf", "Logo", "Ort"}};
    QHash<QString, QVariant> vars;
    // The variables are answered live: ifEof reads the current eof() of the positions, and every
    // other name is looked up in vars, with an empty string when it is missing.
    VariableDataset variables{[this](const QString &name) -> QVariant {
        if (name == "ifEof")
            return positions.eof();
        return vars.value(name, QString());
    }};
    ReportData data;
    int pageNr = 0;

    Invoice(int count, bool inclusive)
    {
        Decimal net;
        for (int i = 1; i <= count; ++i) {
            // A Decimal here is given as units and a scale: Decimal(i * 250, 2) is i x 2.50, which
            // is the quantity 2 times the price i x 1.25. Every fifth row gets a 10 % discount and
            // every fourth row a note.
            const Decimal total = Decimal(i * 250, 2);
            net += total;
            positions.appendRow({2.0, QString("Stk"), QString("A-%1").arg(i), QString("Artikel <b>%1</b>").arg(i),
                                 QString("1"), i % 5 == 0 ? 10.0 : 0.0, Decimal(i * 125, 2).toDouble(), total.toDouble(),
                                 i % 4 == 0 ? QString("Hinweis zu Position %1").arg(i) : QString()});
        }
        // For the net mode, the net sum is rounded to 0.01 and multiplied by 0.077. With 8 rows,
        // 90.00 x 0.077 = 6.93, which is rounded to 0.05 below to 6.95. In the inclusive mode the
        // VAT is zero.
        const Decimal vat = inclusive ? Decimal() : net.rounded(Decimal(1, 2)) * Decimal(77, 3);
        // The stored total is the net sum plus the VAT rounded to 0.05, so it matches the printed
        // VAT: 90.00 + 6.95 = 96.95.
        order.appendRow({QString("Rechnung"), QDateTime(QDate(2026, 12, 14), QTime(0, 0)), QString(), net.toDouble(),
                         vat.rounded(Decimal(5, 2)).toDouble(), (net + vat.rounded(Decimal(5, 2))).toDouble()});
        company.appendRow({QByteArray("Muster AG\nBahnhofstrasse 1\n8000 Zürich"), logo(), QString("Zürich")});
        // FussM keeps the "#p" placeholder as it is; the one-page test checks that it reaches the
        // PDF unchanged.
        vars = {{"Adresse", "Herr\nHans Muster\nGartenweg 5\n3000 Bern"}, {"AuftragNr", "Nr. 2026/17"},
                {"Waehrung", "CHF"}, {"ifBrutto", inclusive}, {"MwstCode", "1"}, {"MwstSatz", "7.70%"},
                {"FussL", "Muster AG"}, {"FussM", "Seite #p"}, {"FussR", "<b>Danke</b>"}};
        data.addDataset("DBAuftrag", &order);
        data.addDataset("DBPos", &positions);
        data.addDataset("DBFirma", &company);
        data.addDataset("DBVar", &variables);
        // setPage only records its first argument. The test reads pageNr after preparing the
        // report to see the page the template passed.
        data.addFunction("setPage", [this](const QVariantList &args) {
            pageNr = args.value(0).toInt();
            return QVariant(true);
        });
    }
};

ReportTemplate invoiceTemplate()
{
    // QFINDTESTDATA locates the file next to the test, and qFatal ends the whole test run if the
    // file cannot be opened.
    QFile file(QFINDTESTDATA("data/invoice.xml"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("data/invoice.xml is missing");
    return loadTemplate(file.readAll());
}

} // namespace

class TstInvoiceTemplate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void onePageNetInvoice();
    void threePagesInclusive();

private:
    // The PDFs are written here. The directory and its files go away when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

void TstInvoiceTemplate::initTestCase()
{
    // The separators are set once for all tests, so amounts print as 90.00 and 15'262.50 and the
    // date prints as dd.MM.yyyy.
    UserFormats f;
    f.decimalSeparator = '.';
    f.thousandSeparator = '\'';
    f.shortDateFormat = "dd.MM.yyyy";
    setUserFormats(f);
}

void TstInvoiceTemplate::onePageNetInvoice()
{
    // Eight positions in net mode fit on one page.
    Invoice invoice(8, false);
    const PreparedReport prepared = prepareReport(invoiceTemplate(), invoice.data);
    QCOMPARE(prepared.pages.size(), 1);
    QCOMPARE(invoice.pageNr, 1);
    const QString pdf = m_dir.filePath("eine.pdf");
    writePdf(prepared, {"Auftrag", "Kolvane", "Kolvane"}, pdf);
    // Setting KOLVANE_KEEP_PDF to a folder keeps a copy of the PDF there for inspection.
    if (qEnvironmentVariableIsSet("KOLVANE_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KOLVANE_KEEP_PDF") + "/eine.pdf");

    const QList<Word> all = words(pdf, 1);
    // A QVERIFY2 that fails inside this lambda returns only from the lambda. The test is still
    // marked failed, but the following near() calls run on.
    auto near = [&](const QString &text, double x, double y) {
        const Word *w = wordNamed(all, text);
        QVERIFY2(w, qPrintable(text));
        // x must match within 0.3 mm. y is checked within 1 mm, and only when it is not negative,
        // so -1 skips the vertical check.
        QVERIFY2(std::abs(w->xMin - x) < 0.3, qPrintable(QString("%1 x %2, expected %3").arg(text).arg(w->xMin).arg(x)));
        if (y >= 0)
            QVERIFY2(std::abs(w->yMin - y) < 1.0, qPrintable(QString("%1 y %2, expected %3").arg(text).arg(w->yMin).arg(y)));
    };
    // header 35 (the letterhead is 3 lines, shorter), address child 60, column header at 105
    near("Rechnung", 15, 10 + 35 + 44);
    near("Menge", 15, 10 + 35 + 60 + 5.5);
    near("Artikel", 15 + 23, -1);
    near("Bezeichnung", 15 + 45, -1);
    near("Hinweis", 15 + 23, -1);
    near("Zürich,", 15 + 100, 10 + 35 + 46);
    near("Nr.", 15, 10 + 35 + 53);
    // right-aligned amounts end at the right margin
    const Word *page = wordNamed(all, "Seite:");
    QVERIFY(page);
    bool captionAtEdge = false;
    for (const Word &w : all)
        if (w.text == "CHF" && std::abs(w.yMin - page->yMin - 5.5) < 0.5)
            captionAtEdge = std::abs(w.xMax - 200) < 0.3;
    QVERIFY(captionAtEdge);
    // -layout keeps the columns apart, so the labels and amounts below are matched with one or
    // more spaces between them.
    const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
    // The net sum is 2.50 x (1 + ... + 8) = 2.50 x 36 = 90.00.
    QVERIFY2(text.contains(QRegularExpression("Summe CHF +90.00")), qPrintable(text));
    QVERIFY(text.contains(QRegularExpression("MwSt +6.95")));
    QVERIFY(text.contains(QRegularExpression("Total CHF +96.95")));
    QVERIFY(text.contains("10%"));   // a discount
    // Only row 5 has a discount. The zero discounts of the other rows must not print.
    QVERIFY(!text.contains(" 0%"));  // zero hidden
    QVERIFY(!text.contains("Übertrag"));
    QVERIFY(text.contains("Seite #p")); // the program replaces its placeholders, not the engine
    QVERIFY(text.contains("Danke"));
    // The order date, in the short date format set in initTestCase.
    QVERIFY(text.contains("14.12.2026"));
}

void TstInvoiceTemplate::threePagesInclusive()
{
    // The expected sum for 110 rows is 2.50 x (110 x 111 / 2) = 2.50 x 6105 = 15262.50.
    Invoice invoice(110, true);
    const PreparedReport prepared = prepareReport(invoiceTemplate(), invoice.data);
    QCOMPARE(prepared.pages.size(), 4);
    const QString pdf = m_dir.filePath("drei.pdf");
    writePdf(prepared, {"Auftrag", "Kolvane", "Kolvane"}, pdf);
    if (qEnvironmentVariableIsSet("KOLVANE_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KOLVANE_KEEP_PDF") + "/drei.pdf");
    // pdftotext ends each page with a form feed, so the pages are split on '\f' and indices 0 to 3
    // are the four pages.
    const QStringList pages = runTool("pdftotext", {"-layout", pdf, "-"}).split('\f');
    QVERIFY(pages[0].contains("Hans Muster"));
    QVERIFY(!pages[1].contains("Hans Muster")); // the address only on page 1
    QVERIFY(pages[1].contains("Muster AG"));    // the letterhead on every page
    QVERIFY(pages[1].contains("Seite: 2"));
    for (int p = 0; p < 3; ++p)
        QVERIFY(pages[p].contains("Übertrag"));
    QVERIFY(!pages[3].contains("Übertrag"));
    QVERIFY(!pages[3].contains("Summe CHF")); // inclusive: the gross block only
    // The thousands separator set in initTestCase gives 15'262.50.
    QVERIFY2(pages[3].contains(QRegularExpression("Total CHF +15'262.50")), qPrintable(pages[3]));
}

QTEST_MAIN(TstInvoiceTemplate)
#include "tst_invoicetemplate.moc"
