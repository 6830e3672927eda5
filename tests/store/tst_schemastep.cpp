// The schema step: old files written by the program before it (version "4.1") are brought to
// version "4.2" without losing a value, new files get the same schema, and a step that cannot
// be done leaves the file as it was.
#include "dberror.h"
#include "nofilegrowth.h"
#include "sandbox.h"
#include "schema.h"
#include "schemastep.h"
#include "scriptedprompter.h"
#include "sqlconnection.h"
#include "sqlvalues.h"
#include "tdbm.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <thread>

using namespace db;

namespace {

QStringList column(SqlConnection &c, const QString &sql)
{
    // Runs sql on c and returns one string per row, the row's values joined by '|'; a NULL comes
    // out as an empty string. A failing statement ends the whole test run through qFatal, so a
    // caller never gets a partial or empty list back for a bad query.
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    QStringList values;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        values << row.join('|');
    }
    // Ends the result set before the list is returned, so no statement made here is left active on
    // the connection that the caller keeps using or closes next.
    q.finish();
    return values;
}

QStringList tablesOf(SqlConnection &c)
{
    // Table names in name order, without SQLite's own tables such as sqlite_sequence, which
    // autoincrement keys create.
    return column(c, "select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name");
}

// Every column of every table: position, name, type, not null, default, key.
QStringList schemaOf(const QString &file)
{
    SqlConnection c("schemaOf");
    c.open(file);
    QStringList schema;
    for (const QString &t : tablesOf(c))
        for (const QString &col : column(c, "pragma table_info(\"" + t + "\")"))
            schema << t + ": " + col;
    // Indexes that SQLite makes by itself for keys have no sql and drop out. Named indexes are
    // listed with their create statement, so a rebuilt index with other columns also counts as a
    // change.
    schema << column(c, "select name || ': ' || sql from sqlite_master where type = 'index' and sql is not null "
                        "order by name");
    return schema;
}

// Every value of the given columns of every table, with its storage class, in row order.
QStringList dump(const QString &file, const QHash<QString, QStringList> &columns)
{
    SqlConnection c("dump");
    c.open(file);
    QStringList rows;
    for (auto t = columns.cbegin(); t != columns.cend(); ++t) {
        QStringList exprs;
        // typeof and quote keep NULL apart from '' and the integer 1 apart from the text '1', and
        // a blob comes out as hex text. A value that only changed its storage class is therefore
        // still a difference.
        for (const QString &col : *t)
            exprs << QString("typeof(\"%1\") || ':' || quote(\"%1\")").arg(col);
        // Ordering by rowid makes two dumps of the same rows line up one to one, whatever plan the
        // engine picks.
        for (const QString &row : column(c, "select " + exprs.join(", ") + " from \"" + t.key() + "\" order by rowid"))
            rows << t.key() + ": " + row;
    }
    return rows;
}

QHash<QString, QStringList> columnsOf(const QString &file)
{
    // Maps each table to its column names in declared order. Tests pass this map to dump so that
    // only these columns are compared, even after new ones were added.
    SqlConnection c("columnsOf");
    c.open(file);
    QHash<QString, QStringList> columns;
    for (const QString &t : tablesOf(c))
        for (const QString &col : column(c, "select name from pragma_table_info('" + t + "')"))
            columns[t] << col;
    return columns;
}

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    // A missing or unreadable file gives an empty array, which never equals a SHA-256 digest of 32
    // bytes.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString version(const QString &file)
{
    SqlConnection c("version");
    c.open(file);
    // Reads the Value of the Ini row named Version as text. It is empty when that row is missing.
    return c.queryValue("select Value from Ini where Name = 'Version'").toString();
}

