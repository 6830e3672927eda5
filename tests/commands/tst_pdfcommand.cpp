// The command line "kolvane --pdf <file> --invoice <nr> --db <path>", run as its own process on
// a real database: the PDF a customer receives, and a German message with a non-zero exit status
// when it cannot be made.
#include "commandrun.h"
#include "invoicefixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// Each test starts the program as a separate process against the fixture's database file and then
// checks the exit status, the message output and the files it leaves behind.
class TstPdfCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_f.reset(); }
    void writesTheInvoice();
    void failures_data();
    void failures();
    void relativePathsMeanTheStartingFolder();
    void reportExportNamesItsFormat();
    void printsWhileAnotherInstanceWrites();
    void amountToStoreWaitsForTheLock();

private:
    int run(const QStringList &args, QString *err = nullptr, const QString &folder = {});
    // Another instance's write in progress: the write lock of the file, held until closed.
    QSqlDatabase holdWriteLock();
    double storedTotal();
    // Recreated by init and dropped by cleanup, so each test starts from its own database and
    // folder.
    std::unique_ptr<InvoiceFixture> m_f;
    // Path of the fixture's database, kept after the fixture has closed it, for the command lines
    // and the helper connections.
    QString m_db;
};

void TstPdfCommand::init()
{
    m_f = std::make_unique<InvoiceFixture>();
    m_f->dbm->VarForm.ReportIndex = 1;
    m_f->dbm->SaveParam();
    m_f->addInvoice(2017, "Meier");
    // The markup must not reach the PDF as tags: writesTheInvoice looks for the plain "Mit
    // Garantie".
    m_f->addPosition(3, 19.95, "Mit <i>Garantie</i>");
    // One position of 3 × 19.95 = 59.85 and seventy of 1 × 1.05 = 73.50 give 133.35 in all; the
    // seventy lines are what the two-page checks rely on.
    for (int i = 0; i < 70; ++i)
        m_f->addPosition(1, 1.05);
    m_db = m_f->dbm->FileName();
    // Closed here so that no connection of the test process is open on the file while the program
    // runs.
    m_f->dbm->CloseDB();
}

int TstPdfCommand::run(const QStringList &args, QString *err, const QString &folder)
{
    // Gives back the exit status; the message output lands in err when it is given, and a
    // non-empty folder is where the process starts, which relative paths are resolved against.
    return RunCommandLine(KOLVANE_EXE, args, err, true, folder);
}

QSqlDatabase TstPdfCommand::holdWriteLock()
{
    // The fixed connection name means a caller must drop its handle and call removeDatabase("other
    // instance") before taking the lock again.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other instance");
    db.setDatabaseName(m_db);
    // BEGIN IMMEDIATE takes SQLite's write lock at once: other connections can still read, but
    // none can write until ROLLBACK. Without the lock the lock tests would prove nothing, so the
    // whole run stops.
    if (!db.open() || !QSqlQuery(db).exec("BEGIN IMMEDIATE"))
        qFatal("no lock");
    return db;
}

double TstPdfCommand::storedTotal()
{
    // The connection is opened, read and removed on every call, so none stays open while the
    // program runs; -1 means invoice 1 has no row.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reader");
    db.setDatabaseName(m_db);
    db.open();
    QSqlQuery q(db);
    q.exec("select Total from Auftrag where AuftrNr=1");
    const double total = q.next() ? q.value(0).toDouble() : -1;
    q.finish();
    db.close();
    // The handle is emptied first, because removeDatabase warns while a connection is still in
    // use.
    db = {};
    QSqlDatabase::removeDatabase("reader");
    return total;
}

void TstPdfCommand::writesTheInvoice()
{
    const QString pdf = m_f->box->path("Meier 2017.pdf");
    QString err;
    QCOMPARE(run({"--pdf", pdf, "--invoice", "1", "--db", m_db}, &err), 0);
    // Setting KOLVANE_KEEP_PDF to a folder keeps a copy of the PDF for a look by eye.
    if (qEnvironmentVariableIsSet("KOLVANE_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KOLVANE_KEEP_PDF") + "/command.pdf");
    const QString text = pdfText(pdf);
    // 59,85 is the first position (3 × 19.95) and 133,35 the total with the seventy positions of
    // 1.05; "Mit Garantie" shows that the markup was rendered, not printed.
    for (const char *expected : {"Muster AG", "Nr. 2017", "Seite: 1", "Seite: 2", "Übertrag", "59,85",
                                 "Mit Garantie", "Summe CHF", "133,35", "Seite 2, "})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // pdfinfo and pdffonts are the Poppler tools; the checks ask for the title, exactly two pages,
    // PDF 1.7 and no Type 3 fonts.
    const QString info = toolOutput("pdfinfo", {pdf});
    QVERIFY(info.contains(QRegularExpression(R"(Title:\s+Auftrag)")));
    QVERIFY(info.contains(QRegularExpression(R"(Pages:\s+2\n)")));
    QVERIFY(info.contains(QRegularExpression(R"(PDF version:\s+1.7)")));
    QVERIFY(!toolOutput("pdffonts", {pdf}).contains("Type 3"));
    QVERIFY(text.contains(QDate::currentDate().toString("dd.MM.yyyy")));
}

