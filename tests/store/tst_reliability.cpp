// Several program instances on one file, and a process killed while writing.
#include "dbbackup.h"
#include "dbfiles.h"
#include "errors.h"
#include "dbrepair.h"
#include "instancelock.h"
#include "invoicedata.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "sqlconnection.h"
#include "tdbm.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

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
    void backupsWhileAnotherPosts();
    void wholeFileCommandsWaitForOtherInstances_data();
    void wholeFileCommandsWaitForOtherInstances();
    void replacedFileRefusesTheWrite();
    void filesAreTheUsersAlone();
    void leftoversOfInterruptedCommands();
    void backupOntoTheDatabaseUnderAnotherName();
    void backupThroughALinkLandsWhereItPoints();
    void newDatabaseLeavesAFileThatAppearedMeanwhile();
    void instancesMeetThroughALink_data();
    void instancesMeetThroughALink();

private:
    // A second instance that keeps the file open ("hold", or "holdwrite" inside a write) until
    // release() is called.
    struct Holder {
        QProcess process;
        bool start(const QString &mode, const QString &file)
        {
            process.start(KOLVANE_DBWORKER, {mode, file});
            return process.waitForReadyRead(30000) && process.readAllStandardOutput().contains("open");
        }
        bool release()
        {
            process.write("\n");
            process.closeWriteChannel();
            return process.waitForFinished(30000) && process.exitCode() == 0;
        }
    };
    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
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
    testdata::postInvoice(dbm, {{"Name", "Kunde"}});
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
    QVERIFY2(!errors.contains("locked") && !errors.contains("gesperrt"), qPrintable(errors));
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

void TstReliability::backupsWhileAnotherPosts()
{
    // Each copy is one state of the file: whole, and every invoice's total that of its
    // positions, however the other instance's writes fall.
    QProcess w;
    w.start(KOLVANE_DBWORKER, {"loop", m_file});
    QVERIFY(w.waitForReadyRead(30000));
    QList<int> positions;
    for (int i = 0; i < 20; ++i) {
        const QString copy = QDir(QFileInfo(m_file).absolutePath()).filePath(QString("sicherung%1.auf").arg(i));
        BackupDatabase(m_file, copy);
        SqlConnection c("check");
        c.open(copy);
        QCOMPARE(c.queryValue("pragma integrity_check").toString(), QString("ok"));
        QCOMPARE(c.queryValue("select count(*) from Auftrag a where abs(a.Total - (select coalesce(sum(p.Total), 0) "
                              "from AufPos p where p.AuftrNr = a.AuftrNr)) > 0.00001").toInt(),
                 0);
        positions.append(c.queryValue("select count(*) from AufPos").toInt());
        c.close();
        QTest::qWait(15);
    }
    ::kill(pid_t(w.processId()), SIGKILL);
    QVERIFY(w.waitForFinished(10000));
    QVERIFY2(positions.last() > positions.first(), "the other instance went on writing meanwhile");
    QVERIFY(QDir(QFileInfo(m_file).absolutePath()).entryList({"*.neu-*"}).isEmpty()); // no temporary left
}

void TstReliability::wholeFileCommandsWaitForOtherInstances_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("idle") << "hold";
    QTest::newRow("in the middle of a write") << "holdwrite";
}

void TstReliability::wholeFileCommandsWaitForOtherInstances()
{
    QFETCH(QString, mode);
    Holder other;
    QVERIFY(other.start(mode, m_file));
    const QByteArray before = bytes(m_file);
    try {
        ReorganiseFile(m_file);
        QFAIL("reorganised under another instance");
    } catch (const Error &e) {
        QCOMPARE(e.message(), InstanceLock::inUseMessage());
    }
    {
        TDBM dbm; // a new database over the file is refused as well
        dbm.setFileName(m_file);
        QVERIFY_THROWS_EXCEPTION(Error, dbm.CreaDB());
    }
    QCOMPARE(bytes(m_file), before);
    QVERIFY(other.release());
    ReorganiseFile(m_file); // works once the other one closed
    SqlConnection c("check");
    c.open(m_file);
    QCOMPARE(c.queryValue("select Name from Auftrag").toString(), QString("Kunde")); // the half write is gone
}

