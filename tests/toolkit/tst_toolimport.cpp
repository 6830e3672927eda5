// The import dialog of the data tool window on the program's address table in a real SQLite
// file: files as LibreOffice writes them, the column pairing, bad values in the log, a write the
// file refuses or a lock not taken, and the user cancelling at each step.
#include "dbact.h"
#include "dialogscript.h"
#include "exportfile.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "sqlconnection.h"
#include "tdbm.h"
#include "tdbnavi.h"
#include "tdbtool.h"
#include "userformats.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {
// Returns the item texts of a list widget in display order, for comparing with what a dialog
// shows.
QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Another program instance on the same file: reads what is committed, holds the write lock.
class OtherInstance {
public:
    // Opens a second SQLite connection on the same database file under its own connection name, as
    // another program instance would.
    explicit OtherInstance(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kName);
        db.setDatabaseName(file);
        db.open();
    }
    // Removes the named connection when the object goes; cleanup resets it before the data module.
    ~OtherInstance() { QSqlDatabase::removeDatabase(kName); }
    // Runs a query and returns each row's values joined by '|', with nulls as empty strings. A
    // failing query returns one entry naming the SQL, so a comparison fails and shows the
    // statement.
    QStringList rows(const QString &sql) const
    {
        QSqlQuery q(QSqlDatabase::database(kName));
        QStringList out;
        if (!q.exec(sql))
            return {"Fehler: " + sql};
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values.append(q.value(i).toString());
            out.append(values.join('|'));
        }
        return out;
    }
    // Address count; an empty result reads as 0.
    int addresses() const { return rows("select count(*) from Adresse").value(0).toInt(); }
    // Used to set up triggers, locks and rows from outside the data module.
    bool exec(const QString &sql) const { return QSqlQuery(QSqlDatabase::database(kName)).exec(sql); }

private:
    // A connection name distinct from the data module's own.
    static constexpr const char *kName = "andere";
};
} // namespace

// Each slot gets a new sandbox, scripted prompter, data module holding one address Vorher, second
// connection and navigator. The one tool dbTool lives for the whole run.
class TstToolImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void autoPairing_data();
    void autoPairing();
    void libreOfficeFile_data();
    void libreOfficeFile();
    void roundTripWithExportList();
    void badValuesLogged();
    void refusedWriteLeavesTable_data();
    void refusedWriteLeavesTable();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void spreadsheetFiles_data();
    void spreadsheetFiles();
    void reimportKeepsNumbers();
    void stoppedImportLeavesTable();
    void stoppedExportLeavesFile();

private:
    QString writeFile(const QString &name, const QByteArray &content);
    QStringList said() const { return m_script->texts().mid(m_opening); } // what the test's steps were told
    // Number of prompter texts at the end of init, such as the creation question, which said()
    // leaves out.
    qsizetype m_opening = 0;
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<ScriptedPrompter> m_script;
    std::unique_ptr<TDBM> m_dbm;
    std::unique_ptr<OtherInstance> m_other;
    std::unique_ptr<TDBNavi> m_navi;
};

void TstToolImport::initTestCase()
{
    db::SqlConnection::setBusyTimeoutMs(150); // no test waits the full time for a lock
    // One tool serves all tests and is deleted in cleanupTestCase; the import dialogs are looked
    // up as its children.
    dbTool = new TdbTool;
}

void TstToolImport::cleanupTestCase()
{
    delete dbTool;
    dbTool = nullptr;
    // Puts the busy timeout back to 10000 ms for anything that runs after the tests.
    db::SqlConnection::setBusyTimeoutMs(10000);
}

void TstToolImport::init()
{
    m_box = std::make_unique<Sandbox>();
    m_script = std::make_unique<ScriptedPrompter>();
    m_script->yes(); // create the database
    m_dbm = std::make_unique<TDBM>();
    // The database must open; the yes above answers its creation question.
    QVERIFY(m_dbm->SetActive());
    db::Dataset &a = m_dbm->aAdresse;
    // One address, Vorher, so every test starts from a table with one record, number 1.
    a.append();
    a.fieldByName("Name")->setValue("Vorher");
    a.post();
    // Opened after the record is posted, on the file the data module uses.
    m_other = std::make_unique<OtherInstance>(m_dbm->FileName());
    // As the program installs it: an import into the data module's tables is one write.
    dbTool->importWrite = [this](db::Dataset &) -> ImportWrite {
        // Because writeTogether runs all posts as one write, a record refused halfway leaves none
        // of the earlier ones, as refusedWriteLeavesTable checks.
        return [this](const std::function<void()> &posts) { m_dbm->writeTogether(posts); };
    };
    m_navi = std::make_unique<TDBNavi>();
    // Act w+ and ExportFelder * let the navigator import and export with all fields.
    m_navi->setAct("w+");
    m_navi->dbx->setDataset(&a);
    m_navi->ExportFelder = "*";
    m_opening = m_script->texts().size();
}

