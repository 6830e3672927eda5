// The invoice print on a real database: the PDF a customer receives (texts, amounts in the
// user's format, pages with carry-over, fonts and document information), the variables of the
// templates, and the refusals (no invoice, a broken template, a file that cannot be written).
#include "folders.h"
#include "invoicefixture.h"
#include "files.h"
#include "invoicetexts.h"
#include "reportdata.h"
#include "tfprwindow.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include "sqlconnection.h"
#include <QLocale>
#include <QTest>

using namespace report;

// Each slot runs on a fresh InvoiceFixture built in init, and cleanup fails the slot when the
// fixture's script reports any unexpected event.
class TstTfRep : public QObject {
    Q_OBJECT
private slots:
    void init() { m_f = std::make_unique<InvoiceFixture>(); }
    void cleanup();
    void onePageInvoice();
    void unitPriceWithItsDecimals();
    void carryOverOnEveryPage();
    void printingKeepsThePositionCursor();
    void invoiceNumber_data();
    void invoiceNumber();
    void numberList_data();
    void numberList();
    void footerAndParams();
    void fieldSums();
    void vatVariablesAndBrutto();
    void noInvoiceRefused();
    void postingErrorStopsThePrint();
    void noPrinterSaysSo();
    void externalLayoutInTheReportFolder();
    void brokenTemplateShowsWhere();
    void fileBeforeBuiltIn();
    void exportAsksBeforeOverwriting();
    void unwritableFileReported();
    void defaultTemplateWrittenOnce();

private:
    QString exportPdf();
    // A user's layout in the report folder: the built-in one printing "Blatt" for "Seite:".
    bool writeOwnLayout(const QString &file, const QString &builtIn);
    std::unique_ptr<InvoiceFixture> m_f;
};

void TstTfRep::cleanup()
{
    // The count is read first because reset destroys the script that holds it.
    const int unexpected = m_f->script->unexpected();
    m_f.reset();
    QCOMPARE(unexpected, 0);
}

// Exports the current invoice with the "e" command into out/rechnung.pdf inside the fixture's box
// and returns that path, or an empty string when Pr refuses. Every caller gets the same path, so a
// later export overwrites an earlier one.
QString TstTfRep::exportPdf()
{
    const QString file = m_f->box->path("out/rechnung.pdf");
    // The export does not create folders (unwritableFileReported expects a missing folder to be
    // refused), so the out folder is made first.
    QDir().mkpath(QFileInfo(file).path());
    m_f->runner->ExportFile = file;
    m_f->dbm->VarForm.ReportIndex = 1; // the external layout, Auftrag1
    // Pr returns false on any refusal; the caller then sees an empty string and checks it with
    // isEmpty.
    if (!m_f->rep->Pr("e"))
        return {};
    return file;
}

// Copies the built-in template into ReportPath with its page label changed, so "Blatt" in a PDF
// proves the file was used and not the built-in one. Returns false when the file cannot be opened
// or nothing is written, including when the built-in name gives no content.
bool TstTfRep::writeOwnLayout(const QString &file, const QString &builtIn)
{
    QDir().mkpath(m_f->runner->ReportPath);
    QFile own(m_f->runner->ReportPath + file);
    return own.open(QIODevice::WriteOnly)
        && own.write(TFPr::resourceTemplate(builtIn).replace("Seite: [Page#]", "Blatt [Page#]")) > 0;
}

