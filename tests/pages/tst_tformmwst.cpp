// The VAT codes page: new, edit and delete reaching the file; an invalid pending row dropped
// silently when the page is left; a second code with an existing code refused.
#include "pagefixture.h"
#include "scriptedprompter.h"
#include "tformmwst.h"
#include "tkbutton.h"

#include <QLineEdit>
#include <QTest>

class TstTFormMwSt : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newEditDeleteReachFile();
    void invalidPendingRowDiscardedSilently();
    void existingCodeRefused();
    void refusedRowKeptBeforeClosing();

private:
    void typeCode(const QString &code, const QString &text, const QString &rate);
    std::unique_ptr<PageFixture> m_fx;
    TFormMwSt *m_page = nullptr;
};

void TstTFormMwSt::init()
{
    m_fx = std::make_unique<PageFixture>();
    m_page = new TFormMwSt(m_fx->host());
    m_fx->host()->show();
    m_page->init();
}

void TstTFormMwSt::cleanup()
{
    m_fx.reset();
}

void TstTFormMwSt::typeCode(const QString &code, const QString &text, const QString &rate)
{
    m_page->btNewClick();
    QTest::keyClicks(m_page->eMwstC, code);
    QTest::keyClicks(m_page->DBEdit3, text);
    QTest::keyClicks(m_page->DBEdit6, rate);
}

void TstTFormMwSt::newEditDeleteReachFile()
{
    QCOMPARE(m_page->btNew->Caption[0], QString("Neuer Code"));
    typeCode("N", "Normal", "8,1");
    m_page->form_exit();
    QCOMPARE(m_fx->fileValue("select MwStText || '|' || Satz from MwSt where MwStC='N'").toString(), QString("Normal|8.1"));
    QTest::keyClicks(m_page->DBEdit3, "satz");
    m_page->form_exit();
    QCOMPARE(m_fx->fileValue("select MwStText from MwSt").toString(), QString("Normalsatz"));
    ScriptedPrompter script;
    script.yes();
    m_page->btDelClick();
    QCOMPARE(m_fx->fileValue("select count(*) from MwSt").toInt(), 0);
}

void TstTFormMwSt::invalidPendingRowDiscardedSilently()
{
    m_page->btNewClick();
    QTest::keyClicks(m_page->eMwstC, "X"); // text and rate are required
    ScriptedPrompter script;
    m_page->form_exit();
    QCOMPARE(script.asked().size(), 0);
    QCOMPARE(DBM->aMwst.state(), db::DatasetState::Browse);
    QCOMPARE(DBM->aMwst.recordCount(), 0);
    QCOMPARE(m_fx->fileValue("select count(*) from MwSt").toInt(), 0);
}

// Before the database is closed a row that cannot be written is told and kept, so that closing
// can ask whether to drop it; the lock gone, it is written.
void TstTFormMwSt::refusedRowKeptBeforeClosing()
{
    typeCode("R", "Reduziert", "2,6");
    m_fx->lockFile();
    ScriptedPrompter script;
    script.ok();
    m_page->leaveBeforeClosing();
    m_fx->unlockFile();
    QCOMPARE(script.texts().size(), 1);
    QVERIFY(DBM->HasUnsavedEdits());
    QCOMPARE(m_page->eMwstC->text(), QString("R"));
    QCOMPARE(m_fx->fileValue("select count(*) from MwSt").toInt(), 0);
    m_page->leaveBeforeClosing();
    QCOMPARE(m_fx->fileValue("select MwStText from MwSt where MwStC='R'").toString(), QString("Reduziert"));
    QCOMPARE(script.unexpected(), 0);
}

void TstTFormMwSt::existingCodeRefused()
{
    typeCode("N", "Normal", "8,1");
    m_page->form_exit();
    typeCode("N", "Doppelt", "7,7");
    ScriptedPrompter script;
    script.ok();
    m_page->form_exit();
    QCOMPARE(script.asked().size(), 1);
    QVERIFY(script.texts().first().startsWith("Fehler update"));
    QCOMPARE(DBM->aMwst.state(), db::DatasetState::Browse); // the refused row is dropped
    QCOMPARE(DBM->aMwst.recordCount(), 1);
    QCOMPARE(m_fx->fileValue("select count(*) from MwSt").toInt(), 1);
    QCOMPARE(m_fx->fileValue("select MwStText from MwSt").toString(), QString("Normal"));
}

QTEST_MAIN(TstTFormMwSt)
#include "tst_tformmwst.moc"