void TstPdfCommand::failures_data()
{
    // "@pdf" is the target, "@db" the database; exit 1 is a failed command, 2 arguments that
    // cannot be run.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such invoice") << QStringList{"--pdf", "@pdf", "--invoice", "99", "--db", "@db"} << 1
                                     << "Den Auftrag 99 gibt es nicht.";
    QTest::newRow("no number") << QStringList{"--pdf", "@pdf", "--invoice", "x", "--db", "@db"} << 2
                               << "Die Auftragsnummer x ist keine Zahl. Aufruf: kolvane --pdf";
    QTest::newRow("no database") << QStringList{"--pdf", "@pdf", "--invoice", "1", "--db", "/nirgends/auftrag.auf"}
                                 << 1 << "Die Datenbank /nirgends/auftrag.auf gibt es nicht.";
    QTest::newRow("not a pdf") << QStringList{"--pdf", "@dir/x.txt", "--invoice", "1", "--db", "@db"} << 2
                               << "--pdf schreibt nur PDF-Dateien";
    // The --invoice right after --pdf must not be taken as the file name; failures() checks that
    // no file of that name appears.
    QTest::newRow("value missing") << QStringList{"--pdf", "--invoice", "1", "--db", "@db"} << 2
                                   << "Nach --pdf fehlt <Datei.pdf>.";
    // An option at the very end has no value at all.
    QTest::newRow("last value missing") << QStringList{"--pdf", "@pdf", "--db", "@db", "--invoice"} << 2
                                        << "Nach --invoice fehlt <Auftragsnummer>.";
    QTest::newRow("unknown option") << QStringList{"--pdf", "@pdf", "--rechnung", "1", "--db", "@db"} << 2
                                    << "Unbekannte Option --rechnung.";
    QTest::newRow("no invoice") << QStringList{"--pdf", "@pdf", "--db", "@db"} << 2
                                << "Die Auftragsnummer fehlt.";
    // These two rows give no --db, so the arguments are refused without any database.
    QTest::newRow("unknown format") << QStringList{"--report-export", "@dir/x.abc", "--invoice", "1"} << 2
                                    << "Das Format .abc kann nicht geschrieben werden";
    QTest::newRow("two commands") << QStringList{"--pdf", "@pdf", "--report-export", "@dir/x.txt", "--invoice", "1"}
                                  << 2 << "Nur einer der Befehle";
}

void TstPdfCommand::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exit);
    QFETCH(QString, message);
    const QString pdf = m_f->box->path("x.pdf");
    // The placeholders become real paths only here, because the fixture's folder exists only after
    // init.
    for (QString &a : args)
        a.replace("@pdf", pdf).replace("@db", m_db).replace("@dir", m_f->box->root());
    QString err;
    QCOMPARE(run(args, &err), exit);
    // The expected message only has to be contained in the output.
    QVERIFY2(err.contains(message), qPrintable(err));
    // One line (Qt's own warnings about the environment left aside).
    const QStringList lines = err.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^(?!QStandardPaths)"));
    // The lookahead keeps every line that does not start with QStandardPaths; exactly one must
    // remain.
    QCOMPARE(lines.size(), 1);
    // Nothing may be written: no x.* next to the target, and no file named --invoice in the box or
    // in the documents folder, either of which would mean an option was taken as a path.
    const QStringList written = QDir(m_f->box->root()).entryList({"x.*", "--invoice"}, QDir::Files);
    QVERIFY2(written.isEmpty(), qPrintable(written.join(' ')));
    QVERIFY(!QFile::exists(DocFolder() + "--invoice"));
}

