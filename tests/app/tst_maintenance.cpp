// Backup, restore, reorganisation and the portable copy, with the dialogs they use.
#include "damagedfiles.h"
#include "dbrepair.h"
#include "dialogscript.h"
#include "folders.h"
#include "globals.h"
#include "invoicedata.h"
#include "instancelock.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "settingsfile.h"
#include "sqlconnection.h"
#include "tauftragmain.h"
#include "tdateidlg.h"
#include "tdbm.h"
#include "tformres.h"
#include "tpathform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QProcess>
#include <QTest>

// Each test builds its own ScriptedPrompter and, where dialogs appear, a DialogScript; both must
// be filled before the call that shows the prompt or dialog, since the answers are taken from them
// in order.
class TstMaintenance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fileDialogRefusals();
    void fileDialogCancelKeepsNames();
    void fileDialogLongPath();
    void folderChooser();
    void backupAndRestore();
    void restoreRefused_data();
    void restoreRefused();
    void restoreThatCannotOpenIsPutBack();
    void restoresKeepEveryEarlierFile();
    void restoreWaitsForOtherInstances_data();
    void restoreWaitsForOtherInstances();
    void restoreWithoutUsableLockFile();
    void unsavedInputStopsTheStep();
    void reorganiseLockedFileReopens();
    void copyFailures_data();
    void copyFailures();
    void reorganise();
    void reorganiseDamagedFile();
    void reorganisePartialRescue();
    void reorganiseUnreadableSchema();
    void reorganiseClosedDoesNothing();
    void repairOfferedAtOpening_data();
    void repairOfferedAtOpening();
    void portableCopy();
    void portableCopyFails_data();
    void portableCopyFails();

private:
    void addInvoice(const QString &name);
    // A new database, opened, with one invoice "Bleibt"; answers the question to create it.
    void openWithInvoice(ScriptedPrompter &answers);
    // Runs the restore with the source chosen in the file pair dialog.
    void restoreFrom(ScriptedPrompter &answers, const QString &source);
    // Runs the backup with the target chosen in the file pair dialog.
    void backupTo(ScriptedPrompter &answers, const QString &target);
    QStringList besides() const; // the files beside the database
    static QByteArray bytes(const QString &fileName);
    std::unique_ptr<Sandbox> m_box;
};

void TstMaintenance::init()
{
    QCoreApplication::setApplicationName("Kolvane");
    m_box = std::make_unique<Sandbox>();
    CreateWindows();
    AuftragMain->FormShow();
}

void TstMaintenance::cleanup()
{
    // The windows are destroyed before the sandbox is removed, the reverse of init, so they never
    // outlive the folders they were made on.
    DestroyWindows();
    m_box.reset();
}

void TstMaintenance::addInvoice(const QString &name)
{
    testdata::postInvoice(*DBM, {{"Name", name}});
}

void TstMaintenance::openWithInvoice(ScriptedPrompter &answers)
{
    // Queued before DbOpen, which asks whether to create the missing database; this question is
    // the first entry of asked() in the tests that count entries.
    answers.yes();
    AuftragMain->DbOpen();
    QVERIFY(DBM->Connected());
    addInvoice("Bleibt");
}

// chooseFile answers the file dialog that btQuelleClick opens, and the inspect callback runs
// inside the pair dialog once it is shown, so both are set up before DbRestore starts; the caller
// must already have queued the answers for the restore's own questions.
void TstMaintenance::restoreFrom(ScriptedPrompter &answers, const QString &source)
{
    answers.chooseFile(source);
    DialogScript script;
    script.inspect([](QDialog &) {
        DateiDlg->btQuelleClick();
        DateiDlg->btOkClick();
    });
    FormRes->DbRestore();
}

// Same order as restoreFrom, but the target button picks the file and DBBackup runs the dialog.
void TstMaintenance::backupTo(ScriptedPrompter &answers, const QString &target)
{
    answers.chooseFile(target);
    DialogScript script;
    script.inspect([](QDialog &) {
        DateiDlg->btZielClick();
        DateiDlg->btOkClick();
    });
    FormRes->DBBackup();
}

// The pattern needs at least one character after auftrag.auf, so the database itself never matches
// while auftrag.auf.bak or auftrag.auf-journal do.
QStringList TstMaintenance::besides() const
{
    // The lock file through which the instances know of each other stays.
    QStringList files = QDir(QFileInfo(DBM->FileName()).absolutePath()).entryList({"auftrag.auf?*"}, QDir::Files);
    // Only the bare file name is removed, since entryList returns names without folders.
    files.removeAll(QFileInfo(InstanceLock::lockFileName(DBM->FileName())).fileName());
    return files;
}

