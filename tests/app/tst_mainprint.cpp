// The main window's invoice commands: preview, print and PDF of the data module's current
// invoice, on a real database, and the delivered layout written out when the window is shown.
#include "files.h"
#include "globals.h"
#include "sandbox.h"
#include "scriptedprompter.h"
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
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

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
    void openWithInvoice();
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<ScriptedPrompter> m_script;
};

void TstMainPrint::init()
{
    QCoreApplication::setApplicationName("Kolvane");
    m_box = std::make_unique<Sandbox>();
    useGermanFormats();
    m_script = std::make_unique<ScriptedPrompter>();
    CreateWindows();
}

void TstMainPrint::cleanup()
{
    TFPr::setPrinterLookup({});
    setShellOpenHandler({});
    DestroyWindows();
    const int unexpected = m_script->unexpected();
    const int unanswered = m_script->unanswered();
    m_script.reset();
    m_box.reset();
    QCOMPARE(unexpected, 0);
    QCOMPARE(unanswered, 0);
}

void TstMainPrint::openWithInvoice()
{
    AuftragMain->show();
    m_script->yes(); // create the database
    AuftragMain->DbOpen();
    db::Dataset &a = DBM->aAuftrag;
    a.append();
    a.fieldByName("Rechnung")->setValue(2017);
    a.fieldByName("Name")->setValue("Meier");
    a.post();
    db::Dataset &p = DBM->aPos;
    p.append();
    p.fieldByName("Menge")->setValue(2);
    p.fieldByName("Preis")->setValue(21.5);
    p.fieldByName("Bezeichnung")->setValue("Beratung");
    p.post();
}

void TstMainPrint::itemsFollowTheDatabase()
{
    AuftragMain->show();
    const QStringList items = {"mnPreview", "mnPrint", "mnPdf"};
    for (const QString &name : items)
        QVERIFY2(!AuftragMain->action(name)->isEnabled(), qPrintable(name));
    QCOMPARE(AuftragMain->action("mnPreview")->text(), QString("Rechnung &Vorschau"));
    QCOMPARE(AuftragMain->action("mnPrint")->text(), QString("Rechnung &drucken"));
    QCOMPARE(AuftragMain->action("mnPdf")->text(), QString("&PDF erstellen"));
    m_script->yes();
    AuftragMain->DbOpen();
    QVERIFY(AuftragMain->menu("mnAusgabe")->isEnabled());
    for (const QString &name : items)
        QVERIFY2(AuftragMain->action(name)->isEnabled(), qPrintable(name));
    AuftragMain->action("acClose")->trigger();
    for (const QString &name : items)
        QVERIFY2(!AuftragMain->action(name)->isEnabled(), qPrintable(name));
}

void TstMainPrint::pdfOfTheCurrentInvoice()
{
    openWithInvoice();
    QStringList opened;
    setShellOpenHandler([&](const QString &target) {
        opened << target;
        return true;
    });
    m_script->chooseFile(m_box->path("Rechnung Meier"));
    AuftragMain->action("mnPdf")->trigger();
    const QString text = pdfText(m_box->path("Rechnung Meier.pdf"));
    QVERIFY2(text.contains("Meier") && text.contains("Beratung") && text.contains("43,00"), qPrintable(text));
    QCOMPARE(opened, QStringList({m_box->root()}));
}

void TstMainPrint::printOfTheCurrentInvoice()
{
    openWithInvoice();
    const QString printed = m_box->path("gedruckt.pdf");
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
    openWithInvoice();
    bool opened = false;
    setShellOpenHandler([&](const QString &) { return opened = true; });
    AuftragMain->action("mnPreview")->trigger();
    TFPrWindow *w = FPr->window();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->lPage->text(), QString("1 / 1"));
    QVERIFY(!opened); // no outside viewer
    w->close();
}

void TstMainPrint::noInvoiceRefused()
{
    AuftragMain->show();
    m_script->yes();
    AuftragMain->DbOpen();
    bool opened = false;
    setShellOpenHandler([&](const QString &) { return opened = true; });
    for (const char *item : {"mnPrint", "mnPreview", "mnPdf"}) {
        m_script->ok();
        AuftragMain->action(item)->trigger();
        QCOMPARE(m_script->texts().last(), QString("Auftrag fehlt!"));
    }
    QVERIFY(!opened);
    QCOMPARE(m_script->filesAsked().size(), 0);
}

void TstMainPrint::layoutWrittenOnceWhenShown()
{
    const QString file = FPr->ReportPath + "Auftrag1.fr3";
    QVERIFY(!QFile::exists(file));
    AuftragMain->show();
    QCOMPARE(m_box->readFile(file.mid(m_box->root().size() + 1)), TFPr::resourceTemplate("Auftrag1.fr3"));
    m_box->writeFile(file.mid(m_box->root().size() + 1), "mine");
    DestroyWindows();
    CreateWindows();
    AuftragMain->show();
    QCOMPARE(m_box->readFile(file.mid(m_box->root().size() + 1)), QByteArray("mine")); // never overwritten
}

QTEST_MAIN(TstMainPrint)
#include "tst_mainprint.moc"
