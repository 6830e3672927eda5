// The command line "kolvane --export <table> <file> --db <path>", run as its own process on a
// real database, and the import into the program's database as one write.
#include "commandrun.h"
#include "dbact.h"
#include "errors.h"
#include "exportlines.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "tdbm.h"

#include <QDir>
#include <QProcess>
#include <QTest>

// Each test starts, through init, from a fresh sandbox and a newly created database holding two
// addresses whose names and places contain umlauts, a semicolon and angle brackets. The file's
// path is kept in m_db. Tests that run the command call CloseDB first, so the separate process
// opens the file by itself.
class TstExportCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writesTheTable();
    void namesWhatTheCodePageCannotHold();
    void failures_data();
    void failures();
    void positionsOfEveryInvoice();
    void everyTableTheModuleOpens();
    void relativePathsMeanTheStartingFolder();
    void importIsOneWrite();

private:
    void addAddress(const QString &name, const QString &ort);
    int run(const QStringList &args, QString *err = nullptr, const QString &folder = {});
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<ScriptedPrompter> m_script;
    std::unique_ptr<TDBM> m_dbm;
    QString m_db;
};

void TstExportCommand::init()
{
    m_box = std::make_unique<Sandbox>();
    m_script = std::make_unique<ScriptedPrompter>();
    // Answers the question about creating the database, which SetActive asks because the sandbox
    // starts without a file.
    m_script->yes(); // create the database
    m_dbm = std::make_unique<TDBM>();
    QVERIFY(m_dbm->SetActive());
    addAddress("Müller & Söhne", "Zürich");
    addAddress("Meier; Co", "Bern <Ost>");
    // Taken after both posts from the open module; failures substitutes it for "@db".
    m_db = m_dbm->FileName();
}

void TstExportCommand::cleanup()
{
    m_dbm.reset();
    m_script.reset();
    m_box.reset();
}

void TstExportCommand::addAddress(const QString &name, const QString &ort)
{
    db::Dataset &a = m_dbm->aAdresse;
    a.append();
    a.fieldByName("Name")->setValue(name);
    a.fieldByName("Ort")->setValue(ort);
    a.post();
}

int TstExportCommand::run(const QStringList &args, QString *err, const QString &folder)
{
    // Starts the built program as its own process and returns its exit code. err receives its
    // error output, and folder, when given, is the starting folder that relative paths resolve
    // against.
    return RunCommandLine(KOLVANE_EXE, args, err, false, folder);
}

void TstExportCommand::writesTheTable()
{
    m_dbm->CloseDB();
    const QString csv = m_box->path("adressen.csv");
    QString err;
    QCOMPARE(run({"--export", "Adresse", csv, "--db", m_db}, &err), 0);
    QVERIFY2(err.contains("2 exportiert"), qPrintable(err));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // The first line holds the column names; each following line is one address with its number
    // first.
    QVERIFY(lines[0].startsWith("Adrnr;Anrede;Firma;Name;Vorname;"));
    // The CSV is written in code page 1252, so ü and ö are the single bytes 0xFC and 0xF6, not
    // UTF-8 pairs.
    QVERIFY(lines[1].startsWith("1;;;M\xFCller & S\xF6hne;;"));
    // A value containing the separator ";" is put in double quotes.
    QVERIFY(lines[2].startsWith("2;;;\"Meier; Co\";;"));
    const QString xml = m_box->path("adressen.xml");
    // The dataset's name "aAdresse" selects the same table as the word "Adresse". xmllint with
    // --noout exits 0 only if the file parses as XML.
    QCOMPARE(run({"--export", "aAdresse", xml, "--db", m_db}), 0);
    QProcess lint;
    lint.start("xmllint", {"--noout", xml});
    QVERIFY(lint.waitForFinished(60000));
    QCOMPARE(lint.exitCode(), 0);
}