void TstPdfCommand::relativePathsMeanTheStartingFolder()
{
    // The usual database (in the documents folder) holds invoice 1 for "Meier"; the script's
    // own database, a copy, holds it for "Relativ".
    QCOMPARE(QFileInfo(m_db).absolutePath() + "/", DocFolder());
    const QString folder = m_f->box->path("Skripte");
    QVERIFY(QDir().mkpath(folder + "/daten"));
    QVERIFY(QFile::copy(m_db, folder + "/daten/kunde.auf"));
    {
        // The copy is changed in its own scope, so its handle is gone before removeDatabase.
        QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
        copy.setDatabaseName(folder + "/daten/kunde.auf");
        QVERIFY(copy.open());
        QVERIFY(QSqlQuery(copy).exec("update Auftrag set Name='Relativ' where AuftrNr=1"));
        copy.close();
    }
    QSqlDatabase::removeDatabase("copy");
    QString err;
    // Both paths are relative, and folder is where the process starts.
    QCOMPARE(run({"--pdf", "rechnung.pdf", "--invoice", "1", "--db", "daten/kunde.auf"}, &err, folder), 0);
    QVERIFY2(QFile::exists(folder + "/rechnung.pdf"), qPrintable(err));
    QVERIFY(!QFile::exists(DocFolder() + "rechnung.pdf"));
    const QString text = pdfText(folder + "/rechnung.pdf");
    // "Relativ" and no "Meier" proves that the copy was read, not the database in the documents
    // folder.
    QVERIFY(text.contains("Relativ"));
    QVERIFY(!text.contains("Meier"));
}

void TstPdfCommand::reportExportNamesItsFormat()
{
    const QString txt = m_f->box->path("Meier.txt");
    QString err;
    QCOMPARE(run({"--report-export", txt, "--invoice", "1", "--db", m_db}, &err), 0);
    QFile f(txt);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(err));
    const QByteArray bytes = f.readAll();
    // Every PDF file starts with %PDF, so the .txt output is a different format, chosen by the
    // extension; the .pdf run below gives a PDF.
    QVERIFY(!bytes.startsWith("%PDF"));
    QVERIFY(QString::fromUtf8(bytes).contains("133,35"));
    const QString pdf = m_f->box->path("Meier.pdf");
    QCOMPARE(run({"--report-export", pdf, "--invoice", "1", "--db", m_db}, &err), 0);
    QVERIFY(pdfText(pdf).contains("133,35"));
}

void TstPdfCommand::printsWhileAnotherInstanceWrites()
{
    const double total = storedTotal();
    QVERIFY(total > 0);
    {
        QSqlDatabase other = holdWriteLock();
        const QString pdf = m_f->box->path("waehrend.pdf");
        QString err;
        QElapsedTimer t;
        t.start();
        QVERIFY2(run({"--pdf", pdf, "--invoice", "1", "--db", m_db}, &err) == 0, qPrintable(err));
        // 8 s stays under the program's 10 s wait, so a print that waited for the lock fails here.
        QVERIFY2(t.elapsed() < 8000, "waited for the lock"); // the program waits 10 s for a lock
        QVERIFY(pdfText(pdf).contains("133,35"));
        // Rolled back before closing; the other connection never changed anything.
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
    }
    QSqlDatabase::removeDatabase("other instance");
    // Printing alone stores nothing: the total matches the one read before.
    QCOMPARE(storedTotal(), total);
}

void TstPdfCommand::amountToStoreWaitsForTheLock()
{
    // A stored total that its positions contradict is corrected before the print, which needs the
    // lock: while another instance holds it, nothing is printed and the failure is told.
    {
        QSqlDatabase fix = QSqlDatabase::addDatabase("QSQLITE", "fix");
        fix.setDatabaseName(m_db);
        QVERIFY(fix.open());
        // Total and net of 1 contradict the positions, whose sum is 133.35.
        QVERIFY(QSqlQuery(fix).exec("update Auftrag set Total=1, Netto=1 where AuftrNr=1"));
        fix.close();
    }
    QSqlDatabase::removeDatabase("fix");
    const QString pdf = m_f->box->path("falsch.pdf");
    {
        QSqlDatabase other = holdWriteLock();
        QString err;
        // Exit 1 with the update error, and no PDF at all rather than one with the uncorrected
        // total.
        QCOMPARE(run({"--pdf", pdf, "--invoice", "1", "--db", m_db}, &err), 1);
        QVERIFY2(err.contains("Fehler update"), qPrintable(err));
        QVERIFY(!QFile::exists(pdf));
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
    }
    QSqlDatabase::removeDatabase("other instance");
    // The failed correction left the wrong total in place.
    QCOMPARE(storedTotal(), 1.0);
    // Without the other writer the total is stored and printed.
    QCOMPARE(run({"--pdf", pdf, "--invoice", "1", "--db", m_db}), 0);
    // Compared with > 133 rather than with 133.35, since the stored value is a double.
    QVERIFY(storedTotal() > 133);
    QVERIFY(pdfText(pdf).contains("133,35"));
}

QTEST_MAIN(TstPdfCommand)
#include "tst_pdfcommand.moc"