// A file that cannot be opened gives an empty array, so a missing file compares equal to an empty
// expectation.
QByteArray TstMaintenance::bytes(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TstMaintenance::fileDialogRefusals()
{
    ScriptedPrompter answers;
    // One file choice for the source button, then one ok for each of the two refusals the dialog
    // shows.
    answers.chooseFile("/daten/A.auf").ok().ok();
    DialogScript script;
    script.inspect([](QDialog &) {
        DateiDlg->btOkClick(); // no source yet
        DateiDlg->btQuelleClick();
        DateiDlg->btOkClick(); // same as the target, ignoring case
    });
    // The preset target differs from the chosen source only in letter case, which the dialog still
    // treats as the same file.
    QString d1, d2 = "/DATEN/a.auf";
    // exec gives false when the dialog ends without an accepted pair, and d1 keeps its old value
    // although a source was picked inside.
    QVERIFY(!DateiDlg->exec("DB Restore", d1, d2, "<"));
    QCOMPARE(answers.texts(), QStringList({"Keine Quelldatei ausgewählt", "Quell- und Zieldatei sind gleich"}));
    QCOMPARE(answers.filesAsked().first().kind, FileRequest::Kind::Open);
    QCOMPARE(answers.filesAsked().first().filter, QString("Auftrag (*.auf)|*.auf"));
    QCOMPARE(script.seen().first().labels.first(), QString("DB Restore"));
    QCOMPARE(d1, QString()); // refused: unchanged
}

void TstMaintenance::fileDialogCancelKeepsNames()
{
    ScriptedPrompter answers;
    answers.chooseFile("/tmp/ziel.auf");
    DialogScript script;
    script.inspect([](QDialog &d) {
        // With these arguments only the target can be picked, so the source button is disabled.
        QVERIFY(!d.findChild<QWidget *>("btQuelle")->isEnabled());
        QVERIFY(d.findChild<QWidget *>("btZiel")->isEnabled());
        DateiDlg->btZielClick();
    }); // then closed with Escape
    QString d1 = "/tmp/quelle.auf", d2;
    // Escape ends the dialog with false, and neither name takes what was chosen inside: d2 stays
    // empty although a target file was picked.
    QVERIFY(!DateiDlg->exec("DB Backup", d1, d2, ">"));
    QCOMPARE(d1, QString("/tmp/quelle.auf"));
    QCOMPARE(d2, QString());
}

void TstMaintenance::fileDialogLongPath()
{
    // A long path is shortened in the middle (whole in the tooltip); a shorter one widens the
    // dialog and shows whole; each on one line with room for descenders.
    const QString longPath = "/daten/" + QString("ein sehr langer Ordnername/").repeated(8) + "auftrag.auf";
    const QString mediumPath = "/home/anna/Dokumente/Buchhaltung/Rechnungen 2026/auftrag.auf";
    DialogScript script;
    script.inspect([&](QDialog &d) {
        const auto *target = d.findChild<QLabel *>("lbZiel");
        const auto *source = d.findChild<QLabel *>("lbQuelle");
        QCOMPARE(target->toolTip(), QDir::toNativeSeparators(longPath));
        // The shortened target keeps its start and its file name and shows an ellipsis character
        // between them.
        QVERIFY2(target->text().contains(QChar(0x2026)), qPrintable(target->text()));
        QVERIFY(target->text().startsWith("/daten/ein sehr") && target->text().endsWith("/auftrag.auf"));
        QCOMPARE(source->text(), QDir::toNativeSeparators(mediumPath));
        // Both labels must be at least one text line high and wide enough for their whole shown
        // text, so nothing is clipped.
        for (const QLabel *l : {source, target}) {
            QVERIFY(l->height() >= l->fontMetrics().height());
            QVERIFY(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width());
        }
        // Widening for the medium path never takes the dialog past the screen's available width.
        QVERIFY(d.width() <= d.screen()->availableGeometry().width());
    });
    QString d1 = mediumPath, d2 = longPath;
    QVERIFY(!DateiDlg->exec("DB Backup", d1, d2, ">"));
    // Zero pending shows that the inspect callback actually ran inside the dialog.
    QCOMPARE(script.pending(), 0);
}

void TstMaintenance::folderChooser()
{
    DialogScript script;
    // Three scripted fills for the three exec calls below, in order: a folder with OK, an empty
    // entry with OK, then a typed path with Abbrechen.
    script.fill({m_box->path("ziel")}, "OK").fill({""}, "OK").fill({"/x"}, "Abbrechen");
    QString folder = "alt";
    QVERIFY(PathForm->exec("Ziel für Portable wählen", folder));
    QCOMPARE(folder, m_box->path("ziel") + "/"); // a separator appended
    QVERIFY(!PathForm->exec("t", folder)); // empty: false, unchanged
    QCOMPARE(folder, m_box->path("ziel") + "/");
    // Cancelled: false, and the typed /x is not taken over.
    QVERIFY(!PathForm->exec("t", folder));
    // The chooser's caption stays Ordner; the text passed to exec is not its caption.
    QCOMPARE(script.seen().first().caption, QString("Ordner"));
}

void TstMaintenance::backupAndRestore()
{
    ScriptedPrompter answers;
    answers.yes();
    AuftragMain->DbOpen();
    addInvoice("Vor dem Backup");
    const QString backup = m_box->path("sicherung.auf");

    // The ok closes the success message, "Datenbank kopiert".
    answers.ok();
    backupTo(answers, backup);
    QVERIFY(QFileInfo::exists(backup));
    QCOMPARE(answers.texts().last(), QString("Datenbank kopiert"));
    QVERIFY(DBM->Connected()); // reopened

    addInvoice("Nach dem Backup");
    QCOMPARE(DBM->aAuftrag.recordCount(), 2);
    // The bytes just before the restore, to be found again in the .bak copy.
    const QByteArray current = bytes(DBM->FileName());
    const int before = answers.asked().size();
    // yes confirms the replacement and ok closes the success message, making exactly the two new
    // entries counted below.
    answers.yes().ok();
    restoreFrom(answers, backup);
    QCOMPARE(answers.asked().size(), before + 2);
    const BoxRequest question = answers.asked().at(before);
    QCOMPARE(question.type, DlgType::Confirmation);
    // The question names the current file, the backup and the name under which the replaced file
    // is kept.
    QVERIFY2(question.text.startsWith("Die aktuelle Datenbank\n" + QDir::toNativeSeparators(DBM->FileName()) +
                                      "\nwird ersetzt durch\n" + QDir::toNativeSeparators(backup)) &&
                 question.text.contains("\"auftrag.auf.bak\" daneben erhalten") &&
                 question.text.endsWith("Datenbank zurückladen?"),
             qPrintable(question.text));
    QCOMPARE(answers.texts().last(), QString("Datenbank zurückgeladen"));
    QVERIFY(DBM->Connected());
    QCOMPARE(DBM->aAuftrag.recordCount(), 1); // the invoices of the backup
    QCOMPARE(DBM->aAuftrag.fieldByName("Name")->asString(), QString("Vor dem Backup"));
    QCOMPARE(bytes(DBM->FileName() + ".bak"), current); // the replaced database kept beside it
    // Nothing but the .bak copy is left beside the database.
    QCOMPARE(besides(), QStringList({"auftrag.auf.bak"}));
    QCOMPARE(answers.unexpected(), 0);
}

void TstMaintenance::restoreRefused_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("reason"); // empty: a sound backup, the user declines to restore it
    QTest::newRow("text file named .auf") << QByteArray("text") << "kann nicht als Datenbank gelesen werden";
    QTest::newRow("another program's database") << QByteArray("foreign") << "keine Datenbank dieses Programms";
    QTest::newRow("damaged backup") << QByteArray("damaged") << "beschädigt";
    QTest::newRow("declined") << QByteArray("sound") << "";
}