void TstReliability::replacedFileRefusesTheWrite()
{
    TDBM dbm;
    dbm.setFileName(m_file);
    QVERIFY(dbm.SetActive());
    // Another program moves the file aside and puts another database in its place.
    const QString aside = m_file + ".alt", other = m_file + ".andere";
    QVERIFY(QFile::copy(m_file, other));
    QVERIFY(QFile::rename(m_file, aside));
    QVERIFY(QFile::rename(other, m_file));
    const QByteArray asideBefore = bytes(aside), newBefore = bytes(m_file);
    ScriptedPrompter script;
    script.ok();
    dbm.aAuftrag.edit();
    dbm.aAuftrag.fieldByName("Name")->setValue("Neuer Name");
    QVERIFY_THROWS_EXCEPTION(WriteLockError, dbm.aAuftrag.post());
    QCOMPARE(script.asked().size(), 1);
    QVERIFY2(script.texts().first().contains("von einem anderen Programm ersetzt, verschoben oder gelöscht"),
             qPrintable(script.texts().first()));
    QCOMPARE(bytes(aside), asideBefore);
    QCOMPARE(bytes(m_file), newBefore);
    QCOMPARE(dbm.aAuftrag.fieldByName("Name")->asString(), QString("Neuer Name")); // what was typed stays
    dbm.aAuftrag.cancel();
}

void TstReliability::filesAreTheUsersAlone()
{
    const mode_t previous = ::umask(022);
    const auto mode = [](const QString &file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const QString fresh = QDir(QFileInfo(m_file).absolutePath()).filePath("neu.auf");
    {
        TDBM dbm;
        dbm.setFileName(fresh);
        ScriptedPrompter script;
        script.yes();
        QVERIFY(dbm.SetActive());
    }
    const QString copy = QDir(QFileInfo(m_file).absolutePath()).filePath("kopie.auf");
    BackupDatabase(fresh, copy);
    ::umask(previous);
    QCOMPARE(mode(fresh), 0600);
    QCOMPARE(mode(copy), 0600);
    QCOMPARE(mode(InstanceLock::lockFileName(fresh)), 0600);
    // A database a group shares: whoever may write it may take its lock.
    QVERIFY(QFile::remove(InstanceLock::lockFileName(fresh)));
    QCOMPARE(::chmod(QFile::encodeName(fresh).constData(), 0660), 0);
    TDBM dbm;
    dbm.setFileName(fresh);
    QVERIFY(dbm.SetActive());
    QCOMPARE(mode(InstanceLock::lockFileName(fresh)), 0660);
}

void TstReliability::leftoversOfInterruptedCommands()
{
    const QString copy = m_file + ".neu-Ab12cD", built = m_file + ".neu", foreign = m_file + ".neu-sicherung";
    {
        // While another instance has the file open, one of them may be making such a file.
        Holder other;
        QVERIFY(other.start("hold", m_file));
        QVERIFY(QFile::copy(m_file, copy));
        QVERIFY(QFile::copy(m_file, built));
        QVERIFY(QFile::copy(m_file, foreign));
        TDBM dbm;
        dbm.setFileName(m_file);
        QVERIFY(dbm.SetActive());
        QVERIFY(QFileInfo::exists(copy) && QFileInfo::exists(built));
        dbm.CloseDB();
        QVERIFY(other.release());
        // Alone, with the database there: they are copies of what is at hand and go.
        QVERIFY(dbm.SetActive());
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(built));
        QVERIFY(QFileInfo::exists(foreign)); // not a name of ours
    }
    // The database itself missing: a sound leftover may be the only copy; it is named and kept,
    // and no new file is offered over it.
    QVERIFY(QFile::rename(m_file, built));
    TDBM dbm;
    dbm.setFileName(m_file);
    ScriptedPrompter script;
    script.ok();
    QVERIFY(!dbm.SetActive());
    QCOMPARE(script.asked().size(), 1);
    QVERIFY2(script.texts().first().contains(QDir::toNativeSeparators(built)), qPrintable(script.texts().first()));
    QVERIFY(QFileInfo::exists(built));
    QVERIFY(!QFileInfo::exists(m_file));
}

