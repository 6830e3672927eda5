// The address page: today's date on a new address, the field buttons added once, new, edit and
// delete reaching the file, leaving with a bad value, the address block on the clipboard, the
// notes' editor and the vCard window opened by their buttons.
#include "dialogscript.h"
#include "fieldvalues.h"
#include "pagefixture.h"
#include "scriptedprompter.h"
#include "tbtdlg.h"
#include "tableprovider.h"
#include "tdbframe.h"
#include "tdbmemoform.h"
#include "tdbvcf.h"
#include "tformadr.h"
#include "tkbutton.h"
#include "userformats.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Qt Test runs init before and cleanup after every test slot, so each test starts from a new
// fixture and a new page.
class TstTFormAdr : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void newAddressShowsToday();
    void fieldButtonsAddedOnce();
    void newEditDeleteReachFile();
    void exitWithBadDateKeepsEdit();
    void addressToClipboard();
    void externalAddressBookShown();
    void buttonsOpenNotesAndVCard();

private:
    std::unique_ptr<PageFixture> m_fx;
    // Not owned here: the page is a child widget of the fixture's host, and no test deletes it on
    // its own.
    TFormAdr *m_page = nullptr;
};

void TstTFormAdr::init()
{
    m_fx = std::make_unique<PageFixture>();
    // The fixture is made first because the page is built as a child of its host.
    m_page = new TFormAdr(m_fx->host());
    m_page->resize(800, 500);
    m_fx->host()->show();
}

void TstTFormAdr::cleanup()
{
    m_fx.reset();
}

void TstTFormAdr::layout()
{
    // Only what the constructor sets up is checked, so init is not called: three tabs with these
    // captions, the first one current, the button captions and the copy button's tool tip.
    QCOMPARE(m_page->PageControl1->count(), 3);
    QCOMPARE(m_page->PageControl1->tabText(0), QString("Kontakt"));
    QCOMPARE(m_page->PageControl1->tabText(1), QString("Notizen"));
    QCOMPARE(m_page->PageControl1->tabText(2), QString("Code"));
    QCOMPARE(m_page->PageControl1->currentIndex(), 0);
    QCOMPARE(m_page->btNew->Caption[0], QString("Neue Adresse"));
    QCOMPARE(m_page->btDel->Caption[0], QString("Adresse löschen"));
    QVERIFY(m_page->btVCard->isEnabled());
    QVERIFY(m_page->bZoom->isEnabled());
    QCOMPARE(m_page->btAdrCopy->toolTip(), QString("Adresse in Zwischenablage"));
}

void TstTFormAdr::newAddressShowsToday()
{
    // init is called before the page's new and exit actions in every test that touches the data.
    m_page->init();
    m_page->btNewClick();
    QCOMPARE(DBM->aAdresse.state(), db::DatasetState::Insert);
    // The date comes from the sandbox's fixed clock, so the comparison holds on any day the test
    // runs.
    QCOMPARE(DBM->aAdresse.fieldByName("Datum")->asDateTime().date(), Sandbox::fixedNow().date());
    // The edit must show exactly the field's own string form, not a separately formatted date.
    QCOMPARE(m_page->eDate->text(), DBM->aAdresse.fieldByName("Datum")->asString());
    QVERIFY(m_page->eDate->text().contains("2026"));
    QVERIFY(m_page->eKontakt->text().isEmpty());
}

void TstTFormAdr::fieldButtonsAddedOnce()
{
    // Five buttons in all: one each on eDate, eEMail and eURL, and two on eKontakt.
    QCOMPARE(BtDlg->count(), 5);
    QCOMPARE(BtDlg->rData(m_page->eDate)->Kind, QString("cal"));
    QCOMPARE(BtDlg->rData(m_page->eEMail)->Kind, QString("mail"));
    QCOMPARE(BtDlg->rData(m_page->eURL)->Kind, QString("web"));
    QVERIFY(BtDlg->rData(m_page->eKontakt, "date"));
    QVERIFY(BtDlg->rData(m_page->eKontakt, "cal"));
    new TFormAdr(m_fx->host()); // a page made again adds no second set
    QCOMPARE(BtDlg->count(), 5);
}