void TstMaintenance::restoreRefused()
{
    QFETCH(QByteArray, kind);
    QFETCH(QString, reason);
    const QString source = m_box->path("quelle.auf");
    // Three kinds of bad source and one sound one: plain text under a .auf name, an SQLite file
    // with an unrelated table, and a database with 300 Auftrag rows, in the damaged case with one
    // Auftrag leaf page spoiled.
    if (kind == "text") {
        m_box->writeFile("quelle.auf", "Rechnung an Meier: 120 Franken\n");
    } else if (kind == "foreign") {
        db::SqlConnection c("foreign");
        // The file does not exist yet; this connection creates it.
        c.open(source, true);
        c.exec("create table Notiz (Text)");
    } else {
        MakeDatabase(source, 300);
        if (kind == "damaged")
            SpoilPage(source, PagesOf(source, "Auftrag", "leaf").at(5));
    }
    ScriptedPrompter answers;
    openWithInvoice(answers);
    const QByteArray current = bytes(DBM->FileName());
    // A sound source brings the confirmation, answered no; each bad one brings only an error,
    // closed with ok, before any question.
    if (reason.isEmpty())
        answers.no();
    else
        answers.ok();
    restoreFrom(answers, source);
    QCOMPARE(answers.asked().size(), 2); // the creation at opening, then the refusal or the question
    const BoxRequest told = answers.asked().last();
    if (reason.isEmpty()) {
        QCOMPARE(told.type, DlgType::Confirmation);
    } else {
        QCOMPARE(told.type, DlgType::Error);
        QVERIFY2(told.text.startsWith(QString("Die Datei \"%1\" wird nicht zurückgeladen.").arg(QDir::toNativeSeparators(source))) &&
                     told.text.contains(reason) && told.text.endsWith("Die aktuelle Datenbank bleibt unverändert."),
                 qPrintable(told.text));
    }
    // A refused restore touches neither the file nor the open connection.
    QCOMPARE(bytes(DBM->FileName()), current); // untouched, still open
    QVERIFY(DBM->Connected());
    QCOMPARE(DBM->aAuftrag.fieldByName("Name")->asString(), QString("Bleibt"));
    // No .bak is made when the restore does not happen.
    QCOMPARE(besides(), QStringList());
    QCOMPARE(answers.unexpected(), 0);
}

