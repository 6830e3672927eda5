// The report runner on a real database: scrambled built-in layouts, the rule that a layout run
// twice is not read again, writing the built-in layouts out, printing, the save dialog and the
// preview window.
#include "files.h"
#include "invoicefixture.h"
#include "reportdata.h"
#include "reportexport.h"
#include "reportoutput.h"
#include "tfprwindow.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTest>

using namespace report;

// Each test function gets its own InvoiceFixture: init builds it before the function and cleanup
// destroys it afterwards, so no invoice, layout file or queued answer carries over into the next
// test.
class TstTfPr : public QObject {
    Q_OBJECT
private slots:
    void init() { m_f = std::make_unique<InvoiceFixture>(); }
    void cleanup();
    void commandWords();
    void scrambledBuiltInLayout();
    void layoutRunTwiceIsNotReadAgain();
    void saveAllRep_data();
    void saveAllRep();
    void overwriteQuestionKeepsThePath();
    void printsOnThePrinter();
    void noPrinterInstalled();
    void filterExtension_data();
    void filterExtension();
    void exportThroughTheSaveDialog();
    void exportThatCannotBeWritten();
    void layoutFailingOnALaterPage();
    void unknownNameIsAFaultOfTheTemplate_data();
    void unknownNameIsAFaultOfTheTemplate();
    void previewInTheWindow();
    void externalLayoutByFullPath();

private:
    // An invoice of n positions with the external layout chosen.
    void invoiceWith(int positions);
    QString writeLayout(const QString &file, const QString &pageText);
    // Owned here and replaced in init; cleanup resets it, so it is null between test functions.
    std::unique_ptr<InvoiceFixture> m_f;
};

// The hooks are cleared and the fixture destroyed before any comparison, because a failing
// QCOMPARE returns from cleanup at once and would otherwise leave them in place.
void TstTfPr::cleanup()
{
    // Several tests install lambdas that capture their own locals by reference, so clearing both
    // hooks keeps a later test from calling into a finished stack frame.
    TFPr::setPrinterLookup({});
    setShellOpenHandler({});
    // Both counts are read while the script still exists, since it belongs to the fixture reset
    // just below; any nonzero count fails the test.
    const int unexpected = m_f->script->unexpected();
    const int unanswered = m_f->script->unanswered();
    m_f.reset();
    QCOMPARE(unexpected, 0);
    QCOMPARE(unanswered, 0);
}

void TstTfPr::invoiceWith(int positions)
{
    // Positions are numbered 1 to positions; with 130 of them the tests below expect the invoice
    // to run past page 2.
    m_f->addInvoice(2017, "Meier");
    for (int i = 1; i <= positions; ++i)
        m_f->addPosition(1, i);
    m_f->dbm->VarForm.ReportIndex = 1;
}

// The delivered layout with "Seite:" in the page header replaced, written to the report folder.
QString TstTfPr::writeLayout(const QString &file, const QString &pageText)
{
    // mkpath makes the open below work on a report folder that does not exist yet; ReportPath is
    // joined to the file name without a separator, so it has to end in one.
    QDir().mkpath(m_f->runner->ReportPath);
    const QString path = m_f->runner->ReportPath + file;
    QFile f(path);
    // An empty path goes back to the caller, whose later open or copy of that path then fails.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // Only the header text "Seite: [Page#]" changes: with pageText "Blatt" it becomes "Blatt
    // [Page#]", which prints as "Blatt 1" on the first page. The replace works on the returned
    // copy, not on the resource.
    f.write(TFPr::resourceTemplate("Auftrag1.fr3").replace("Seite: [Page#]", pageText.toUtf8() + " [Page#]"));
    return path;
}