QByteArray pngLogo()
{
    // The pattern is computed from the pixel position alone, so each call encodes the same
    // picture. All channels stay in 0..255: x*2 is at most 238, y*6 at most 234, and x*y is taken
    // modulo 256.
    QImage image(120, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 6, (x * y) % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void run(QSqlQuery &q, const QVariantList &values)
{
    // Values are bound positionally in list order, so their order must match the placeholders of
    // the prepared statement. A failed insert stops the run through qFatal.
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
}

// A file as the program wrote it before the step existed: the create script (version "4.1")
// and what its pages store: a company with letterhead and logo, VAT codes, addresses (some
// with a picture), articles, invoices with positions; values of every kind, empty ones among
// them.
void makeOldFile(const QString &file, int invoices)
{
    SqlConnection c("makeOldFile");
    c.open(file, true);
    // The create script runs between BEGIN and COMMIT, so a failing statement cannot leave half a
    // schema behind.
    c.runScript("BEGIN;\n" + SchemaScript() + "\nCOMMIT;");
    QSqlDatabase d = c.database();
    // All inserts below share one transaction, which is committed at the end of this function.
    d.transaction();
    QSqlQuery q(d);
    q.prepare("insert into Firma (ID, Name, PLZ, Ort, Waehrung, Rund05, MwStArt, Briefkopf, Logo, FussL, FussC, FussR, "
              "Param) values (1, 'Müller & Söhne GmbH', '80331', 'München', 'EUR', 0, 1, ?, ?, ?, ?, ?, ?)");
    // Briefkopf gets RTF text, Logo a PNG blob, and Param ini text with CRLF line ends, so text,
    // blob and line-end handling are all in the compared dump.
    run(q, {QString("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 M\\'fcller & S\\'f6hne GmbH\\par "
                    "Hauptstra\\'dfe 1\\par 80331 M\\'fcnchen}"),
            pngLogo(), QString("Müller & Söhne GmbH\nHauptstraße 1"), QString("Tel. 089 123456"),
            QString("Seite #p"), QString("[Param]\r\nP_Report=0\r\nFont=Arial\r\n")});
    // The Ini row 'Extra' is the marker that versionTexts and upgradeOnOpen use to tell whether
    // Ini was kept or made anew.
    c.runScript("insert into MwSt values ('0', 0, 'steuerfrei'), ('1', 19, 'Normalsatz'), ('2', 7, 'ermäßigt');"
                "insert into Titel values ('Rechnung'), ('Gutschrift');"
                "insert into Kontxt values ('A', 'Anrede', 'Sehr geehrte Damen und Herren');"
                "insert into Ini (Name, Value, Note) values ('Extra', 'x', 'bleibt');");
    // The fixed seed makes the article numbers drawn for the positions the same on every run.
    QRandomGenerator rng(4120);
    const QStringList names = {"Meier", "Müller", "Huber", "Weiß", "Schmid", "Öztürk", "Keller", "Groß"};
    q.prepare("insert into Adresse (Anrede, Firma, Name, Vorname, Strasse, PLZ, Ort, Land, \"ungültig\", Kunde, EMail, "
              "UST, Datum, Geburtsdat, Notizen, Bild) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const QByteArray picture = pngLogo();
    // 300 addresses, whose empty columns follow the index. Firma is set only when i is a multiple
    // of 3, UST every 5th, Geburtsdat every 4th, Notizen every 7th and Bild every 50th (i = 0, 50,
    // …, 250, so 6 pictures). ungültig is true when i % 17 == 0. For i = 13, Datum is "2019-02-01
    // 00:00:00".
    for (int i = 0; i < 300; ++i)
        run(q, {i % 2 ? "Herr" : "Frau", i % 3 ? QVariant() : QVariant(QString("Firma %1 AG").arg(i)),
                names[i % names.size()], QString("Vorname%1").arg(i), QString("Gartenweg %1").arg(i),
                QString::number(10000 + i * 7), "Berlin", "Deutschland", i % 17 == 0, 1,
                QString("k%1@example.de").arg(i), i % 5 ? QVariant() : QVariant(QString("DE%1").arg(123456789 + i)),
                QString("2019-%1-01 00:00:00").arg(1 + i % 12, 2, 10, QChar('0')),
                i % 4 ? QVariant() : QVariant(QString("1970-05-%1 00:00:00").arg(1 + i % 28, 2, 10, QChar('0'))),
                i % 7 ? QVariant() : QVariant(QString("Notiz\r\nzweite Zeile %1").arg(i)),
                i % 50 ? QVariant() : QVariant(picture)});
    q.prepare("insert into Artikel (ArtikelNr, ArtikelGruppe, Bezeichnung, MwstC, Einkauf, Preis, Einheit, AdrNr, "
              "Bemerkung) values (?,?,?,?,?,?,?,?,?)");
    // 200 articles numbered A0000 to A0199. Their AdrNr runs 1..200, and every 9th article has a
    // Bemerkung.
    for (int i = 0; i < 200; ++i)
        run(q, {QString("A%1").arg(i, 4, 10, QChar('0')), "Gruppe", QString("Artikel Nr. %1 – größer").arg(i),
                QString::number(i % 3), 0.1 * i, 0.1 + 0.2 * i, i % 2 ? "Stk" : "h", 1 + i % 300,
                i % 9 ? QVariant() : QVariant(QString("Bemerkung %1").arg(i))});
    QSqlQuery p(d);
    q.prepare("insert into Auftrag (AuftrZNr, Rechnung, Titel, AdrNr, Anrede, Firma, Name, Vorname, Strasse, Land, PLZ, "
              "Ort, Datum, DatFaellig, DatErl, Netto, BetrMwst, Total, MwStArt, Waehrung, Text) "
              "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    p.prepare("insert into AufPos (AuftrNr, SortNr, Menge, Einheit, ArtikelNr, Bezeichnung, MwStC, Preis, Rabatt, "
              "Total, Text) values (?,?,?,?,?,?,?,?,?,?,?)");
    for (int n = 1; n <= invoices; ++n) {
        // The year runs 2016..2024 from n % 9. For n = 1 the date is "2017-02-02 00:00:00".
        const QString date = QString("20%1-%2-%3 00:00:00")
                                 .arg(16 + n % 9)
                                 .arg(1 + n % 12, 2, 10, QChar('0'))
                                 .arg(1 + n % 28, 2, 10, QChar('0'));
        // AuftrZNr is set only for every 10th invoice, DatErl every 3rd, and MwStArt 2 every 5th.
        // The amounts are multiples of n % 7, so every 7th invoice has zero amounts.
        run(q, {n % 10 ? QVariant() : QVariant(QString("Z%1").arg(n)), n, "Rechnung", 1 + n % 300, "Herr",
                QVariant(), names[n % names.size()], "Hans", "Lindenstraße 3", "Deutschland", "10115", "Berlin", date,
                QVariant(), n % 3 ? QVariant(date) : QVariant(), 100.1 * (n % 7), 19.02 * (n % 7),
                119.12 * (n % 7), n % 5 == 0 ? QVariant(2) : QVariant(), QVariant(),
                QString("Vielen Dank für Ihren Auftrag Nr. %1.").arg(n)});
        // Each invoice gets 1 + n % 4 positions. Across 3000 invoices each remainder occurs 750
        // times, which gives 750 × (1+2+3+4) = 7500 positions. Position 3 has Menge 0.5, only
        // position 2 has a Rabatt, and only position 1 has a Text.
        for (int k = 1; k <= 1 + n % 4; ++k)
            run(p, {n, k * 10, k == 3 ? 0.5 : double(k), "Stk", QString("A%1").arg(int(rng.bounded(200)), 4, 10, QChar('0')),
                    QString("Position %1").arg(k), QString::number(k % 3), 12.34 * k, k == 2 ? QVariant(5.0) : QVariant(),
                    12.34 * k * k, k == 1 ? QVariant(QString("Langtext\r\nmit Umbruch")) : QVariant()});
    }
    d.commit();
}

// Holds the file's write lock from another thread until released.
class LockHolder : public QThread {
public:
    explicit LockHolder(QString file) : m_file(std::move(file)) {}
    // locked is set by the thread once its write transaction has started. release is set by the
    // test to let it commit.
    QAtomicInt locked{0}, release{0};
    // Runs on the holder's thread inside the open transaction, so whatever it writes is committed
    // together with it.
    std::function<void(SqlConnection &)> beforeRelease;

protected:
    void run() override
    {
        SqlConnection c("LockHolder");
        c.open(m_file);
        // BEGIN IMMEDIATE takes the write lock at once. Other connections can still read, but none
        // can start writing until the COMMIT below.
        c.exec("BEGIN IMMEDIATE");
        locked = 1;
        // Polls every 5 ms, so the release is seen within a few milliseconds.
        while (!release)
            msleep(5);
        if (beforeRelease)
            beforeRelease(c);
        c.exec("COMMIT");
    }

private:
    QString m_file;
};

} // namespace

class TstSchemaStep : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oldFileKeepsEveryValue();
    void secondOpeningWritesNothing();
    void failedStepLeavesTheFile_data();
    void failedStepLeavesTheFile();
    void versionTexts_data();
    void versionTexts();
    void newAndUpgradedFilesAlike();
    void anotherInstanceDidItMeanwhile();

private:
    // The same path the data module uses as its default file (see TstTdbm::defaultFileName), so
    // open() finds what the test put there.
    QString fileName() const { return m_box->path("Documents/Kolvane/auftrag.auf"); }
    void open();
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<TDBM> m_dbm;
};

void TstSchemaStep::init()
{
    // A new sandbox and data module for every test function. The sandbox is made first.
    m_box = std::make_unique<Sandbox>();
    m_dbm = std::make_unique<TDBM>();
}

void TstSchemaStep::cleanup()
{
    // The data module goes before the sandbox that holds its file.
    m_dbm.reset();
    m_box.reset();
    // Puts back the busy timeout that failedStepLeavesTheFile lowers to 300 ms.
    SqlConnection::setBusyTimeoutMs(10000);
}

void TstSchemaStep::open()
{
    ScriptedPrompter script;
    // The prompter answers yes only when the file is missing. An existing file must open without a
    // confirmation.
    if (!QFileInfo::exists(fileName()))
        script.yes(); // a new database is offered only for a missing file
    QVERIFY(m_dbm->SetActive());
}

void TstSchemaStep::oldFileKeepsEveryValue()
{
    makeOldFile(fileName(), 3000);
    // The column list is taken before the step, so the dump after it reads the old columns only
    // and the added ones stay out of the comparison.
    const QHash<QString, QStringList> oldColumns = columnsOf(fileName());
    const QStringList before = dump(fileName(), oldColumns);
    // The dump has 3000 invoices plus 7500 positions, besides addresses, articles and the small
    // tables, so it has more than 10000 lines.
    QVERIFY(before.size() > 3000 + 7000);
    open();
    m_dbm->CloseDB();
    QStringList after = dump(fileName(), oldColumns);
    // The regex expects Name and Value as the first two columns of Ini. This line is the only one
    // allowed to differ, and it is put back before the comparison.
    const qsizetype versionRow = before.indexOf(QRegularExpression("^Ini: text:'Version'\\|text:'4.1'\\|.*"));
    QVERIFY(versionRow >= 0);
    QVERIFY(after[versionRow].startsWith("Ini: text:'Version'|text:'4.2'|"));
    after[versionRow] = before[versionRow];
    QCOMPARE(after, before); // every other value as it was
    QCOMPARE(version(fileName()), QString("4.2"));

    SqlConnection c("check");
    c.open(fileName());
    // For every added column, the type read back from the file must be the start of the
    // declaration, which may go on with a default or a constraint, and both must give the same
    // field kind.
    for (const SchemaAddition &a : SchemaAdditions()) {
        const QString where = QString("%1.%2").arg(a.table, a.column);
        const QStringList info = column(c, QString("select type, dflt_value from pragma_table_info('%1') where name = '%2'")
                                               .arg(a.table, a.column));
        QVERIFY2(info.size() == 1, qPrintable(where));
        const QString declared = info.first().section('|', 0, 0);
        QVERIFY2(QString(a.declaration).startsWith(declared), qPrintable(where + ": " + declared));
        QVERIFY2(kindOfDeclaredType(declared) == kindOfDeclaredType(a.declaration), qPrintable(where));
    }
    // This declared type is taken over in full, and its kind must still be DateTime.
    QCOMPARE(c.queryValue("select type from pragma_table_info('Auftrag') where name = 'Ausgestellt'").toString(),
             QString("DATETIME TEXT"));
    QCOMPARE(kindOfDeclaredType("DATETIME TEXT"), FieldKind::DateTime);
    // Old rows read the defaults; every other new column is empty.
    QCOMPARE(column(c, "select EAdrSchema, typeof(IBAN) from Firma"), QStringList{"EM|null"});
    // Every one of the 3000 old invoices reads BelegArt 380 and ZahlArt 58.
    QCOMPARE(column(c, "select BelegArt, ZahlArt, count(*) from Auftrag group by 1, 2"), QStringList{"380|58|3000"});
    QCOMPARE(c.queryValue("select count(*) from Auftrag where BelegNr is not null or Ausgestellt is not null "
                          "or StornoZu is not null").toInt(), 0);
    // After the step, the code '0' has no Kategorie, while '1' and '2' read 'S'.
    QCOMPARE(column(c, "select MwStC, ifnull(Kategorie, '-') from MwSt order by MwStC"),
             QStringList({"0|-", "1|S", "2|S"}));
    QCOMPARE(c.queryValue("select count(*) from Beleg").toInt(), 0);
    // Ini keeps the Extra row and holds only the new version besides.
    QCOMPARE(column(c, "select Name, Value from Ini order by Name"), QStringList({"Extra|x", "Version|4.2"}));

    // The program reads and writes the new columns by their kinds.
    open();
    // The data module is opened again on the stepped file, so the checks below read the new
    // columns through the program's datasets.
    Dataset &auftrag = m_dbm->aAuftrag;
    QCOMPARE(auftrag.recordCount(), 3000);
    QCOMPARE(auftrag.fieldByName("Ausgestellt")->kind(), FieldKind::DateTime);
    QCOMPARE(auftrag.fieldByName("ZahlBed")->kind(), FieldKind::Memo);
    QCOMPARE(auftrag.fieldByName("Rund05")->kind(), FieldKind::Boolean);
    QCOMPARE(auftrag.fieldByName("BelegArt")->asInteger(), 380);
    QCOMPARE(m_dbm->aPos.fieldByName("MwStSatz")->kind(), FieldKind::Float);
    QCOMPARE(m_dbm->aFirma.fieldByName("EAdrSchema")->asString(), QString("EM"));
}

void TstSchemaStep::secondOpeningWritesNothing()
{
    makeOldFile(fileName(), 200);
    open();
    m_dbm->CloseDB();
    // The digest and schema are taken after the first open has done the step. The second open must
    // not change even one byte, such as a header counter.
    const QByteArray bytes = bytesOf(fileName());
    const QStringList schema = schemaOf(fileName());
    open();
    m_dbm->CloseDB();
    QCOMPARE(bytesOf(fileName()), bytes);
    QCOMPARE(schemaOf(fileName()), schema);
    SqlConnection c("again");
    c.open(fileName());
    // A direct call on a file that is already stepped returns false.
    QVERIFY(!RunSchemaStep(c));
}

void TstSchemaStep::failedStepLeavesTheFile_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("cause");
    // obstacle picks how the step is made to fail, and cause is a text the error message must
    // contain.
    QTest::newRow("another instance writing") << "lock" << "von einem anderen Programm benutzt";
    QTest::newRow("disk full") << "full" << "Datenträger";
    // An IBAN column already exists with a type the step does not expect, so adding it cannot go
    // ahead.
    QTest::newRow("column of another type") << "column" << "Die Spalte Firma.IBAN ist schon vorhanden, aber vom Typ "
                                                           "INTEGER statt VARCHAR(34).";
    // Same clash, but with version 4.08, so the file also goes through the older upgrade path.
    QTest::newRow("old version, column of another type") << "old column" << "Firma.IBAN";
}

void TstSchemaStep::failedStepLeavesTheFile()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, cause);
    makeOldFile(fileName(), 100);
    {
        SqlConnection c("obstacle");
        c.open(fileName());
        // endsWith covers both the "column" and the "old column" row.
        if (obstacle.endsWith("column"))
            c.exec("alter table Firma add column IBAN INTEGER");
        // The update has no where clause, so every Ini row, Extra included, gets 4.08.
        if (obstacle == "old column")
            c.exec("update Ini set Value = '4.08'");
    }
    // Schema, values and bytes are taken after the obstacle is in place and before open(), so the
    // comparisons check only what the failed step did.
    const QStringList schema = schemaOf(fileName());
    const QStringList values = dump(fileName(), columnsOf(fileName()));
    const QByteArray bytes = bytesOf(fileName());

    QString message;
    {
        // The open gives up on the held lock after 300 ms instead of the 10000 ms set back by
        // cleanup.
        SqlConnection::setBusyTimeoutMs(300);
        // The holder exists in every row but is started only for "lock". Setting release and
        // calling wait() on a thread that never started returns at once.
        LockHolder holder(fileName());
        if (obstacle == "lock") {
            // open() starts only once the other thread really holds the lock.
            holder.start();
            while (!holder.locked)
                QThread::msleep(5);
        }
        std::unique_ptr<NoFileGrowth> full;
        // For the "disk full" row. full is reset right after open(), before the checks read the
        // file.
        if (obstacle == "full")
            full = std::make_unique<NoFileGrowth>();
        // The failure comes as a thrown Error, so the QVERIFY inside open() is not reached.
        try {
            open();
        } catch (const Error &e) {
            message = e.message();
        }
        full.reset();
        holder.release = 1;
        holder.wait();
    }
    QVERIFY(!m_dbm->Connected());
    // The message names the file and says the database stays as it was. Then it must hold the
    // row's cause and no English words of the engine.
    QVERIFY2(message.startsWith(QString("Die Datenbank \"%1\" kann nicht geöffnet werden: Sie kann nicht auf den "
                                        "Stand der Version 4.2 gebracht werden und bleibt, wie sie war.")
                                    .arg(fileName())),
             qPrintable(message));
    QVERIFY2(message.contains(cause), qPrintable(message));
    QVERIFY2(!message.contains("database") && !message.contains("disk"), qPrintable(message));
    QCOMPARE(bytesOf(fileName()), bytes);
    QCOMPARE(schemaOf(fileName()), schema);
    QCOMPARE(dump(fileName(), columnsOf(fileName())), values);
    // SQLite names its rollback journal after the file with "-journal". None may be left beside
    // it.
    QVERIFY(!QFile::exists(fileName() + "-journal"));
}

