// The invoice as RTF and as DOCX, read by LibreOffice: converted to PDF (its text export leaves
// frames out) each holds the invoice's words and amounts on as many pages, each where the
// invoice's own PDF puts it, and the logo as a PNG picture.
#include "exporthelpers.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

class TstWordExport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void libreOfficeReadsTheTexts_data();
    void libreOfficeReadsTheTexts();
    void framesWhereThePdfHasThem_data() { libreOfficeReadsTheTexts_data(); }
    void framesWhereThePdfHasThem();

private:
    std::unique_ptr<InvoiceFixture> m_f;
};

void TstWordExport::init()
{
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        QSKIP("LibreOffice is not installed (libreoffice-writer-nogui)");
    m_f = std::make_unique<InvoiceFixture>();
}

void TstWordExport::cleanup()
{
    const int unexpected = m_f->script->unexpected();
    m_f.reset();
    QCOMPARE(unexpected, 0);
}

void TstWordExport::libreOfficeReadsTheTexts_data()
{
    QTest::addColumn<QString>("extension");
    QTest::newRow("rtf") << "rtf";
    QTest::newRow("docx") << "docx";
}

// The picture is PNG: in RTF a PNG blip, in DOCX a PNG file of the package.
bool hasPngPicture(const QString &file, const QString &extension)
{
    if (extension == "rtf") {
        QFile rtf(file);
        return rtf.open(QIODevice::ReadOnly) && rtf.readAll().contains("{\\pict\\pngblip");
    }
    return runPython("import sys, zipfile\n"
                     "z = zipfile.ZipFile(sys.argv[1])\n"
                     "assert z.read('word/media/image1.png').startswith(b'\\x89PNG')\n"
                     "assert b'r:embed=\"rIdImage1\"' in z.read('word/document.xml')",
                     {file})
        .ok;
}

void TstWordExport::libreOfficeReadsTheTexts()
{
    QFETCH(QString, extension);
    addInvoice(*m_f, true);
    const QString file = m_f->box->path("Rechnung." + extension);
    QVERIFY(exportTo(*m_f, file));
    QVERIFY(hasPngPicture(file, extension));
    const QString converted = convertWithLibreOffice(file, "pdf", m_f->box->path("out"));
    QVERIFY(!converted.isEmpty());
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung.pdf")));
    QCOMPARE(pdfPageCount(converted), pdfPageCount(m_f->box->path("Rechnung.pdf")));
    const QString text = pdfText(converted);
    for (const QString &expected : invoiceTexts() + QStringList{QString::fromUtf8("Stück 62")})
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
}

void TstWordExport::framesWhereThePdfHasThem()
{
    QFETCH(QString, extension);
    addInvoice(*m_f);
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung.pdf")));
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung." + extension)));
    const QString converted = convertWithLibreOffice(m_f->box->path("Rechnung." + extension), "pdf", m_f->box->path("out"));
    QVERIFY(!converted.isEmpty());
    QCOMPARE(pdfPageCount(converted), 1);
    const QList<PdfWord> ours = pdfWords(m_f->box->path("Rechnung.pdf"), 1), theirs = pdfWords(converted, 1);
    int compared = 0;
    for (const QString &word : {QString("Rechnung"), QString("Meier"), QString("1.000,00"), QString("1.120,62"), QString("Seite")}) {
        const auto find = [&](const QList<PdfWord> &words) {
            return std::find_if(words.cbegin(), words.cend(), [&](const PdfWord &w) { return w.text == word; });
        };
        const auto a = find(ours), b = find(theirs);
        QVERIFY2(a != ours.cend() && b != theirs.cend(), qPrintable(word));
        QVERIFY2(std::abs(a->xMin - b->xMin) < 1.5 && std::abs(a->yMin - b->yMin) < 1.5,
                 qPrintable(QString("%1: %2,%3 against %4,%5").arg(word).arg(a->xMin).arg(a->yMin).arg(b->xMin).arg(b->yMin)));
        ++compared;
    }
    QCOMPARE(compared, 5);
}

QTEST_MAIN(TstWordExport)
#include "tst_wordexport.moc"
