// The data module: creating, opening, upgrading and closing "auftrag.auf"; files that are not
// ours; write-back errors.
#include "dberror.h"
#include "sandbox.h"
#include "schema.h"
#include "scriptedprompter.h"
#include "settingsfile.h"
#include "sqlconnection.h"
#include "tdbm.h"
#include "userstore.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace db;

// Tests the data module's opening, creating and upgrading of its file, its refusal of foreign or
// damaged files, write-back errors, and the optional external address book.
class TstTdbm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultFileName();
    void createOnOpen();
    void declineCreate();
    void newFileContents();
    void upgradeRule_data();
    void upgradeRule();
    void upgradeOnOpen_data();
    void upgradeOnOpen();
    void closeAndReopen();
    void notOurFile_data();
    void notOurFile();
    void writeBackErrorUndone();
    void exec();
    void externalAddressBook();
    void externalAddressBookWrites_data();
    void externalAddressBookWrites();
    void folderCannotBeMade();

private:
    void createDb();
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<TDBM> m_dbm;
};

void TstTdbm::init()
{
    m_box = std::make_unique<Sandbox>();
    m_dbm = std::make_unique<TDBM>();
}

void TstTdbm::cleanup()
{
    m_dbm.reset();
    m_box.reset();
    // Puts back the busy timeout that externalAddressBookWrites lowers to 150 ms.
    SqlConnection::setBusyTimeoutMs(10000);
}

void TstTdbm::createDb()
{
    // Answers yes to the create confirmation, so SetActive makes a new file.
    ScriptedPrompter script;
    script.yes();
    QVERIFY(m_dbm->SetActive());
}

void TstTdbm::defaultFileName()
{
    // The default file lies under the sandbox's Documents/Kolvane. FileName starts out as that
    // path, and nothing is connected before SetActive.
    QCOMPARE(m_dbm->DefaultFileName(), m_box->path("Documents/Kolvane/auftrag.auf"));
    QCOMPARE(m_dbm->FileName(), m_dbm->DefaultFileName());
    QVERIFY(!m_dbm->Connected());
}

void TstTdbm::createOnOpen()
{
    ScriptedPrompter script;
    script.yes();
    QVERIFY(m_dbm->SetActive());
    // The only dialog is the confirmation: a heading, an empty line, then the path with native
    // separators.
    QCOMPARE(script.texts(), QStringList({"Datenbank neu erstellen\n\n" + QDir::toNativeSeparators(m_dbm->FileName())}));
    QCOMPARE(script.asked().first().type, DlgType::Confirmation);
    QVERIFY(m_dbm->Connected());
    QVERIFY(QFileInfo::exists(m_dbm->FileName()));
    // No file with the suffix ".neu" is left beside the new one.
    QVERIFY(!QFileInfo::exists(m_dbm->FileName() + ".neu"));
    for (Dataset *ds : {&m_dbm->aIni, &m_dbm->aFirma, &m_dbm->aAuftrag, &m_dbm->aPos, &m_dbm->aMwst,
                        &m_dbm->aTitel, &m_dbm->aArtikel, &m_dbm->aAdresse})
        QVERIFY2(ds->active(), qPrintable(ds->name()));
    // Kontxt is the one dataset that opening leaves inactive.
    QVERIFY(!m_dbm->aKontxt.active());
}

void TstTdbm::declineCreate()
{
    ScriptedPrompter script;
    script.no();
    // Declining returns false and leaves no file behind.
    QVERIFY(!m_dbm->SetActive());
    QVERIFY(!m_dbm->Connected());
    QVERIFY(!QFileInfo::exists(m_dbm->FileName()));
}

void TstTdbm::newFileContents()
{
    createDb();
    SqlConnection &c = m_dbm->ABSDatabase1;
    const QStringList tables = {"Artikel", "Adresse", "Kat", "Kontxt", "MwSt", "Waehrung",
                                "Firma", "AufPos", "Auftrag", "Titel", "Status", "Ini", "Beleg"};
    for (const QString &t : tables)
        QVERIFY2(c.tableExists(t), qPrintable(t));
    QCOMPARE(c.queryValue("select count(*) from sqlite_master where type='table' and name not like 'sqlite%'").toInt(), 13);
    // A new Ini holds only the Version row, and its Date starts with a year in the 2000s.
    QCOMPARE(c.queryValue("select count(*) from Ini").toInt(), 1);
    QCOMPARE(c.queryValue("select Value from Ini where Name='Version'").toString(), QString("4.2"));
    QVERIFY(c.queryValue("select Date from Ini").toString().startsWith("20"));
    QCOMPARE(c.queryValue("select count(*) from Firma").toInt(), 1);
    const QString param = c.queryValue("select Param from Firma").toString();
    // The default Param text uses CRLF line ends and carries both a [Param] and a [Layout]
    // section.
    QVERIFY(param.startsWith("[Param]\r\nP_Report=0\r\nShowSeite2=0\r\nFont=Arial\r\nTitleColorHg=12632256\r\nAdrPosX=120"));
    QVERIFY(param.contains("[Layout]\r\nId;Name;Text;Pos;Len;Orient;Vis\r\n1;Menge;Menge;15;0;1;0"));
    QCOMPARE(c.queryValue("select Font from Firma").toString(), QString("Arial"));
    for (const char *t : {"Auftrag", "AufPos", "Artikel", "Adresse", "MwSt"})
        QCOMPARE(c.queryValue(QString("select count(*) from %1").arg(t)).toInt(), 0);
    // The umlaut in the column name ungültig must survive in the stored create statement.
    QVERIFY(c.queryValue("select sql from sqlite_master where name='Adresse'").toString().contains(QString::fromUtf8("ungültig")));
}

