// The article page: extra fields by the company's captions, new, edit and delete reaching the
// file, leaving the page with a pending edit, the supplier's address chosen in the record window.
#include "dialogscript.h"
#include "pagefixture.h"
#include "scriptedprompter.h"
#include "tdbform.h"
#include "tdbframe.h"
#include "tformarticle.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// Each slot gets a new fixture and page from init, as in the other page tests.
class TstTFormArticle : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gridAndNavigator();
    void extraFieldsFollowCaptions_data();
    void extraFieldsFollowCaptions();
    void newEditDeleteReachFile();
    void exitWithBadValueKeepsEdit();
    void exitWhileFileLockedKeepsEdit();
    void deleteLeavesPositions();
    void enterShowsWhatOthersWrote();
    void supplierAddressPicked();
    void deleteKeyEmptiesVatCode();

private:
    std::unique_ptr<PageFixture> m_fx;
    // Not owned here; a child widget of the fixture's host.
    TFormArticle *m_page = nullptr;
};

void TstTFormArticle::init()
{
    m_fx = std::make_unique<PageFixture>();
    m_page = new TFormArticle(m_fx->host());
    m_page->resize(800, 500);
    m_fx->host()->show();
}

void TstTFormArticle::cleanup()
{
    m_fx.reset();
}

void TstTFormArticle::gridAndNavigator()
{
    m_page->init();
    TDBFrame *frame = m_page->DBFrame;
    // The frame browses aArtikel; its grid is read-only because records are edited in the panel.
    QCOMPARE(frame->dataset(), &DBM->aArtikel);
    QVERIFY(!frame->gridEditable()); // edited in the panel, not in the grid
    QVERIFY(frame->AutoPosx);
    QStringList headers;
    for (int c = 0; c < frame->DBGrid->model()->columnCount(); ++c)
        headers << frame->DBGrid->model()->headerData(c, Qt::Horizontal).toString();
    // Lowercased before comparing, so only the column names and their order count.
    QCOMPARE(headers.join(',').toLower(), QString("artikelnr,artikelgruppe,einheit,mwstc,bezeichnung,preis"));
    // QVERIFY2 names the navigator item that failed.
    for (const char *shown : {"btRec", "btFirst", "btSearch", "btFilter", "btRefresh", "btInsert", "btUpdate",
                              "btDelete", "btCancel", "btPost", "btTool", "mnDuplicate", "mnSet", "mnChg", "mnDelAll"})
        QVERIFY2(frame->DBNavi->shows(shown), shown);
    for (const char *hidden : {"btSort", "btExit", "btPrint", "mnBackup"})
        QVERIFY2(!frame->DBNavi->shows(hidden), hidden);
}

void TstTFormArticle::extraFieldsFollowCaptions_data()
{
    QTest::addColumn<QStringList>("captions");
    // One caption per extra field, written to ZFeld1 to ZFeld3; the third row shows that a single
    // space counts as no caption.
    QTest::newRow("none") << QStringList{"", "", ""};
    QTest::newRow("first and third") << QStringList{"Farbe", "", "Größe"};
    QTest::newRow("blank only") << QStringList{" ", "Länge", ""};
}

void TstTFormArticle::extraFieldsFollowCaptions()
{
    QFETCH(QStringList, captions);
    // The captions are set before init so the page it builds shows them.
    for (int i = 0; i < 3; ++i)
        DBM->VarForm.setValue("ZFeld" + QString::number(i + 1), captions[i]);
    m_page->init();
    for (int i = 0; i < 3; ++i) {
        const QString caption = captions[i].trimmed();
        // A field and its label are hidden exactly when the trimmed caption is empty, e.g. " "
        // hides the first pair and gives its label the text "".
        QCOMPARE(m_page->eFeld[i]->isHidden(), caption.isEmpty());
        QCOMPARE(m_page->lFeld[i]->isHidden(), caption.isEmpty());
        QCOMPARE(m_page->lFeld[i]->text(), caption);
    }
}

