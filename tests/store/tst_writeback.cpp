// Writing back under failure, on a real file with a second connection standing in for another
// program instance: the write lock not to be had, a commit that cannot finish, a row another
// instance deleted or changed. Every failure says "Fehler update", leaves nothing pending and
// nothing half written, and keeps what the user typed; every success leaves the cache holding
// what the file holds. Also the order of events around the invoice cursor.
#include "dbact.h"
#include "exportlines.h"
#include "valuesetting.h"
#include "dberror.h"
#include "invoicedata.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "tdbm.h"

#include <QRegularExpression>
#include <QTest>
#include <sqlite3.h>

using namespace db;

namespace {
// Another program instance on the same file, holding locks when told to.
class OtherInstance {
public:
    explicit OtherInstance(const QString &file)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_handle, 2000);
    }
    ~OtherInstance()
    {
        release();
        sqlite3_close(m_handle);
    }
    bool exec(const QString &sql) { return sqlite3_exec(m_handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    QString value(const QString &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_handle, sql.toUtf8().constData(), -1, &stmt, nullptr);
        QString out;
        if (stmt && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
            out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return out;
    }
    // The write lock: nobody else can begin a write.
    bool holdWriteLock() { return exec("BEGIN IMMEDIATE"); }
    // A read transaction: a writer may begin, but cannot commit while it lasts.
    bool holdReadLock() { return exec("BEGIN") && !value("select count(*) from Auftrag").isEmpty(); }
    void release()
    {
        if (sqlite3_get_autocommit(m_handle) == 0)
            exec("ROLLBACK");
    }

private:
    sqlite3 *m_handle = nullptr;
};
} // namespace

class TstWriteBack : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void positionRefused_data();
    void positionRefused();
    void closingAfterRefusalWritesNothing();
    void invoiceDeleteRefused();
    void newInvoiceNotWritten();
    void positionPostedBeforeInvoiceMoves_data();
    void positionPostedBeforeInvoiceMoves();
    void emptyPositionDroppedBeforeInvoiceMoves();
    void moveRefusedLeavesOrder_data();
    void moveRefusedLeavesOrder();
    void deleteAllAfterRefusal();
    void bulkStopsAtLockNotTaken_data();
    void bulkStopsAtLockNotTaken();
    void rowDeletedByAnotherInstance();
    void positionStaysWithItsInvoice();
    void positionRefusedWhileHeaderLeavesFilter();
    void positionPostedWhileHeaderLeavesFilter();
    void positionForDeletedInvoiceRefused();
    void headerTypedBesidePositionKept();
    void headerTypedKeptWhenPositionDeleted_data();
    void headerTypedKeptWhenPositionDeleted();
    void headerComparedWithTheFile();
    void refusedDeleteKeepsCursor();
    void refreshReloadsPositions();
    void rowsReadBackAfterWrite();
    void refreshShowsOtherInstances();
    void oddStoredValuesAreNoConflict();
    void invoiceWriteRefusedByTheFile_data();
    void invoiceWriteRefusedByTheFile();
    void companyRefusedRaisesUnshown();

private:
    qlonglong newInvoice(const QString &name);
    void addPosition(double menge, double preis);
    void addAddresses(const QStringList &names);
    // The file's own view of an invoice: its stored total and the sum of its stored positions.
    QString fileTotal(qlonglong nr) { return m_other->value(QString("select Total from Auftrag where AuftrNr=%1").arg(nr)); }
    QString fileSum(qlonglong nr) { return m_other->value(QString("select sum(Total) from AufPos where AuftrNr=%1").arg(nr)); }
    int filePositions() { return m_other->value("select count(*) from AufPos").toInt(); }
    double cached(const char *field) { return m_dbm->aAuftrag.fieldByName(field)->asFloat(); }
    bool failedWithUpdateError();
    void headerLeavingFilterWithPositionTyped(qlonglong &a, qlonglong &b);

    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<TDBM> m_dbm;
    std::unique_ptr<ScriptedPrompter> m_script;
    std::unique_ptr<OtherInstance> m_other;
};

void TstWriteBack::init()
{
    SqlConnection::setBusyTimeoutMs(150); // no test waits the full time for a lock
    m_box = std::make_unique<Sandbox>();
    m_dbm = std::make_unique<TDBM>();
    m_script = std::make_unique<ScriptedPrompter>();
    m_script->yes();
    QVERIFY(m_dbm->SetActive());
    m_other = std::make_unique<OtherInstance>(m_dbm->FileName());
}

void TstWriteBack::cleanup()
{
    m_other.reset();
    m_dbm.reset();
    QCOMPARE(m_script->unexpected(), 0);
    m_script.reset();
    m_box.reset();
    SqlConnection::setBusyTimeoutMs(10000);
}