// The dialog compares the names only: the same file reached through a linked folder is still
// the database, which must not be replaced under the instances that have it open.
void TstReliability::backupOntoTheDatabaseUnderAnotherName()
{
    const QString folder = QFileInfo(m_file).absolutePath();
    const QString linked = folder + "/verknuepft";
    QVERIFY(QFile::link(folder, linked));
    TDBM dbm;
    dbm.setFileName(m_file);
    QVERIFY(dbm.SetActive());
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &before), 0);
    try {
        BackupDatabase(m_file, linked + "/" + QFileInfo(m_file).fileName());
        QFAIL("the database was backed up onto itself");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QString("Quell- und Zieldatei sind gleich"));
    }
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino); // the same file, not a copy put in its place
    ScriptedPrompter script;
    dbm.aAuftrag.edit();
    dbm.aAuftrag.fieldByName("Name")->setValue("Weiter");
    dbm.aAuftrag.post(); // the instance goes on writing into the database
    QCOMPARE(script.asked().size(), 0);
    QVERIFY(QDir(folder).entryList({"*.neu-*"}).isEmpty());
}

// A backup name that is a link to a file elsewhere (a mounted share, say) is written where the
// link points; the link stays.
void TstReliability::backupThroughALinkLandsWhereItPoints()
{
    const QString folder = QFileInfo(m_file).absolutePath();
    QVERIFY(QDir(folder).mkdir("ablage"));
    const QString stored = folder + "/ablage/sicherung.auf", link = folder + "/sicherung.auf";
    QVERIFY(QFile::link(stored, link)); // dangling until the first backup
    BackupDatabase(m_file, link);
    QVERIFY(QFileInfo(link).isSymLink());
    CheckDatabaseFile(stored);
    TDBM dbm;
    dbm.setFileName(m_file);
    QVERIFY(dbm.SetActive());
    dbm.aAuftrag.edit();
    dbm.aAuftrag.fieldByName("Name")->setValue("Zweiter Stand");
    dbm.aAuftrag.post();
    BackupDatabase(m_file, link);
    QVERIFY(QFileInfo(link).isSymLink());
    SqlConnection c("check");
    c.open(stored);
    QCOMPARE(c.queryValue("select Name from Auftrag").toString(), QString("Zweiter Stand"));
    c.close();
    QVERIFY(QDir(folder).entryList({"*.neu-*"}).isEmpty());
    QVERIFY(QDir(folder + "/ablage").entryList({"*.neu-*"}).isEmpty());
}

// While "Datenbank neu erstellen" waits for its answer, another instance may put a database at
// that name (a restore finished there). The new file is made under the exclusive lock and never
// put over one that is there by then.
void TstReliability::newDatabaseLeavesAFileThatAppearedMeanwhile()
{
    const QByteArray before = bytes(m_file);
    TDBM dbm;
    dbm.setFileName(m_file);
    QVERIFY(dbm.CreaDB());
    QCOMPARE(bytes(m_file), before);
    QVERIFY(dbm.SetActive());
    QCOMPARE(dbm.aAuftrag.fieldByName("Name")->asString(), QString("Kunde"));
    QVERIFY(!QFileInfo::exists(m_file + ".neu"));
}

void TstReliability::instancesMeetThroughALink_data()
{
    QTest::addColumn<bool>("otherThroughLink");
    QTest::newRow("the other by the file's name") << false;
    QTest::newRow("the other through the link") << true;
}

// One instance reaches the database through a link (a name in the user's folder pointing to the
// shared file), the other by the file's own name: they are still one file and see each other.
void TstReliability::instancesMeetThroughALink()
{
    QFETCH(bool, otherThroughLink);
    const QString link = QFileInfo(m_file).absolutePath() + "/verweis.auf";
    QVERIFY(QFile::link(m_file, link));
    Holder other;
    QVERIFY(other.start("hold", otherThroughLink ? link : m_file));
    const QByteArray before = bytes(m_file);
    try {
        ReorganiseFile(otherThroughLink ? m_file : link);
        QFAIL("reorganised under another instance");
    } catch (const Error &e) {
        QCOMPARE(e.message(), InstanceLock::inUseMessage());
    }
    QCOMPARE(bytes(m_file), before);
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(other.release());
}

QTEST_GUILESS_MAIN(TstReliability)
#include "tst_reliability.moc"
