// Datasets over real SQLite tables: loading, write-back located by key, the engine's numbers
// put back, values kept exactly as typed.
#include "dataset.h"
#include "dberror.h"
#include "sandbox.h"
#include "sqlconnection.h"
#include "tableprovider.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace db;

namespace {
// Adresse has an autoincrement key, MwSt no primary key but a unique index on MwStC, Artikel and
// Titel no key at all, and Ini a named primary key on Name with a default timestamp in Date.
const char *kSchema = R"(
CREATE TABLE Adresse (Adrnr INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(30) COLLATE NOCASE,
  PLZ VARCHAR(5), Kunde LOGICAL, Datum DATETIME TEXT, Notizen MEMO TEXT, Bild BLOB);
CREATE TABLE MwSt (MwStC VARCHAR(3) NOT NULL, Satz FLOAT NOT NULL, MwStText VARCHAR(30) NOT NULL);
CREATE UNIQUE INDEX MwSt_MwSt ON MwSt (MwStC);
CREATE TABLE Artikel (ArtikelNr VARCHAR(16), Preis FLOAT);
CREATE TABLE Titel (Text VARCHAR(30));
CREATE TABLE Ini (Name VARCHAR(30), Value VARCHAR(255), Date DATETIME TEXT DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT Ini PRIMARY KEY (Name));
)";
} // namespace

// Each test gets a fresh sandbox and connection from init and releases them in cleanup, so no rows
// carry over from one test to the next.
class TstTableProvider : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void structure();
    void insertGetsEngineValues();
    void valuesKeptExactly();
    void datesOfRowsInTurn_data();
    void datesOfRowsInTurn();
    void updateAndDeleteByKey();
    void changedMeanwhile();
    void uniqueViolation();
    void rowIdLocatesDuplicates();
    void allFieldsLocate();
    void fetchByFilter();
    void notADatabase();
    void refusalToldInGerman();
    void reopenedOnAnotherTable();
    void inMemoryLeavesNoFile();

private:
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<SqlConnection> m_conn;
};

void TstTableProvider::init()
{
    m_box = std::make_unique<Sandbox>();
    m_conn = std::make_unique<SqlConnection>("tst");
    m_conn->open(m_box->path("test.auf"), true);
    m_conn->runScript(kSchema);
}

void TstTableProvider::cleanup()
{
    // The connection is released before the sandbox whose file it holds open.
    m_conn.reset();
    m_box.reset();
}

void TstTableProvider::structure()
{
    TableProvider p(*m_conn, "Adresse");
    const QList<FieldDef> defs = p.fieldDefs();
    // Seven fields in column order: the autoincrement key comes back read-only, VARCHAR(30) as a
    // string of size 30, LOGICAL as boolean, and the DATETIME, MEMO and BLOB declarations as their
    // own kinds.
    QCOMPARE(defs.size(), 7);
    QCOMPARE(defs[0].kind, FieldKind::AutoInc);
    QVERIFY(defs[0].readOnly);
    QCOMPARE(defs[1].kind, FieldKind::String);
    QCOMPARE(defs[1].size, 30);
    QCOMPARE(defs[3].kind, FieldKind::Boolean);
    QCOMPARE(defs[4].kind, FieldKind::DateTime);
    QCOMPARE(defs[5].kind, FieldKind::Memo);
    QCOMPARE(defs[6].kind, FieldKind::Blob);
    QCOMPARE(p.keyFields(), QStringList({"Adrnr"}));
    TableProvider mwst(*m_conn, "MwSt");
    QCOMPARE(mwst.keyFields(), QStringList({"MwStC"})); // the unique index
    // MwStC is declared NOT NULL, which fieldDefs reports as required.
    QVERIFY(mwst.fieldDefs()[0].required);
    TableProvider missing(*m_conn, "Fehlt");
    // Constructing a provider on a table that does not exist does not throw; asking for its fields
    // does.
    QVERIFY_THROWS_EXCEPTION(DbError, missing.fieldDefs());
}