qlonglong TstWriteBack::newInvoice(const QString &name)
{
    return testdata::postInvoice(*m_dbm, {{"Name", name}});
}

void TstWriteBack::addPosition(double menge, double preis)
{
    testdata::postPosition(*m_dbm, {{"Menge", menge}, {"Preis", preis}});
}

void TstWriteBack::addAddresses(const QStringList &names)
{
    for (const QString &name : names) {
        m_dbm->aAdresse.append();
        m_dbm->aAdresse.fieldByName("Name")->setValue(name);
        m_dbm->aAdresse.post();
    }
}

bool TstWriteBack::failedWithUpdateError()
{
    const QStringList texts = m_script->texts();
    return !texts.isEmpty() && texts.last().startsWith("Fehler update");
}

void TstWriteBack::positionRefused_data()
{
    QTest::addColumn<bool>("atCommit");
    QTest::addColumn<bool>("inserting");
    QTest::newRow("lock not taken, new position") << false << true;
    QTest::newRow("lock not taken, changed position") << false << false;
    QTest::newRow("commit fails, new position") << true << true;
    QTest::newRow("commit fails, changed position") << true << false;
}

void TstWriteBack::positionRefused()
{
    QFETCH(bool, atCommit);
    QFETCH(bool, inserting);
    const qlonglong nr = newInvoice("Kunde");
    addPosition(2, 10);
    QCOMPARE(cached("Total"), 20.0);
    QVERIFY(atCommit ? m_other->holdReadLock() : m_other->holdWriteLock());

    Dataset &p = m_dbm->aPos;
    if (inserting)
        p.append();
    else
        p.edit();
    p.fieldByName("Menge")->setValue(5);
    p.fieldByName("Preis")->setValue(3);
    m_script->ok();
    QVERIFY_THROWS_EXCEPTION(ReportedError, p.post());
    QVERIFY(failedWithUpdateError());

    // Nothing pending, the header as the file has it, and the typed values ready to post again.
    QCOMPARE(p.changeCount(), 0);
    QCOMPARE(m_dbm->aAuftrag.changeCount(), 0);
    QCOMPARE(cached("Total"), 20.0);
    QCOMPARE(p.state(), inserting ? DatasetState::Insert : DatasetState::Edit);
    QCOMPARE(p.fieldByName("Menge")->asFloat(), 5.0);
    QCOMPARE(p.fieldByName("Preis")->asFloat(), 3.0);
    QCOMPARE(p.recordCount(), inserting ? 2 : 1);

    m_other->release();
    QCOMPARE(fileTotal(nr), QString("20.0"));
    QCOMPARE(fileSum(nr), QString("20.0"));

    // Posting again once the other instance is done writes position and header together.
    p.post();
    QCOMPARE(cached("Total"), inserting ? 35.0 : 15.0);
    QCOMPARE(fileTotal(nr), inserting ? QString("35.0") : QString("15.0"));
    QCOMPARE(fileSum(nr), fileTotal(nr));
}

void TstWriteBack::closingAfterRefusalWritesNothing()
{
    const qlonglong nr = newInvoice("Kunde");
    QVERIFY(m_other->holdWriteLock());
    m_dbm->aPos.append();
    m_dbm->aPos.fieldByName("Preis")->setValue(7);
    m_script->ok();
    QVERIFY(!dbAct(&m_dbm->aPos, "post", 0)); // the answer tells the truth
    QVERIFY(failedWithUpdateError());
    QVERIFY(dbAct(&m_dbm->aPos, "cancel", 0)); // the user gives up the typed position
    m_other->release();
    // Nothing was left behind to be written by a later, unrelated post, or dropped on closing.
    QCOMPARE(m_dbm->aPos.changeCount(), 0);
    newInvoice("Andere");
    m_dbm->CloseDB();
    QCOMPARE(filePositions(), 0);
    QCOMPARE(fileTotal(nr), QString());
}