void TstTfPr::scrambledBuiltInLayout()
{
    const QByteArray scrambled = TFPr::resourceTemplate("Verschluesselt.fr3");
    // A scrambled resource does not begin with the XML declaration the plain layouts start with.
    QVERIFY(!scrambled.startsWith("<?xml"));
    QBuffer in;
    in.setData(scrambled);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    QVERIFY(TFPr::DecodeRep(in, out));
    QCOMPARE(out.pos(), 0); // rewound for the reader
    const QByteArray plain = out.readAll();
    QCOMPARE(plain, TFPr::resourceTemplate("Auftrag1.fr3").replace("Seite: [Page#]", "Blatt [Page#]"));
    QVERIFY(plain.contains("Übertrag")); // every character survives, umlauts included
    QBuffer again;
    again.setData(plain);
    again.open(QIODevice::ReadOnly);
    QBuffer back;
    back.open(QIODevice::ReadWrite);
    // Decoding the plain text once more has to give back the exact stored bytes.
    TFPr::DecodeRep(again, back); // scrambling is its own inverse
    QCOMPARE(back.data(), scrambled);

    invoiceWith(1);
    ReportData data;
    m_f->rep->prepareData(data);
    m_f->runner->ExportFile = m_f->box->path("v.pdf");
    // In these tests the Status suffix is "(r)" for a built-in layout, "(f)" for one read from a
    // file, and absent when the last layout is reused.
    QVERIFY(m_f->runner->exec("Verschluesselt", "e", data));
    QCOMPARE(m_f->runner->Status, QString("Verschluesselt(r)"));
    QVERIFY(pdfText(m_f->box->path("v.pdf")).contains("Blatt 1"));
}

void TstTfPr::layoutRunTwiceIsNotReadAgain()
{
    invoiceWith(1);
    // The path is kept to show at the end that running the layout leaves its file in place.
    const QString own = writeLayout("Eigene.fr3", "Blatt");
    ReportData data;
    m_f->rep->prepareData(data);
    const QString pdf = m_f->box->path("r.pdf");
    m_f->runner->ExportFile = pdf;
    QVERIFY(m_f->runner->exec("Eigene", "e", data));
    // LastReport holds the name with ".fr3" although exec was given "Eigene", so the call with the
    // extension below still counts as the same layout.
    QCOMPARE(m_f->runner->LastReport, QString("Eigene.fr3"));
    QVERIFY(pdfText(pdf).contains("Blatt 1"));
    writeLayout("Eigene.fr3", "Folio"); // changed while the program runs
    QVERIFY(m_f->runner->exec("Eigene.fr3", "e", data));
    QCOMPARE(m_f->runner->Status, QString("Eigene")); // reused: no "(f)"
    // The PDF still reads "Blatt 1", so the file rewritten with "Folio" was not read.
    QVERIFY(pdfText(pdf).contains("Blatt 1"));
    QVERIFY(m_f->runner->exec("AuftragIntern", "e", data));
    QCOMPARE(m_f->runner->Status, QString("AuftragIntern(r)"));
    QVERIFY(m_f->runner->exec("Eigene", "e", data)); // another one ran in between: read again
    QCOMPARE(m_f->runner->Status, QString("Eigene(f)"));
    QVERIFY(pdfText(pdf).contains("Folio 1"));
    QVERIFY(QFile::exists(own));
}

void TstTfPr::saveAllRep_data()
{
    // The columns form one row per option; answers are consumed in order by the overwrite
    // questions.
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("answers"); // y yes, n no, a yes to all, c cancel
    QTest::addColumn<QString>("overwritten"); // per listed template: 1 written, 0 kept

    QTest::newRow("0 never overwrites") << 0 << "" << "000";
    QTest::newRow("2 overwrites all") << 2 << "" << "111";
    QTest::newRow("1 asks for each") << 1 << "yny" << "101";
    // Worked row: the first template is answered "n" and kept, the second "a" and written, the
    // third written without a question, giving "011" after two questions.
    QTest::newRow("1 yes to all: the rest without asking") << 1 << "na" << "011";
    // "y" writes the first template, "c" keeps the second and the third is never asked about,
    // giving "100".
    QTest::newRow("1 cancel stops the run") << 1 << "yc" << "100";
}