void TstSchemaStep::versionTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stepped");
    // stepped says whether the version reads 4.2 and the schema changed. iniKept says whether the
    // Extra row survived.
    QTest::addColumn<bool>("iniKept"); // the upgrade script did not make Ini anew
    // The comma form counts as 4.1 and is stepped without remaking Ini.
    QTest::newRow("4,1") << "4,1" << true << true;
    QTest::newRow("4.1") << "4.1" << true << true;
    QTest::newRow("4.10") << "4.10" << true << true;
    QTest::newRow("4.09") << "4.09" << true << true;
    // 4.08 and an empty version are stepped too, but Ini comes out without Extra. These are the
    // versions for which TstTdbm::upgradeRule expects NeedsUpgrade to be true.
    QTest::newRow("4.08") << "4.08" << true << false;
    QTest::newRow("empty") << "" << true << false;
    // 4.2, 4.20 and 5 are left as they are: no version change and no schema change.
    QTest::newRow("4.2") << "4.2" << false << true;
    QTest::newRow("4.20") << "4.20" << false << true;
    QTest::newRow("5") << "5" << false << true;
}

void TstSchemaStep::versionTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, stepped);
    QFETCH(bool, iniKept);
    makeOldFile(fileName(), 10);
    {
        SqlConnection c("version");
        c.open(fileName());
        // Only the Version row is changed, so Extra is still there when the step starts.
        c.exec("update Ini set Value = ? where Name = 'Version'", {text});
    }
    const QStringList schema = schemaOf(fileName());
    open();
    m_dbm->CloseDB();
    QCOMPARE(version(fileName()), stepped ? QString("4.2") : text);
    QCOMPARE(schemaOf(fileName()) == schema, !stepped);
    // Firma's column count in the file matches the schema's list exactly when the step ran.
    QCOMPARE(SchemaColumns("Firma").size() == columnsOf(fileName()).value("Firma").size(), stepped);
    SqlConnection c("check");
    c.open(fileName());
    QCOMPARE(c.queryValue("select count(*) from Ini where Name = 'Extra'").toInt(), iniKept ? 1 : 0);
}