void TstWriteBack::invoiceDeleteRefused()
{
    const qlonglong first = newInvoice("Erste");
    addPosition(1, 10);
    const qlonglong second = newInvoice("Zweite");
    addPosition(1, 20);
    QVERIFY(m_dbm->aAuftrag.locate("AuftrNr", {first}));

    QVERIFY(m_other->holdWriteLock());
    m_script->ok();
    QVERIFY(!dbAct(&m_dbm->aAuftrag, "del1", 0));
    QVERIFY(failedWithUpdateError());
    m_other->release();
    QCOMPARE(m_dbm->aAuftrag.changeCount(), 0);
    QCOMPARE(m_dbm->aAuftrag.recordCount(), 2);
    QVERIFY(m_dbm->aAuftrag.locate("AuftrNr", {first}));

    // The next unrelated post does not carry the refused delete out behind the user's back.
    QVERIFY(m_dbm->aAuftrag.locate("AuftrNr", {second}));
    addPosition(1, 5);
    QCOMPARE(m_other->value("select count(*) from Auftrag").toInt(), 2);
    QCOMPARE(m_other->value(QString("select count(*) from AufPos where AuftrNr=%1").arg(first)).toInt(), 1);
    // A delete that goes through takes header and positions together.
    QVERIFY(m_dbm->aAuftrag.locate("AuftrNr", {first}));
    QVERIFY(dbAct(&m_dbm->aAuftrag, "del1", 0));
    QCOMPARE(m_other->value("select count(*) from AufPos where AuftrNr not in (select AuftrNr from Auftrag)").toInt(), 0);
    QCOMPARE(m_other->value("select count(*) from Auftrag").toInt(), 1);
}

void TstWriteBack::newInvoiceNotWritten()
{
    const qlonglong neighbour = newInvoice("Nachbar");
    addPosition(1, 10);
    m_dbm->aAuftrag.append();
    m_dbm->aAuftrag.fieldByName("Name")->setValue("Neu");
    QVERIFY(m_other->holdWriteLock());
    m_script->ok();
    try {
        m_dbm->aPos.append();
        QFAIL("a position was started without a written invoice");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QString("Auftrag fehlt!"));
    }
    QVERIFY(failedWithUpdateError());
    m_other->release();
    // The new invoice keeps what was typed; the neighbour got nothing.
    QCOMPARE(m_dbm->aAuftrag.state(), DatasetState::Insert);
    QCOMPARE(m_dbm->aAuftrag.fieldByName("Name")->asString(), QString("Neu"));
    QCOMPARE(m_dbm->aPos.state(), DatasetState::Browse);
    QCOMPARE(m_other->value(QString("select count(*) from AufPos where AuftrNr=%1").arg(neighbour)).toInt(), 1);
    QCOMPARE(m_other->value("select count(*) from Auftrag").toInt(), 1);
}

void TstWriteBack::positionPostedBeforeInvoiceMoves_data()
{
    QTest::addColumn<QString>("move");
    QTest::newRow("prior") << "prior";
    QTest::newRow("first") << "first";
    QTest::newRow("new invoice") << "app";
    QTest::newRow("refresh") << "refresh";
}

void TstWriteBack::positionPostedBeforeInvoiceMoves()
{
    QFETCH(QString, move);
    const qlonglong first = newInvoice("Erste");
    addPosition(1, 10);
    const qlonglong second = newInvoice("Zweite");
    addPosition(1, 20);

    // A position of the second invoice is being edited, and a new one typed, when the invoice
    // cursor is moved: both belong to the second invoice.
    m_dbm->aPos.edit();
    m_dbm->aPos.fieldByName("Menge")->setValue(3);
    QVERIFY(dbAct(&m_dbm->aAuftrag, move, 2));
    m_dbm->aAuftrag.cancel();
    QVERIFY(m_dbm->aAuftrag.locate("AuftrNr", {second}));
    m_dbm->aPos.append();
    m_dbm->aPos.fieldByName("Preis")->setValue(4);
    QVERIFY(m_dbm->aAuftrag.locate("AuftrNr", {first}));

    QCOMPARE(fileSum(first), QString("10.0"));
    QCOMPARE(fileTotal(first), QString("10.0"));
    QCOMPARE(fileSum(second), QString("64.0"));
    QCOMPARE(fileTotal(second), QString("64.0"));
    QVERIFY(m_dbm->aAuftrag.locate("AuftrNr", {second}));
    QCOMPARE(cached("Total"), 64.0);
}

void TstWriteBack::emptyPositionDroppedBeforeInvoiceMoves()
{
    const qlonglong first = newInvoice("Erste");
    newInvoice("Zweite");
    m_dbm->aPos.append(); // nothing typed
    QVERIFY(m_dbm->aAuftrag.locate("AuftrNr", {first}));
    QCOMPARE(filePositions(), 0);
    QCOMPARE(m_dbm->aPos.state(), DatasetState::Browse);
}

void TstWriteBack::moveRefusedLeavesOrder_data()
{
    QTest::addColumn<bool>("secondRefused");
    QTest::newRow("commit fails") << false;
    QTest::newRow("second row refused") << true;
}

