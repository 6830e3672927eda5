// Several program instances on one file, and a process killed while writing.
#include "sandbox.h"
#include "scriptedprompter.h"
#include "sqlconnection.h"
#include "tdbm.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <csignal>

using namespace db;

class TstReliability : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void twoInstancesPosting();
    void killedWhileWriting();

private:
    std::unique_ptr<Sandbox> m_box;
    QString m_file;
};

void TstReliability::init()
{
    m_box = std::make_unique<Sandbox>();
    TDBM dbm;
    ScriptedPrompter script;
    script.yes();
    QVERIFY(dbm.SetActive());
    dbm.aAuftrag.append();
    dbm.aAuftrag.fieldByName("Name")->setValue("Kunde");
    dbm.aAuftrag.post();
    m_file = dbm.FileName();
    dbm.CloseDB();
}

void TstReliability::cleanup()
{
    m_box.reset();
}

void TstReliability::twoInstancesPosting()
{
    const int count = 60;
    QProcess a, b;
    a.start(KOLVANE_DBWORKER, {"post", m_file, QString::number(count), "1"});
    b.start(KOLVANE_DBWORKER, {"post", m_file, QString::number(count), "2"});
    QVERIFY(a.waitForFinished(120000));
    QVERIFY(b.waitForFinished(120000));
    const QString errors = QString::fromUtf8(a.readAllStandardError() + b.readAllStandardError());
    QVERIFY2(a.exitCode() == 0 && b.exitCode() == 0, qPrintable(errors));
    QVERIFY2(!errors.contains("locked"), qPrintable(errors));
    SqlConnection c("check");
    c.open(m_file);
    QCOMPARE(c.queryValue("select count(*) from AufPos").toInt(), 2 * count); // no row lost
    QCOMPARE(c.queryValue("select count(distinct PosNr) from AufPos").toInt(), 2 * count);
    // The header holds the sum of all positions, whichever instance wrote last.
    QCOMPARE(c.queryValue("select Total from Auftrag").toDouble(), 3.0 * count);
    QCOMPARE(c.queryValue("pragma integrity_check").toString(), QString("ok"));
}

void TstReliability::killedWhileWriting()
{
    QRandomGenerator rng(7);
    for (int round = 0; round < 5; ++round) {
        QProcess w;
        w.start(KOLVANE_DBWORKER, {"loop", m_file});
        QVERIFY(w.waitForReadyRead(30000));
        QTest::qWait(40 + int(rng.bounded(200)));
        ::kill(pid_t(w.processId()), SIGKILL);
        QVERIFY(w.waitForFinished(10000));
        SqlConnection c("check");
        c.open(m_file);
        QCOMPARE(c.queryValue("pragma integrity_check").toString(), QString("ok"));
        // Every position is whole, and the header matches the positions that were committed.
        QCOMPARE(c.queryValue("select count(*) from AufPos where Bezeichnung is null or Preis is null").toInt(), 0);
        const double sum = c.queryValue("select sum(Total) from AufPos").toDouble();
        QCOMPARE(c.queryValue("select Total from Auftrag").toDouble(), sum);
    }
}

QTEST_GUILESS_MAIN(TstReliability)
#include "tst_reliability.moc"