void TstToolImport::cleanup()
{
    // Torn down in reverse order: the navigator was given the data module's dataset, and the
    // second connection is dropped before the data module.
    m_navi.reset();
    m_other.reset();
    m_dbm.reset();
    m_script.reset();
    m_box.reset();
    // The error log is cleared so one test's entries do not reach the next.
    dbErrorLog().clear();
}

QString TstToolImport::writeFile(const QString &name, const QByteArray &content)
{
    m_box->writeFile(name, content);
    // Returns the full path of the written file.
    return m_box->path(name);
}

void TstToolImport::autoPairing_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("targets");
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QStringList>("fieldsLeft");
    // pairing is the tool's Fields string: one entry per header column, joined by the header's
    // delimiter, empty where a column is unpaired. For example, Name;Telefon;Farbe;Ort with
    // Name,Ort gives Name->Name;;;Ort->Ort.
    QTest::addColumn<QString>("pairing");
    QTest::newRow("letter case") << "name;ORT;plz" << "Name,Ort,PLZ" << QStringList{"name->Name", "ORT->Ort", "plz->PLZ"}
                                 << QStringList{} << "name->Name;ORT->Ort;plz->PLZ";
    // An empty list offers all fields; with a comma header the pairing is joined by commas.
    QTest::newRow("all fields") << "Vorname,Name" << "" << QStringList{"Vorname->Vorname", "Name->Name"}
                                << QStringList{} << "Vorname->Vorname,Name->Name";
    QTest::newRow("unknown columns") << "Name;Telefon;Farbe;Ort" << "Name,Ort" << QStringList{"Name->Name", "Ort->Ort"}
                                     << QStringList{} << "Name->Name;;;Ort->Ort";
    // Fields without a column remain in the target list for manual pairing.
    QTest::newRow("unpaired fields stay offered") << "Name" << "Name,Ort,PLZ" << QStringList{"Name->Name"}
                                                  << QStringList{"Ort", "PLZ"} << "Name->Name";
    // An import list names the column first; an export list names the field first and gives
    // the title its file has, so a file written with it is paired back.
    QTest::newRow("import list") << "Nachname;Stadt" << "Nachname->Name,Stadt->Ort"
                                 << QStringList{"Nachname->Name", "Stadt->Ort"} << QStringList{}
                                 << "Nachname->Name;Stadt->Ort";
    QTest::newRow("export list") << "NACHNAME;Wohnort" << "Name->Nachname,Ort->Wohnort"
                                 << QStringList{"NACHNAME->Name", "Wohnort->Ort"} << QStringList{}
                                 << "NACHNAME->Name;Wohnort->Ort";
    // List items that name no field, or a pair with no matching field, are dropped; the unknown
    // column stays empty.
    QTest::newRow("items naming no field") << "Name;Gibtsnicht" << "Gibtsnicht,Name,A->B"
                                           << QStringList{"Name->Name"} << QStringList{} << "Name->Name;";
    // All fields but Name are offered, so the Name column stays unpaired.
    QTest::newRow("left out") << "Name;Ort" << "*,-Name" << QStringList{"Ort->Ort"} << QStringList{} << ";Ort->Ort";
    // When two columns match one field the last one wins: name, the third column, is paired, and
    // Name leaves an empty entry.
    QTest::newRow("same column twice: the last") << "Name;Ort;name" << "Name,Ort"
                                                 << QStringList{"Ort->Ort", "name->Name"} << QStringList{}
                                                 << ";Ort->Ort;name->Name";
    // Blanks around header names are trimmed, both before pairing and in Fields.
    QTest::newRow("blanks around") << " Name ; Ort " << "Name,Ort" << QStringList{"Name->Name", "Ort->Ort"}
                                   << QStringList{} << "Name->Name;Ort->Ort";
}

