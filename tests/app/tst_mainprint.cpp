// The main window's invoice commands: preview, print and PDF of the data module's current
// invoice, on a real database, and the delivered layout written out when the window is shown.
#include "files.h"
#include "globals.h"
#include "programfixture.h"
#include "startup.h"
#include "tauftragmain.h"
#include "tdbm.h"
#include "tfpr.h"
#include "tfprwindow.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QToolButton>

namespace {
// Extracts the PDF's text with pdftotext, keeping the layout and reading it from standard output;
// gives empty text when the tool writes nothing within a minute.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

// Each test runs on a fresh ProgramFixture; cleanup checks that every scripted answer was used and
// nothing unexpected was asked.
class TstMainPrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void itemsFollowTheDatabase();
    void pdfOfTheCurrentInvoice();
    void printOfTheCurrentInvoice();
    void previewInTheWindow();
    void noInvoiceRefused();
    void layoutWrittenOnceWhenShown();

private:
    std::unique_ptr<ProgramFixture> m_f;
};

void TstMainPrint::init()
{
    m_f = std::make_unique<ProgramFixture>();
}

void TstMainPrint::cleanup()
{
    // The lookup set in printOfTheCurrentInvoice captures a local by reference, so it is cleared
    // before anything could call it after that test.
    TFPr::setPrinterLookup({});
    m_f->closeWindows();
    // The counts are read after the windows close, as closing may still ask, and compared only
    // after the fixture is gone, because a failing QCOMPARE returns at once.
    const int unexpected = m_f->script->unexpected(), unanswered = m_f->script->unanswered();
    m_f.reset();
    QCOMPARE(unexpected, 0);
    QCOMPARE(unanswered, 0);
}

void TstMainPrint::itemsFollowTheDatabase()
{
    AuftragMain->show();
    const QStringList items = {"mnPreview", "mnPrint", "mnPdf"};
    // No database is open yet, so all three commands are disabled.
    for (const QString &name : items)
        QVERIFY2(!AuftragMain->action(name)->isEnabled(), qPrintable(name));
    QCOMPARE(AuftragMain->action("mnPreview")->text(), QString("Rechnung &Vorschau"));
    QCOMPARE(AuftragMain->action("mnPrint")->text(), QString("Rechnung &drucken"));
    QCOMPARE(AuftragMain->action("mnPdf")->text(), QString("&PDF erstellen"));
    // Answers the question to create the database in DbOpen.
    m_f->script->yes();
    AuftragMain->DbOpen();
    QVERIFY(AuftragMain->menu("mnAusgabe")->isEnabled());
    for (const QString &name : items)
        QVERIFY2(AuftragMain->action(name)->isEnabled(), qPrintable(name));
    // Closing the file disables the commands again.
    AuftragMain->action("acClose")->trigger();
    for (const QString &name : items)
        QVERIFY2(!AuftragMain->action(name)->isEnabled(), qPrintable(name));
}

void TstMainPrint::pdfOfTheCurrentInvoice()
{
    m_f->openWithInvoice();
    QStringList opened;
    setShellOpenHandler([&](const QString &target) {
        opened << target;
        return true;
    });
    // The chosen name has no suffix; the file written is Rechnung Meier.pdf.
    m_f->script->chooseFile(m_f->box->path("Rechnung Meier"));
    AuftragMain->action("mnPdf")->trigger();
    const QString text = pdfText(m_f->box->path("Rechnung Meier.pdf"));
    // 43,00 is 2 × 21,50 from the fixture's position, in German number format.
    QVERIFY2(text.contains("Meier") && text.contains("Beratung") && text.contains("43,00"), qPrintable(text));
    // The shell is asked to open exactly once, with the sandbox root, the folder holding the PDF,
    // not the PDF itself.
    QCOMPARE(opened, QStringList({m_f->box->root()}));
}

void TstMainPrint::printOfTheCurrentInvoice()
{
    m_f->openWithInvoice();
    const QString printed = m_f->box->path("gedruckt.pdf");
    // The printer is pointed at a PDF file so the printed text can be read back.
    TFPr::setPrinterLookup([&](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printed);
        return true;
    });
    AuftragMain->action("mnPrint")->trigger();
    QVERIFY(pdfText(printed).contains("Beratung"));
}

void TstMainPrint::previewInTheWindow()
{
    m_f->openWithInvoice();
    bool opened = false;
    // The assignment also supplies the handler's return value, true.
    setShellOpenHandler([&](const QString &) { return opened = true; });
    AuftragMain->action("mnPreview")->trigger();
    TFPrWindow *w = FPr->window();
    QVERIFY(w && w->isVisible());
    // One invoice with one position fits on one page.
    QCOMPARE(w->lPage->text(), QString("1 / 1"));
    QVERIFY(!opened); // no outside viewer
    w->close();
}

void TstMainPrint::noInvoiceRefused()
{
    AuftragMain->show();
    m_f->script->yes();
    AuftragMain->DbOpen();
    bool opened = false;
    setShellOpenHandler([&](const QString &) { return opened = true; });
    for (const char *item : {"mnPrint", "mnPreview", "mnPdf"}) {
        // Without an invoice each command shows one message, closed by this ok.
        m_f->script->ok();
        AuftragMain->action(item)->trigger();
        QCOMPARE(m_f->script->texts().last(), QString("Auftrag fehlt!"));
    }
    QVERIFY(!opened);
    // The PDF command stops before asking for a file name.
    QCOMPARE(m_f->script->filesAsked().size(), 0);
}

void TstMainPrint::layoutWrittenOnceWhenShown()
{
    const QString file = FPr->ReportPath + "Auftrag1.fr3";
    // The fixture has made the windows but not shown them, and the layout file does not exist yet.
    QVERIFY(!QFile::exists(file));
    AuftragMain->show();
    // mid turns the absolute path into one relative to the sandbox: a root of /s and a file
    // /s/r/A.fr3 give r/A.fr3.
    QCOMPARE(m_f->box->readFile(file.mid(m_f->box->root().size() + 1)), TFPr::resourceTemplate("Auftrag1.fr3"));
    m_f->box->writeFile(file.mid(m_f->box->root().size() + 1), "mine");
    // New windows are made and shown again over the changed file.
    DestroyWindows();
    CreateWindows();
    AuftragMain->show();
    QCOMPARE(m_f->box->readFile(file.mid(m_f->box->root().size() + 1)), QByteArray("mine")); // never overwritten
}

QTEST_MAIN(TstMainPrint)
#include "tst_mainprint.moc"
