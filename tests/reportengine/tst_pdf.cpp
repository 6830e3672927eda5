// PDFs of prepared pages, checked with outside readers: fonts embedded (none of Type 3), the
// document information, A4, the page count and the texts as a reader extracts them.

#include "pdfexport.h"
#include "reportfixture.h"
#include "reporttesthelpers.h"
#include "userformats.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {
QByteArray logoJpeg()
{
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    return imageBytes(image, "JPG");
}
} // namespace

class TstPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void outsideReadersAcceptIt();
    void failedWriteIsTold();

private:
    QTemporaryDir m_dir;
};

void TstPdf::initTestCase()
{
    // A failure in initTestCase skips all the tests of this class.
    QVERIFY(m_dir.isValid());
    UserFormats f;
    // With a decimal comma and dot thousands, amounts appear as 858,00 and 5.336,10.
    f.decimalSeparator = ',';
    f.thousandSeparator = '.';
    setUserFormats(f);
}

void TstPdf::outsideReadersAcceptIt()
{
    ReportFixture f;
    f.addPositions(98, 10, 1);
    QByteArray xml = invoiceTemplate();
    // The XML entities decode to the HTML <b>fett</b> and &amp;. The HTML parser then drops the
    // tags and turns &amp; into &, so the page reads "Rechnung fett & Grüße".
    xml.replace("<text name=\"Kopftext\" x=\"0\" y=\"0\" w=\"100\" h=\"5\">Briefkopf</text>",
                "<text name=\"Kopftext\" x=\"0\" y=\"0\" w=\"100\" h=\"5\" html=\"true\">Rechnung &lt;b&gt;fett&lt;/b&gt; "
                "&amp;amp; Grüße</text><picture name=\"Logo\" x=\"128\" y=\"0\" w=\"57\" h=\"30\">[DBFirma.\"Logo\"]</picture>");
    f.company = MemoryDataset({"Ort", "Logo"}, {{QString("Bern"), logoJpeg()}});
    const PreparedReport prepared = f.prepare(xml);
    QCOMPARE(prepared.pages.size(), 3);
    const QString file = m_dir.filePath("rechnung.pdf");
    writePdf(prepared, {"Auftrag", "Kolvane", "Kolvane (https://example.org)"}, file);

    // The first two lines of pdffonts are the column header and its rule.
    const QStringList fonts = runTool("pdffonts", {file}).split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString &line : fonts) {
        QVERIFY2(!line.contains("Type 3"), qPrintable(line));
        const QStringList cols = line.simplified().split(' ');
        // emb is counted from the end because font names and types can contain spaces. The last
        // five columns are emb, sub, uni and the two parts of the object ID.
        QVERIFY2(cols.size() >= 5 && cols[cols.size() - 5] == "yes", qPrintable(line)); // emb
        // Every font listed must be an embedded Liberation font.
        QVERIFY2(line.contains("Liberation"), qPrintable(line));
    }

    const QString info = runTool("pdfinfo", {file});
    QVERIFY2(info.contains(QRegularExpression("Title:\\s+Auftrag\\n")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Subject:\\s+Kolvane\\n")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Creator:\\s+Kolvane \\(https://example.org\\)\\n")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+3\\n")), qPrintable(info));
    QVERIFY2(info.contains("(A4)"), qPrintable(info));
    // pdfinfo must report A4 and PDF 1.7, besides the title, subject, creator and page count given
    // to writePdf.
    QVERIFY2(info.contains(QRegularExpression("PDF version:\\s+1.7")), qPrintable(info));

    const QString text = runTool("pdftotext", {"-layout", file, "-"});
    const QStringList pages = text.split('\f');
    QVERIFY(pages.size() >= 3);
    QVERIFY2(pages[0].contains("Rechnung fett & Grüße"), qPrintable(pages[0]));
    QVERIFY(pages[0].contains("Seite: 1"));
    QVERIFY(pages[1].contains("Seite: 2"));
    QVERIFY(pages[0].contains("Bern"));
    QVERIFY(!pages[1].contains("Bern"));
    QVERIFY(pages[0].contains("Übertrag"));
    QVERIFY(pages[1].contains("Übertrag"));
    QVERIFY(!pages[2].contains("Übertrag"));
    // The carry-over printed after the rows of page 1.
    QVERIFY2(pages[0].contains(QRegularExpression("Übertrag +858,00\\n")), qPrintable(pages[0])); // rows 1 to 39
    // The final sum on page 3 needs the thousands separator.
    QVERIFY2(pages[2].contains("5.336,10"), qPrintable(pages[2])); // all 98 rows, thousands separated
    QVERIFY(pages[0].contains("Text 10 Zeile 1"));
    QVERIFY(pages[2].contains("Fuss 3"));
}

void TstPdf::failedWriteIsTold()
{
    ReportFixture f;
    f.addPositions(2);
    const PreparedReport prepared = f.prepare(invoiceTemplate());
    // A folder that is a file cannot take the PDF, whoever runs the test.
    const QString blocker = m_dir.filePath("keinordner");
    {
        QFile plain(blocker);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("vorher");
    }
    const QString file = blocker + "/rechnung.pdf";
    try {
        writePdf(prepared, {"Auftrag", "", ""}, file);
        QFAIL("written");
    } catch (const IoError &e) {
        // The message names the path with native separators.
        QVERIFY2(e.message().startsWith("Die Datei " + QDir::toNativeSeparators(file) + " konnte nicht geschrieben werden"),
                 qPrintable(e.message()));
    }
    QFile plain(blocker);
    QVERIFY(plain.open(QIODevice::ReadOnly));
    // The failed write must leave the blocking file and its contents untouched.
    QCOMPARE(plain.readAll(), QByteArray("vorher"));
}

QTEST_MAIN(TstPdf)
#include "tst_pdf.moc"
