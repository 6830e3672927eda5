// Closing the program or the file (or opening one, which closes it) while another instance
// holds the write lock: what the user typed could not be written, and it is dropped only when the user says "Verwerfen"; with
// "Abbrechen" the program and the file stay open with the typed values, which a later close
// writes.
#include "programfixture.h"

#include "globals.h"
#include "sqlconnection.h"
#include "tauftragmain.h"
#include "tdbm.h"
#include "tformadr.h"
#include "tformauftrag.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

class TstClosing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusedEditAsked_data();
    void refusedEditAsked();
    void nothingPendingNothingAsked();

private:
    void close(const QString &how);
    std::unique_ptr<ProgramFixture> m_f;
    std::unique_ptr<db::SqlConnection> m_other;
    int m_oldTimeout = 0;
};

void TstClosing::init()
{
    m_oldTimeout = db::SqlConnection::busyTimeoutMs();
    db::SqlConnection::setBusyTimeoutMs(200); // the lock held below fails a write quickly
    m_f = std::make_unique<ProgramFixture>();
    m_f->openWithInvoice();
    m_other = std::make_unique<db::SqlConnection>("AndereInstanz");
    m_other->open(DBM->FileName());
}

void TstClosing::cleanup()
{
    m_other.reset();
    m_f.reset();
    db::SqlConnection::setBusyTimeoutMs(m_oldTimeout);
}

void TstClosing::close(const QString &how)
{
    if (how == "program")
        AuftragMain->close();
    else if (how == "file")
        AuftragMain->acExec(AuftragMain->action("acClose"));
    else // opening a file closes the one open
        AuftragMain->acExec(AuftragMain->action("acOpen"));
}

void TstClosing::refusedEditAsked_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("discard");
    for (const char *page : {"tabAuftrag", "tabAdresse"})
        for (const char *how : {"program", "file", "open"})
            for (const bool discard : {false, true})
                QTest::newRow(qPrintable(QString("%1, %2, %3").arg(page, how, discard ? "Verwerfen" : "Abbrechen")))
                    << page << how << discard;
}

void TstClosing::refusedEditAsked()
{
    QFETCH(QString, page);
    QFETCH(QString, how);
    QFETCH(bool, discard);
    const QString file = DBM->FileName();
    AuftragMain->showPage(page);
    QLineEdit *edit = page == "tabAuftrag" ? FormAuftrag->edFirma : FormAdr->findChild<QLineEdit *>("eFirma");
    if (page == "tabAdresse")
        DBM->aAdresse.append();
    edit->setFocus();
    QTest::keyClicks(edit, "Getippt AG");
    const QString table = page == "tabAuftrag" ? "Auftrag" : "Adresse";

    const int before = m_f->script->asked().size();
    m_other->exec("begin immediate");
    auto unlock = qScopeGuard([this] { m_other->exec("rollback"); });
    m_f->script->ok(); // the refused write is told
    if (discard)
        m_f->script->ok(); // "Verwerfen"
    else
        m_f->script->cancel();
    close(how);
    unlock.dismiss();
    m_other->exec("rollback");

    const QList<BoxRequest> asked = m_f->script->asked().mid(before);
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked[0].text.contains("Fehler update"), qPrintable(asked[0].text));
    QCOMPARE(asked[1].kind, BoxRequest::Kind::Builder);
    QVERIFY2(asked[1].text.contains("nicht gespeichert") && asked[1].text.endsWith("Eingabe verwerfen?"),
             qPrintable(asked[1].text));
    QVERIFY(asked[1].attributes.contains("bt:dis,can"));
    QCOMPARE(m_f->script->unexpected(), 0);
    QCOMPARE(m_other->queryValue("select count(*) from " + table + " where Firma='Getippt AG'").toInt(), 0);

    if (discard) {
        QCOMPARE(DBM->Connected(), how == "open"); // opened again without the typed values
        QCOMPARE(AuftragMain->isVisible(), how != "program");
        QVERIFY(!DBM->HasUnsavedEdits());
        return;
    }
    // Kept: the program and the file are open, the typed value is in the edit and the record.
    QVERIFY(AuftragMain->isVisible());
    QVERIFY(DBM->Connected());
    QCOMPARE(edit->text(), QString("Getippt AG"));
    QVERIFY(DBM->HasUnsavedEdits());
    // The other instance is done: closing again writes what was typed, asking nothing.
    close(how);
    QCOMPARE(m_f->script->asked().size(), before + 2);
    QCOMPARE(DBM->Connected(), how == "open");
    QCOMPARE(m_other->queryValue("select count(*) from " + table + " where Firma='Getippt AG'").toInt(), 1);
    QVERIFY(QFileInfo::exists(file));
}

void TstClosing::nothingPendingNothingAsked()
{
    const int before = m_f->script->asked().size();
    m_other->exec("begin immediate"); // a lock alone stops nothing when nothing is pending
    AuftragMain->acExec(AuftragMain->action("acClose"));
    m_other->exec("rollback");
    QVERIFY(!DBM->Connected());
    QCOMPARE(m_f->script->asked().size(), before);
}

QTEST_MAIN(TstClosing)
#include "tst_closing.moc"