void TstTableProvider::insertGetsEngineValues()
{
    Dataset ds("aIni");
    ds.setProvider(std::make_shared<TableProvider>(*m_conn, "Ini"));
    ds.open();
    ds.append();
    ds.fieldByName("Name")->setValue("Version");
    ds.fieldByName("Value")->setValue("4.1");
    ds.post();
    QCOMPARE(ds.changeCount(), 1);
    // applyUpdates returns 0 when nothing is refused; the later tests see 1 where one change is
    // refused.
    QCOMPARE(ds.applyUpdates(), 0);
    QVERIFY(ds.fieldByName("Date")->asDateTime().isValid()); // the column's default came back

    Dataset adr("aAdresse");
    adr.setProvider(std::make_shared<TableProvider>(*m_conn, "Adresse"));
    adr.open();
    // Each name is written on its own before the next append, so Huber, posted last, gets Adrnr 2
    // and stays the current row.
    for (const char *name : {"Meier", "Huber"}) {
        adr.append();
        adr.fieldByName("Name")->setValue(name);
        adr.post();
        QCOMPARE(adr.applyUpdates(), 0);
    }
    QCOMPARE(adr.fieldByName("Adrnr")->asInteger(), 2LL); // the autoinc number is in the row
    QCOMPARE(m_conn->queryValue("select Name from Adresse where Adrnr=2").toString(), QString("Huber"));
}

void TstTableProvider::valuesKeptExactly()
{
    Dataset ds("aAdresse");
    ds.setProvider(std::make_shared<TableProvider>(*m_conn, "Adresse"));
    ds.open();
    ds.append();
    // Leading zeros in a postal code and a memo of digits must survive as text rather than be
    // turned into numbers.
    ds.fieldByName("PLZ")->setValue("00123");
    ds.fieldByName("Notizen")->setValue("0042");
    ds.fieldByName("Kunde")->setValue(true);
    ds.fieldByName("Datum")->setValue(QDate(2020, 3, 5));
    // The length 6 is passed because the bytes hold a zero; without it the array would stop after
    // the fourth byte.
    ds.fieldByName("Bild")->setValue(QByteArray("\x89PNG\x00\x01", 6));
    ds.post();
    QCOMPARE(ds.applyUpdates(), 0);
    ds.append();
    ds.fieldByName("Name")->setValue("Ohne Datum");
    ds.post();
    QCOMPARE(ds.applyUpdates(), 0);
    // typeof reports text, so PLZ was bound as a string; a date is stored as yyyy-MM-dd HH:mm:ss,
    // and the row never given one holds null.
    QCOMPARE(m_conn->queryValue("select typeof(PLZ) from Adresse where Adrnr=1").toString(), QString("text"));
    QCOMPARE(m_conn->queryValue("select Datum from Adresse where Adrnr=1").toString(), QString("2020-03-05 00:00:00"));
    QCOMPARE(m_conn->queryValue("select count(*) from Adresse where Datum is null").toInt(), 1);

    // A second dataset reads the file anew, so these checks see what was stored, not what the
    // first cache holds.
    Dataset again("aAdresse");
    again.setProvider(std::make_shared<TableProvider>(*m_conn, "Adresse"));
    again.open();
    QCOMPARE(again.fieldByName("PLZ")->asString(), QString("00123"));
    QCOMPARE(again.fieldByName("Notizen")->asString(), QString("0042"));
    QVERIFY(again.fieldByName("Kunde")->asBoolean());
    QCOMPARE(again.fieldByName("Datum")->asDateTime(), QDateTime(QDate(2020, 3, 5), QTime(0, 0)));
    QCOMPARE(again.fieldByName("Bild")->value().toByteArray(), QByteArray("\x89PNG\x00\x01", 6));
}