void TstWriteBack::moveRefusedLeavesOrder()
{
    QFETCH(bool, secondRefused);
    const qlonglong nr = newInvoice("Kunde");
    addPosition(1, 10);
    addPosition(1, 20);
    const QString order = QString("select group_concat(Preis || ':' || SortNr) from "
                                  "(select Preis, SortNr from AufPos where AuftrNr=%1 order by Preis)").arg(nr);
    QCOMPARE(m_other->value(order), QString("10.0:10,20.0:20"));
    QVERIFY(m_dbm->aPos.locate("Preis", {20}));
    if (secondRefused) // the first row is written, the second refused by the file
        QVERIFY(m_other->exec("create trigger refused before update of SortNr on AufPos when new.Preis = 20 "
                              "begin select raise(abort, 'gesperrt'); end"));
    else
        QVERIFY(m_other->holdReadLock()); // both rows are written, the commit cannot finish
    const qsizetype shown = m_script->texts().size();
    m_script->ok();
    QVERIFY_THROWS_EXCEPTION(ReportedError, m_dbm->movePosition("-1"));
    QCOMPARE(m_script->texts().size(), shown + 1);
    QVERIFY(failedWithUpdateError());
    m_other->release();
    if (secondRefused)
        QVERIFY(m_other->exec("drop trigger refused"));
    QCOMPARE(m_other->value(order), QString("10.0:10,20.0:20"));
    QCOMPARE(m_dbm->aPos.changeCount(), 0);
    QCOMPARE(m_dbm->aPos.valueAt(0, m_dbm->aPos.fieldByName("Preis")->index()).toDouble(), 10.0);
    QCOMPARE(m_dbm->aPos.valueAt(1, m_dbm->aPos.fieldByName("SortNr")->index()).toLongLong(), 20LL);
    m_dbm->movePosition("-1"); // and once the other instance is done, the swap goes through
    QCOMPARE(m_other->value(order), QString("10.0:20,20.0:10"));
}

void TstWriteBack::deleteAllAfterRefusal()
{
    // One address the table itself refuses to delete.
    QVERIFY(m_other->exec("create trigger keep before delete on Adresse when old.Name = 'Bleibt' "
                          "begin select raise(abort, 'wird noch gebraucht'); end"));
    Dataset &a = m_dbm->aAdresse;
    addAddresses({"A", "Bleibt", "C", "D", "E"});
    m_script->ok();
    QCOMPARE(dbDelAll(&a, false), 4);
    QVERIFY(failedWithUpdateError());
    QCOMPARE(a.recordCount(), 1);
    QCOMPARE(a.fieldByName("Name")->asString(), QString("Bleibt"));
    QCOMPARE(m_other->value("select group_concat(Name) from Adresse"), QString("Bleibt"));
    QCOMPARE(a.changeCount(), 0);
}

void TstWriteBack::bulkStopsAtLockNotTaken_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("set values") << "set";
    QTest::newRow("replace values") << "replace";
    QTest::newRow("delete all") << "delall";
    QTest::newRow("paste") << "paste";
}

void TstWriteBack::bulkStopsAtLockNotTaken()
{
    // Another instance keeps the file locked: the first record's write is refused and told;
    // the others are not tried, so the user sees one box, not one per record after a wait each.
    QFETCH(QString, command);
    Dataset &a = m_dbm->aAdresse;
    addAddresses({"Ma", "Mb", "Mc", "Md", "Me"});
    QVERIFY(m_other->holdWriteLock());
    m_script->ok();
    int done = -1;
    if (command == "set")
        done = dbSetValues(&a, "Ort=Bern", 0, true);
    else if (command == "replace")
        done = dbReplaceValue(&a, "Name", "M", 0, true, "X");
    else if (command == "delall")
        done = dbDelAll(&a, false);
    else
        done = dbImportLines({"Name", "F", "G", "H"}, &a, {}, true);
    QCOMPARE(done, 0);
    QCOMPARE(m_script->texts().filter(QRegularExpression("^Fehler update")).size(), 1);

    QVERIFY(failedWithUpdateError());
    m_other->release();
    QCOMPARE(m_other->value("select count(*) from Adresse"), QString("5"));
    QCOMPARE(m_other->value("select count(*) from Adresse where Ort = 'Bern' or Name like 'X%'"), QString("0"));
    QCOMPARE(a.recordCount(), 5);
    QCOMPARE(a.changeCount(), 0);
}

void TstWriteBack::rowDeletedByAnotherInstance()
{
    Dataset &a = m_dbm->aAdresse;
    addAddresses({"Alt", "Ghost"});
    QVERIFY(m_other->exec("delete from Adresse where Name = 'Ghost'"));
    QVERIFY(a.locate("Name", {"Ghost"}));
    a.edit();
    a.fieldByName("Ort")->setValue("Bern");
    m_script->ok();
    QVERIFY_THROWS_EXCEPTION(ReportedError, a.post());
    QVERIFY(failedWithUpdateError());
    QVERIFY(m_script->texts().last().contains("inzwischen"));
    // The ghost is gone from the cache; nothing is pending; the other row is untouched.
    QCOMPARE(a.state(), DatasetState::Browse);
    QCOMPARE(a.recordCount(), 1);
    QCOMPARE(a.changeCount(), 0);
    QCOMPARE(a.fieldByName("Name")->asString(), QString("Alt"));
}

