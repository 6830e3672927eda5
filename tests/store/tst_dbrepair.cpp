// Checking, compacting and rebuilding whole database files, on real damaged files.
#include "damagedfiles.h"
#include "dberror.h"
#include "dbfiles.h"
#include "dbrepair.h"
#include "sandbox.h"
#include "sqlconnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TstDbRepair : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void checkFile_data();
    void checkFile();
    void unreadableSchemaKeepsFile_data();
    void unreadableSchemaKeepsFile();
    void partialRescue_data();
    void partialRescue();
    void lostTable();
    void moveTakesJournal();

private:
    // Every test works on this one name inside a fresh sandbox, and besides() matches other files
    // by this name.
    QString file() const { return m_box->path("auftrag.auf"); }
    QByteArray bytes(const QString &fileName) const;
    QStringList besides() const; // the other files in the folder of file()
    // Created in init() and destroyed in cleanup(), so each test function starts with an empty
    // folder.
    std::unique_ptr<Sandbox> m_box;
};

void TstDbRepair::init()
{
    m_box = std::make_unique<Sandbox>();
}

void TstDbRepair::cleanup()
{
    m_box.reset();
}

QByteArray TstDbRepair::bytes(const QString &fileName) const
{
    QFile f(fileName);
    // An unreadable or missing file gives an empty array, which then compares unequal to any
    // earlier contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList TstDbRepair::besides() const
{
    // The lock file through which the instances know of each other stays.
    QStringList files = QDir(m_box->root()).entryList({"auftrag.auf?*"}, QDir::Files);
    files.removeAll("auftrag.auf-lock");
    return files;
}

// Good is an intact database; Text, Empty and Foreign are files that are not this program's
// database; the Damaged kinds are good files with one part overwritten.
enum class Kind { Good, Text, Empty, Foreign, DamagedIndex, DamagedTable, DamagedSchema };

namespace {
void makeFile(Kind kind, const QString &fileName)
{
    switch (kind) {
    case Kind::Text: {
        QFile f(fileName);
        // A QVERIFY failure here returns only from makeFile(), but the failure is still recorded
        // for the running test.
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Readable text that is not a database at all.
        f.write("Einkaufsliste: Brot, Milch, Eier\n");
        return;
    }
    case Kind::Empty:
        QVERIFY(QFile(fileName).open(QIODevice::WriteOnly));
        return;
    case Kind::Foreign: {
        // A valid SQLite file, but one whose only table is Notiz.
        db::SqlConnection c("foreign");
        c.open(fileName, true);
        c.exec("create table Notiz (Text)");
        return;
    }
    default:
        MakeDatabase(fileName, 300);
    }
    // The index case spoils the first leaf of Auftrag_Name and the table case the sixth leaf of
    // Auftrag; page 1 holds the SQLite schema table, so spoiling it leaves no table readable.
    if (kind == Kind::DamagedIndex)
        SpoilPage(fileName, PagesOf(fileName, "Auftrag_Name", "leaf").first());
    else if (kind == Kind::DamagedTable)
        SpoilPage(fileName, PagesOf(fileName, "Auftrag", "leaf").at(5));
    else if (kind == Kind::DamagedSchema)
        SpoilPage(fileName, 1);
}
} // namespace

void TstDbRepair::checkFile_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::addColumn<bool>("damaged");    // offered a repair when it cannot be opened
    QTest::newRow("good") << Kind::Good << "" << false;
    QTest::newRow("text renamed") << Kind::Text << "kann nicht als Datenbank gelesen werden" << false;
    QTest::newRow("empty file") << Kind::Empty << "keine Datenbank dieses Programms" << false;
    QTest::newRow("another program's") << Kind::Foreign << "es fehlen die Tabellen Auftrag, AufPos" << false;
    QTest::newRow("damaged index") << Kind::DamagedIndex << "beschädigt" << true;
    QTest::newRow("damaged table") << Kind::DamagedTable << "beschädigt" << true;
    // A spoiled schema is reported as damaged but, unlike a damaged table or index, is not offered
    // a repair.
    QTest::newRow("damaged schema") << Kind::DamagedSchema << "beschädigt" << false;
}

void TstDbRepair::checkFile()
{
    QFETCH(Kind, kind);
    QFETCH(QString, refusal);
    QFETCH(bool, damaged);
    makeFile(kind, file());
    const QByteArray before = bytes(file());
    QString message;
    try {
        // Refusals arrive as db::DbError; a file that is accepted leaves message empty.
        CheckDatabaseFile(file());
    } catch (const db::DbError &e) {
        message = e.message();
    }
    QVERIFY2(refusal.isEmpty() ? message.isEmpty() : message.contains(refusal), qPrintable(message));
    // Checked for every kind, so files that are not this program's database must not be offered a
    // repair either.
    QCOMPARE(IsDamagedDatabase(file()), damaged);
    QCOMPARE(bytes(file()), before); // only read
    // Checking must not leave a journal or copy behind.
    QCOMPARE(besides(), QStringList());
}

void TstDbRepair::unreadableSchemaKeepsFile_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("damaged schema") << Kind::DamagedSchema;
    QTest::newRow("text renamed") << Kind::Text;
    QTest::newRow("empty file") << Kind::Empty;
    QTest::newRow("another program's") << Kind::Foreign;
}