void TstTFormArticle::newEditDeleteReachFile()
{
    m_page->init();
    m_page->btNewClick();
    QCOMPARE(DBM->aArtikel.state(), db::DatasetState::Insert);
    QTest::keyClicks(m_page->eArtNr, "A-1");
    QTest::keyClicks(m_page->DBEdit13, "Schraube");
    // The price typed with a decimal comma is stored as 1.5.
    QTest::keyClicks(m_page->DBEdit14, "1,50");
    m_page->form_exit();
    QCOMPARE(DBM->aArtikel.state(), db::DatasetState::Browse);
    QCOMPARE(m_fx->fileValue("select Bezeichnung from Artikel where ArtikelNr='A-1'").toString(), QString("Schraube"));
    QCOMPARE(m_fx->fileValue("select Preis from Artikel where ArtikelNr='A-1'").toDouble(), 1.5);

    // Typing into the posted record puts the dataset into Edit by itself, before any exit.
    QTest::keyClicks(m_page->DBEdit13, " M4");
    QCOMPARE(DBM->aArtikel.state(), db::DatasetState::Edit);
    m_page->form_exit();
    QCOMPARE(m_fx->fileValue("select Bezeichnung from Artikel where ArtikelNr='A-1'").toString(), QString("Schraube M4"));

    ScriptedPrompter script;
    // The first delete is answered no and keeps the row; the second, yes, removes it, and both ask
    // the same question.
    script.no().yes();
    m_page->btDelClick(); // answered no
    QCOMPARE(m_fx->fileValue("select count(*) from Artikel").toInt(), 1);
    m_page->btDelClick();
    QCOMPARE(script.texts(), QStringList({"Datensatz löschen?", "Datensatz löschen?"}));
    QCOMPARE(m_fx->fileValue("select count(*) from Artikel").toInt(), 0);
}

void TstTFormArticle::exitWithBadValueKeepsEdit()
{
    m_page->btNewClick();
    QTest::keyClicks(m_page->eArtNr, "A-2");
    // Not a number for the price field, so the post fails.
    QTest::keyClicks(m_page->DBEdit14, "zwei");
    ScriptedPrompter script;
    script.ok();
    m_page->form_exit();
    QCOMPARE(script.asked().size(), 1); // the field's error, shown
    QCOMPARE(DBM->aArtikel.state(), db::DatasetState::Insert);
    // The insert stays open with the bad text still in the edit and no row in the file.
    QCOMPARE(m_page->DBEdit14->text(), QString("zwei")); // kept for correcting
    QCOMPARE(m_fx->fileValue("select count(*) from Artikel").toInt(), 0);
}

void TstTFormArticle::exitWhileFileLockedKeepsEdit()
{
    m_page->btNewClick();
    QTest::keyClicks(m_page->eArtNr, "A-3");
    // With the file locked the post fails with an update error; the record keeps its typed number
    // in Insert.
    m_fx->lockFile();
    ScriptedPrompter script;
    script.ok();
    m_page->form_exit();
    m_fx->unlockFile();
    QCOMPARE(script.asked().size(), 1);
    QVERIFY(script.texts().first().startsWith("Fehler update"));
    QCOMPARE(DBM->aArtikel.state(), db::DatasetState::Insert);
    QCOMPARE(DBM->aArtikel.fieldByName("ArtikelNr")->asString(), QString("A-3"));
    // After unlocking, the same exit writes the row.
    m_page->form_exit(); // the lock is gone: now it is written
    QCOMPARE(m_fx->fileValue("select count(*) from Artikel where ArtikelNr='A-3'").toInt(), 1);
}

void TstTFormArticle::deleteLeavesPositions()
{
    m_fx->fileExec("insert into Artikel (ArtikelNr, Bezeichnung, Preis) values ('B-7', 'Mutter', 0.2)");
    // A position in AufPos refers to the article by number.
    m_fx->fileExec("insert into AufPos (AuftrNr, SortNr, ArtikelNr, Bezeichnung, Preis, Menge) "
                   "values (5, 1, 'B-7', 'Mutter', 0.2, 3)");
    m_page->init();
    QCOMPARE(DBM->aArtikel.recordCount(), 1);
    ScriptedPrompter script;
    script.yes();
    m_page->btDelClick();
    QCOMPARE(m_fx->fileValue("select count(*) from Artikel").toInt(), 0);
    // The article goes but the position stays, with its own copies of description, price and
    // quantity; the quantity reads back as 3.0 in the concatenated text.
    QCOMPARE(m_fx->fileValue("select Bezeichnung || '|' || Preis || '|' || Menge from AufPos where ArtikelNr='B-7'").toString(),
             QString("Mutter|0.2|3.0"));
}