void TstSchemaStep::newAndUpgradedFilesAlike()
{
    // No file exists yet, so open() answers yes and a new file is made.
    open(); // a new file
    m_dbm->CloseDB();
    const QString fresh = m_box->path("neu.auf");
    // The new file is moved aside so that the old file can be built at the default path and
    // stepped there.
    QVERIFY(QFile::rename(fileName(), fresh));
    makeOldFile(fileName(), 10);
    open();
    m_dbm->CloseDB();
    QStringList upgraded = schemaOf(fileName());
    // The listing includes types, defaults, keys and indexes, so new and stepped files must agree
    // in all of them.
    QCOMPARE(schemaOf(fresh), upgraded);
    QCOMPARE(version(fresh), QString("4.2"));
    const QHash<QString, QStringList> columns = columnsOf(fresh);
    QCOMPARE(columns.size(), 13);
    // Each table's columns in the new file appear in exactly the order SchemaColumns gives.
    for (auto t = columns.cbegin(); t != columns.cend(); ++t)
        QCOMPARE(SchemaColumns(t.key()), *t);
    SqlConnection c("fresh");
    c.open(fresh);
    // The single Firma row of a new file has the same EAdrSchema that an upgraded file gets by
    // default.
    QCOMPARE(column(c, "select EAdrSchema from Firma"), QStringList{"EM"});
}