void TstWriteBack::rowsReadBackAfterWrite()
{
    Dataset &a = m_dbm->aAdresse;
    addAddresses({"Meier"});
    // Another instance changes another column of the same row; our write of the name keeps it,
    // and the cache shows the row as the file holds it.
    QVERIFY(m_other->exec("update Adresse set Ort = 'Chur' where Name = 'Meier'"));
    a.edit();
    a.fieldByName("Name")->setValue("Meier-Huber");
    a.post();
    QCOMPARE(a.fieldByName("Ort")->asString(), QString("Chur"));
    QCOMPARE(m_other->value("select Name || '/' || Ort from Adresse"), QString("Meier-Huber/Chur"));

    // The same column changed there and here: not overwritten unseen. The cache shows the
    // other instance's value, the typed one is offered again, and a second post overrides it.
    QVERIFY(m_other->exec("update Adresse set Ort = 'Thun'"));
    a.edit();
    a.fieldByName("Ort")->setValue("Bern");
    m_script->ok();
    QVERIFY_THROWS_EXCEPTION(ReportedError, a.post());
    QVERIFY(m_script->texts().last().contains("Feld Ort"));
    QCOMPARE(m_other->value("select Ort from Adresse"), QString("Thun"));
    QCOMPARE(a.state(), DatasetState::Edit);
    QCOMPARE(a.fieldByName("Ort")->asString(), QString("Bern"));
    a.post();
    QCOMPARE(m_other->value("select Ort from Adresse"), QString("Bern"));
}

void TstWriteBack::refreshShowsOtherInstances()
{
    Dataset &a = m_dbm->aAdresse;
    addAddresses({"A", "B", "C"});
    QVERIFY(a.locate("Name", {"B"}));
    QVERIFY(m_other->exec("delete from Adresse where Name = 'A'"));
    QVERIFY(m_other->exec("insert into Adresse (Name) values ('D')"));
    QVERIFY(dbAct(&a, "refresh", 2));
    QCOMPARE(a.recordCount(), 3);
    QCOMPARE(a.fieldByName("Name")->asString(), QString("B")); // the cursor kept its record
}

void TstWriteBack::headerLeavingFilterWithPositionTyped(qlonglong &a, qlonglong &b)
{
    // Posting the header takes the invoice out of the filter, so the cursor moves on while a
    // position typed for it is still open.
    a = newInvoice("Offen A");
    addPosition(1, 10);
    b = newInvoice("Offen B");
    addPosition(1, 20);
    Dataset &inv = m_dbm->aAuftrag;
    inv.setFilter("[Name] like 'Offen%'");
    inv.setFiltered(true);
    QVERIFY(inv.locate("AuftrNr", {a}));
    m_dbm->aPos.append();
    m_dbm->aPos.fieldByName("Preis")->setValue(7);
    inv.edit();
    inv.fieldByName("Name")->setValue("Erledigt");
}

void TstWriteBack::positionStaysWithItsInvoice()
{
    qlonglong a = 0, b = 0;
    headerLeavingFilterWithPositionTyped(a, b);
    m_dbm->aAuftrag.post();
    QCOMPARE(m_other->value(QString("select Name from Auftrag where AuftrNr=%1").arg(a)), QString("Erledigt"));
    QCOMPARE(fileSum(a), QString("17.0"));
    QCOMPARE(fileTotal(a), QString("17.0"));
    QCOMPARE(fileSum(b), QString("20.0"));
    QCOMPARE(fileTotal(b), QString("20.0"));
}

void TstWriteBack::positionRefusedWhileHeaderLeavesFilter()
{
    qlonglong a = 0, b = 0;
    headerLeavingFilterWithPositionTyped(a, b);
    Dataset &inv = m_dbm->aAuftrag;
    QVERIFY(m_other->holdWriteLock());
    m_script->ok();
    QVERIFY_THROWS_EXCEPTION(ReportedError, inv.post());
    m_other->release();
    // Neither is written, nothing waits to be written, and both typed values are still there.
    QCOMPARE(inv.changeCount(), 0);
    QCOMPARE(m_dbm->aPos.changeCount(), 0);
    QCOMPARE(inv.state(), DatasetState::Edit);
    QCOMPARE(inv.fieldByName("Name")->asString(), QString("Erledigt"));
    QCOMPARE(m_other->value(QString("select Name || '/' || Total from Auftrag where AuftrNr=%1").arg(a)), QString("Offen A/10.0"));
    QCOMPARE(fileSum(a), QString("10.0"));
    QCOMPARE(fileSum(b), QString("20.0"));
}