void TstToolImport::autoPairing()
{
    QFETCH(QString, header);
    QFETCH(QString, targets);
    QFETCH(QStringList, pairs);
    QFETCH(QStringList, fieldsLeft);
    QFETCH(QString, pairing);
    DialogScript script;
    QStringList shownPairs, shownFields;
    script.inspect([&](QDialog &d) {
        shownPairs = texts(d.findChild<QListWidget *>("lbPairs"));
        shownFields = texts(d.findChild<QListWidget *>("lbTarget"));
        d.accept();
    });
    // selFields shows the pairing dialog and returns true when it is accepted.
    QVERIFY(dbTool->selFields(header, &m_dbm->aAdresse, targets));
    QCOMPARE(shownPairs, pairs);
    // The left-over fields are compared only for named lists; with all fields offered they depend
    // on the whole table.
    if (!targets.isEmpty() && targets != "*,-Name")
        QCOMPARE(shownFields, fieldsLeft);
    QCOMPARE(dbTool->Fields, pairing);
    // What the pairing says is what the import does.
    if (header.contains(';') && !header.contains("Gibtsnicht")) {
        QStringList values;
        for (qsizetype i = 0; i < header.count(';') + 1; ++i)
            values.append("W" + QString::number(i));
        // One record imported.
        QCOMPARE(dbImportLines({header, values.join(';')}, &m_dbm->aAdresse, dbTool->Fields, true), 1);
        QStringList columns;
        for (const QString &c : header.split(';'))
            columns.append(c.trimmed());
        QStringList expected;
        for (const QString &p : pairs) {
            // lastIndexOf on the trimmed names, case kept, picks the last equal column. In
            // Name;Ort;name, for example, name is column 2, so Name must hold W2.
            const qsizetype c = columns.lastIndexOf(p.section("->", 0, 0));
            expected.append(p.section("->", 1) + "=W" + QString::number(c));
        }
        QStringList stored;
        // Reads the values back from the dataset's current record.
        for (const QString &p : pairs)
            stored.append(p.section("->", 1) + "=" + m_dbm->aAdresse.fieldByName(p.section("->", 1))->asString());
        QCOMPARE(stored, expected);
    }
}

void TstToolImport::libreOfficeFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("semicolons") << "adressen_semikolon.csv";
    QTest::newRow("commas") << "adressen_komma.csv";
}

void TstToolImport::libreOfficeFile()
{
    QFETCH(QString, file);
    const QString path = m_box->path(file);
    // The sample file is copied into the sandbox so the test never changes it.
    QVERIFY(QFile::copy(QString(IMPORT_DATA) + "/" + file, path));
    DialogScript script;
    QStringList pairs, columnsLeft;
    QImage pairingShot;
    script.inspect([&](QDialog &d) {
        pairs = texts(d.findChild<QListWidget *>("lbPairs"));
        columnsLeft = texts(d.findChild<QListWidget *>("lbSource"));
        d.accept();
    });
    m_script->chooseFile(path).ok();
    // The navigator's import item runs the file question, the pairing and the import.
    m_navi->Click("mnImport");
    QCOMPARE(m_script->filesAsked().size(), 1);
    // The import's file question offers text files.
    QCOMPARE(m_script->filesAsked().first().filter, QString("Textdatei (txt,csv)|*.txt;*.csv"));
    // Columns are paired regardless of letter case; the Telefon column has no field and stays in
    // the column list.
    QCOMPARE(pairs, QStringList({"Name->Name", "vorname->Vorname", "Strasse->Strasse", "PLZ->PLZ", "ORT->Ort",
                                 "Bemerkung->Bemerkung", "Notizen->Notizen"}));
    QCOMPARE(columnsLeft, QStringList({"Telefon"}));
    QCOMPARE(m_script->texts().last(), QString("3 importiert <- " + path));
    QCOMPARE(script.pending(), 0); // no error log shown
    QCOMPARE(m_script->unexpected(), 0);
    // char(13) is removed from Notizen so the memo line break compares as a plain newline.
    const QStringList rows = m_other->rows("select Name, Vorname, Strasse, PLZ, Ort, Bemerkung, "
                                           "replace(Notizen, char(13), '') from Adresse order by Adrnr");
    // First the record from init with empty fields, then the three imported ones with umlauts,
    // quotes and a two-line memo.
    QCOMPARE(rows, QStringList({"Vorher||||||",
                                "Müller|Jürg|Bahnhofstraße 3|8001|Zürich|Kunde seit 2019; zahlt pünktlich|"
                                "erste Zeile\nzweite Zeile",
                                "Größ|Ännchen|Öschweg 1|3000|Bern|sagt \"Grüezi\", nie \"Hallo\"|",
                                "O'Neil||Gütsch|6000|Luzern||"}));
    // The unpaired Telefon column reached neither phone field.
    QCOMPARE(m_other->rows("select count(*) from Adresse where TelefonP <> '' or TelefonG <> ''"), QStringList{"0"});
    // The page's dataset also holds the four records.
    QCOMPARE(m_dbm->aAdresse.recordCount(), 4);
}