void TstExportCommand::namesWhatTheCodePageCannotHold()
{
    // A third address, hence "3 exportiert". Two of its fields contain letters outside code page
    // 1252, so the message counts two values and names the record and field of each.
    addAddress("Dvořák", "Łódź");
    m_dbm->CloseDB();
    const QString csv = m_box->path("adressen.csv");
    QString err;
    QCOMPARE(run({"--export", "Adresse", csv, "--db", m_db}, &err), 0);
    QVERIFY2(err.contains("3 exportiert"), qPrintable(err));
    QVERIFY2(err.contains("2 Werte enthalten Zeichen, die der Windows-Zeichensatz (1252) nicht kennt; "
                          "in adressen.csv steht an ihrer Stelle „?“:\nDatensatz 3, Feld Name: Dvořák\n"
                          "Datensatz 3, Feld Ort: Łódź"),
             qPrintable(err));
    // A form that holds every character names nothing.
    QCOMPARE(run({"--export", "Adresse", m_box->path("adressen.htm"), "--db", m_db}, &err), 0);
    QVERIFY2(!err.contains("1252"), qPrintable(err));
}

void TstExportCommand::failures_data()
{
    // Exit 1 is a failed command, 2 arguments that cannot be run.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("message");
    // Only two arguments: the call is rejected with exit 2 before any database is opened.
    QTest::newRow("usage") << QStringList{"--export", "Adresse"} << 2 << "Aufruf: kolvane --export";
    QTest::newRow("no table") << QStringList{"--export", "Kunden", "@fehlt/k.csv", "--db", "@db"} << 1
                              << "Die Tabelle Kunden gibt es nicht.";
    QTest::newRow("a table never opened") << QStringList{"--export", "Kontxt", "@fehlt/k.csv", "--db", "@db"} << 1
                                          << "Die Tabelle Kontxt gibt es nicht.";
    QTest::newRow("no database") << QStringList{"--export", "Adresse", "@fehlt/k.csv", "--db", "@none"} << 1
                                 << "Die Datenbank";
    // The folder "fehlt" is never created, so the output file cannot be made there.
    QTest::newRow("unwritable") << QStringList{"--export", "Adresse", "@fehlt/k.csv", "--db", "@db"} << 1
                                << "kann nicht angelegt werden";
    QTest::newRow("value missing") << QStringList{"--export", "Adresse", "@fehlt/k.csv", "--db"} << 2
                                   << "Nach --db fehlt <Datenbank>.";
    QTest::newRow("unknown option") << QStringList{"--export", "Adresse", "@fehlt/k.csv", "--alle"} << 2
                                    << "Unbekannte Option --alle.";
}

void TstExportCommand::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exit);
    QFETCH(QString, message);
    m_dbm->CloseDB();
    // "@none" becomes a database path that does not exist, and "@fehlt" a folder that does not
    // exist. Every row therefore targets a file inside a missing folder.
    for (QString &a : args)
        a.replace("@db", m_db).replace("@none", m_box->path("fehlt.auf")).replace("@fehlt", m_box->path("fehlt"));
    QString err;
    QCOMPARE(run(args, &err), exit);
    QVERIFY2(err.contains(message), qPrintable(err));
    // However the command fails, no output file may appear, neither in the missing folder nor in
    // the sandbox root.
    QVERIFY(!QFile::exists(m_box->path("fehlt/k.csv")));
    QVERIFY(!QFile::exists(m_box->path("k.csv")));
}

void TstExportCommand::positionsOfEveryInvoice()
{
    // Two invoices with three positions between them. Exporting "Pos" must give the positions of
    // both invoices, not only those of one.
    for (int nr : {1, 2})
        m_dbm->exec(QString("insert into Auftrag (AuftrNr, Name) values (%1, 'Kunde %1')").arg(nr));
    m_dbm->exec("insert into AufPos (AuftrNr, SortNr, Bezeichnung) values (1, 1, 'Erste'), (1, 2, 'Zweite'), "
                "(2, 1, 'Dritte')");
    m_dbm->CloseDB();
    const QString csv = m_box->path("pos.csv");
    QString err;
    QCOMPARE(run({"--export", "Pos", csv, "--db", m_db}, &err), 0);
    QVERIFY2(err.contains("3 exportiert"), qPrintable(err));
    const QByteArray bytes = m_box->readFile("pos.csv");
    for (const char *word : {"Erste", "Zweite", "Dritte"})
        QVERIFY2(bytes.contains(word), word);
}