void TstWriteBack::positionPostedWhileHeaderLeavesFilter()
{
    // The same, but the user posts the position: the header goes first, and its move posts the
    // position once, to its own invoice.
    qlonglong a = 0, b = 0;
    headerLeavingFilterWithPositionTyped(a, b);
    m_dbm->aPos.post();
    QCOMPARE(m_dbm->aPos.state(), DatasetState::Browse);
    QCOMPARE(m_other->value(QString("select count(*) from AufPos where AuftrNr=%1").arg(a)), QString("2"));
    QCOMPARE(fileSum(a), QString("17.0"));
    QCOMPARE(fileTotal(a), QString("17.0"));
    QCOMPARE(fileSum(b), QString("20.0"));
    QCOMPARE(m_other->value(QString("select Name from Auftrag where AuftrNr=%1").arg(a)), QString("Erledigt"));
}

void TstWriteBack::positionForDeletedInvoiceRefused()
{
    const qlonglong a = newInvoice("A");
    addPosition(1, 10);
    const qlonglong b = newInvoice("B");
    addPosition(1, 20);
    QVERIFY(m_dbm->aAuftrag.locate("AuftrNr", {a}));
    QVERIFY(m_other->exec(QString("delete from AufPos where AuftrNr=%1; delete from Auftrag where AuftrNr=%1").arg(a)));
    Dataset &p = m_dbm->aPos;
    p.append();
    p.fieldByName("Preis")->setValue(7);
    m_script->ok();
    QVERIFY_THROWS_EXCEPTION(ReportedError, p.post());
    QVERIFY(m_script->texts().last().contains("Auftrag fehlt!"));
    // Trying again never puts it on a neighbour.
    m_script->ok();
    QVERIFY_THROWS_EXCEPTION(ReportedError, p.post());
    QCOMPARE(m_other->value("select count(*) from AufPos"), QString("1"));
    QCOMPARE(fileSum(b), QString("20.0"));
    QCOMPARE(fileTotal(b), QString("20.0"));
    // Nothing waits to be written; once the user gives up the typed position, the deleted
    // invoice is seen to be gone from the cache too.
    QCOMPARE(p.changeCount(), 0);
    QCOMPARE(m_dbm->aAuftrag.changeCount(), 0);
    p.cancel();
    QVERIFY(!m_dbm->aAuftrag.locate("AuftrNr", {a}));
    QCOMPARE(m_dbm->aAuftrag.recordCount(), 1);
    QCOMPARE(m_other->value("select count(*) from AufPos"), QString("1"));
}

void TstWriteBack::headerTypedBesidePositionKept()
{
    const qlonglong nr = newInvoice("Alt");
    addPosition(2, 10);
    m_dbm->aAuftrag.edit();
    m_dbm->aAuftrag.fieldByName("Name")->setValue("Neu getippt");
    m_dbm->aPos.edit();
    m_dbm->aPos.fieldByName("Menge")->setValue(5);
    QVERIFY(m_other->holdWriteLock());
    m_script->ok();
    QVERIFY_THROWS_EXCEPTION(ReportedError, m_dbm->aPos.post());
    m_other->release();
    // Both typed edits are still there to be posted; the file holds neither yet.
    QCOMPARE(m_dbm->aAuftrag.state(), DatasetState::Edit);
    QCOMPARE(m_dbm->aAuftrag.fieldByName("Name")->asString(), QString("Neu getippt"));
    QCOMPARE(m_dbm->aPos.fieldByName("Menge")->asFloat(), 5.0);
    QCOMPARE(m_other->value(QString("select Name from Auftrag where AuftrNr=%1").arg(nr)), QString("Alt"));
    m_dbm->aPos.post();
    QCOMPARE(m_other->value(QString("select Name || '/' || Total from Auftrag where AuftrNr=%1").arg(nr)),
             QString("Neu getippt/50.0"));
}

void TstWriteBack::headerTypedKeptWhenPositionDeleted_data()
{
    QTest::addColumn<bool>("written");
    QTest::newRow("delete written") << true;
    QTest::newRow("commit fails") << false;
}