void TstMaintenance::restoreThatCannotOpenIsPutBack()
{
    // Sound, with every table the check asks for, yet not a database the program can open.
    const QString source = m_box->path("fremd.auf");
    {
        db::SqlConnection c("shell");
        c.open(source, true);
        // Every table the check wants exists, each with a single column x, so the check passes
        // while opening the result fails.
        for (const char *t : {"Auftrag", "AufPos", "Artikel", "Adresse", "MwSt", "Firma"})
            c.exec(QString("create table %1 (x)").arg(t));
    }
    ScriptedPrompter answers;
    openWithInvoice(answers);
    // yes confirms; the ok closes the error about the failed opening, not a success message.
    answers.yes().ok();
    restoreFrom(answers, source);
    const BoxRequest told = answers.asked().last();
    QCOMPARE(told.type, DlgType::Error);
    QVERIFY2(told.text.startsWith("Die zurückgeladene Datenbank kann nicht geöffnet werden.") &&
                 told.text.endsWith("Die bisherige Datenbank wurde wiederhergestellt."),
             qPrintable(told.text));
    QVERIFY(!answers.texts().contains("Datenbank zurückgeladen"));
    QVERIFY(DBM->Connected()); // the previous database, open again
    QCOMPARE(DBM->aAuftrag.recordCount(), 1);
    QCOMPARE(DBM->aAuftrag.fieldByName("Name")->asString(), QString("Bleibt"));
    // The replaced file is back in place and no copy of it remains beside it.
    QCOMPARE(besides(), QStringList());
    QCOMPARE(answers.unexpected(), 0);
}

// Each restore keeps the database it replaces under a name of its own: an earlier copy and the
// file being restored are never deleted.
void TstMaintenance::restoresKeepEveryEarlierFile()
{
    ScriptedPrompter answers;
    openWithInvoice(answers);
    const QString file = DBM->FileName();
    const QString backup = m_box->path("sicherung.auf");
    // The backup holds only Bleibt; its bytes equal first, read next.
    QVERIFY(QFile::copy(file, backup));
    const QByteArray first = bytes(file);
    addInvoice("Zweite");
    const QByteArray second = bytes(file);
    answers.yes().ok();
    restoreFrom(answers, backup);
    // The first restore keeps the file with Bleibt and Zweite under .bak.
    QCOMPARE(bytes(file + ".bak"), second);
    addInvoice("Dritte");
    const QByteArray third = bytes(file);
    answers.yes().ok();
    // .bak is taken, so the second restore keeps the file with Dritte as .bak2 and leaves .bak
    // untouched.
    restoreFrom(answers, backup);
    QVERIFY2(answers.asked().at(answers.asked().size() - 2).text.contains("\"auftrag.auf.bak2\" daneben erhalten"),
             qPrintable(answers.asked().at(answers.asked().size() - 2).text));
    QCOMPARE(bytes(file + ".bak"), second);
    QCOMPARE(bytes(file + ".bak2"), third);
    // The kept copy itself restored: it stays where it is.
    answers.yes().ok();
    // The current file now has the backup's content, first; restoring from .bak keeps it as .bak3,
    // while .bak, the source, stays where it is.
    restoreFrom(answers, file + ".bak");
    QCOMPARE(answers.texts().last(), QString("Datenbank zurückgeladen"));
    QCOMPARE(bytes(file + ".bak"), second);
    QCOMPARE(bytes(file + ".bak3"), first);
    QCOMPARE(besides(), QStringList({"auftrag.auf.bak", "auftrag.auf.bak2", "auftrag.auf.bak3"}));
    // Bleibt and Zweite, the content of .bak.
    QCOMPARE(DBM->aAuftrag.recordCount(), 2);
    QCOMPARE(answers.unexpected(), 0);
}

void TstMaintenance::restoreWaitsForOtherInstances_data()
{
    QTest::addColumn<QString>("mode");
    // The mode is passed to the worker: hold keeps the file open, holdwrite keeps it open inside a
    // write.
    QTest::newRow("idle") << "hold";
    QTest::newRow("in the middle of a write") << "holdwrite";
}