void TstSchemaStep::anotherInstanceDidItMeanwhile()
{
    makeOldFile(fileName(), 10);
    // The other instance holds the lock when this one reads the old version, and does the step
    // before it lets go: this one then finds it done and writes nothing.
    LockHolder other(fileName());
    bool otherStepped = false;
    // Runs on the holder's thread while it still holds the lock, so the step commits when the
    // holder commits.
    other.beforeRelease = [&](SqlConnection &c) { otherStepped = RunSchemaStep(c); };
    other.start();
    while (!other.locked)
        QThread::msleep(5);
    SqlConnection c("this");
    c.open(fileName());
    // The release has to come from another thread, because this thread is waiting inside
    // RunSchemaStep until the lock is free.
    std::thread release([&] {
        QThread::msleep(200);
        other.release = 1;
    });
    // Reading is still allowed while the other connection holds the write lock.
    const qint64 rowsBefore = c.queryValue("select count(*) from Auftrag").toLongLong();
    // Once the lock frees, this connection finds version 4.2 and returns false without writing.
    QVERIFY(!RunSchemaStep(c));
    release.join();
    other.wait();
    QVERIFY(otherStepped);
    QCOMPARE(c.queryValue("select Value from Ini where Name = 'Version'").toString(), QString("4.2"));
    QCOMPARE(c.queryValue("select count(*) from Auftrag").toLongLong(), rowsBefore);
}

QTEST_GUILESS_MAIN(TstSchemaStep)
#include "tst_schemastep.moc"
