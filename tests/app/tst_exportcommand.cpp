// The command line "kolvane --export <table> <file> --db <path>", run as its own process on a
// real database, and the import into the program's database as one write.
#include "commandrun.h"
#include "dbact.h"
#include "errors.h"
#include "exportlines.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "tdbm.h"

#include <QProcess>
#include <QTest>

// Each test starts with a new database created through TDBM in a sandbox, holding two addresses
// whose names need quoting or escaping when exported.
class TstExportCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writesTheTable();
    void failures_data();
    void failures();
    void importIsOneWrite();

private:
    void addAddress(const QString &name, const QString &ort);
    // Runs the program as its own process with args and returns its exit code; err, when given,
    // receives the messages that the checks search.
    int run(const QStringList &args, QString *err = nullptr);
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<ScriptedPrompter> m_script;
    std::unique_ptr<TDBM> m_dbm;
    QString m_db;
};

void TstExportCommand::init()
{
    m_box = std::make_unique<Sandbox>();
    m_script = std::make_unique<ScriptedPrompter>();
    m_script->yes(); // create the database
    // TDBM is made after the yes is queued, since SetActive asks whether to create the database.
    m_dbm = std::make_unique<TDBM>();
    QVERIFY(m_dbm->SetActive());
    // The semicolon in one name forces CSV quoting, the ampersand and angle brackets need XML
    // escaping, and the umlauts test the encoding.
    addAddress("Müller & Söhne", "Zürich");
    addAddress("Meier; Co", "Bern <Ost>");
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

int TstExportCommand::run(const QStringList &args, QString *err)
{
    return RunCommandLine(KOLVANE_EXE, args, err);
}

void TstExportCommand::writesTheTable()
{
    // The test's own connection is closed first, so the export process is the only one using the
    // file.
    m_dbm->CloseDB();
    const QString csv = m_box->path("adressen.csv");
    QString err;
    QCOMPARE(run({"--export", "Adresse", csv, "--db", m_db}, &err), 0);
    // Two rows: the two addresses written in init.
    QVERIFY2(err.contains("2 exportiert"), qPrintable(err));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QVERIFY(lines[0].startsWith("Adrnr;Anrede;Firma;Name;Vorname;"));
    // Each umlaut appears as a single byte, not as UTF-8; the two empty fields before the name are
    // Anrede and Firma.
    QVERIFY(lines[1].startsWith("1;;;M\xFCller & S\xF6hne;;"));
    // The name containing a semicolon is quoted so it stays one field.
    QVERIFY(lines[2].startsWith("2;;;\"Meier; Co\";;"));
    const QString xml = m_box->path("adressen.xml");
    // The dataset name aAdresse is accepted like the table name, and the .xml suffix gives XML
    // that xmllint must read without error.
    QCOMPARE(run({"--export", "aAdresse", xml, "--db", m_db}), 0);
    QProcess lint;
    lint.start("xmllint", {"--noout", xml});
    QVERIFY(lint.waitForFinished(60000));
    QCOMPARE(lint.exitCode(), 0);
}

void TstExportCommand::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("usage") << QStringList{"--export", "Adresse"} << "Aufruf: kolvane --export";
    // @db, @none and @fehlt are replaced in failures by real paths in the sandbox.
    QTest::newRow("no table") << QStringList{"--export", "Kunden", "k.csv", "--db", "@db"}
                              << "Die Tabelle Kunden gibt es nicht.";
    QTest::newRow("no database") << QStringList{"--export", "Adresse", "k.csv", "--db", "@none"}
                                 << "Die Datenbank";
    QTest::newRow("unwritable") << QStringList{"--export", "Adresse", "@fehlt/k.csv", "--db", "@db"}
                                << "kann nicht angelegt werden";
}

void TstExportCommand::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    m_dbm->CloseDB();
    for (QString &a : args)
        a.replace("@db", m_db).replace("@none", m_box->path("fehlt.auf")).replace("@fehlt", m_box->path("fehlt"));
    QString err;
    QCOMPARE(run(args, &err), 1);
    QVERIFY2(err.contains(message), qPrintable(err));
    // Whatever the row, no CSV may be left in the missing folder.
    QVERIFY(!QFile::exists(m_box->path("fehlt/k.csv")));
}

void TstExportCommand::importIsOneWrite()
{
    // writeTogether takes all posts as one function; handing it to dbImportLines makes the import
    // one write.
    const auto together = [this](const std::function<void()> &posts) { m_dbm->writeTogether(posts); };
    // Counts rows through the connection, apart from what the dataset shows.
    const auto count = [this] { return m_dbm->ABSDatabase1.queryValue("select count(*) from Adresse", {}).toInt(); };
    // The first line names the columns; two data lines give 2, and with the two addresses from
    // init both the dataset and the file hold 4.
    QCOMPARE(dbImportLines({"Name;Ort", "Huber;Biel", "Arni;Thun"}, &m_dbm->aAdresse, {}, true, together), 2);
    QCOMPARE(m_dbm->aAdresse.recordCount(), 4);
    QCOMPARE(count(), 4);
    // The file refuses the third line: the whole import is taken back, in the file and on screen.
    m_dbm->exec("CREATE TRIGGER nein BEFORE INSERT ON Adresse WHEN NEW.Name = 'Boom' "
                "BEGIN SELECT RAISE(ABORT, 'verweigert'); END");
    // ok closes the error message that carries the trigger's text.
    m_script->ok();
    // Keller and Zaugg come before the refused Boom line, yet neither stays: both counts remain 4.
    QVERIFY_THROWS_EXCEPTION(ReportedError, dbImportLines({"Name;Ort", "Keller;Chur", "Zaugg;Olten", "Boom;Aarau"},
                                                          &m_dbm->aAdresse, {}, true, together));
    QVERIFY2(m_script->texts().join('\n').contains("verweigert"), qPrintable(m_script->texts().join('\n')));
    QCOMPARE(m_dbm->aAdresse.recordCount(), 4);
    QCOMPARE(count(), 4);
    // The dataset ends browsing, not still inserting the refused line.
    QCOMPARE(m_dbm->aAdresse.state(), db::DatasetState::Browse);
}

QTEST_MAIN(TstExportCommand)
#include "tst_exportcommand.moc"
