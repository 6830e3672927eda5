// Plain-text printing: pages with header and rule, and a real PDF of the job.
#include "printtext.h"
#include "sandbox.h"
#include "scriptedprompter.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {
// Joins "Zeile 1" to "Zeile count" with CRLF and no line ending after the last line, so splitting
// gives exactly count lines and any line can be found by its number.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QString("Zeile %1").arg(i));
    return lines.join("\r\n");
}
} // namespace

class TstPrintText : public QObject {
    Q_OBJECT
private slots:
    void pagesWithHeader();
    void headOnceWithoutWidth();
    void noHeader();
    void fontNames();
    void printsPdf();
    void noPrinter();
};

void TstPrintText::pagesWithHeader()
{
    Sandbox box;
    // 150 lines with 40 and 2. The expected pages hold 70 text lines each, under two blank lines,
    // the expanded header and a rule of 40 dashes, all indented by two spaces. #d and #p expand to
    // the sandbox's fixed date and to the page number.
    const auto pages = PaginateText(numberedLines(150), "Liste #d Seite #p", 40, 2);
    QCOMPARE(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const QStringList &page = pages[p];
        QCOMPARE(page[0], QString());
        QCOMPARE(page[1], QString());
        QCOMPARE(page[2], QString("  Liste 14.03.2026 Seite %1").arg(p + 1));
        QCOMPARE(page[3], "  " + QString(40, '-'));
        QCOMPARE(page[4], QString("  Zeile %1").arg(p * 70 + 1));
    }
    QCOMPARE(pages[0].size(), 74);
    QCOMPARE(pages[2].size(), 4 + 10);
}

void TstPrintText::headOnceWithoutWidth()
{
    Sandbox box;
    // With 0 and 0 the text is not split. One page holds 4 header lines and all 150 lines, and #t
    // expands to the sandbox's fixed time.
    const auto pages = PaginateText(numberedLines(150), "Kopf #t", 0, 0);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0][2], QString("Kopf 09:30:15"));
    QCOMPARE(pages[0][3], QString()); // empty rule
    QCOMPARE(pages[0].size(), 154);
}

void TstPrintText::noHeader()
{
    // Without a header no lines are added, and even with a width of 40 all 150 lines stay on one
    // page.
    const auto pages = PaginateText(numberedLines(150), {}, 40, 0);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].size(), 150);
    QCOMPARE(pages[0][0], QString("Zeile 1"));
}

void TstPrintText::fontNames()
{
    // One-letter codes map to font names in either case, and a longer name is passed through
    // unchanged.
    QCOMPARE(PrintFontName("a"), QString("Arial"));
    QCOMPARE(PrintFontName("C"), QString("Courier New"));
    QCOMPARE(PrintFontName("t"), QString("Times New Roman"));
    QCOMPARE(PrintFontName("Liberation Mono"), QString("Liberation Mono"));
}

void TstPrintText::printsPdf()
{
    Sandbox box;
    ScriptedPrompter script;
    // Answers the message that ends the print job. Its text is checked below.
    script.ok();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(box.path("liste.pdf"));
    // The code "c" prints in Courier New, as fontNames shows.
    QVERIFY(PrintTextTo(printer, numberedLines(150), "Liste Seite #p", "c", 40, 0));
    QCOMPARE(script.texts(), QStringList({"Druck beendet"}));
    if (const QString shots = qEnvironmentVariable("KOLVANE_SHOTS"); !shots.isEmpty())
        QFile::copy(box.path("liste.pdf"), shots + "/liste.pdf");
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess p;
    p.start("pdftotext", {"-layout", box.path("liste.pdf"), "-"});
    QVERIFY(p.waitForFinished());
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed. SkipEmptyParts drops the empty piece after the
    // last one, so three pieces mean three pages.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(pages[i].contains(QString("Liste Seite %1").arg(i + 1)), qPrintable(pages[i].left(200)));
        QVERIFY(pages[i].contains(QString(40, '-')));
    }
    QVERIFY(pages[1].contains("Zeile 71"));
    QVERIFY(pages[2].contains("Zeile 150"));
}

void TstPrintText::noPrinter()
{
    // The test machines have no printer: the user is told, nothing is printed silently.
    ScriptedPrompter script;
    script.ok();
    QVERIFY(!PrintText("x", {}));
    QCOMPARE(script.asked().size(), 1);
    QCOMPARE(script.asked().first().type, DlgType::Error);
    QVERIFY(script.texts().first().contains("Drucker"));
}

QTEST_MAIN(TstPrintText)
#include "tst_printtext.moc"