void TstDbRepair::unreadableSchemaKeepsFile()
{
    QFETCH(Kind, kind);
    makeFile(kind, file());
    const QByteArray before = bytes(file());
    QString message;
    try {
        // Reorganising must give up on each of these files, either keeping the file as it is or
        // refusing it as foreign.
        ReorganiseFile(file());
    } catch (const db::DbError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains("bleibt unverändert") || message.contains("keine Datenbank dieses Programms"),
             qPrintable(message));
    // Even after the refusal the original bytes must be untouched.
    QCOMPARE(bytes(file()), before);
    QCOMPARE(besides(), QStringList()); // no fresh file left, nothing kept as damaged
}

void TstDbRepair::partialRescue_data()
{
    QTest::addColumn<bool>("indexReadable"); // then the rows are counted exactly
    QTest::newRow("counted by the index") << true;
    QTest::newRow("index damaged too") << false;
}

void TstDbRepair::partialRescue()
{
    QFETCH(bool, indexReadable);
    MakeDatabase(file(), 300);
    // Spoiling the sixth table leaf loses only the rows on that page; without a readable index the
    // loss can only be estimated.
    SpoilPage(file(), PagesOf(file(), "Auftrag", "leaf").at(5));
    if (!indexReadable)
        for (int page : PagesOf(file(), "Auftrag_Name", "leaf"))
            SpoilPage(file(), page);
    const QByteArray before = bytes(file());

    // This time ReorganiseFile() must succeed and return a report instead of throwing.
    const RepairReport report = ReorganiseFile(file());
    QVERIFY(report.rebuilt);
    QVERIFY(!report.complete());
    db::SqlConnection c("check");
    c.open(file());
    // The rebuilt file must pass SQLite's own integrity check.
    QCOMPARE(c.queryValue("pragma integrity_check").toString(), QString("ok"));
    const int rescued = c.queryValue("select count(*) from Auftrag").toInt();
    // One spoiled page of 400-character rows loses some rows but neither none nor most of the 300.
    QVERIFY2(rescued > 250 && rescued < 300, qPrintable(QString::number(rescued)));
    QCOMPARE(c.queryValue("select count(*) from MwSt").toInt(), 3); // the other tables whole
    QCOMPARE(c.queryValue("select Name from Firma").toString(), QString("Testfirma"));
    c.close();
    // With the index readable the loss is exact, as 300 minus rescued; without it only an upper
    // bound is reported, together with the rescued count.
    const QString line = indexReadable
        ? QString("Tabelle Auftrag: %1 von 300 Zeilen nicht lesbar").arg(300 - rescued)
        : QString("Tabelle Auftrag: bis zu %1 Zeilen nicht lesbar, %2 gerettet").arg(300 - rescued).arg(rescued);
    QCOMPARE(report.lost, QStringList({line}));
    // The damaged original is kept beside the new file byte for byte, and it is the only extra
    // file.
    QCOMPARE(bytes(report.keptFile), before); // the damaged file beside it, as it was
    QCOMPARE(besides(), QStringList({QFileInfo(report.keptFile).fileName()}));
    // The text must open with the partial-rescue sentence, list the lost line as a "- " item, and
    // name the kept file with native separators.
    const QString told = report.text("Datenbank reorganisiert");
    QVERIFY2(told.startsWith("Die Datenbank war beschädigt und wurde nur teilweise gerettet.") &&
                 told.contains("\n- " + line + "\n") &&
                 told.contains(QDir::toNativeSeparators(report.keptFile)),
             qPrintable(told));
}

void TstDbRepair::lostTable()
{
    MakeDatabase(file(), 10);
    // With 3 rows the VAT table fits in a single leaf, so spoiling it loses the whole table.
    SpoilPage(file(), PagesOf(file(), "MwSt", "leaf").first()); // its only page
    const RepairReport report = ReorganiseFile(file());
    QCOMPARE(report.lost, QStringList({"Tabelle MwSt: nicht lesbar, 3 Zeilen verloren"}));
    db::SqlConnection c("check");
    c.open(file());
    // The table is recreated empty, while the other tables keep all their rows.
    QCOMPARE(c.queryValue("select count(*) from MwSt").toInt(), 0); // there, empty
    QCOMPARE(c.queryValue("select count(*) from Auftrag").toInt(), 10);
}

void TstDbRepair::moveTakesJournal()
{
    // The source has a journal and the target a stale one of its own.
    m_box->writeFile("a.auf", "neu");
    m_box->writeFile("a.auf-journal", "journal of a");
    m_box->writeFile("b.auf", "alt");
    m_box->writeFile("b.auf-journal", "stale journal of b");
    QVERIFY(MoveDatabaseFile(m_box->path("a.auf"), m_box->path("b.auf")));
    QCOMPARE(m_box->readFile("b.auf"), QByteArray("neu"));
    // The source's journal travels with it and replaces the target's stale journal.
    QCOMPARE(m_box->readFile("b.auf-journal"), QByteArray("journal of a"));
    QVERIFY(!QFileInfo::exists(m_box->path("a.auf")));
    QVERIFY(!QFileInfo::exists(m_box->path("a.auf-journal")));
    m_box->writeFile("c.auf", "c");
    // Here only the target has a journal, while the source has none.
    m_box->writeFile("d.auf-journal", "stale journal of d");
    QVERIFY(MoveDatabaseFile(m_box->path("c.auf"), m_box->path("d.auf")));
    // A stale journal left at the target would otherwise be replayed into the moved file, so it is
    // removed.
    QVERIFY(!QFileInfo::exists(m_box->path("d.auf-journal"))); // never played into the moved file
    // A missing source makes the move report failure.
    QVERIFY(!MoveDatabaseFile(m_box->path("fehlt.auf"), m_box->path("e.auf")));
}

QTEST_MAIN(TstDbRepair)
#include "tst_dbrepair.moc"