void TstToolImport::roundTripWithExportList()
{
    // Records written under other column titles come back into their fields, memo lines and a
    // value with the delimiter included, when the same list is used both ways.
    db::Dataset &a = m_dbm->aAdresse;
    a.first();
    a.edit();
    // A value containing the delimiter and a memo with CR LF, both of which must survive the round
    // trip.
    a.fieldByName("Ort")->setValue("Biel; Bienne");
    a.fieldByName("Notizen")->setValue("eins\r\nzwei");
    a.post();
    const QString path = m_box->path("zurueck.csv");
    // An export list names the field first, then its title in the file; Notizen keeps its own
    // name.
    m_navi->ExportFelder = "Name->Nachname,Ort->Wohnort,Notizen";
    // One record written: the one from init.
    QCOMPARE(dbExportFile(&a, path, m_navi->ExportFelder, 0), 1);
    DialogScript script;
    QStringList pairs;
    script.inspect([&pairs](QDialog &d) {
        pairs = texts(d.findChild<QListWidget *>("lbPairs"));
        d.accept();
    });
    m_script->chooseFile(path).ok();
    m_navi->Click("mnImport");
    // The import reads the same list the other way round, pairing each file title back to its
    // field.
    QCOMPARE(pairs, QStringList({"Nachname->Name", "Wohnort->Ort", "Notizen->Notizen"}));
    // Two identical rows: the original and its imported copy, memo line break included.
    QCOMPARE(m_other->rows("select Name, Ort, Notizen from Adresse order by Adrnr"),
             QStringList({"Vorher|Biel; Bienne|eins\r\nzwei", "Vorher|Biel; Bienne|eins\r\nzwei"}));
}

void TstToolImport::badValuesLogged()
{
    const QString path = writeFile("schlecht.csv", "Name;Geburtsdat;PLZ\r\n"
                                                   "Gut;01.02.1990;3000\r\n"
                                                   "Schlecht;gestern;4000\r\n"
                                                   "Auch gut;;5000\r\n");
    DialogScript script;
    QString log;
    // The first dialog is the pairing, which is accepted; the second is the log, whose text is
    // read from the tool's lbDok.
    script.inspect([](QDialog &d) { d.accept(); });
    script.inspect([&log](QDialog &) { log = dbTool->findChild<QPlainTextEdit *>("lbDok")->toPlainText(); });
    m_script->chooseFile(path).ok();
    m_navi->Click("mnImport");
    // The record with the bad value is still imported, giving 3 records.
    QCOMPARE(m_script->texts().last(), QString("3 importiert <- " + path));
    QCOMPARE(log, QString("Zeile 3, Feld Geburtsdat: der Wert \"gestern\" passt nicht."));
    // The bad date is stored as null, like the empty one; Adrnr above 1 skips Vorher.
    QCOMPARE(m_other->rows("select Name, PLZ, Geburtsdat is null from Adresse where Adrnr > 1 order by Adrnr"),
             QStringList({"Gut|3000|0", "Schlecht|4000|1", "Auch gut|5000|1"}));
}

void TstToolImport::refusedWriteLeavesTable_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a record refused by the file") << "trigger" << "verweigert";
    QTest::newRow("the lock not taken") << "lock" << "von einem anderen Programm benutzt";
}

