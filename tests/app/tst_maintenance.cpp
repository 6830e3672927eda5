// Backup, restore, reorganisation and the portable copy, with the dialogs they use.
#include "dialogscript.h"
#include "folders.h"
#include "globals.h"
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
#include <QLineEdit>
#include <QProcess>
#include <QTest>

class TstMaintenance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fileDialogRefusals();
    void fileDialogCancelKeepsNames();
    void folderChooser();
    void backupAndRestore();
    void reorganise();
    void reorganiseDamagedFile();
    void reorganiseClosedDoesNothing();
    void portableCopy();

private:
    void addInvoice(const QString &name);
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
    DestroyWindows();
    m_box.reset();
}

void TstMaintenance::addInvoice(const QString &name)
{
    DBM->aAuftrag.append();
    DBM->aAuftrag.fieldByName("Name")->setValue(name);
    DBM->aAuftrag.post();
}

void TstMaintenance::fileDialogRefusals()
{
    ScriptedPrompter answers;
    answers.chooseFile("/daten/A.auf").ok().ok();
    DialogScript script;
    script.inspect([](QDialog &) {
        DateiDlg->btOkClick(); // no source yet
        DateiDlg->btQuelleClick();
        DateiDlg->btOkClick(); // same as the target, ignoring case
    });
    QString d1, d2 = "/DATEN/a.auf";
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
        QVERIFY(!d.findChild<QWidget *>("btQuelle")->isEnabled());
        QVERIFY(d.findChild<QWidget *>("btZiel")->isEnabled());
        DateiDlg->btZielClick();
    }); // then closed with Escape
    QString d1 = "/tmp/quelle.auf", d2;
    QVERIFY(!DateiDlg->exec("DB Backup", d1, d2, ">"));
    QCOMPARE(d1, QString("/tmp/quelle.auf"));
    QCOMPARE(d2, QString());
}

void TstMaintenance::folderChooser()
{
    DialogScript script;
    script.fill({m_box->path("ziel")}, "OK").fill({""}, "OK").fill({"/x"}, "Abbrechen");
    QString folder = "alt";
    QVERIFY(PathForm->exec("Ziel für Portable wählen", folder));
    QCOMPARE(folder, m_box->path("ziel") + "/"); // a separator appended
    QVERIFY(!PathForm->exec("t", folder)); // empty: false, unchanged
    QCOMPARE(folder, m_box->path("ziel") + "/");
    QVERIFY(!PathForm->exec("t", folder));
    QCOMPARE(script.seen().first().caption, QString("Ordner"));
}

void TstMaintenance::backupAndRestore()
{
    ScriptedPrompter answers;
    answers.yes();
    AuftragMain->DbOpen();
    addInvoice("Vor dem Backup");
    const QString backup = m_box->path("sicherung.auf");

    answers.chooseFile(backup).ok();
    DialogScript script;
    script.inspect([](QDialog &) {
        DateiDlg->btZielClick();
        DateiDlg->btOkClick();
    });
    FormRes->DBBackup();
    QVERIFY(QFileInfo::exists(backup));
    QCOMPARE(answers.texts().last(), QString("Datenbank kopiert"));
    QVERIFY(DBM->Connected()); // reopened

    addInvoice("Nach dem Backup");
    QCOMPARE(DBM->aAuftrag.recordCount(), 2);
    answers.chooseFile(backup).ok();
    script.inspect([](QDialog &) {
        DateiDlg->btQuelleClick();
        DateiDlg->btOkClick();
    });
    FormRes->DbRestore();
    QCOMPARE(answers.texts().last(), QString("Datenbank zurückgeladen"));
    QVERIFY(DBM->Connected());
    QCOMPARE(DBM->aAuftrag.recordCount(), 1); // the invoices of the backup
    QCOMPARE(DBM->aAuftrag.fieldByName("Name")->asString(), QString("Vor dem Backup"));
    QCOMPARE(answers.unexpected(), 0);
}

void TstMaintenance::reorganise()
{
    ScriptedPrompter answers;
    answers.yes().ok();
    AuftragMain->DbOpen();
    addInvoice("Bleibt");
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
    for (int i = 0; i < 300; ++i)
        DBM->ABSDatabase1.exec("insert into Auftrag (Name, Text) values (?, ?)", {QString("K%1").arg(i), QString(400, 'x')});
    const QString file = DBM->FileName();
    DBM->CloseDB();
    // Damage an index page: the tables stay readable, the check fails.
    {
        db::SqlConnection c("probe");
        c.open(file);
        const int page = c.queryValue("select rootpage from sqlite_master where name='Auftrag_Name'").toInt();
        const int pageSize = c.queryValue("pragma page_size").toInt();
        c.close();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(qint64(page - 1) * pageSize + 8);
        f.write(QByteArray(pageSize - 16, '\x7f'));
    }
    {
        db::SqlConnection c("probe2");
        c.open(file);
        QVERIFY(c.queryValue("pragma integrity_check").toString() != "ok");
    }
    const QString what = TFormRes::ReorganiseFile(file);
    QVERIFY(what.contains("neu aufgebaut"));
    db::SqlConnection c("check");
    c.open(file);
    QCOMPARE(c.queryValue("pragma integrity_check").toString(), QString("ok"));
    QCOMPARE(c.queryValue("select count(*) from Auftrag").toInt(), 300);
    c.close();
    const QStringList kept = QDir(QFileInfo(file).absolutePath()).entryList({"auftrag.auf.*.defekt"});
    QCOMPARE(kept.size(), 1); // the old file beside it
}

void TstMaintenance::reorganiseClosedDoesNothing()
{
    ScriptedPrompter answers;
    FormRes->DbReorg();
    QCOMPARE(answers.asked().size(), 0);
    QVERIFY(!DBM->Connected());
}

void TstMaintenance::portableCopy()
{
    m_box->writeFile("Programs/Kolvane/kolvane", "#!/bin/sh\n");
    m_box->writeFile("Programs/Kolvane/liesmich.txt", "x");
    m_box->writeFile("Programs/Kolvane/sub/nicht.txt", "x");
    ScriptedPrompter answers;
    answers.ok();
    DialogScript script;
    script.fill({m_box->path("portabel")}, "OK");
    QVERIFY(FormRes->PortableCopy());
    QCOMPARE(answers.texts(), QStringList({"Portable Version erstellt"}));
    const QString target = m_box->path("portabel/");
    QVERIFY(QFileInfo::exists(target + "kolvane"));
    QVERIFY(QFileInfo::exists(target + "liesmich.txt"));
    QVERIFY(!QFileInfo::exists(target + "sub"));
    QCOMPARE(IniRead({}, "Portable", {}, target), QString("1"));

    // Started from there, the copy keeps its data beside itself.
    FolderBases b = m_box->bases();
    b.programFile = target + "kolvane";
    setFolderBases(b);
    setPortableFlag(-1);
    ResolveFolders(true);
    QVERIFY(IsPortable());
    QCOMPARE(DocFolder(), target + "data/");
    QCOMPARE(DataFolder(), target);
}

QTEST_MAIN(TstMaintenance)
#include "tst_maintenance.moc"