void TstTableProvider::datesOfRowsInTurn_data()
{
    // The stored texts of Datum row by row (null: no value), "|" between rows.
    QTest::addColumn<QString>("stored");
    // Rows repeating one text, a time on the same day, a null and non-dates between equal dates,
    // and an impossible 30 February, which must read as no value.
    QTest::newRow("the same date in turn") << "2024-05-02 00:00:00|2024-05-02 00:00:00|2024-05-03 00:00:00";
    QTest::newRow("a time after the same day") << "2024-05-02 00:00:00|2024-05-02 13:45:10|2024-05-02 00:00:00";
    QTest::newRow("no value between equal dates") << "2024-05-02 00:00:00|null|2024-05-02 00:00:00";
    QTest::newRow("a text that is no date between") << "2024-05-02 00:00:00|kein Datum|kein Datum|2024-05-02 00:00:00";
    QTest::newRow("an impossible day in turn") << "2024-02-30 00:00:00|2024-02-30 00:00:00|2024-02-29 00:00:00";
}

void TstTableProvider::datesOfRowsInTurn()
{
    QFETCH(QString, stored);
    const QStringList texts = stored.split('|');
    // Each text goes into Name as well, and into Datum quoted, except null, which is inserted as
    // SQL null.
    for (const QString &text : texts)
        m_conn->exec(QString("insert into Adresse (Name, Datum) values ('%1', %2)")
                         .arg(text, text == "null" ? QString("null") : "'" + text + "'"));
    Dataset ds("aAdresse");
    ds.setProvider(std::make_shared<TableProvider>(*m_conn, "Adresse"));
    // Ordered by Adrnr, the rows come in the order they were inserted, matching texts.
    ds.setIndexFieldNames("Adrnr");
    ds.open();
    QCOMPARE(ds.recordCount(), int(texts.size()));
    for (const QString &text : texts) {
        // QDateTime::fromString is invalid for null, kein Datum and 30 February; for these the
        // field must be null and read as an invalid QDateTime.
        const QDateTime expected = QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss");
        QCOMPARE(ds.fieldByName("Datum")->asDateTime(), expected.isValid() ? expected : QDateTime());
        QCOMPARE(ds.fieldByName("Datum")->isNull(), !expected.isValid());
        ds.next();
    }
    // A row's date changed in the cache leaves the row that read the same text as it was.
    ds.first();
    ds.edit();
    ds.fieldByName("Datum")->setValue(QDate(1999, 1, 1));
    ds.post();
    ds.next();
    const QDateTime second = QDateTime::fromString(texts[1], "yyyy-MM-dd HH:mm:ss");
    // Compared with the second text parsed afresh, not with a value read before the edit.
    QCOMPARE(ds.fieldByName("Datum")->asDateTime(), second.isValid() ? second : QDateTime());
}

void TstTableProvider::updateAndDeleteByKey()
{
    m_conn->runScript("insert into Adresse (Name) values ('A'); insert into Adresse (Name) values ('B');");
    Dataset ds("aAdresse");
    ds.setProvider(std::make_shared<TableProvider>(*m_conn, "Adresse"));
    ds.open();
    // Adrnr is the key, so the update touches only B; group_concat over rows ordered by Adrnr
    // shows A untouched.
    ds.last();
    ds.edit();
    ds.fieldByName("Name")->setValue("B2");
    ds.post();
    QCOMPARE(ds.applyUpdates(), 0);
    QCOMPARE(m_conn->queryValue("select group_concat(Name) from (select Name from Adresse order by Adrnr)").toString(),
             QString("A,B2"));
    ds.first();
    // The delete is located by Adrnr too and leaves one row in the file.
    ds.del();
    QCOMPARE(ds.applyUpdates(), 0);
    QCOMPARE(m_conn->queryValue("select count(*) from Adresse").toInt(), 1);
}

void TstTableProvider::changedMeanwhile()
{
    m_conn->runScript("insert into Adresse (Name) values ('A');");
    Dataset ds("aAdresse");
    ds.setProvider(std::make_shared<TableProvider>(*m_conn, "Adresse"));
    ds.open();
    m_conn->exec("delete from Adresse"); // another instance deleted the row
    ds.edit();
    ds.fieldByName("Name")->setValue("Z");
    ds.post();
    // Nothing matches the key any more, so the update is refused: applyUpdates counts one failure
    // and the message contains inzwischen.
    QCOMPARE(ds.applyUpdates(), 1);
    QVERIFY(ds.lastApplyError().contains("inzwischen"));
    // The refused change stays pending, and undoLastChange takes the cache back to the value read
    // at open, A.
    QCOMPARE(ds.changeCount(), 1);
    QVERIFY(ds.undoLastChange());
    QCOMPARE(ds.fieldByName("Name")->asString(), QString("A"));
}