void TstToolImport::refusedWriteLeavesTable()
{
    QFETCH(QString, refusal);
    QFETCH(QString, reason);
    const QString path = writeFile("neu.csv", "Name;Ort\nKeller;Chur\nZaugg;Olten\nBoom;Aarau\nLetzt;Biel\n");
    // The trigger aborts the insert of Boom, the third of four records, after two have already
    // been posted in the same write. In the lock case, the other connection instead holds the
    // write lock with BEGIN IMMEDIATE, which the 150 ms busy timeout will not outwait.
    if (refusal == "trigger")
        QVERIFY(m_other->exec("CREATE TRIGGER nein BEFORE INSERT ON Adresse WHEN NEW.Name = 'Boom' "
                              "BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
    else
        QVERIFY(m_other->exec("BEGIN IMMEDIATE"));
    DialogScript script;
    script.inspect([](QDialog &d) { d.accept(); });
    // Two oks: one for the error, one for the message that nothing was written.
    m_script->chooseFile(path).ok().ok();
    m_navi->Click("mnImport");
    // The lock is released after the import so the checks below can read.
    if (refusal == "lock")
        QVERIFY(m_other->exec("ROLLBACK"));
    const QStringList told = said();
    // Exactly two texts: the refused update with its reason, then the sentence saying the table is
    // unchanged.
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[0].startsWith("Fehler update") && told[0].contains(reason, Qt::CaseInsensitive), qPrintable(told[0]));
    QCOMPARE(told[1], QString("Der Import aus \"%1\" wurde nicht geschrieben: die Tabelle ist unverändert.").arg(path));
    QCOMPARE(script.pending(), 0); // no log shown
    QCOMPARE(m_script->unexpected(), 0);
    // In the file and on the page the table is back to Vorher alone, in browse state with no
    // pending changes.
    QCOMPARE(m_other->rows("select Name from Adresse"), QStringList{"Vorher"});
    QCOMPARE(m_dbm->aAdresse.recordCount(), 1);
    QCOMPARE(m_dbm->aAdresse.state(), db::DatasetState::Browse);
    QCOMPARE(m_dbm->aAdresse.changeCount(), 0);
}

void TstToolImport::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("message");
    QTest::newRow("table read-only") << "read-only" << "kann nicht geändert werden";
    QTest::newRow("file dialog") << "file" << "";
    QTest::newRow("file missing") << "missing" << "gibt es nicht";
    QTest::newRow("file without records") << "empty" << "enthält keine Datensätze";
    QTest::newRow("pairing cancelled") << "pairing" << "";
    QTest::newRow("every pair undone") << "unpaired" << "Keine Spalte ist einem Feld zugeordnet";
}

void TstToolImport::cancelWritesNothing()
{
    QFETCH(QString, step);
    QFETCH(QString, message);
    // The empty case has only the header and a blank line.
    QString path = writeFile("neu.csv", step == "empty" ? "Name;Ort\r\n\r\n" : "Name;Ort\r\nKeller;Chur\r\n");
    DialogScript script;
    // Each step stops the import at a different point: no file name, a missing file, a cancelled
    // pairing, or every pair undone.
    if (step == "file")
        path.clear();
    else if (step == "missing")
        path = m_box->path("fehlt.csv");
    else if (step == "pairing")
        script.escape();
    else if (step == "unpaired")
        script.inspect([](QDialog &d) {
            auto *pairs = d.findChild<QListWidget *>("lbPairs");
            // Each click on the button with row 0 current undoes one pair, until the list is
            // empty.
            while (pairs->count() > 0) {
                pairs->setCurrentRow(0);
                QTest::mouseClick(findButton(d, "<-- | -->"), Qt::LeftButton);
            }
            d.accept();
        });
    // A read-only table stops the import before any file question, so no file is scripted.
    if (step == "read-only")
        m_dbm->aAdresse.setReadOnly(true);
    else
        m_script->chooseFile(path);
    // Steps that show a message need an ok to close it.
    if (!message.isEmpty())
        m_script->ok();
    m_navi->Click("mnImport");
    // Silent cancels say nothing; the others say exactly one thing, containing the expected words.
    QCOMPARE(said().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY2(said().first().contains(message), qPrintable(said().first()));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(m_script->unexpected(), 0);
    // Nothing was written: there is still one address in the file and on the page.
    QCOMPARE(m_other->addresses(), 1);
    QCOMPARE(m_dbm->aAdresse.recordCount(), 1);
    QCOMPARE(m_dbm->aAdresse.state(), db::DatasetState::Browse);
}

void TstToolImport::spreadsheetFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("; UTF-8, every text quoted") << "lo_semikolon_utf8_zitiert.csv";
    QTest::newRow("; Windows-1252") << "lo_semikolon_cp1252.csv";
    QTest::newRow(", UTF-8") << "lo_komma_utf8.csv";
    QTest::newRow(", Windows-1252, every text quoted") << "lo_komma_cp1252_zitiert.csv";
}

