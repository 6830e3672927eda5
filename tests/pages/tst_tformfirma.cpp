// The company page: leaving it saves the parameters and posts the record; the invoice rules see
// rounding and VAT mode as the page shows them; entering shows what another instance wrote; a
// locked file keeps the edit; "Kopfzeile" opens the letterhead editor.
#include "dialogscript.h"
#include "messages.h"
#include "pagefixture.h"
#include "radiogroup.h"
#include "scriptedprompter.h"
#include "tdbrtfform.h"
#include "tformfirma.h"
#include "tkbutton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>

class TstTFormFirma : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void exitSavesParamsAndPosts();
    void rulesSeeUnsavedChoice();
    void enterShowsWhatOthersWrote();
    void exitWhileFileLockedKeepsEdit();
    void kopfzeileOpensLetterhead();

private:
    std::unique_ptr<PageFixture> m_fx;
    TFormFirma *m_page = nullptr;
};

void TstTFormFirma::init()
{
    m_fx = std::make_unique<PageFixture>();
    m_page = new TFormFirma(m_fx->host());
    m_fx->host()->show();
    m_page->init();
}

void TstTFormFirma::cleanup()
{
    m_fx.reset();
    QVERIFY(!DBM); // the page gave its hooks back before the data module went
}

void TstTFormFirma::layout()
{
    QVERIFY(m_page->btKopf->isEnabled());
    QCOMPARE(m_page->btKopf->Caption[0], QString("Kopfzeile"));
    QVERIFY(m_page->btLogo->isEnabled());
    QCOMPARE(m_page->btLogo->Caption[0], QString("Firmenlogo (Bild)"));
    QVERIFY(m_page->gZFeld->isHidden());
    QCOMPARE(m_page->eMwstArt->items(), QStringList({"zuzüglich MwSt (Betrag netto)", "inklusive MwSt (Betrag brutto)"}));
    QCOMPARE(m_page->eFussL->document()->defaultTextOption().alignment(), Qt::AlignLeft);
    QCOMPARE(m_page->eFussM->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    QCOMPARE(m_page->eFussR->document()->defaultTextOption().alignment(), Qt::AlignRight);
}

void TstTFormFirma::exitSavesParamsAndPosts()
{
    QTest::keyClicks(m_page->eOrt, "Bern");
    QTest::keyClicks(m_page->eRgNrDisp, "Nr. #R/#Z");
    m_page->eFussM->setFocus();
    QTest::keyClicks(m_page->eFussM, "Bank 123");
    QTest::mouseClick(m_page->eMwstArt->findChildren<QRadioButton *>().at(1), Qt::LeftButton);
    m_page->form_exit();
    QCOMPARE(DBM->aFirma.state(), db::DatasetState::Browse);
    QCOMPARE(m_fx->fileValue("select Ort || '|' || FussC || '|' || MwStArt from Firma").toString(),
             QString("Bern|Bank 123|2"));
    QVERIFY(m_fx->fileValue("select Param from Firma").toString().contains("RgNrDisp=Nr. #R/#Z\r\n"));
}

void TstTFormFirma::rulesSeeUnsavedChoice()
{
    QVERIFY(!DBM->inclusiveMode());
    QCOMPARE(DBM->positionStep(), Decimal(1, 2));
    QTest::mouseClick(m_page->eMwstArt->findChildren<QRadioButton *>().at(1), Qt::LeftButton);
    QTest::mouseClick(m_page->eRund05, Qt::LeftButton, {}, QPoint(5, 8));
    QCOMPARE(m_page->vatMode(), 2);
    QVERIFY(DBM->inclusiveMode());
    QCOMPARE(DBM->positionStep(), Decimal(5, 2));
    QCOMPARE(m_fx->fileValue("select coalesce(MwStArt, 0) from Firma").toInt(), 0); // not saved yet
}

void TstTFormFirma::enterShowsWhatOthersWrote()
{
    m_fx->fileExec("update Firma set Ort = 'Zug', MwStArt = 1");
    QString param = m_fx->fileValue("select Param from Firma").toString();
    param.replace("[Param]\r\n", "[Param]\r\nRgNrDisp=R-#R\r\n");
    m_fx->fileExec("update Firma set Param = ?", {param});
    m_page->init();
    QCOMPARE(m_page->eOrt->text(), QString("Zug"));
    QCOMPARE(m_page->eMwstArt->itemIndex(), 0);
    QCOMPARE(m_page->eRgNrDisp->text(), QString("R-#R"));
}

void TstTFormFirma::exitWhileFileLockedKeepsEdit()
{
    QTest::keyClicks(m_page->eWaehrung, "CHF");
    m_fx->lockFile();
    ScriptedPrompter script;
    script.ok();
    m_page->form_exit();
    m_fx->unlockFile();
    QCOMPARE(script.asked().size(), 1);
    QVERIFY(script.texts().first().contains("gesperrt")); // the direct table says why
    QCOMPARE(DBM->aFirma.state(), db::DatasetState::Edit);
    QCOMPARE(m_page->eWaehrung->text(), QString("CHF"));
    QVERIFY(m_fx->fileValue("select Waehrung from Firma").isNull());
    m_page->form_exit();
    QCOMPARE(m_fx->fileValue("select Waehrung from Firma").toString(), QString("CHF"));
}

void TstTFormFirma::kopfzeileOpensLetterhead()
{
    dbRtfForm = new TDBRtfForm(m_fx->host());
    DialogScript script;
    m_page->btKopf->Click();
    dbRtfForm = nullptr;
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen()[0].caption, "Briefkopf - " + AppTitle());
}

QTEST_MAIN(TstTFormFirma)
#include "tst_tformfirma.moc"
