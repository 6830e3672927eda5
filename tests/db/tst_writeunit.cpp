// The write unit on a real file, with a second connection standing in for another program
// instance: a header and a position written together, the header's write joining the one its
// position's post started. Success reads the rows back as the file holds them; a refused lock
// or a refused write takes back every dataset that joined, and the position is editing again
// with the values typed.
#include "dataset.h"
#include "errors.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "sqlconnection.h"
#include "tableprovider.h"
#include "writeunit.h"

#include <QTest>
#include <new>
#include <sqlite3.h>

using namespace db;

namespace {
// The header counts its changes in the file (Stand), and refuses a sum of 1000 or more.
const char *kSchema = R"(
CREATE TABLE Kopf (Nr INTEGER PRIMARY KEY, Summe FLOAT CHECK (Summe < 1000), Stand INTEGER DEFAULT 0);
CREATE TRIGGER gezaehlt AFTER UPDATE OF Summe ON Kopf BEGIN UPDATE Kopf SET Stand = Stand + 1 WHERE Nr = NEW.Nr; END;
CREATE TABLE Pos (Nr INTEGER PRIMARY KEY AUTOINCREMENT, KopfNr INTEGER, Betrag FLOAT);
-- Refusals by trigger: a header sum of 666 takes the whole transaction back at once, a
-- position amount of 777 is refused alone.
CREATE TRIGGER kopfgesperrt BEFORE UPDATE OF Summe ON Kopf WHEN NEW.Summe = 666 BEGIN SELECT RAISE(ROLLBACK, 'Kopf gesperrt'); END;
CREATE TRIGGER posneu BEFORE INSERT ON Pos WHEN NEW.Betrag = 777 BEGIN SELECT RAISE(ABORT, 'Position gesperrt'); END;
CREATE TRIGGER posgeaendert BEFORE UPDATE ON Pos WHEN NEW.Betrag = 777 BEGIN SELECT RAISE(ABORT, 'Position gesperrt'); END;
INSERT INTO Kopf (Nr, Summe) VALUES (1, 3);
INSERT INTO Pos (KopfNr, Betrag) VALUES (1, 3);
)";
} // namespace

class TstWriteUnit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void positionWithHeader_data();
    void positionWithHeader();
    void foreignExceptionTakesBack_data();
    void foreignExceptionTakesBack();

private:
    QString fileValue(const QString &sql) const;

    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<SqlConnection> m_connection;
    std::unique_ptr<Dataset> m_kopf, m_pos;
    sqlite3 *m_other = nullptr; // another instance on the same file
    QString m_failAt; // where an exception not of the program's own is thrown
};

void TstWriteUnit::init()
{
    SqlConnection::setBusyTimeoutMs(150); // no test waits the full time for a lock
    m_box = std::make_unique<Sandbox>();
    const QString file = m_box->path("einheit.auf");
    m_connection = std::make_unique<SqlConnection>("writeunit");
    m_connection->open(file, true);
    m_connection->runScript(kSchema);
    QCOMPARE(sqlite3_open_v2(file.toUtf8().constData(), &m_other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);

    SqlConnection &connection = *m_connection;
    m_kopf = std::make_unique<Dataset>("aKopf");
    m_kopf->setProvider(std::make_shared<TableProvider>(connection, "Kopf"));
    m_kopf->afterPost = [this, &connection](Dataset &ds) {
        WriteUnit::writeBack(connection, ds, WriteUnit::Report::Box, [this](WriteUnit &) {
            if (m_failAt == "in the header's write")
                throw std::bad_alloc();
        });
    };
    m_pos = std::make_unique<Dataset>("aPos");
    m_pos->setProvider(std::make_shared<TableProvider>(connection, "Pos"));
    // The header carries the amount of the position last posted, written in the same unit.
    m_pos->afterPost = [this, &connection](Dataset &ds) {
        const double amount = ds.fieldByName("Betrag")->asFloat();
        WriteUnit::writeBack(connection, ds, WriteUnit::Report::Box, [this, amount](WriteUnit &) {
            m_kopf->edit();
            m_kopf->fieldByName("Summe")->setValue(amount);
            m_kopf->post(); // its own write-back joins this one
            if (m_failAt == "after the header's write")
                throw std::bad_alloc();
        });
    };
    m_kopf->open();
    m_pos->open();
}

void TstWriteUnit::cleanup()
{
    sqlite3_close(m_other);
    m_pos.reset();
    m_kopf.reset();
    m_connection.reset();
    m_box.reset();
    SqlConnection::setBusyTimeoutMs(10000);
}

QString TstWriteUnit::fileValue(const QString &sql) const
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(m_other, sql.toUtf8().constData(), -1, &stmt, nullptr);
    QString out;
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return out;
}

void TstWriteUnit::positionWithHeader_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("lockHeld");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("readHeld"); // the commit cannot finish
    QTest::newRow("new position written") << true << 5.0 << false << "written" << false;
    QTest::newRow("changed position written") << false << 5.0 << false << "written" << false;
    QTest::newRow("lock refused, new position") << true << 5.0 << true << "lock refused" << false;
    QTest::newRow("lock refused, changed position") << false << 5.0 << true << "lock refused" << false;
    QTest::newRow("header refused, new position") << true << 2000.0 << false << "write refused" << false;
    QTest::newRow("header refused, changed position") << false << 2000.0 << false << "write refused" << false;
    QTest::newRow("header's trigger rolls back, new position") << true << 666.0 << false << "write refused" << false;
    QTest::newRow("header's trigger rolls back, changed position") << false << 666.0 << false << "write refused" << false;
    QTest::newRow("position's trigger refuses, new position") << true << 777.0 << false << "write refused" << false;
    QTest::newRow("position's trigger refuses, changed position") << false << 777.0 << false << "write refused" << false;
    QTest::newRow("commit fails, new position") << true << 5.0 << false << "write refused" << true;
    QTest::newRow("commit fails, changed position") << false << 5.0 << false << "write refused" << true;
}