// Files LibreOffice writes of a spreadsheet (make_libreoffice_csv.sh): every field as the sheet
// shows it, two-digit years by the cut-off (a birth date never ahead of today, 14 March 2026),
// and the address numbers kept, since no address holds them.
void TstToolImport::spreadsheetFiles()
{
    QFETCH(QString, file);
    // German formats, so dates and decimal commas are read as the files write them.
    useGermanFormats();
    const QString path = m_box->path(file);
    QVERIFY(QFile::copy(QString(IMPORT_DATA) + "/" + file, path));
    DialogScript script;
    QStringList pairs;
    script.inspect([&](QDialog &d) {
        pairs = texts(d.findChild<QListWidget *>("lbPairs"));
        d.accept();
    });
    m_script->chooseFile(path).ok();
    m_navi->Click("mnImport");
    // Adrnr is paired too, so the numbers from the file are kept.
    QCOMPARE(pairs, QStringList({"Adrnr->Adrnr", "Name->Name", "Vorname->Vorname", "Firma->Firma",
                                 "Strasse->Strasse", "PLZ->PLZ", "Ort->Ort", "Geburtsdat->Geburtsdat",
                                 "Datum->Datum", "Bemerkung->Bemerkung"}));
    QCOMPARE(said(), QStringList{"3 importiert <- " + path});
    QCOMPARE(script.pending(), 0); // no log shown
    // Nulls show as '-', and only the date part of the date fields is compared.
    const QStringList rows = m_other->rows(
        "select Adrnr, Name, ifnull(Vorname, '-'), ifnull(Firma, '-'), Strasse, PLZ, Ort, substr(Geburtsdat, 1, 10), "
        "substr(Datum, 1, 10), Bemerkung from Adresse where Adrnr > 1 order by Adrnr");
    // The numbers 3, 7 and 12 are kept from the file; quotes, a comma inside a value and the euro
    // sign arrive unchanged.
    QCOMPARE(rows, QStringList({
                       "3|Müller|Jürg|Müller & Söhne AG|Bahnhofstraße 3|8001|Zürich|1964-05-12|2025-01-03|"
                       "Kunde seit 2019; zahlt pünktlich",
                       "7|Größ|Ännchen|-|Öschweg 1|3000|Bern|1927-11-03|1998-06-15|sagt \"Grüezi\", nie \"Hallo\"",
                       "12|O'Neil|-|Café Noël, Genève|Rue du Marché 5|1204|Genève|2000-02-29|2029-12-31|Preis 12,50 €",
                   }));
}

// An address table exported and read back after its addresses were deleted: each keeps its
// number, so the invoices that point to it find it again; the one whose number is taken by now
// gets a new number, named in the log.
void TstToolImport::reimportKeepsNumbers()
{
    db::Dataset &a = m_dbm->aAdresse;
    // Together with Vorher, these make numbers 1, 2 and 3.
    for (const char *name : {"Zwei", "Drei"}) {
        a.append();
        a.fieldByName("Name")->setValue(name);
        a.post();
    }
    // An order points to address 3 and must find Drei again after the reimport.
    QVERIFY(m_other->exec("INSERT INTO Auftrag (AdrNr, Name) VALUES (3, 'Drei')"));
    const QString path = m_box->path("adressen.csv");
    // All three addresses are written.
    QCOMPARE(dbExportFile(&a, path, "*", 0), 3);
    // Deletes from the end until only Vorher, number 1, is left.
    while (a.recordCount() > 1) {
        a.last();
        a.del();
    }
    a.append();
    a.fieldByName("Name")->setValue("Neu seither");
    a.post(); // takes number 4
    a.first();
    // Record 1 keeps its number under a new name, so the file's line for number 1 cannot reuse
    // that number.
    a.edit();
    a.fieldByName("Name")->setValue("Eins geändert");
    a.post();
    DialogScript script;
    QStringList pairs;
    QString log;
    script.inspect([&pairs](QDialog &d) {
        pairs = texts(d.findChild<QListWidget *>("lbPairs"));
        d.accept();
    });
    // The second dialog is the log, read from lbDok.
    script.inspect([&log](QDialog &) { log = dbTool->findChild<QPlainTextEdit *>("lbDok")->toPlainText(); });
    m_script->chooseFile(path).ok();
    m_navi->Click("mnImport");
    QVERIFY(pairs.contains("Adrnr->Adrnr"));
    QCOMPARE(said(), QStringList{"3 importiert <- " + path});
    QCOMPARE(log, QString("Zeile 2, Feld Adrnr: die Nummer 1 ist schon vergeben; der Datensatz hat die Nummer 5 "
                          "erhalten."));
    QCOMPARE(m_other->rows("select Adrnr, Name from Adresse order by Adrnr"),
             QStringList({"1|Eins geändert", "2|Zwei", "3|Drei", "4|Neu seither", "5|Vorher"}));
    // The order joins Drei again through number 3.
    QCOMPARE(m_other->rows("select a.Name from Auftrag o join Adresse a on a.Adrnr = o.AdrNr"), QStringList{"Drei"});
    QCOMPARE(a.recordCount(), 5);
}