// The command line takes its tables from the data module's list: every table SetActive opens,
// by its word or its dataset's name, and none it never opens.
void TstExportCommand::everyTableTheModuleOpens()
{
    // The list is read before CloseDB.
    const QList<StoreTable> tables = m_dbm->tables();
    m_dbm->CloseDB();
    QStringList words;
    for (const StoreTable &t : tables) {
        words << t.word;
        const QString csv = m_box->path(t.word + ".csv");
        QString err;
        // Tables marked Never must fail with exit 1 and "gibt es nicht", and leave no file behind.
        const bool opened = t.opening != StoreTable::Opening::Never;
        // Each table is tried by its word and by its dataset's name in upper case, for example
        // "AADRESSE", so the lookup cannot depend on case.
        for (const QString &word : {t.word, t.dataset->name().toUpper()}) {
            // Removed before every run, so the existence check below reflects only this run.
            QFile::remove(csv);
            QCOMPARE(run({"--export", word, csv, "--db", m_db}, &err), opened ? 0 : 1);
            QVERIFY2(err.contains(opened ? "exportiert" : "gibt es nicht"), qPrintable(err));
            QCOMPARE(QFile::exists(csv), opened);
        }
    }
    // The settings table is one of them: it holds the database's version.
    QVERIFY(m_box->readFile("Ini.csv").contains("Version"));
    // The words come in the module's list order; Kontxt, the table that is never opened, is last.
    QCOMPARE(words, (QStringList{"Ini", "Firma", "Auftrag", "Pos", "MwSt", "Titel", "Artikel", "Adresse", "Kontxt"}));
}

void TstExportCommand::relativePathsMeanTheStartingFolder()
{
    // The usual database in the documents folder has other addresses than the script's copy.
    m_dbm->CloseDB();
    const QString folder = m_box->path("Skripte");
    QVERIFY(QDir().mkpath(folder));
    // Only the copy gets the third address, so "3 exportiert" shows that the relative "kunde.auf"
    // was found in the starting folder.
    QVERIFY(QFile::copy(m_db, folder + "/kunde.auf"));
    m_dbm->setFileName(folder + "/kunde.auf");
    QVERIFY(m_dbm->SetActive());
    addAddress("Nur in der Kopie", "Thun");
    m_dbm->CloseDB();
    QString err;
    QCOMPARE(run({"--export", "Adresse", "adressen.csv", "--db", "kunde.auf"}, &err, folder), 0);
    QVERIFY2(err.contains("3 exportiert"), qPrintable(err));
    QVERIFY(m_box->readFile("Skripte/adressen.csv").contains("Nur in der Kopie"));
    // The relative output path must not land in the documents folder either.
    QVERIFY(!QFile::exists(DocFolder() + "adressen.csv"));
}

void TstExportCommand::importIsOneWrite()
{
    // Hands the import's posts to writeTogether, so they are stored as a single write.
    const auto together = [this](const std::function<void()> &posts) { m_dbm->writeTogether(posts); };
    const auto count = [this] { return m_dbm->ABSDatabase1.queryValue("select count(*) from Adresse", {}).toInt(); };
    // The first line names the columns; the two data lines are imported, so the count goes from 2
    // to 4.
    QCOMPARE(dbImportLines({"Name;Ort", "Huber;Biel", "Arni;Thun"}, &m_dbm->aAdresse, {}, true, together), 2);
    QCOMPARE(m_dbm->aAdresse.recordCount(), 4);
    QCOMPARE(count(), 4);
    // The file refuses the third line: the whole import is taken back, in the file and on screen.
    m_dbm->exec("CREATE TRIGGER nein BEFORE INSERT ON Adresse WHEN NEW.Name = 'Boom' "
                "BEGIN SELECT RAISE(ABORT, 'verweigert'); END");
    // Answers the error box that reports the refusal. Its text must carry the trigger's message.
    m_script->ok();
    QVERIFY_THROWS_EXCEPTION(ReportedError, dbImportLines({"Name;Ort", "Keller;Chur", "Zaugg;Olten", "Boom;Aarau"},
                                                          &m_dbm->aAdresse, {}, true, together));
    QVERIFY2(m_script->texts().join('\n').contains("verweigert"), qPrintable(m_script->texts().join('\n')));
    // The dataset and the file both still hold 4 rows, so the two earlier lines were taken back
    // too. The Browse state shows that no insert is left open.
    QCOMPARE(m_dbm->aAdresse.recordCount(), 4);
    QCOMPARE(count(), 4);
    QCOMPARE(m_dbm->aAdresse.state(), db::DatasetState::Browse);
}

QTEST_MAIN(TstExportCommand)
#include "tst_exportcommand.moc"