// Another instance has the file open: the restore changes nothing and says why; once that
// instance closed, the same restore goes through, and the restored file is the user's alone.
void TstMaintenance::restoreWaitsForOtherInstances()
{
    QFETCH(QString, mode);
    ScriptedPrompter answers;
    openWithInvoice(answers);
    const QString backup = m_box->path("sicherung.auf");
    MakeDatabase(backup, 3);
    const QString file = DBM->FileName();
    QProcess other;
    // The worker prints open once it has the file, then waits for input before it ends, which the
    // steps below use to release it.
    other.start(KOLVANE_DBWORKER, {mode, file});
    QVERIFY(other.waitForReadyRead(30000));
    QVERIFY(other.readAllStandardOutput().contains("open"));
    // A refused restore must leave these bytes exactly as they are.
    const QByteArray before = bytes(file);
    answers.yes().ok();
    restoreFrom(answers, backup);
    const BoxRequest told = answers.asked().last();
    QCOMPARE(told.type, DlgType::Error);
    QVERIFY2(told.text.startsWith("Die Datenbank ist noch in einem anderen Programmfenster oder an einem anderen "
                                  "Arbeitsplatz geöffnet. Schliessen Sie sie dort und versuchen Sie es erneut."),
             qPrintable(told.text));
    QCOMPARE(bytes(file), before);
    QStringList left = besides();
    left.removeAll("auftrag.auf-journal"); // the other instance's, in the middle of its write
    QCOMPARE(left, QStringList());
    QVERIFY(DBM->Connected()); // open again, as it was
    QCOMPARE(DBM->aAuftrag.fieldByName("Name")->asString(), QString("Bleibt"));

    // A newline and a closed input let the worker end and let go of the file.
    other.write("\n");
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(30000));
    answers.yes().ok();
    restoreFrom(answers, backup);
    QCOMPARE(answers.texts().last(), QString("Datenbank zurückgeladen"));
    QCOMPARE(DBM->aAuftrag.recordCount(), 3);
    // The flags mean only the owner may read and write the restored file, with no group or other
    // bits.
    QCOMPARE(QFile::permissions(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(answers.unexpected(), 0);
}

// When the lock file cannot be made or locked, nobody can tell whether another instance has the
// file open: the restore stops and says so, without blaming an instance that may not exist.
void TstMaintenance::restoreWithoutUsableLockFile()
{
    ScriptedPrompter answers;
    openWithInvoice(answers);
    const QString backup = m_box->path("sicherung.auf");
    MakeDatabase(backup, 3);
    const QString file = DBM->FileName(), lockFile = InstanceLock::lockFileName(file);
    // The lock file exists while the database is open; it is deleted so a folder can take its
    // name.
    QVERIFY(QFile::remove(lockFile));
    QVERIFY(QDir().mkdir(lockFile)); // a name that cannot be opened as a file, even by root
    const QByteArray before = bytes(file);
    answers.yes().ok();
    restoreFrom(answers, backup);
    const BoxRequest told = answers.asked().last();
    QCOMPARE(told.type, DlgType::Error);
    QVERIFY2(told.text.startsWith("Es lässt sich nicht feststellen, ob die Datenbank noch anderswo geöffnet ist"),
             qPrintable(told.text));
    QVERIFY2(told.text.contains(QDir::toNativeSeparators(lockFile)), qPrintable(told.text));
    QVERIFY2(told.text.endsWith("Die Datenbank wurde nicht zurückgeladen."), qPrintable(told.text));
    QCOMPARE(bytes(file), before);
    QVERIFY(DBM->Connected());
    QCOMPARE(DBM->aAuftrag.fieldByName("Name")->asString(), QString("Bleibt"));
    QCOMPARE(answers.unexpected(), 0);
}

// A record whose typed values cannot be written (another program holds the file) stops the
// backup: closing the file would drop them, and they are still there afterwards.
void TstMaintenance::unsavedInputStopsTheStep()
{
    ScriptedPrompter answers;
    openWithInvoice(answers);
    // The appended record with a typed name is never posted, so the dataset holds an unsaved
    // insert when the backup starts.
    DBM->aAdresse.append();
    DBM->aAdresse.fieldByName("Name")->setValue("Getippt");
    const QString backup = m_box->path("sicherung.auf");
    // One ok for the message that stops the backup.
    answers.ok();
    backupTo(answers, backup);
    QVERIFY2(answers.texts().last().startsWith(QString::fromUtf8("Die Sicherung wird nicht ausgeführt: eine Eingabe ist noch "
                                                                  "nicht gespeichert.")),
             qPrintable(answers.texts().last()));
    QVERIFY(!QFileInfo::exists(backup));
    QVERIFY(DBM->Connected());
    QCOMPARE(DBM->aAdresse.fieldByName("Name")->asString(), QString("Getippt"));
    // Dropped here so no pending insert is left when cleanup destroys the windows.
    DBM->aAdresse.cancel();
    QCOMPARE(answers.unexpected(), 0);
}

// Another connection holds the write lock: the compaction fails, the user is told, and the
// database, as it was, is open again.
void TstMaintenance::reorganiseLockedFileReopens()
{
    ScriptedPrompter answers;
    openWithInvoice(answers);
    const int timeout = db::SqlConnection::busyTimeoutMs();
    // A short busy timeout makes the compaction give up on the held lock after about 200 ms; the
    // guard restores the process-wide value even when a check returns early.
    db::SqlConnection::setBusyTimeoutMs(200);
    const auto restoreTimeout = qScopeGuard([timeout] { db::SqlConnection::setBusyTimeoutMs(timeout); });
    const QByteArray before = bytes(DBM->FileName());
    {
        db::SqlConnection other("Andere");
        other.open(DBM->FileName());
        // begin immediate takes the write lock and keeps it until the rollback two lines below, so
        // DbReorg runs entirely while it is held.
        other.exec("begin immediate");
        // ok closes the message that the file is in use.
        answers.ok();
        FormRes->DbReorg();
        other.exec("rollback");
    }
    QVERIFY2(answers.texts().last().contains("von einem anderen Programm benutzt"), qPrintable(answers.texts().last()));
    QVERIFY(DBM->Connected());
    QCOMPARE(DBM->aAuftrag.fieldByName("Name")->asString(), QString("Bleibt"));
    QCOMPARE(bytes(DBM->FileName()), before);
    QCOMPARE(answers.unexpected(), 0);
}

void TstMaintenance::copyFailures_data()
{
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // datei is a plain file made in the test, so sicherung.auf below it cannot be created.
    QTest::newRow("backup into a path through a file") << true << "datei/sicherung.auf" << "Fehler beim Öffnen der Zeildatei";
    // ordner.auf is a folder, so it cannot be opened as the source file.
    QTest::newRow("restore from a folder") << false << "ordner.auf" << "Fehler beim Öffnen der Quelldatei";
}

void TstMaintenance::copyFailures()
{
    QFETCH(bool, backup);
    QFETCH(QString, file);
    QFETCH(QString, message);
    // Both obstacles are made for every row; each row runs into only one of them.
    m_box->writeFile("datei", "a plain file");
    QDir(m_box->root()).mkpath("ordner.auf");
    ScriptedPrompter answers;
    openWithInvoice(answers);
    const QByteArray current = bytes(DBM->FileName());
    answers.chooseFile(m_box->path(file)).ok();
    DialogScript script;
    script.inspect([&](QDialog &) {
        backup ? DateiDlg->btZielClick() : DateiDlg->btQuelleClick();
        DateiDlg->btOkClick();
    });
    backup ? FormRes->DBBackup() : FormRes->DbRestore();
    QCOMPARE(answers.asked().size(), 2); // the creation at opening, then the failure
    QCOMPARE(answers.asked().last().type, DlgType::Error);
    QVERIFY2(answers.texts().last().contains(message), qPrintable(answers.texts().last()));
    QVERIFY(DBM->Connected());
    QCOMPARE(bytes(DBM->FileName()), current);
    QCOMPARE(besides(), QStringList());
    QCOMPARE(answers.unexpected(), 0);
}

void TstMaintenance::reorganise()
{
    ScriptedPrompter answers;
    // yes creates the database, ok closes the final "Datenbank reorganisiert" message.
    answers.yes().ok();
    AuftragMain->DbOpen();
    addInvoice("Bleibt");
    // Half a megabyte of random data, written and then dropped, leaves free pages in the file that
    // the compaction gives back.
    DBM->ABSDatabase1.runScript("create table Ballast (x); insert into Ballast values (randomblob(500000)); drop table Ballast;");
    const qint64 before = QFileInfo(DBM->FileName()).size();
    FormRes->DbReorg();
    QCOMPARE(answers.texts().last(), QString("Datenbank reorganisiert"));
    QVERIFY(DBM->Connected());
    QVERIFY(QFileInfo(DBM->FileName()).size() < before); // compacted
    QCOMPARE(DBM->aAuftrag.fieldByName("Name")->asString(), QString("Bleibt"));
}

void TstMaintenance::reorganiseDamagedFile()
{
    ScriptedPrompter answers;
    answers.yes();
    AuftragMain->DbOpen();
    // 300 rows with 400 characters of text each spread the table and its Auftrag_Name index over
    // many pages.
    for (int i = 0; i < 300; ++i)
        DBM->ABSDatabase1.exec("insert into Auftrag (Name, Text) values (?, ?)", {QString("K%1").arg(i), QString(400, 'x')});
    const QString file = DBM->FileName();
    DBM->CloseDB();
    // Damage an index page: the tables stay readable, the check fails.
    {
        db::SqlConnection c("probe");
        c.open(file);
        // rootpage counts pages from 1, so the page starts at (page - 1) * pageSize; for page 5
        // and 4096-byte pages that is 16384, and the write begins 8 bytes later.
        const int page = c.queryValue("select rootpage from sqlite_master where name='Auftrag_Name'").toInt();
        const int pageSize = c.queryValue("pragma page_size").toInt();
        c.close();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(qint64(page - 1) * pageSize + 8);
        // The first 8 and the last 8 bytes of the page keep their values; everything between is
        // overwritten.
        f.write(QByteArray(pageSize - 16, '\x7f'));
    }
    {
        db::SqlConnection c("probe2");
        c.open(file);
        // The damage must show in the integrity check before the rebuild, or the rebuild proves
        // nothing.
        QVERIFY(c.queryValue("pragma integrity_check").toString() != "ok");
    }
    // ReorganiseFile works on the closed file directly, without windows or dialogs, and returns a
    // report checked here for a rebuild and for completeness.
    const RepairReport report = ReorganiseFile(file);
    QVERIFY(report.rebuilt && report.complete());
    QVERIFY(report.text("Datenbank reorganisiert").contains("neu aufgebaut"));
    db::SqlConnection c("check");
    c.open(file);
    QCOMPARE(c.queryValue("pragma integrity_check").toString(), QString("ok"));
    QCOMPARE(c.queryValue("select count(*) from Auftrag").toInt(), 300);
    c.close();
    // The damaged original stays beside the rebuilt file under a name ending in .defekt.
    const QStringList kept = QDir(QFileInfo(file).absolutePath()).entryList({"auftrag.auf.*.defekt"});
    QCOMPARE(kept.size(), 1); // the old file beside it
}

void TstMaintenance::reorganisePartialRescue()
{
    ScriptedPrompter answers;
    openWithInvoice(answers);
    // Counting from 1, since openWithInvoice already wrote Bleibt: 1 + 299 = 300 rows.
    for (int i = 1; i < 300; ++i)
        DBM->ABSDatabase1.exec("insert into Auftrag (Name, Text) values (?, ?)", {QString("K%1").arg(i), QString(400, 'x')});
    const QString file = DBM->FileName();
    SpoilPage(file, PagesOf(file, "Auftrag", "leaf").at(5));
    // ok closes the warning about the partial rescue.
    answers.ok();
    FormRes->DbReorg();
    QVERIFY(DBM->Connected()); // the rescued file, opened
    // Spoiling one leaf page loses the rows on it: some, but fewer than 50, of the 300.
    const int lost = 300 - DBM->aAuftrag.recordCount();
    QVERIFY(lost > 0 && lost < 50);
    const BoxRequest told = answers.asked().last();
    QCOMPARE(told.type, DlgType::Warning);
    QVERIFY2(told.text.startsWith("Die Datenbank war beschädigt und wurde nur teilweise gerettet.") &&
                 told.text.contains(QString("Tabelle Auftrag: %1 von 300 Zeilen nicht lesbar").arg(lost)),
             qPrintable(told.text));
    QVERIFY(!answers.texts().contains("Datenbank reorganisiert"));
    QCOMPARE(besides().size(), 1);
    QVERIFY(besides().first().endsWith(".defekt"));
    // The warning names the kept .defekt file.
    QVERIFY(told.text.contains(besides().first()));
}

void TstMaintenance::reorganiseUnreadableSchema()
{
    ScriptedPrompter answers;
    openWithInvoice(answers);
    const QString file = DBM->FileName();
    SpoilPage(file, 1); // the schema is gone, the header stays
    const QByteArray damaged = bytes(file);
    // With the schema unreadable nothing can be rebuilt; the ok closes the error.
    answers.ok();
    FormRes->DbReorg();
    const BoxRequest told = answers.asked().last();
    QCOMPARE(told.type, DlgType::Error);
    QVERIFY2(told.text.contains("kann nicht neu aufgebaut werden; sie bleibt unverändert"), qPrintable(told.text));
    QVERIFY(!answers.texts().contains("Datenbank reorganisiert"));
    QCOMPARE(bytes(file), damaged);
    QCOMPARE(besides(), QStringList());
    // The database stays closed after this failure.
    QVERIFY(!DBM->Connected());
    QCOMPARE(answers.unexpected(), 0);
}

void TstMaintenance::reorganiseClosedDoesNothing()
{
    ScriptedPrompter answers;
    // No file is open, so the command returns without any message.
    FormRes->DbReorg();
    QCOMPARE(answers.asked().size(), 0);
    QVERIFY(!DBM->Connected());
}

void TstMaintenance::portableCopy()
{
    // A program folder with the executable, a text file and a subfolder; only the files at its top
    // are to be copied.
    m_box->writeFile("Programs/Kolvane/kolvane", "#!/bin/sh\n");
    m_box->writeFile("Programs/Kolvane/liesmich.txt", "x");
    m_box->writeFile("Programs/Kolvane/sub/nicht.txt", "x");
    ScriptedPrompter answers;
    // ok closes the success message; the fill answers the folder chooser.
    answers.ok();
    DialogScript script;
    script.fill({m_box->path("portabel")}, "OK");
    QVERIFY(FormRes->PortableCopy());
    QCOMPARE(answers.texts(), QStringList({"Portable Version erstellt"}));
    const QString target = m_box->path("portabel/");
    QVERIFY(QFileInfo::exists(target + "kolvane"));
    QVERIFY(QFileInfo::exists(target + "liesmich.txt"));
    QVERIFY(!QFileInfo::exists(target + "sub"));
    // IniRead in the target folder finds Portable set to 1.
    QCOMPARE(IniRead({}, "Portable", {}, target), QString("1"));

    // Started from there, the copy keeps its data beside itself.
    FolderBases b = m_box->bases();
    // The folder bases now say the program runs from the copy, and the folders are resolved again
    // from there.
    b.programFile = target + "kolvane";
    setFolderBases(b);
    setPortableFlag(-1);
    ResolveFolders(true);
    QVERIFY(IsPortable());
    // Documents go into data/ inside the copy, other data into the copy's folder itself.
    QCOMPARE(DocFolder(), target + "data/");
    QCOMPARE(DataFolder(), target);
}

void TstMaintenance::repairOfferedAtOpening_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("repaired") << true;
    QTest::newRow("declined") << false;
}

