// The invoice as RTF, read by LibreOffice: converted to PDF (its text export leaves frames out)
// it holds the invoice's words and amounts on as many pages, each where the invoice's own PDF
// puts it.
#include "exporthelpers.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

class TstRtfExport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void libreOfficeReadsTheTexts();
    void framesWhereThePdfHasThem();

private:
    std::unique_ptr<InvoiceFixture> m_f;
};

void TstRtfExport::init()
{
    // Skipping here, before the fixture is made, spares each test that needs LibreOffice its own
    // check.
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        QSKIP("LibreOffice is not installed (libreoffice-writer-nogui)");
    m_f = std::make_unique<InvoiceFixture>();
}

void TstRtfExport::cleanup()
{
    // The count is read first, and the fixture is destroyed before the comparison, so a failing
    // count still leaves no fixture behind.
    const int unexpected = m_f->script->unexpected();
    m_f.reset();
    QCOMPARE(unexpected, 0);
}

void TstRtfExport::libreOfficeReadsTheTexts()
{
    addInvoice(*m_f, true);
    const QString rtf = m_f->box->path("Rechnung.rtf");
    QVERIFY(exportTo(*m_f, rtf));
    const QByteArray bytes = m_f->box->readFile("Rechnung.rtf");
    // The RTF must open with its header, hold a PNG picture and have at least one page break,
    // since the invoice runs to several pages.
    QVERIFY(bytes.startsWith("{\\rtf1") && bytes.contains("\\pngblip") && bytes.contains("\\page"));
    const QString converted = convertWithLibreOffice(rtf, "pdf", m_f->box->path("out"));
    QVERIFY(!converted.isEmpty());
    // The invoice's own PDF gives the page count that LibreOffice's rendering of the RTF must
    // match.
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung.pdf")));
    QCOMPARE(pdfPageCount(converted), pdfPageCount(m_f->box->path("Rechnung.pdf")));
    const QString text = pdfText(converted);
    // "Stück 62" is a position of the long invoice that is not on its first page.
    for (const QString &expected : invoiceTexts() + QStringList{QString::fromUtf8("Stück 62")})
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
}

void TstRtfExport::framesWhereThePdfHasThem()
{
    addInvoice(*m_f);
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung.pdf")));
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung.rtf")));
    const QString converted = convertWithLibreOffice(m_f->box->path("Rechnung.rtf"), "pdf", m_f->box->path("out"));
    QVERIFY(!converted.isEmpty());
    QCOMPARE(pdfPageCount(converted), 1);
    // Words with their positions on page 1 of both PDFs, matched below by exact text.
    const QList<PdfWord> ours = pdfWords(m_f->box->path("Rechnung.pdf"), 1), theirs = pdfWords(converted, 1);
    int compared = 0;
    for (const QString &word : {QString("Rechnung"), QString("Meier"), QString("1.000,00"), QString("1.120,62"), QString("Seite")}) {
        const auto find = [&](const QList<PdfWord> &words) {
            return std::find_if(words.cbegin(), words.cend(), [&](const PdfWord &w) { return w.text == word; });
        };
        const auto a = find(ours), b = find(theirs);
        QVERIFY2(a != ours.cend() && b != theirs.cend(), qPrintable(word));
        // Each word's top-left corner must lie within 1.5 of the PDF's position on both axes.
        QVERIFY2(std::abs(a->xMin - b->xMin) < 1.5 && std::abs(a->yMin - b->yMin) < 1.5,
                 qPrintable(QString("%1: %2,%3 against %4,%5").arg(word).arg(a->xMin).arg(a->yMin).arg(b->xMin).arg(b->yMin)));
        ++compared;
    }
    // Confirms that the loop checked all five words.
    QCOMPARE(compared, 5);
}

QTEST_MAIN(TstRtfExport)
#include "tst_rtfexport.moc"