void TstTfPr::saveAllRep()
{
    QFETCH(int, option);
    QFETCH(QString, answers);
    QFETCH(QString, overwritten);
    m_f->runner->ReportList = ":/testreports/_REPORTS";
    // The names are in the order the rows' answers and flags refer to them.
    const QStringList names = {"Auftrag1.fr3", "Verschluesselt.fr3", "AuftragIntern.fr3"};
    const QString folder = m_f->box->path("Vorlagen");
    // With a comma-separated list and option 0 only the two named templates go into the empty
    // folder, and the count returned is 2.
    QCOMPARE(m_f->runner->SaveAllRep(folder, 0, "Auftrag1.fr3,AuftragIntern.fr3"), 2); // by name
    QVERIFY(!QFile::exists(folder + "/Verschluesselt.fr3"));
    for (const QString &name : names)
        m_f->box->writeFile("Vorlagen/" + name, "mine");
    const qsizetype askedBefore = m_f->script->asked().size();
    for (const QChar a : answers) {
        if (a == 'y')
            m_f->script->yes();
        else if (a == 'n')
            m_f->script->no();
        else if (a == 'a')
            m_f->script->yesToAll();
        else
            m_f->script->cancel();
    }
    // The return value counts only the templates actually written.
    QCOMPARE(m_f->runner->SaveAllRep(folder, option), int(overwritten.count('1')));
    // Exactly one question per queued answer: options 0 and 2 ask none, and after "a" or "c" no
    // further question comes.
    QCOMPARE(m_f->script->asked().size() - askedBefore, answers.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray now = m_f->box->readFile("Vorlagen/" + names[i]);
        // A file keeps "mine" exactly when its flag is '0'.
        QCOMPARE(now == "mine", overwritten[i] == '0');
        if (overwritten[i] == '1') // the resource as it is stored, scrambled or not
            QCOMPARE(now, TFPr::resourceTemplate(names[i]));
    }
}

void TstTfPr::overwriteQuestionKeepsThePath()
{
    // A folder beginning with "n" after a separator is no line break.
    const QString folder = m_f->box->path("neu/report");
    // In the new folder nothing exists yet, so the first call writes without a question and
    // returns 1.
    QCOMPARE(m_f->runner->SaveAllRep(folder, 1), 1);
    m_f->script->no();
    QCOMPARE(m_f->runner->SaveAllRep(folder, 1), 0);
    QCOMPARE(m_f->script->texts().last(),
             QString::fromUtf8("Report überschreiben?\n") + QDir::toNativeSeparators(folder + "/Auftrag1.fr3"));
    // Yes to all is offered beside Yes, No and Cancel.
    QCOMPARE(m_f->script->asked().last().buttons, mbYes | mbNo | mbCancel | mbYesToAll);
}

void TstTfPr::printsOnThePrinter()
{
    invoiceWith(130);
    const QString printed = m_f->box->path("gedruckt.pdf");
    int lookups = 0;
    // The lookup points the printer at a PDF file so the printed pages can be counted and read;
    // returning true reports a printer as found.
    TFPr::setPrinterLookup([&](QPrinter &p) {
        ++lookups;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printed);
        return true;
    });
    QVERIFY(m_f->rep->Pr("p"));
    // One print run asks for the printer once.
    QCOMPARE(lookups, 1);
    QCOMPARE(m_f->runner->printer().copyCount(), 1);
    m_f->runner->ExportFile = m_f->box->path("export.pdf");
    QVERIFY(m_f->rep->Pr("e"));
    // pdfinfo output is cut after "Pages:" and to its first line, e.g. "Pages:           3" gives
    // 3; without that line toInt gives 0.
    const auto pages = [](const QString &pdf) {
        return toolOutput("pdfinfo", {pdf}).section("Pages:", 1).trimmed().section('\n', 0, 0).toInt();
    };
    QVERIFY(pages(printed) >= 3);
    QCOMPARE(pages(printed), pages(m_f->runner->ExportFile)); // the same pages as the PDF
    QVERIFY(toolOutput("pdfinfo", {printed}).contains("(A4)"));
    const QString text = pdfText(printed);
    QVERIFY(text.contains("Seite: 2"));
    QVERIFY(text.contains(QString::fromUtf8("Übertrag")));
}