void TstMaintenance::repairOfferedAtOpening()
{
    QFETCH(bool, accept);
    // The damaged database is placed under the file name DBM holds before opening, so DbOpen meets
    // it.
    const QString file = DBM->FileName();
    MakeDatabase(file, 300);
    SpoilPage(file, PagesOf(file, "Auftrag", "leaf").at(5));
    const QByteArray damaged = bytes(file);
    ScriptedPrompter answers;
    // Accepting needs yes for the repair and ok for the warning that follows; declining needs only
    // no.
    if (accept)
        answers.yes().ok();
    else
        answers.no();
    AuftragMain->DbOpen();
    const BoxRequest question = answers.asked().first();
    QCOMPARE(question.type, DlgType::Confirmation);
    QVERIFY2(question.text.startsWith(QString("Die Datenbank \"%1\" ist beschädigt").arg(QDir::toNativeSeparators(file))) &&
                 question.text.contains("Datenbank reparieren?"),
             qPrintable(question.text));
    // The file is named once, the cause in German: neither SQLite's nor Qt's words.
    QVERIFY2(question.text.count(QDir::toNativeSeparators(file)) == 1 && !question.text.contains("malformed")
                 && !question.text.contains("Der Befehl konnte nicht"),
             qPrintable(question.text));
    QCOMPARE(answers.unexpected(), 0);
    if (!accept) {
        QCOMPARE(answers.asked().size(), 1);
        QVERIFY(!DBM->Connected());
        // pClose is visible within the main window after the refusal.
        QVERIFY(AuftragMain->findChild<QWidget *>("pClose")->isVisibleTo(AuftragMain));
        QCOMPARE(bytes(file), damaged);
        QCOMPARE(besides(), QStringList());
        return;
    }
    QVERIFY(DBM->Connected());
    QVERIFY(AuftragMain->action("mnReorg")->isEnabled());
    // The repair keeps what is readable: some, but fewer than 50, of the 300 rows are lost.
    const int lost = 300 - DBM->aAuftrag.recordCount();
    QVERIFY(lost > 0 && lost < 50);
    const BoxRequest told = answers.asked().at(1);
    QCOMPARE(told.type, DlgType::Warning);
    QVERIFY2(told.text.contains(QString("Tabelle Auftrag: %1 von 300 Zeilen nicht lesbar").arg(lost)), qPrintable(told.text));
    QCOMPARE(besides().size(), 1);
    // The one file left beside holds the damaged bytes unchanged.
    QCOMPARE(bytes(QFileInfo(file).absolutePath() + "/" + besides().first()), damaged);
}