void TstTdbm::upgradeRule_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("upgrade");
    // NeedsUpgrade is true for "4.08", "3.9" and an empty text. It is false for "4.09", "4.1", the
    // comma form "4,1" and "5".
    QTest::newRow("4.08") << "4.08" << true;
    QTest::newRow("4.09") << "4.09" << false;
    QTest::newRow("4.1") << "4.1" << false;
    QTest::newRow("4,1") << "4,1" << false;
    QTest::newRow("5") << "5" << false;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("3.9") << "3.9" << true;
}

void TstTdbm::upgradeRule()
{
    QFETCH(QString, version);
    QFETCH(bool, upgrade);
    QCOMPARE(NeedsUpgrade(version), upgrade);
}

void TstTdbm::upgradeOnOpen_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("upgraded");
    // Each row damages a new file in one way. upgraded says whether opening it runs the upgrade
    // that makes Ini anew.
    QTest::newRow("no Ini table") << "drop table Ini" << true;
    QTest::newRow("no version row") << "delete from Ini" << true;
    QTest::newRow("version 4.08") << "update Ini set Value='4.08'" << true;
    QTest::newRow("version 4,1") << "update Ini set Value='4,1'" << false;
}

void TstTdbm::upgradeOnOpen()
{
    QFETCH(QString, damage);
    QFETCH(bool, upgraded);
    createDb();
    SqlConnection &c = m_dbm->ABSDatabase1;
    // One invoice serves as a witness that the upgrade leaves the other tables alone.
    c.exec("insert into Auftrag (Name) values ('Kunde')");
    c.exec(damage);
    // Extra can only be added when the damage left the Ini table in place. An upgrade removes it
    // again, because the new Ini holds the Version row alone.
    if (c.tableExists("Ini"))
        c.exec("insert into Ini (Name, Value) values ('Extra', 'x')");
    m_dbm->CloseDB();
    QVERIFY(m_dbm->SetActive());
    // Even after "drop table Ini", the table is back after opening.
    QVERIFY(c.tableExists("Ini"));
    QCOMPARE(c.queryValue("select count(*) from Ini where Name='Extra'").toInt(), upgraded ? 0 : 1);
    if (upgraded)
        QCOMPARE(c.queryValue("select group_concat(Name || '=' || Value) from Ini").toString(), QString("Version=4.2"));
    QCOMPARE(c.queryValue("select count(*) from Auftrag").toInt(), 1); // nothing else touched
}

void TstTdbm::closeAndReopen()
{
    createDb();
    SqlConnection &c = m_dbm->ABSDatabase1;
    // Invoices K1 to K3 with Rechnung 1 to 3.
    for (int i = 1; i <= 3; ++i)
        c.exec("insert into Auftrag (Name, Rechnung) values (?, ?)", {QString("K%1").arg(i), i});
    m_dbm->CloseDB();
    QVERIFY(!m_dbm->Connected());
    QVERIFY(!m_dbm->aAuftrag.active());
    QVERIFY(!m_dbm->aPos.active());
    QVERIFY(m_dbm->SetActive());
    QCOMPARE(m_dbm->aAuftrag.recordCount(), 3);
    // After opening, the current invoice is the last one inserted, and the positions are filtered
    // to its AuftrNr, 3.
    QCOMPARE(m_dbm->aAuftrag.fieldByName("Name")->asString(), QString("K3")); // the newest invoice
    QCOMPARE(m_dbm->aPos.filter(), QString("AuftrNr=3"));
}

void TstTdbm::notOurFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("sqlite");
    // A fixed byte pattern computed from the index, with values from 0 to 250, so every run tests
    // the same bytes.
    QByteArray random(8192, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("random bytes") << random << false;
    QTest::newRow("empty file") << QByteArray() << false;
    // The content is not used here: the sqlite flag builds a valid SQLite file holding only a
    // foreign table, Kunden.
    QTest::newRow("another program's database") << QByteArray() << true;
    QTest::newRow("truncated") << QByteArray("truncate") << false;
}