void TstTfPr::noPrinterInstalled()
{
    invoiceWith(1);
    // Returning false stands for a system with no printer.
    TFPr::setPrinterLookup([](QPrinter &) { return false; });
    const qsizetype before = m_f->script->texts().size();
    // The OK answers the message about the missing printer.
    m_f->script->ok();
    QVERIFY(!m_f->rep->Pr("p"));
    // Exactly one message has been shown since the count was taken.
    QCOMPARE(m_f->script->texts().mid(before), QStringList({"Kein Drucker installiert: der Bericht kann nicht gedruckt werden."}));
    m_f->runner->ExportFile = m_f->box->path("x.pdf");
    QVERIFY(m_f->rep->Pr("e")); // a PDF needs no printer
}

void TstTfPr::filterExtension_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("extension");
    // The filter alternates description and pattern, and the index counts these pairs from 1: pair
    // 6 has "*.htm;*.html" and yields "htm"; there are 11 pairs, so 12 and 0 yield nothing.
    QTest::newRow("first") << 1 << "pdf";
    QTest::newRow("two patterns: the first") << 6 << "htm";
    QTest::newRow("jpeg") << 7 << "jpg";
    QTest::newRow("last") << 11 << "txt";
    QTest::newRow("beyond the list") << 12 << "";
    QTest::newRow("zero") << 0 << "";
}

void TstTfPr::filterExtension()
{
    QFETCH(int, index);
    QFETCH(QString, extension);
    const QString filter = "PDF Dokument (*.pdf)|*.pdf|Word Dokument (*.rtf)|*.rtf|Word Dokument (*.docx)|*.docx|"
                           "Excel 97 (*.xls)|*.xls|Excel (*.xlsx)|*.xlsx|HTML Dokument (*.htm,*.html)|*.htm;*.html|"
                           "JPEG-Grafikdatei (*.jpg,*.jpeg)|*.jpg;*.jpeg|Gif-Datei (*.gif)|*.gif|Bitmaps (*.bmp)|*.bmp|"
                           "SVG-Grafikdatei (*.svg)|*.svg|Text (*.txt)|*.txt";
    QCOMPARE(report::filterExtension(filter, index), extension);
}

void TstTfPr::exportThroughTheSaveDialog()
{
    invoiceWith(2);
    QStringList opened;
    // Each target passed to the shell is recorded; returning true reports it as opened.
    setShellOpenHandler([&](const QString &target) {
        opened << target;
        return true;
    });
    // A name without an extension is answered, and the export below lands in Rechnung.pdf.
    m_f->script->chooseFile(m_f->box->path("Rechnung"));
    QVERIFY(m_f->rep->Pr("e"));
    const FileRequest asked = m_f->script->filesAsked().last();
    QCOMPARE(asked.kind, FileRequest::Kind::Save);
    QCOMPARE(asked.fileName, QString("Auftrag_20260314_093015")); // the report's name and the moment
    QCOMPARE(asked.filter, reportSaveFilter());
    QVERIFY(asked.filter.startsWith("PDF Dokument (*.pdf)|*.pdf|Word Dokument (*.rtf)|*.rtf|Word Dokument (*.docx)|*.docx|"));
    QVERIFY(asked.filter.endsWith("|SVG-Grafikdatei (*.svg)|*.svg|Text (*.txt)|*.txt"));
    QVERIFY(pdfText(m_f->box->path("Rechnung.pdf")).contains("Nr. 2017"));
    QCOMPARE(opened, QStringList({m_f->box->root()})); // the folder of the file

    m_f->script->chooseFile(QString()); // cancelled: nothing written, nothing opened
    QVERIFY(!m_f->rep->Pr("e"));
    // The OK answers the message about the unknown extension.
    m_f->script->chooseFile(m_f->box->path("Rechnung.abc")).ok();
    QVERIFY(!m_f->rep->Pr("e"));
    QCOMPARE(m_f->script->texts().last(), QString("Format nicht definiert (.abc)!"));
    QVERIFY(!QFile::exists(m_f->box->path("Rechnung.abc")));
    // Neither the cancelled nor the refused export opened anything.
    QCOMPARE(opened.size(), 1);
    m_f->script->chooseFile(m_f->box->path("Rechnung.txt")); // the extension chooses the format
    QVERIFY(m_f->rep->Pr("e"));
    QVERIFY(QString::fromUtf8(m_f->box->readFile("Rechnung.txt")).contains("Nr. 2017"));
    QCOMPARE(opened.size(), 2);
}