void TstWriteUnit::positionWithHeader()
{
    QFETCH(bool, inserting);
    QFETCH(double, amount);
    QFETCH(bool, lockHeld);
    QFETCH(QString, outcome);
    QFETCH(bool, readHeld);
    if (readHeld) {
        QCOMPARE(sqlite3_exec(m_other, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(fileValue("select count(*) from Kopf"), "1");
    }
    if (lockHeld)
        QCOMPARE(sqlite3_exec(m_other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ScriptedPrompter script;

    if (inserting) {
        m_pos->append();
        m_pos->fieldByName("KopfNr")->setValue(1);
    } else {
        m_pos->edit();
    }
    m_pos->fieldByName("Betrag")->setValue(amount);
    if (outcome != "written")
        script.ok(); // "Fehler update"
    QString told = "written";
    try {
        m_pos->post();
    } catch (const WriteLockError &) {
        told = "lock refused";
    } catch (const ReportedError &) {
        told = "write refused";
    }
    sqlite3_exec(m_other, "ROLLBACK", nullptr, nullptr, nullptr);
    QCOMPARE(told, outcome);
    if (outcome == "written") {
        QCOMPARE(script.texts(), QStringList());
        // Both in the file, and the cache holds what the file holds: the header's change count
        // that the file added is read back.
        QCOMPARE(fileValue("select count(*) from Pos"), inserting ? "2" : "1");
        QCOMPARE(fileValue("select Summe || '/' || Stand from Kopf"), "5.0/1");
        QCOMPARE(m_kopf->fieldByName("Stand")->asInteger(), 1);
        QCOMPARE(m_kopf->fieldByName("Summe")->asFloat(), 5.0);
        QCOMPARE(m_pos->state(), DatasetState::Browse);
        QCOMPARE(m_pos->fieldByName("Betrag")->asFloat(), 5.0);
        QVERIFY(m_pos->fieldByName("Nr")->asInteger() > 0);
    } else {
        QCOMPARE(script.texts().size(), 1);
        QVERIFY2(script.texts().first().startsWith("Fehler update\n\n"), qPrintable(script.texts().first()));
        // Nothing in the file, nothing pending, the header taken back to what the file holds,
        // and the position editing again with the amount typed.
        QCOMPARE(fileValue("select count(*) || '/' || sum(Betrag) from Pos"), "1/3.0");
        QCOMPARE(fileValue("select Summe || '/' || Stand from Kopf"), "3.0/0");
        QCOMPARE(m_kopf->changeCount(), 0);
        QCOMPARE(m_pos->changeCount(), 0);
        QCOMPARE(m_kopf->state(), DatasetState::Browse);
        QCOMPARE(m_kopf->fieldByName("Summe")->asFloat(), 3.0);
        QCOMPARE(m_pos->state(), inserting ? DatasetState::Insert : DatasetState::Edit);
        QCOMPARE(m_pos->fieldByName("Betrag")->asFloat(), amount);
        QCOMPARE(m_pos->recordCount(), inserting ? 2 : 1);
        m_pos->cancel();
        QCOMPARE(m_pos->recordCount(), 1);
        QCOMPARE(m_pos->fieldByName("Betrag")->asFloat(), 3.0);
    }
    QCOMPARE(script.unexpected(), 0);
}

void TstWriteUnit::foreignExceptionTakesBack_data()
{
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<bool>("inserting");
    for (const char *at : {"in the header's write", "after the header's write"}) {
        QTest::addRow("%s, new position", at) << QString(at) << true;
        QTest::addRow("%s, changed position", at) << QString(at) << false;
    }
}

void TstWriteUnit::foreignExceptionTakesBack()
{
    QFETCH(QString, failAt);
    QFETCH(bool, inserting);
    ScriptedPrompter script;
    m_failAt = failAt;
    if (inserting) {
        m_pos->append();
        m_pos->fieldByName("KopfNr")->setValue(1);
    } else {
        m_pos->edit();
    }
    m_pos->fieldByName("Betrag")->setValue(5);
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, m_pos->post());
    // Travelled on unreported, with nothing written and nothing pending.
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(fileValue("select count(*) || '/' || sum(Betrag) from Pos"), "1/3.0");
    QCOMPARE(fileValue("select Summe || '/' || Stand from Kopf"), "3.0/0");
    QCOMPARE(m_kopf->changeCount(), 0);
    QCOMPARE(m_pos->changeCount(), 0);
    QCOMPARE(m_kopf->fieldByName("Summe")->asFloat(), 3.0);
    QCOMPARE(m_pos->recordCount(), 1);

    // No unit is left running: the next post is a write of its own, committed.
    m_failAt.clear();
    if (m_pos->state() == DatasetState::Browse)
        m_pos->edit();
    m_pos->fieldByName("Betrag")->setValue(7);
    m_pos->post();
    QCOMPARE(fileValue("select count(*) || '/' || sum(Betrag) from Pos"), "1/7.0");
    QCOMPARE(fileValue("select Summe || '/' || Stand from Kopf"), "7.0/1");
    QCOMPARE(m_kopf->fieldByName("Stand")->asInteger(), 1); // read back at its own commit
    QCOMPARE(m_kopf->changeCount(), 0);
    QCOMPARE(m_pos->changeCount(), 0);
    QCOMPARE(script.unexpected(), 0);
}

QTEST_GUILESS_MAIN(TstWriteUnit)
#include "tst_writeunit.moc"