// Worked numbers: 2 × 500 = 1.000,00 and 1.000,00 + 40,50 = 1.040,50 as the sum, then 1.040,50 ×
// 1,077 = 1.120,62 with 7,70% VAT. The quantities 2 + 1 + 0 give "Stück 3". The markup tags of the
// second text must be dropped, and no carry-over may appear on a single page.
void TstTfRep::onePageInvoice()
{
    m_f->addInvoice(2017, "Meier");
    m_f->addPosition(2, 500);
    m_f->addPosition(1, 40.5, "Lieferung <b>frei Haus</b>");
    m_f->addPosition(0, 0); // a text line: no numbers
    const QString pdf = exportPdf();
    QVERIFY(!pdf.isEmpty());
    // When the environment variable names a folder, a copy of the PDF is kept there to look at by
    // eye.
    if (qEnvironmentVariableIsSet("KOLVANE_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KOLVANE_KEEP_PDF") + "/onepage.pdf");
    const QString text = pdfText(pdf);
    for (const char *expected : {"Rechnung", "Nr. 2017", "Seite: 1", "Menge", "Bezeichnung", "Total CHF",
                                 "1.000,00", "40,50", "Lieferung frei Haus", "Stück 3", "Summe CHF", "MwSt",
                                 "1.040,50", "1.120,62", "7,70%", "Bahnhofstrasse 1, 3000 Bern", "Seite 1, 14.03.2026", "Bern, 14.03.2026"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(!text.contains(QString::fromUtf8("Übertrag")));
    // Neither raw RTF nor a dataset name from the template's expressions may reach the page.
    QVERIFY(!text.contains("rtf1") && !text.contains("DBFirma"));
    QVERIFY2(!text.contains(" 0,00"), qPrintable(text)); // zero hidden
    // pdffonts prints two header lines and then one row per font. mid(2) skips the headers, and
    // each remaining row must show yes in the embedded column followed by two yes/no columns and
    // the object numbers.
    const QString fonts = toolOutput("pdffonts", {pdf});
    QVERIFY(!fonts.contains("Type 3"));
    const QStringList rows = fonts.split('\n').mid(2, -1);
    for (const QString &row : rows)
        if (!row.trimmed().isEmpty())
            QVERIFY2(row.contains(QRegularExpression(R"(\syes\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+$)")), qPrintable(row));
    // The document information must carry a title beginning with Auftrag, exactly one page and the
    // A4 size.
    const QString info = toolOutput("pdfinfo", {pdf});
    QVERIFY(info.contains(QRegularExpression(R"(Title:\s+Auftrag)")));
    QVERIFY(info.contains(QRegularExpression(R"(Pages:\s+1\n)")));
    QVERIFY(info.contains("(A4)"));
}

// A unit price prints with the decimals it has, so the page adds up (200 × 0,335 = 67,00), and
// the numbers follow the program's formats even when the process runs under English.
void TstTfRep::unitPriceWithItsDecimals()
{
    // Only StartupInit runs with an English default locale, because the default is restored right
    // after. The German-style separators expected below therefore come from the program's formats,
    // not from the locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    StartupInit(false);
    QLocale::setDefault(before);
    m_f->addInvoice(2018, "Meier");
    m_f->addPosition(200, 0.335);
    m_f->addPosition(1, 1182);
    m_f->addPosition(3, 19.9);
    const QString pdf = exportPdf();
    QVERIFY(!pdf.isEmpty());
    const QString text = pdfText(pdf);
    for (const char *expected : {"0,335", "67,00", "1.182,00", "19,90", "59,70", "1.308,70"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // "0,34" would mean the unit price was cut to two decimals, and "1,182.00" would mean English
    // separators.
    QVERIFY2(!text.contains("0,34") && !text.contains("1,182.00"), qPrintable(text));
}

// 130 positions priced 1 to 130 fill at least three pages. Each page's rows are summed from
// pdftotext's layout text, and every page but the last must show an Übertrag equal to the running
// total of all rows so far.
void TstTfRep::carryOverOnEveryPage()
{
    m_f->addInvoice(18, "Meier");
    for (int i = 1; i <= 130; ++i)
        m_f->addPosition(1, i);
    const QString pdf = exportPdf();
    QVERIFY(!pdf.isEmpty());
    if (qEnvironmentVariableIsSet("KOLVANE_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KOLVANE_KEEP_PDF") + "/pages.pdf");
    // The page count is the text after "Pages:" in pdfinfo's output, up to the end of that line.
    const int pages = toolOutput("pdfinfo", {pdf}).section("Pages:", 1).trimmed().section('\n', 0, 0).toInt();
    QVERIFY(pages >= 3);
    double running = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString text = toolOutput("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
        QVERIFY(text.contains(QString("Seite: %1").arg(page)));
        // Position rows: "1  Stück n ... N  price  total"
        static const QRegularExpression row(QString::fromUtf8(R"(^\s*1\s+Stück \d+\s+N\s+([\d.,]+)\s+([\d.,]+)\s*$)"),
                                            QRegularExpression::MultilineOption);
        for (auto it = row.globalMatch(text); it.hasNext();)
            running += it.next().captured(2).remove('.').replace(',', '.').toDouble();
        static const QRegularExpression carry(QString::fromUtf8(R"(Übertrag\s+([\d.,]+))"));
        const QRegularExpressionMatch m = carry.match(text);
        if (page < pages) {
            QVERIFY2(m.hasMatch(), qPrintable(QString("page %1").arg(page)));
            // The carry-over must equal the running total written with a comma and two decimals,
            // e.g. rows 1 to 40 give "820,00".
            QCOMPARE(m.captured(1), QLocale(QLocale::German).toString(running, 'f', 2));
            // The customer's street appears only on page 1.
            QVERIFY(!text.contains("Gartenweg") || page == 1); // the address on page 1 only
        } else {
            // The last page ends the positions, so it has no carry-over.
            QVERIFY(!m.hasMatch());
        }
    }
    // Every row was counted exactly once: 1 + 2 + … + 130 = 130 × 131 / 2 = 8515.
    QCOMPARE(running, 130 * 131 / 2.0);
}

void TstTfRep::printingKeepsThePositionCursor()
{
    m_f->addInvoice(1, "Meier");
    for (int i = 1; i <= 5; ++i)
        m_f->addPosition(1, i);
    // The cursor is put on the second position; after the export the current row's PosNr must be
    // the same, so printing leaves the position cursor where it was.
    m_f->dbm->aPos.first();
    m_f->dbm->aPos.next();
    const qlonglong before = m_f->dbm->aPos.fieldByName("PosNr")->asInteger();
    QVERIFY(!exportPdf().isEmpty());
    QCOMPARE(m_f->dbm->aPos.fieldByName("PosNr")->asInteger(), before);
}

// Every row uses order number 17 and the date 8 June 2020 unless stated. #R is the invoice number,
// #Z and #2 the additional number, #1 and #A the order number, #jjjj/#jj the year, #mm/#m the
// month and #tt/#t the day. An empty pattern gives "Nr. " with invoice and additional number
// joined by a slash.
void TstTfRep::invoiceNumber_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariant>("rechnung");
    QTest::addColumn<QString>("zusatz");
    QTest::addColumn<QVariant>("datum");
    QTest::addColumn<QString>("expected");
    const QVariant june8 = QDate(2020, 6, 8);
    QTest::newRow("default") << "" << QVariant(2017) << "A7" << june8 << "Nr. 2017/A7";
    // A separator beside a placeholder that gives nothing is left out with it.
    QTest::newRow("default, no additional number") << "" << QVariant(2017) << "" << june8 << "Nr. 2017";
    QTest::newRow("default, no invoice number") << "" << QVariant() << "A7" << june8 << "Nr. A7";
    // The empty #Z drops out together with one of the dashes beside it, giving "2020-5" rather
    // than "2020--5".
    QTest::newRow("nothing in the middle") << "#jjjj-#Z-#R" << QVariant(5) << "" << june8 << "2020-5";
    QTest::newRow("no date") << "#jjjj/#R" << QVariant(5) << "" << QVariant() << "5";
    // A blank counts as a separator too, so "5 " loses its trailing blank.
    QTest::newRow("blank between") << "#R #Z" << QVariant(5) << "" << june8 << "5";
    // Parentheses are text, not separators, so they stay even around an empty value.
    QTest::newRow("text beside stays") << "RE-#R (#Z)" << QVariant(5) << "" << june8 << "RE-5 ()";
    QTest::newRow("year and number") << "#jjjj-#1" << QVariant(5) << "" << june8 << "2020-17";
    QTest::newRow("short date parts") << "#tt.#mm.#jj #t/#m" << QVariant(5) << "" << june8 << "08.06.20 8/6";
    QTest::newRow("ignoring case") << "R#R A#A" << QVariant(5) << "" << june8 << "R5 A17";
    QTest::newRow("#1 and #2 only as written") << "#1/#2" << QVariant(5) << "A7" << june8 << "17/A7";
    // A value is data: a "#" in it is not read as a code.
    QTest::newRow("code inside a value") << "#R/#Z" << QVariant(5) << "#jj" << june8 << "5/#jj";
}

void TstTfRep::invoiceNumber()
{
    QFETCH(QString, pattern);
    QFETCH(QVariant, rechnung);
    QFETCH(QString, zusatz);
    QFETCH(QVariant, datum);
    QFETCH(QString, expected);
    // A one-row invoice in memory with order number 17; the pattern is expanded against its
    // fields.
    MemoryDataset inv({"AuftrNr", "Rechnung", "AuftrZNr", "Datum"}, {{17LL, rechnung, zusatz, datum}});
    QCOMPARE(invoiceNumberText(pattern, inv), expected);
}

// The order, invoice and additional numbers are joined by slashes, and a missing one is left out
// with its slash: 17, 17/5/A3, 17/A3.
void TstTfRep::numberList_data()
{
    QTest::addColumn<QVariant>("rechnung");
    QTest::addColumn<QString>("zusatz");
    QTest::addColumn<QString>("expected");
    QTest::newRow("number only") << QVariant() << "" << "17";
    QTest::newRow("all three") << QVariant(5) << "A3" << "17/5/A3";
    QTest::newRow("no invoice number") << QVariant() << "A3" << "17/A3";
}

void TstTfRep::numberList()
{
    QFETCH(QVariant, rechnung);
    QFETCH(QString, zusatz);
    QFETCH(QString, expected);
    MemoryDataset inv({"AuftrNr", "Rechnung", "AuftrZNr"}, {{17LL, rechnung, zusatz}});
    QCOMPARE(report::numberList(inv), expected);
}

// #p and #s give the page number, #d the date and #z the time of the given moment. In paramLines'
// case the first line's leading field "x" is dropped and the next field becomes the name before
// "=". The blank line and the AdrPosX line pass unchanged, and a final newline is added.
void TstTfRep::footerAndParams()
{
    const QDateTime now(QDate(2026, 3, 14), QTime(9, 5));
    QCOMPARE(footerText("Seite #p von heute #d", 2, now), QString("Seite 2 von heute 14.03.2026"));
    QCOMPARE(footerText("#s um #z", 3, now), QString("3 um 09:05:00"));
    QCOMPARE(paramLines("x;Menge;Menge;1.5;2;1;1\n\nAdrPosX=120"),
             QString("Menge=Menge;1.5;2;1;1\n\nAdrPosX=120\n"));
}

// Feld1 holds text. SumF1 adds what reads as a number, accepting both separators, so "1,5" +
// "2.25" = 3.75 and "Kiste" adds nothing.
void TstTfRep::fieldSums()
{
    m_f->addInvoice(1, "Meier");
    for (const char *feld : {"1,5", "2.25", "Kiste"}) {
        m_f->addPosition(1, 1);
        m_f->dbm->aPos.edit();
        m_f->dbm->aPos.fieldByName("Feld1")->setValue(QString(feld));
        m_f->dbm->aPos.post();
    }
    ReportData data;
    m_f->rep->prepareData(data);
    ReportDataset *pos = data.datasets.value("dbpos");
    // Walking the positions dataset to its end is what accumulates the sum and sets ifEof.
    pos->first();
    while (!pos->eof())
        pos->next();
    QCOMPARE(m_f->rep->variable("SumF1").toDouble(), 3.75);
    QVERIFY(m_f->rep->variable("ifEof").toBool());
    pos->first(); // rewinding starts from 0
    QCOMPARE(m_f->rep->variable("SumF1").toDouble(), 1.5);
    // An unknown variable yields an empty string rather than an invalid QVariant.
    QCOMPARE(m_f->rep->variable("unbekannt"), QVariant(QString()));
}

// A first position with an empty VAT code leaves MwstCode empty and ifBrutto true. A second
// position with the fixture's default code makes MwstCode "N" and ifBrutto false, until MwStArt 2
// on the invoice makes it true again.
void TstTfRep::vatVariablesAndBrutto()
{
    m_f->addInvoice(1, "Meier");
    m_f->addPosition(1, 100, {}, "");
    ReportData data;
    m_f->rep->prepareData(data);
    QCOMPARE(m_f->rep->variable("MwstCode").toString(), QString());
    QVERIFY(m_f->rep->variable("ifBrutto").toBool()); // exclusive, but no VAT
    m_f->addPosition(1, 100);
    m_f->dbm->VarForm.ReportIndex = 1;
    QVERIFY(m_f->rep->Pr("x")); // any other command: the preview window
    QVERIFY(m_f->runner->window()->isVisible());
    m_f->rep->prepareData(data);
    QCOMPARE(m_f->rep->variable("MwstCode").toString(), QString("N"));
    QVERIFY(!m_f->rep->variable("ifBrutto").toBool());
    // There is no prepareData after this edit: ifBrutto is read from the invoice when asked, so
    // the posted change is seen at once.
    m_f->dbm->aAuftrag.edit();
    m_f->dbm->aAuftrag.fieldByName("MwStArt")->setValue(2);
    m_f->dbm->aAuftrag.post();
    QVERIFY(m_f->rep->variable("ifBrutto").toBool());
}

void TstTfRep::noInvoiceRefused()
{
    // ok() answers the one message expected; with no invoice loaded, Pr refuses with exactly this
    // text.
    m_f->script->ok();
    QVERIFY(!m_f->rep->Pr("e"));
    QCOMPARE(m_f->script->texts().last(), QString("Auftrag fehlt!"));
}

void TstTfRep::postingErrorStopsThePrint()
{
    m_f->addInvoice(1, "Meier");
    m_f->addPosition(1, 10);
    // A busy timeout of 100 ms keeps the blocked update short, and the old value is restored at
    // the end.
    const int timeout = db::SqlConnection::busyTimeoutMs();
    db::SqlConnection::setBusyTimeoutMs(100);
    m_f->dbm->ABSDatabase1.applyBusyTimeout();
    {
        // Another program holds the write lock while the invoice on screen has a change.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(m_f->dbm->FileName());
        QVERIFY(other.open());
        // BEGIN IMMEDIATE takes SQLite's write lock on the second connection. Posting the edited
        // invoice then fails with an update error, and the print stops before any file is written.
        QSqlQuery(other).exec("BEGIN IMMEDIATE");
        m_f->dbm->aAuftrag.edit();
        m_f->dbm->aAuftrag.fieldByName("Name")->setValue("Neuer Name");
        m_f->script->ok();
        QVERIFY(exportPdf().isEmpty());
        QVERIFY2(m_f->script->texts().last().startsWith("Fehler update"), qPrintable(m_f->script->texts().last()));
        QVERIFY(!QFile::exists(m_f->box->path("out/rechnung.pdf")));
        other.close();
    }
    // The connection is closed and its handle leaves scope before removeDatabase, as Qt requires
    // for the name to be removed while nothing uses it.
    QSqlDatabase::removeDatabase("other");
    db::SqlConnection::setBusyTimeoutMs(timeout);
}

void TstTfRep::noPrinterSaysSo()
{
    // The check needs a machine without a default printer.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a printer");
    m_f->addInvoice(1, "Meier");
    m_f->dbm->VarForm.ReportIndex = 1;
    m_f->script->ok();
    QVERIFY(!m_f->rep->Pr("p"));
    QVERIFY(m_f->script->texts().last().startsWith("Kein Drucker installiert"));
}

void TstTfRep::externalLayoutInTheReportFolder()
{
    m_f->addInvoice(1, "Meier");
    m_f->dbm->VarForm.setValue("Report", "Eigene.fr3");
    m_f->script->ok();
    // Comparing the Status values: without the file, Auftrag1 is taken from the built-ins, marked
    // (r). Once Eigene.fr3 exists, it is taken from the file, marked (f), and its "Blatt" label
    // reaches the PDF.
    const QString pdf = exportPdf(); // missing: the delivered layout, and the user is told
    QVERIFY(!pdf.isEmpty());
    QVERIFY(m_f->script->texts().last().contains("Eigene.fr3 fehlt"));
    QCOMPARE(m_f->runner->Status, QString("Auftrag1(r)"));
    QVERIFY(writeOwnLayout("Eigene.fr3", "Auftrag1.fr3"));
    QVERIFY(!exportPdf().isEmpty());
    QCOMPARE(m_f->runner->Status, QString("Eigene(f)"));
    // The same path as the first export, now overwritten by the second one.
    QVERIFY(pdfText(pdf).contains("Blatt 1"));
}

void TstTfRep::brokenTemplateShowsWhere()
{
    m_f->addInvoice(1, "Meier");
    QDir().mkpath(m_f->runner->ReportPath);
    QFile broken(m_f->runner->ReportPath + "Auftrag1.fr3");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<?xml version=\"1.0\"?>\n<report>\n  <page widht=\"1\"/>\n</report>\n");
    broken.close();
    m_f->script->ok();
    QVERIFY(exportPdf().isEmpty());
    QVERIFY2(m_f->script->texts().last().contains("Zeile 3"), qPrintable(m_f->script->texts().last()));
    QVERIFY(!QFile::exists(m_f->box->path("out/rechnung.pdf"))); // no silent fall-back
}

// exec by name prefers a file in ReportPath over the built-in template. Writing the built-in as
// "auftrag1.FR3" has to succeed, so the built-in lookup ignores case. An unknown name is refused
// with its name in the message.
void TstTfRep::fileBeforeBuiltIn()
{
    m_f->addInvoice(1, "Meier");
    ReportData data;
    m_f->rep->prepareData(data);
    m_f->runner->ExportFile = m_f->box->path("a.pdf");
    QVERIFY(m_f->runner->exec("Auftrag1", "e", data));
    QCOMPARE(m_f->runner->Status, QString("Auftrag1(r)"));
    QVERIFY(writeOwnLayout("Auftrag1.fr3", "auftrag1.FR3"));
    // Cleared before the second run, which must then find the file just written.
    m_f->runner->LastReport.clear();
    QVERIFY(m_f->runner->exec("Auftrag1", "e", data));
    QCOMPARE(m_f->runner->Status, QString("Auftrag1(f)"));
    QVERIFY(pdfText(m_f->box->path("a.pdf")).contains("Blatt 1"));
    m_f->script->ok();
    QVERIFY(!m_f->runner->exec("Gibtsnicht", "e", data));
    QCOMPARE(m_f->script->texts().last(), QString("Report nicht gefunden!\nGibtsnicht"));
}

// The name is chosen without an extension; with .pdf added it hits an existing file, so the export
// asks. Answering no refuses and keeps the old bytes.
void TstTfRep::exportAsksBeforeOverwriting()
{
    m_f->addInvoice(1, "Meier");
    m_f->addPosition(1, 10);
    const QString file = m_f->box->path("Rechnung.pdf");
    m_f->box->writeFile("Rechnung.pdf", "alt");
    m_f->dbm->VarForm.ReportIndex = 1;
    m_f->script->chooseFile(m_f->box->path("Rechnung")).no();
    QVERIFY(!m_f->rep->Pr("e"));
    QCOMPARE(m_f->script->texts().last(), QString::fromUtf8("Datei überschreiben?"));
    QCOMPARE(m_f->box->readFile("Rechnung.pdf"), QByteArray("alt"));
    // A name chosen with its extension was asked about by the save dialog itself.
    setShellOpenHandler([](const QString &) { return true; });
    m_f->script->chooseFile(file);
    QVERIFY(m_f->rep->Pr("e"));
    QVERIFY(m_f->box->readFile("Rechnung.pdf").startsWith("%PDF-1.7"));
    setShellOpenHandler({});
    // .abc is no export format the runner knows, so Pr refuses and names the extension.
    m_f->script->chooseFile(m_f->box->path("Rechnung.abc")).ok();
    QVERIFY(!m_f->rep->Pr("e"));
    QCOMPARE(m_f->script->texts().last(), QString("Format nicht definiert (.abc)!"));
}

void TstTfRep::unwritableFileReported()
{
    m_f->addInvoice(1, "Meier");
    m_f->dbm->VarForm.ReportIndex = 1;
    // The parent folders of this path do not exist; the export must be refused with a message and
    // leave no file.
    m_f->runner->ExportFile = m_f->box->path("fehlt/ordner/x.pdf");
    m_f->script->ok();
    QVERIFY(!m_f->rep->Pr("e"));
    // On failure the message shows every text the script saw, joined by "|".
    QVERIFY2(m_f->script->texts().last().contains("nicht geschrieben werden"), qPrintable(m_f->script->texts().join("|")));
    QVERIFY(!QFile::exists(m_f->runner->ExportFile));
}

void TstTfRep::defaultTemplateWrittenOnce()
{
    // SaveAllRep writes the missing built-in template and returns 1. Once the user's file exists
    // it writes nothing (0), not even AuftragIntern.fr3, and keeps the user's bytes.
    QCOMPARE(m_f->runner->SaveAllRep({}, 0, "Auftrag1.fr3"), 1);
    const QString file = m_f->runner->ReportPath + "Auftrag1.fr3";
    QVERIFY(QFile::exists(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    QCOMPARE(m_f->runner->SaveAllRep({}, 0, "Auftrag1.fr3"), 0);
    QVERIFY(!QFile::exists(m_f->runner->ReportPath + "AuftragIntern.fr3"));
    QFile g(file);
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(g.readAll(), QByteArray("mine"));
}

QTEST_MAIN(TstTfRep)
#include "tst_tfrep.moc"