void TstTFormAdr::newEditDeleteReachFile()
{
    m_page->init();
    m_page->btNewClick();
    // The apostrophe and ampersand in the names must survive the insert, as the file query below
    // shows.
    QTest::keyClicks(m_page->eFirma, "O'Neil & Co");
    QTest::keyClicks(m_page->eName, "O'Neil");
    QTest::keyClicks(m_page->DBEdit15, "Zug");
    // The customer check box lives on the third tab, which is made current before it is clicked;
    // after the post the Kunde column reads 1.
    m_page->PageControl1->setCurrentIndex(2);
    QTest::mouseClick(m_page->findChild<QWidget *>("cbKunde"), Qt::LeftButton, {}, QPoint(5, 10));
    // Leaving the page posts the pending insert, so the dataset is back in Browse.
    m_page->form_exit();
    QCOMPARE(DBM->aAdresse.state(), db::DatasetState::Browse);
    QCOMPARE(m_fx->fileValue("select Firma || '|' || Ort || '|' || Kunde from Adresse").toString(),
             QString("O'Neil & Co|Zug|1"));
    // DBText1 shows the number the file gave the new row.
    QCOMPARE(m_page->DBText1->text(), m_fx->fileValue("select Adrnr from Adresse").toString());

    // Typing into a posted record starts an edit that the next exit writes.
    QTest::keyClicks(m_page->eTelP, "044 123");
    m_page->form_exit();
    QCOMPARE(m_fx->fileValue("select TelefonP from Adresse").toString(), QString("044 123"));

    ScriptedPrompter script;
    // The delete asks first; the scripted yes lets it go through.
    script.yes();
    m_page->btDelClick();
    QCOMPARE(m_fx->fileValue("select count(*) from Adresse").toInt(), 0);
}

void TstTFormAdr::exitWithBadDateKeepsEdit()
{
    m_fx->fileExec("insert into Adresse (Name) values ('Meier')");
    m_page->init();
    // Not a valid date, so posting fails.
    QTest::keyClicks(m_page->DBEdit10, "32.13.");
    ScriptedPrompter script;
    script.ok();
    m_page->form_exit();
    // One message for the bad value; the record stays in Edit and the birth date in the file stays
    // null.
    QCOMPARE(script.asked().size(), 1);
    QCOMPARE(DBM->aAdresse.state(), db::DatasetState::Edit);
    QVERIFY(m_fx->fileValue("select Geburtsdat from Adresse").isNull());
}

void TstTFormAdr::addressToClipboard()
{
    m_fx->fileExec("insert into Adresse (Anrede, Firma, Name, Vorname, Strasse, PLZ, Ort) "
                   "values ('Herr', 'Muster AG', 'Meier', 'Hans', 'Weg 1', '8000', 'Zürich')");
    m_page->init();
    // Emptied first so the text read back can only come from the click.
    QApplication::clipboard()->clear();
    QTest::mouseClick(m_page->btAdrCopy, Qt::LeftButton);
    const QString text = QApplication::clipboard()->text();
    // The page copies what dbAddress gives with false; for this row that text has the company but
    // not the salutation.
    QCOMPARE(text, dbAddress(&DBM->aAdresse, false));
    QVERIFY(text.contains("Muster AG"));
    QVERIFY(!text.contains("Herr"));
}

void TstTFormAdr::externalAddressBookShown()
{
    m_page->init();
    QCOMPARE(m_page->DBFrame->dataset(), &DBM->aAdresse);
    // An address book of its own (here a second reader of the same table) takes the place of
    // the internal one, as the data module does when one is configured.
    m_fx->fileExec("insert into Adresse (Name) values ('Extern')");
    // ADOAdresse reads the same Adresse table through its own provider; pointing dbAdresse at it
    // is what makes the next init show it.
    DBM->ADOAdresse.setProvider(std::make_shared<db::TableProvider>(DBM->ABSDatabase1, "Adresse"));
    DBM->ADOAdresse.open();
    DBM->dbAdresse.setDataset(&DBM->ADOAdresse);
    m_page->init();
    QCOMPARE(m_page->DBFrame->dataset(), &DBM->ADOAdresse);
    // The outside book has a single row, so the edit shows its name.
    QCOMPARE(m_page->eName->text(), QString("Extern"));
    m_page->btNewClick();
    QCOMPARE(DBM->ADOAdresse.state(), db::DatasetState::Insert);
    QVERIFY(m_page->eDate->text().isEmpty()); // no default date in an outside address book
    // The insert is cancelled so the outside dataset is not left in Insert when the fixture goes.
    DBM->ADOAdresse.cancel();
}

void TstTFormAdr::buttonsOpenNotesAndVCard()
{
    m_page->init();
    // The global form pointers are set for the clicks and cleared right after, since both forms
    // are children of the host, which cleanup destroys.
    dbMemoForm = new TdbMemoForm(m_fx->host());
    dbVcf = new TdbVcf(m_fx->host());
    DialogScript script;
    // DialogScript records each dialog the buttons open, in order: the notes' editor first, then
    // the vCard window.
    m_page->bZoom->click();
    m_page->btVCard->Click();
    dbMemoForm = nullptr;
    dbVcf = nullptr;
    QCOMPARE(script.seen().size(), 2);
    QCOMPARE(script.seen()[0].caption, QString("Edit: Notizen"));
    QCOMPARE(script.seen()[1].caption, QString("VCard"));
}

QTEST_MAIN(TstTFormAdr)
#include "tst_tformadr.moc"