void TstTfPr::exportThatCannotBeWritten()
{
    invoiceWith(1);
    bool opened = false;
    // The assignment yields true, so the handler both records the call and reports success.
    setShellOpenHandler([&](const QString &) { return opened = true; });
    // A folder stands where the file should go (a test run as root may write anywhere).
    m_f->box->writeFile("Rechnung.pdf/inhalt", "alt");
    const QString target = m_f->box->path("Rechnung.pdf");
    m_f->script->chooseFile(target).ok(); // the save dialog asked about the existing name
    QVERIFY(!m_f->rep->Pr("e"));
    const QString error = m_f->script->texts().last();
    // QVERIFY2 prints the actual message when the check fails.
    QVERIFY2(error.contains("nicht geschrieben werden") && error.contains(QDir::toNativeSeparators(target)), qPrintable(error));
    QCOMPARE(m_f->box->readFile("Rechnung.pdf/inhalt"), QByteArray("alt")); // what was there stays
    QVERIFY(!opened); // no folder opened on failure
}

// A PDF named beforehand is written page by page while the report is laid out; a failure on
// page 2 still leaves the file that was there, and nothing beside it.
void TstTfPr::layoutFailingOnALaterPage()
{
    invoiceWith(130);
    // "&lt;" is the XML escape for "<", as the text goes into the layout's XML; the header
    // evaluates fine on page 1 and divides by zero from page 2 on.
    writeLayout("Kaputt.fr3", "[Page# &lt; 2 or 1 / 0 = 1]");
    m_f->box->writeFile("alt.pdf", "alt");
    ReportData data;
    m_f->rep->prepareData(data);
    m_f->runner->ExportFile = m_f->box->path("alt.pdf");
    m_f->script->ok();
    QVERIFY(!m_f->runner->exec("Kaputt", "e", data));
    QVERIFY2(m_f->script->texts().last().contains("Division durch 0"), qPrintable(m_f->script->texts().last()));
    QCOMPARE(m_f->box->readFile("alt.pdf"), QByteArray("alt"));
    // Apart from the untouched alt.pdf no file is left in the folder.
    QCOMPARE(QDir(m_f->box->root()).entryList(QDir::Files), QStringList({"alt.pdf"}));
}

// A misspelt name prints nothing: the template is refused with the place of the name, as when
// it is opened in the template editor.
void TstTfPr::unknownNameIsAFaultOfTheTemplate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fault");
    // Each row puts its text into the page header and expects that fault in the message.
    QTest::newRow("field") << "[DBPos.\"Totl\"]" << "die Datenquelle \"DBPos\" hat kein Feld \"Totl\"";
    QTest::newRow("field of the invoice") << "[DBAuftrag.Nettto]" << "die Datenquelle \"DBAuftrag\" hat kein Feld \"Nettto\"";
    QTest::newRow("variable") << "[DBVar.\"Waehung\"]" << "die Datenquelle \"DBVar\" hat kein Feld \"Waehung\"";
    QTest::newRow("dataset") << "[DBPs.\"Total\"]" << "die Datenquelle \"DBPs\" gibt es nicht";
    QTest::newRow("inside a sum") << "[SUM(DBPos.Totl, MasterData1)]" << "hat kein Feld \"Totl\"";
    QTest::newRow("function") << "[Fehlt(1)]" << "die Funktion \"Fehlt\" gibt es nicht";
    QTest::newRow("engine variable") << "[Seite#]" << "die Variable \"Seite#\" gibt es nicht";
}