// The user stops a long import in its progress window: the table is as it was, in the file and
// on the page, and the user is told so.
void TstToolImport::stoppedImportLeavesTable()
{
    // A value that does not fit before the stop: nothing of the import stays, nor its log.
    QByteArray content = "Name;Ort;Geburtsdat\r\nSchlecht;Chur;gestern\r\n";
    // The 50 good lines after the bad one make the import long enough to be stopped at 30.
    for (int i = 0; i < 50; ++i)
        content += "Neu" + QByteArray::number(i) + ";Chur;\r\n";
    const QString path = writeFile("lang.csv", content);
    DialogScript script;
    script.inspect([](QDialog &d) { d.accept(); });
    // The prompter stops the progress when it reaches 30; then ok closes the message.
    m_script->chooseFile(path).stopProgressAt(30).ok();
    m_navi->Click("mnImport");
    // One progress window, titled with the file name, stopped at 30.
    QCOMPARE(m_script->progressShown(), QStringList{"Import aus lang.csv"});
    QCOMPARE(m_script->progressDone(), QList<qint64>{30});
    QCOMPARE(said(), QStringList{QString("Der Import aus \"%1\" wurde abgebrochen: die Tabelle ist unverändert.").arg(path)});
    QCOMPARE(script.pending(), 0); // no log shown
    QCOMPARE(m_script->unexpected(), 0);
    QCOMPARE(m_other->rows("select Name from Adresse"), QStringList{"Vorher"});
    QCOMPARE(m_dbm->aAdresse.recordCount(), 1);
    // No changes are pending: the stopped import's posts were undone on the page too.
    QCOMPARE(m_dbm->aAdresse.changeCount(), 0);
    QCOMPARE(m_dbm->aAdresse.state(), db::DatasetState::Browse);
}

// The user stops a long export: the file of an earlier export stays as it was.
void TstToolImport::stoppedExportLeavesFile()
{
    db::Dataset &a = m_dbm->aAdresse;
    // 40 more records, 41 in all, so a stop at 20 falls mid-export.
    for (int i = 0; i < 40; ++i) {
        a.append();
        a.fieldByName("Name")->setValue("Adresse " + QString::number(i));
        a.post();
    }
    // The formats run in this order on purpose: at the xls step no alt.xlsx exists yet, so the
    // pattern *alt.xls* matches only the old file.
    for (const QString ext : {"csv", "htm", "xml", "xls", "xlsx"}) {
        // An older file with known content, which the stopped export must leave alone.
        const QString path = writeFile("alt." + ext, "die alte Datei");
        DialogScript script;
        script.inspect([](QDialog &d) { d.accept(); }); // the fields
        // Stop at 20, then ok for the message.
        m_script->chooseFile(path).stopProgressAt(20).ok();
        m_navi->Click("mnExport");
        QCOMPARE(m_script->progressShown().last(), "Export nach alt." + ext);
        QCOMPARE(m_script->progressDone().last(), 20);
        QCOMPARE(m_script->texts().last(),
                 QString("Der Export nach \"%1\" wurde abgebrochen; die Datei wurde nicht geschrieben.").arg(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("die alte Datei"));
        // Nothing of the new file is left beside it either.
        QCOMPARE(QFileInfo(path).dir().entryList({"*alt." + ext + "*"},
                                                 QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"alt." + ext});
    }
}

QTEST_MAIN(TstToolImport)
#include "tst_toolimport.moc"