void TstTableProvider::uniqueViolation()
{
    Dataset ds("aMwst");
    ds.setProvider(std::make_shared<TableProvider>(*m_conn, "MwSt"));
    ds.open();
    for (int i = 0; i < 2; ++i) {
        ds.append();
        ds.fieldByName("MwStC")->setValue("N");
        ds.fieldByName("Satz")->setValue(7.7);
        ds.fieldByName("MwStText")->setValue("Normal");
        ds.post();
    }
    // The first row is written and the second is refused by the unique index on MwStC, so one
    // failure is reported.
    QCOMPARE(ds.applyUpdates(0), 1);
    // Both rows stay in the cache until the refused append is undone.
    QCOMPARE(ds.recordCount(), 2);
    QVERIFY(ds.undoLastChange());
    QCOMPARE(ds.recordCount(), 1); // the refused row is gone from the cache
    QCOMPARE(m_conn->queryValue("select count(*) from MwSt").toInt(), 1);
}

void TstTableProvider::rowIdLocatesDuplicates()
{
    m_conn->runScript("insert into Artikel values ('A1', 5); insert into Artikel values ('A1', 5);");
    Dataset ds("aArtikel");
    ds.setProvider(std::make_shared<TableProvider>(*m_conn, "Artikel"));
    ds.open();
    // The two rows hold the same values, so only the row id tells them apart; editing the last
    // must change only the second row in rowid order.
    ds.last();
    ds.edit();
    ds.fieldByName("Preis")->setValue(6.0);
    ds.post();
    QCOMPARE(ds.applyUpdates(), 0);
    QCOMPARE(m_conn->queryValue("select group_concat(Preis) from (select Preis from Artikel order by rowid)").toString(),
             QString("5.0,6.0"));
    ds.append();
    ds.fieldByName("ArtikelNr")->setValue("A2");
    ds.post();
    QCOMPARE(ds.applyUpdates(), 0);
    ds.edit(); // a new row is located by the row id it was given
    ds.fieldByName("Preis")->setValue(1.0);
    ds.post();
    QCOMPARE(ds.applyUpdates(), 0);
    QCOMPARE(m_conn->queryValue("select Preis from Artikel where ArtikelNr='A2'").toDouble(), 1.0);
}

void TstTableProvider::allFieldsLocate()
{
    m_conn->runScript("insert into Titel values ('Rechnung'); insert into Titel values ('Offerte');");
    Dataset ds("aTitel");
    // ByAllFields locates a row of a table without key by every value it was read with.
    ds.setProvider(std::make_shared<TableProvider>(*m_conn, "Titel", TableProvider::Locate::ByAllFields));
    ds.open();
    ds.last();
    ds.edit();
    ds.fieldByName("Text")->setValue("Angebot");
    ds.post();
    QCOMPARE(ds.applyUpdates(), 0);
    // A change behind the dataset's back: the first row no longer holds Rechnung.
    m_conn->exec("update Titel set Text='Gutschrift' where Text='Rechnung'");
    ds.first();
    ds.del(); // its text changed meanwhile: not found by all fields
    QCOMPARE(ds.applyUpdates(), 1);
}

void TstTableProvider::fetchByFilter()
{
    m_conn->runScript("insert into Adresse (Name, Kunde) values ('A', 1); insert into Adresse (Name, Kunde) "
                      "values ('B', 0); insert into Adresse (Name, Kunde) values ('C', 1);");
    Dataset ds("aAdresse");
    ds.setProvider(std::make_shared<TableProvider>(*m_conn, "Adresse"));
    ds.setFetchByFilter(true);
    // Kunde is stored as 1 or 0; the filter names true as -1, and the two rows holding 1 match it.
    ds.setFilter("Kunde = -1");
    ds.setFiltered(true);
    ds.open();
    QCOMPARE(ds.recordCount(), 2);
    // A new filter applies at once: only Adrnr 2, row B, is left.
    ds.setFilter("Adrnr = 2");
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.fieldByName("Name")->asString(), QString("B"));
    ds.setFiltered(false);
    QCOMPARE(ds.recordCount(), 3);
}