void TstTfPr::unknownNameIsAFaultOfTheTemplate()
{
    QFETCH(QString, text);
    QFETCH(QString, fault);
    invoiceWith(3);
    const QString path = writeLayout("Falsch.fr3", text);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    const int line = int(xml.left(xml.indexOf(text.toUtf8())).count('\n')) + 1;
    m_f->box->writeFile("alt.pdf", "alt");
    ReportData data;
    m_f->rep->prepareData(data);
    m_f->runner->ExportFile = m_f->box->path("alt.pdf");
    m_f->script->ok();
    QVERIFY(!m_f->runner->exec("Falsch", "e", data));
    const QString message = m_f->script->texts().last();
    // The message has to give both the place, "(Zeile N, Spalte ...", and the fault.
    QVERIFY2(message.contains(QString("(Zeile %1, Spalte ").arg(line)) && message.contains(fault), qPrintable(message));
    QCOMPARE(m_f->box->readFile("alt.pdf"), QByteArray("alt"));
    // The delivered layouts name only what the invoice print offers.
    QVERIFY(m_f->runner->exec("Auftrag1", "e", data));
    QVERIFY(m_f->runner->exec("AuftragIntern", "e", data));
}

void TstTfPr::previewInTheWindow()
{
    invoiceWith(130);
    const qsizetype before = m_f->script->texts().size();
    bool opened = false;
    setShellOpenHandler([&](const QString &) { return opened = true; });
    // No window exists before the first preview.
    QVERIFY(!m_f->runner->window());
    QVERIFY(m_f->rep->Pr("v"));
    TFPrWindow *w = m_f->runner->window();
    QVERIFY(w && w->isVisible());
    // The pages shown are those the export writes.
    m_f->runner->ExportFile = m_f->box->path("x.pdf");
    QVERIFY(m_f->rep->Pr("e"));
    QVERIFY(!w->isVisible()); // a new run closes the preview first
    // The window keeps the laid-out pages, and their number matches the exported PDF.
    QCOMPARE(w->pages()->pages.size(), pdfPageCount(m_f->runner->ExportFile));
    bool number = false;
    // Items are a variant; only text items are searched for the invoice number.
    for (const PageItem &item : w->pages()->pages.first().items)
        if (const auto *t = std::get_if<TextItem>(&item))
            number = number || t->text.contains("Nr. 2017");
    QVERIFY(number);
    QCOMPARE(m_f->script->texts().size(), before); // nothing to tell
    QVERIFY(!opened);                               // no outside viewer
}

void TstTfPr::externalLayoutByFullPath()
{
    invoiceWith(1);
    // The folder "neu" does not exist yet, so the layout named here is missing.
    const QString elsewhere = m_f->box->path("neu/Meine.fr3");
    m_f->dbm->VarForm.setValue("Report", elsewhere);
    m_f->runner->ExportFile = m_f->box->path("x.pdf");
    // The OK answers the message about the missing layout.
    m_f->script->ok();
    // The run still succeeds, using Auftrag1 as the message says.
    QVERIFY(m_f->rep->Pr("e"));
    QCOMPARE(m_f->script->texts().last(),
             QString("Der Bericht %1 fehlt; die Rechnung wird mit der Vorlage Auftrag1 gedruckt.").arg(elsewhere));
    QDir().mkpath(m_f->box->path("neu"));
    // writeLayout puts the changed layout into the report folder; the copy then creates the file
    // at the full path, which did not exist before.
    QVERIFY(QFile::copy(writeLayout("Auftrag1.fr3", "Blatt"), elsewhere));
    QVERIFY(m_f->rep->Pr("e"));
    // The layout is read from the given file, and Status shows only its base name.
    QCOMPARE(m_f->runner->Status, QString("Meine(f)"));
    QVERIFY(pdfText(m_f->box->path("x.pdf")).contains("Blatt 1"));
}

void TstTfPr::commandWords()
{
    // Print, write a file, the modal preview; every other word shows the preview.
    QCOMPARE(TFPr::commandWords(), QStringList({"p", "e", "m"}));
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TstTfPr)
#include "tst_tfpr.moc"