void TstTdbm::notOurFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, sqlite);
    QString file = m_box->path("Documents/Kolvane/auftrag.auf");
    if (sqlite) {
        SqlConnection other("other");
        other.open(file, true);
        other.runScript("create table Kunden (Id integer, Name text); insert into Kunden values (1, 'x');");
    } else if (content == "truncate") {
        createDb();
        m_dbm->ABSDatabase1.runScript("create table Filler (x); insert into Filler values (randomblob(100000));");
        m_dbm->CloseDB();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 3));
    } else {
        m_box->writeFile("Documents/Kolvane/auftrag.auf", content);
    }
    const QByteArray before = m_box->readFile("Documents/Kolvane/auftrag.auf");
    // The prompter gets no answers, and the check at the end shows that no dialog was asked.
    ScriptedPrompter script;
    try {
        m_dbm->SetActive();
        // Reached only if SetActive returns instead of throwing.
        QFAIL("opened");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains("kann nicht geöffnet werden"), qPrintable(e.message()));
        // The file is named once, the cause in German, without the engine's or Qt's words.
        QVERIFY2(e.message().count("kann nicht geöffnet werden") == 1 && !e.message().contains("database")
                     && !e.message().contains("Der Befehl konnte nicht"),
                 qPrintable(e.message()));
    }
    QVERIFY(!m_dbm->Connected());
    QVERIFY(!m_dbm->aAuftrag.active());
    QCOMPARE(m_box->readFile("Documents/Kolvane/auftrag.auf"), before); // the file as it was
    QCOMPARE(script.asked().size(), 0);
}

void TstTdbm::writeBackErrorUndone()
{
    createDb();
    Dataset &mwst = m_dbm->aMwst;
    ScriptedPrompter script;
    script.ok();
    // Both rows are identical. The first is posted, and the second is refused by the engine and
    // raises ReportedError after the one error dialog, which is answered with OK.
    for (int i = 0; i < 2; ++i) {
        mwst.append();
        mwst.fieldByName("MwStC")->setValue("N");
        mwst.fieldByName("Satz")->setValue(8.1);
        mwst.fieldByName("MwStText")->setValue("Normal");
        if (i == 0)
            mwst.post();
        else
            QVERIFY_THROWS_EXCEPTION(ReportedError, mwst.post());
    }
    QCOMPARE(script.texts().size(), 1);
    QVERIFY(script.texts().first().startsWith("Fehler update\n\n")); // with the engine's reason
    // Nothing waits to be written back. The dataset stays in Insert with the refused values, and
    // after cancel only the first row is in the cache and in the file.
    QCOMPARE(mwst.changeCount(), 0);
    // The refused row is not in the cache as a posted row; its values are offered again.
    QCOMPARE(mwst.state(), DatasetState::Insert);
    QCOMPARE(mwst.fieldByName("MwStText")->asString(), QString("Normal"));
    mwst.cancel();
    QCOMPARE(mwst.recordCount(), 1);
    QCOMPARE(m_dbm->ABSDatabase1.queryValue("select count(*) from MwSt").toInt(), 1);
}

void TstTdbm::exec()
{
    createDb();
    // exec returns the number of rows affected. The update counts 1, so the insert's row is the
    // only one in Titel.
    QCOMPARE(m_dbm->exec("insert into Titel values ('Offerte')"), 1);
    QCOMPARE(m_dbm->exec("update Titel set Text='Angebot'"), 1);
    // A failing statement throws DbError instead of returning a count.
    QVERIFY_THROWS_EXCEPTION(DbError, m_dbm->exec("select * from Fehlt"));
}

void TstTdbm::externalAddressBook()
{
    // An external book that cannot be opened is ignored without a word.
    IniWrite({}, "AdrDB", "1");
    // Ini flag "1" and a stored path switch the external address book on. The file at that path
    // holds a few bytes that are not a database.
    RegWrite({}, "AdrDB", m_box->path("adressen.mdb"));
    m_box->writeFile("adressen.mdb", QByteArray("\x00\x01\x00\x00Standard", 12));
    createDb();
    // A book that cannot be opened leaves the internal address dataset in use.
    QCOMPARE(m_dbm->dbAdresse.dataset(), &m_dbm->aAdresse);

    // Another database with an address table stands in for the internal one.
    m_dbm->CloseDB();
    {
        // A SQLite file with its own Adresse table serves as the external book.
        SqlConnection ext("ext");
        ext.open(m_box->path("extern.auf"), true);
        ext.runScript("create table Adresse (Adrnr integer primary key autoincrement, Name varchar(30));"
                      "insert into Adresse (Name) values ('Extern');");
    }
    RegWrite({}, "AdrDB", m_box->path("extern.auf"));
    ScriptedPrompter script;
    QVERIFY(m_dbm->SetActive());
    QCOMPARE(m_dbm->dbAdresse.dataset(), &m_dbm->ADOAdresse);
    QCOMPARE(m_dbm->ADOAdresse.fieldByName("Name")->asString(), QString("Extern"));
    // With the flag at "0", SetActive goes back to the internal dataset, and no dialog was asked
    // at any point.
    IniWrite({}, "AdrDB", "0");
    QVERIFY(m_dbm->SetActive());
    QCOMPARE(m_dbm->dbAdresse.dataset(), &m_dbm->aAdresse);
    QCOMPARE(script.asked().size(), 0);
}