void TstWriteBack::headerTypedKeptWhenPositionDeleted()
{
    // The header joins the position's write for its amounts. The edit typed into the header
    // stays an edit, with the amounts the file has; posted later, it writes no stale amount.
    QFETCH(bool, written);
    const qlonglong nr = newInvoice("Alt");
    addPosition(1, 10);
    addPosition(2, 10);
    m_dbm->aAuftrag.edit();
    m_dbm->aAuftrag.fieldByName("Name")->setValue("Neu getippt");
    if (!written) {
        QVERIFY(m_other->holdReadLock()); // the commit cannot finish
        m_script->ok();
        QVERIFY_THROWS_EXCEPTION(ReportedError, m_dbm->aPos.del());
        QVERIFY(failedWithUpdateError());
        m_other->release();
    } else {
        m_dbm->aPos.del();
    }
    const QString total = written ? "10.0" : "30.0"; // the last position added, 2 x 10, deleted
    QCOMPARE(m_dbm->aPos.recordCount(), written ? 1 : 2);
    QCOMPARE(fileSum(nr), total);
    QCOMPARE(fileTotal(nr), total);
    QCOMPARE(m_dbm->aAuftrag.state(), DatasetState::Edit);
    QCOMPARE(m_dbm->aAuftrag.fieldByName("Name")->asString(), QString("Neu getippt"));
    QCOMPARE(m_dbm->aAuftrag.fieldByName("Total")->asFloat(), total.toDouble());
    QCOMPARE(m_other->value(QString("select Name from Auftrag where AuftrNr=%1").arg(nr)), QString("Alt"));
    m_dbm->aAuftrag.post();
    QCOMPARE(m_other->value(QString("select Name || '/' || Total from Auftrag where AuftrNr=%1").arg(nr)),
             "Neu getippt/" + total);
}

void TstWriteBack::headerComparedWithTheFile()
{
    const qlonglong nr = newInvoice("A");
    addPosition(1, 10);
    addPosition(1, 10);
    // Another instance adds a position of 5 and brings the header to 25.
    QVERIFY(m_other->exec(QString("insert into AufPos (AuftrNr, SortNr, Menge, Preis, Total) values (%1, 30, 1, 5, 5);"
                                  "update Auftrag set Total = 25, Netto = 25 where AuftrNr = %1").arg(nr)));
    // Here a position goes from 10 to 5: the new total 20 equals the stale cached one.
    m_dbm->aPos.first();
    m_dbm->aPos.edit();
    m_dbm->aPos.fieldByName("Preis")->setValue(5);
    m_dbm->aPos.post();
    QCOMPARE(fileSum(nr), QString("20.0"));
    QCOMPARE(fileTotal(nr), QString("20.0"));
    QCOMPARE(cached("Total"), 20.0);
}

void TstWriteBack::refusedDeleteKeepsCursor()
{
    QVERIFY(m_other->exec("create trigger keep before delete on Adresse when old.Name = 'B' "
                          "begin select raise(abort, 'wird noch gebraucht'); end"));
    Dataset &a = m_dbm->aAdresse;
    addAddresses({"A", "B", "C"});
    QVERIFY(a.locate("Name", {"B"}));
    m_script->ok();
    QVERIFY(!dbAct(&a, "del1", 0));
    QCOMPARE(a.fieldByName("Name")->asString(), QString("B"));
    QCOMPARE(a.recordCount(), 3);
}

void TstWriteBack::refreshReloadsPositions()
{
    const qlonglong nr = newInvoice("A");
    addPosition(1, 10);
    QVERIFY(m_other->exec(QString("insert into AufPos (AuftrNr, SortNr, Menge, Preis, Total) values (%1, 20, 1, 5, 5)").arg(nr)));
    QVERIFY(dbAct(&m_dbm->aAuftrag, "refresh", 2));
    QCOMPARE(m_dbm->aPos.recordCount(), 2);
}

void TstWriteBack::oddStoredValuesAreNoConflict()
{
    // Values another program left in forms of its own: a fraction in a number column, a flag as
    // text, a date without a time. Changing them here is no conflict with anybody.
    Dataset &a = m_dbm->aAdresse;
    addAddresses({"Alt"});
    QVERIFY(m_other->exec("update Adresse set Kunde = 'T', Datum = '2020-05-01'"));
    QVERIFY(dbAct(&a, "refresh", 2));
    a.edit();
    a.fieldByName("Kunde")->setValue(true);
    a.fieldByName("Datum")->setValue(QDateTime(QDate(2021, 1, 2), QTime(0, 0)));
    a.post();
    QCOMPARE(m_other->value("select Kunde || '/' || Datum from Adresse"), QString("1/2021-01-02 00:00:00"));

    const qlonglong nr = newInvoice("Kunde");
    addPosition(1, 10);
    QVERIFY(m_other->exec(QString("update AufPos set SortNr = 2.5 where AuftrNr = %1").arg(nr)));
    QVERIFY(dbAct(&m_dbm->aAuftrag, "refresh", 2)); // the positions come along
    m_dbm->aPos.edit();
    m_dbm->aPos.fieldByName("SortNr")->setValue(7);
    m_dbm->aPos.post();
    QCOMPARE(m_other->value(QString("select SortNr from AufPos where AuftrNr = %1").arg(nr)), QString("7"));
}