void TstMaintenance::portableCopyFails_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    // Tests run as root, for whom no permission stops a write: the failures come from the
    // file system's structure instead.
    QTest::newRow("folder below a file") << "datei/portabel" << "kann nicht erstellt werden!";
    // portabel exists and holds a folder named liesmich.txt, so the program's liesmich.txt cannot
    // be copied over it.
    QTest::newRow("file cannot be replaced") << "portabel" << "kann nicht nach";
}

void TstMaintenance::portableCopyFails()
{
    QFETCH(QString, folder);
    QFETCH(QString, message);
    m_box->writeFile("Programs/Kolvane/kolvane", "#!/bin/sh\n");
    m_box->writeFile("Programs/Kolvane/liesmich.txt", "x");
    m_box->writeFile("datei", "a plain file");
    // Writing a file inside portabel/liesmich.txt makes liesmich.txt a folder.
    m_box->writeFile("portabel/liesmich.txt/darin", "a folder where a program file should go");
    ScriptedPrompter answers;
    answers.ok();
    DialogScript script;
    script.fill({m_box->path(folder)}, "OK");
    QVERIFY(!FormRes->PortableCopy());
    // The single entry is the error; no success message comes before or after it.
    QCOMPARE(answers.asked().size(), 1);
    QCOMPARE(answers.asked().first().type, DlgType::Error);
    QVERIFY2(answers.texts().first().contains(message) &&
                 answers.texts().first().endsWith("Die portable Version wurde nicht erstellt."),
             qPrintable(answers.texts().first()));
    // No Portable value is written to the target when the copy fails.
    QCOMPARE(IniRead({}, "Portable", {}, m_box->path(folder) + "/"), QString());
}

QTEST_MAIN(TstMaintenance)
#include "tst_maintenance.moc"