void TstTdbm::externalAddressBookWrites_data()
{
    // An empty text means no lock is held. Otherwise the row names the file whose write lock
    // another connection takes before the post.
    QTest::addColumn<QString>("locked"); // the file another instance holds the write lock of
    QTest::newRow("nothing locked") << "";
    QTest::newRow("program's file locked") << "auftrag";
    QTest::newRow("address book locked") << "extern";
}

void TstTdbm::externalAddressBookWrites()
{
    // The external book is written on its own connection: the program's file has no part in it.
    QFETCH(QString, locked);
    // A new program file is made first, then closed so that the external book can be set up before
    // opening again.
    createDb();
    m_dbm->CloseDB();
    const QString book = m_box->path("extern.auf");
    {
        SqlConnection ext("ext");
        ext.open(book, true);
        ext.runScript("create table Adresse (Adrnr integer primary key autoincrement, Name varchar(30));"
                      "insert into Adresse (Name) values ('Extern');");
    }
    IniWrite({}, "AdrDB", "1");
    RegWrite({}, "AdrDB", book);
    // A post against a held lock gives up after 150 ms instead of waiting 10 seconds.
    SqlConnection::setBusyTimeoutMs(150); // no wait for the lock held below
    QVERIFY(m_dbm->SetActive());
    Dataset &a = m_dbm->ADOAdresse;
    QVERIFY(a.active());

    SqlConnection other("other");
    if (!locked.isEmpty()) {
        // BEGIN IMMEDIATE on this connection holds the write lock of the chosen file until the
        // ROLLBACK below.
        other.open(locked == "extern" ? book : m_dbm->FileName());
        other.exec("BEGIN IMMEDIATE");
    }
    ScriptedPrompter script;
    a.edit();
    a.fieldByName("Name")->setValue("Neu getippt");
    // Only a lock on the book itself stops the post. Then WriteLockError comes after one dialog,
    // and the dataset keeps Edit and the typed name. A lock on the program's file does not hinder
    // the post.
    if (locked == "extern") {
        script.ok();
        QVERIFY_THROWS_EXCEPTION(WriteLockError, a.post());
        QCOMPARE(script.texts().size(), 1);
        QVERIFY(script.texts().first().startsWith("Fehler update\n\n"));
        QCOMPARE(a.state(), DatasetState::Edit);
        QCOMPARE(a.fieldByName("Name")->asString(), QString("Neu getippt"));
        a.cancel();
    } else {
        a.post();
        QCOMPARE(script.texts(), QStringList());
        QCOMPARE(a.state(), DatasetState::Browse);
    }
    // In both cases nothing is left waiting to be written back.
    QCOMPARE(a.changeCount(), 0);
    if (other.isOpen())
        other.exec("ROLLBACK");
    SqlConnection check("check");
    check.open(book);
    QCOMPARE(check.queryValue("select Name from Adresse").toString(),
             locked == "extern" ? QString("Extern") : QString("Neu getippt"));
    QCOMPARE(a.fieldByName("Name")->asString(), check.queryValue("select Name from Adresse").toString());
    // The program's own Adresse table never gets the typed name.
    QCOMPARE(m_dbm->ABSDatabase1.queryValue("select count(*) from Adresse where Name = 'Neu getippt'").toInt(), 0);
}

void TstTdbm::folderCannotBeMade()
{
    // A file named "blocker" stands where a folder is needed, so "blocker/sub" cannot be made.
    m_box->writeFile("blocker", "x");
    m_dbm->setFileName(m_box->path("blocker/sub/auftrag.auf"));
    ScriptedPrompter script;
    script.ok();
    // SetActive returns false after one dialog, answered with OK, that names the folder.
    QVERIFY(!m_dbm->SetActive());
    QCOMPARE(script.texts().first(), "Der Ordner (" + m_box->path("blocker/sub") + ") kann nicht erstellt werden!");
}

QTEST_GUILESS_MAIN(TstTdbm)
#include "tst_tdbm.moc"