void TstTableProvider::notADatabase()
{
    m_box->writeFile("kaputt.auf", QByteArray(4096, 'x'));
    SqlConnection c("tst2");
    try {
        c.open(m_box->path("kaputt.auf"));
        QFAIL("opened");
    } catch (const DbError &e) {
        // One German sentence with the cause; neither SQLite's nor Qt's words.
        QCOMPARE(e.message(), QString("Die Datenbank \"%1\" kann nicht geöffnet werden: Die Datei ist keine Datenbank "
                                      "oder ist beschädigt.")
                                  .arg(m_box->path("kaputt.auf")));
    }
    // A failed open leaves the connection closed.
    QVERIFY(!c.isOpen());
    // A file that does not exist also throws when open is called without true as second argument.
    QVERIFY_THROWS_EXCEPTION(DbError, c.open(m_box->path("fehlt.auf")));
}

// A value the table refuses: the user reads which field, in German.
void TstTableProvider::refusalToldInGerman()
{
    TableProvider provider(*m_conn, "MwSt");
    const QList<FieldDef> defs = provider.fieldDefs();
    // The row is filled by name, as its order follows fieldDefs; all three MwSt columns are NOT
    // NULL, so each gets a value.
    RowValues row(defs.size());
    for (int i = 0; i < defs.size(); ++i)
        row[i] = defs[i].name == "MwStC" ? QVariant("N") : defs[i].name == "Satz" ? QVariant(19.0) : QVariant("Normal");
    // A copy taken before the first insert, so the second insert sends the same values and hits
    // the unique index on MwStC.
    RowValues again = row;
    provider.insertRow(row);
    try {
        provider.insertRow(again);
        QFAIL("written twice");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QString("Die Tabelle MwSt kann nicht geschrieben werden: Der Wert von MwStC (Tabelle MwSt) "
                                      "ist schon vergeben; er darf nur einmal vorkommen."));
    }
}

void TstTableProvider::reopenedOnAnotherTable()
{
    // Order, filter and key are taken from the table it opens, not from the one it had before.
    Dataset ds("ds");
    ds.setProvider(std::make_shared<TableProvider>(*m_conn, "Titel"));
    ds.open();
    ds.close();
    ds.setProvider(std::make_shared<TableProvider>(*m_conn, "MwSt"));
    // Set after the provider is swapped, while closed; the order and filter name MwSt's columns.
    ds.setIndexFieldNames("MwStC");
    ds.setFilter("Satz > 1");
    ds.setFiltered(true);
    ds.open();
    QCOMPARE(ds.keyFields(), QStringList({"MwStC"}));
    ds.append();
    ds.fieldByName("MwStC")->setValue("1");
    ds.fieldByName("Satz")->setValue(8.1);
    ds.fieldByName("MwStText")->setValue("normal");
    ds.post();
    // Satz 8.1 passes the filter Satz > 1, so the written row is the one row in view.
    QCOMPARE(ds.applyUpdates(0), 0);
    QCOMPARE(ds.recordCount(), 1);
}

// A database in memory is no file: nothing named ":memory:" appears in the current folder.
void TstTableProvider::inMemoryLeavesNoFile()
{
    const QString before = QDir::currentPath();
    QTemporaryDir folder;
    // The temporary folder becomes the current one, so a file named :memory: would appear in it.
    QVERIFY(QDir::setCurrent(folder.path()));
    {
        // The inner scope closes the connection before the folder is listed.
        SqlConnection c("memory");
        c.open(":memory:", true);
        c.exec("create table t (x)");
    }
    // The current folder is set back before listing, and QDir::Hidden also counts files whose
    // names start with a dot.
    QDir::setCurrent(before);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TstTableProvider)
#include "tst_tableprovider.moc"