void TstWriteBack::invoiceWriteRefusedByTheFile_data()
{
    QTest::addColumn<QString>("trigger"); // what the file refuses
    QTest::addColumn<QString>("action");
    QTest::newRow("invoice deleted, its positions refused")
        << "before delete on AufPos begin select raise(abort, 'gesperrt'); end" << "delete invoice";
    QTest::newRow("invoice deleted, its positions roll back")
        << "before delete on AufPos begin select raise(rollback, 'gesperrt'); end" << "delete invoice";
    QTest::newRow("position deleted, header refused")
        << "before update on Auftrag begin select raise(abort, 'gesperrt'); end" << "delete position";
    QTest::newRow("position changed, header rolls back")
        << "before update on Auftrag begin select raise(rollback, 'gesperrt'); end" << "change position";
}

void TstWriteBack::invoiceWriteRefusedByTheFile()
{
    QFETCH(QString, trigger);
    QFETCH(QString, action);
    const qlonglong first = newInvoice("Erste");
    addPosition(1, 10);
    addPosition(2, 10);
    const qlonglong second = newInvoice("Zweite");
    addPosition(1, 5);
    QVERIFY(m_dbm->aAuftrag.locate("AuftrNr", {first}));
    QVERIFY(m_other->exec("create trigger refused " + trigger));

    const qsizetype shown = m_script->texts().size();
    m_script->ok();
    if (action == "delete invoice") {
        QVERIFY(!dbAct(&m_dbm->aAuftrag, "del1", 0));
    } else if (action == "delete position") {
        QVERIFY(!dbAct(&m_dbm->aPos, "del1", 0));
    } else {
        m_dbm->aPos.last();
        m_dbm->aPos.edit();
        m_dbm->aPos.fieldByName("Menge")->setValue(7);
        QVERIFY_THROWS_EXCEPTION(ReportedError, m_dbm->aPos.post());
        QCOMPARE(m_dbm->aPos.state(), DatasetState::Edit);
        QCOMPARE(m_dbm->aPos.fieldByName("Menge")->asFloat(), 7.0);
        m_dbm->aPos.cancel();
    }
    QCOMPARE(m_script->texts().size(), shown + 1);
    QVERIFY(failedWithUpdateError());
    // Nothing of it in the file, nothing pending, the cache as the file holds it.
    QCOMPARE(m_other->value("select count(*) from Auftrag").toInt(), 2);
    QCOMPARE(fileSum(first), QString("30.0"));
    QCOMPARE(fileTotal(first), QString("30.0"));
    QCOMPARE(fileSum(second), QString("5.0"));
    QCOMPARE(m_dbm->aAuftrag.changeCount(), 0);
    QCOMPARE(m_dbm->aPos.changeCount(), 0);
    QCOMPARE(m_dbm->aAuftrag.recordCount(), 2);
    QCOMPARE(m_dbm->currentAuftrNr(), first);
    QCOMPARE(m_dbm->aPos.recordCount(), 2);
    QCOMPARE(cached("Total"), 30.0);

    // Once the file takes it, the delete takes header and positions of that invoice only.
    QVERIFY(m_other->exec("drop trigger refused"));
    QVERIFY(dbAct(&m_dbm->aAuftrag, "del1", 0));
    QCOMPARE(m_other->value("select group_concat(AuftrNr) from Auftrag"), QString::number(second));
    QCOMPARE(m_other->value("select count(*) from AufPos").toInt(), 1);
    QCOMPARE(fileSum(second), QString("5.0"));
}

void TstWriteBack::companyRefusedRaisesUnshown()
{
    Dataset &f = m_dbm->aFirma;
    const QString before = m_other->value("select Name from Firma");
    QVERIFY(m_other->exec("create trigger refused before update on Firma begin select raise(abort, 'gesperrt'); end"));
    QVERIFY(m_other->exec("create trigger refusedNew before insert on Firma begin select raise(abort, 'gesperrt'); end"));
    const qsizetype shown = m_script->texts().size();
    const bool inserting = f.isEmpty();
    if (inserting)
        f.append();
    else
        f.edit();
    f.fieldByName("Name")->setValue("Neu getippt");
    QVERIFY_THROWS_EXCEPTION(DbError, f.post());
    QCOMPARE(m_script->texts().size(), shown); // the caller tells
    QCOMPARE(f.changeCount(), 0);
    QCOMPARE(f.state(), inserting ? DatasetState::Insert : DatasetState::Edit);
    QCOMPARE(f.fieldByName("Name")->asString(), QString("Neu getippt"));
    QCOMPARE(m_other->value("select Name from Firma"), before);
}

QTEST_GUILESS_MAIN(TstWriteBack)
#include "tst_writeback.moc"