void TstTFormArticle::enterShowsWhatOthersWrote()
{
    m_page->init();
    // The article list is empty at the first init.
    QCOMPARE(DBM->aArtikel.recordCount(), 0);
    m_fx->fileExec("insert into Artikel (ArtikelNr) values ('C-1')");
    m_fx->fileExec("insert into MwSt (MwStC, Satz, MwStText) values ('N', 8.1, 'Normal')");
    // A second init rereads both the articles and the VAT codes inserted behind the page's back.
    m_page->init();
    QCOMPARE(DBM->aArtikel.recordCount(), 1);
    QCOMPARE(m_page->DBLookupComboBox4->count(), 1); // the VAT code added elsewhere is offered
    QVERIFY(m_page->DBLookupComboBox4->itemText(0).startsWith("N"));
}

void TstTFormArticle::supplierAddressPicked()
{
    m_fx->fileExec("insert into Adresse (Adrnr, Firma, Name) values (3, 'Alpha AG', 'Ammann')");
    m_fx->fileExec("insert into Adresse (Adrnr, Firma, Name) values (9, 'Beta GmbH', 'Berger')");
    m_fx->fileExec("insert into Artikel (ArtikelNr, AdrNr) values ('D-1', 3)");
    // Refreshed so aAdresse sees the rows inserted straight into the file.
    DBM->aAdresse.refresh();
    m_page->init();
    DialogScript dialogs;
    int openedOn = 0;
    // Runs when the record window opens: it notes the current address, moves to the last one (9)
    // and presses the take-over button.
    dialogs.inspect([&](QDialog &d) {
        openedOn = int(DBM->aAdresse.fieldByName("Adrnr")->asInteger()); // on the article's supplier
        DBM->aAdresse.last();
        QTest::mouseClick(findButton(d, "OK - übernehmen"), Qt::LeftButton);
    });
    m_page->Button17Click();
    // The window opened on the article's supplier, 3.
    QCOMPARE(openedOn, 3);
    QCOMPARE(dialogs.seen().first().caption, QString("Adresse"));
    m_page->form_exit();
    // After the exit the file holds the picked address 9.
    QCOMPARE(m_fx->fileValue("select AdrNr from Artikel where ArtikelNr='D-1'").toInt(), 9);

    // The second pick is cancelled, so the article stays in Browse with supplier 9.
    dialogs.press("Abbrechen"); // cancelled: the article keeps its supplier
    m_page->Button17Click();
    QCOMPARE(DBM->aArtikel.state(), db::DatasetState::Browse);
    QCOMPARE(DBM->aArtikel.fieldByName("AdrNr")->asInteger(), 9);
}

void TstTFormArticle::deleteKeyEmptiesVatCode()
{
    m_fx->fileExec("insert into MwSt (MwStC, Satz, MwStText) values ('R', 2.6, 'Reduziert')");
    m_fx->fileExec("insert into Artikel (ArtikelNr, MwstC) values ('E-1', 'R')");
    m_page->init();
    // The article's code R is the only VAT code, so it is at index 0.
    QCOMPARE(m_page->DBLookupComboBox4->currentIndex(), 0);
    QTest::keyClick(m_page->DBLookupComboBox4, Qt::Key_Delete);
    // Delete clears the choice, and the exit writes a null code.
    QCOMPARE(m_page->DBLookupComboBox4->currentIndex(), -1);
    m_page->form_exit();
    QVERIFY(m_fx->fileValue("select MwstC from Artikel").isNull());
}

QTEST_MAIN(TstTFormArticle)
#include "tst_tformarticle.moc"
