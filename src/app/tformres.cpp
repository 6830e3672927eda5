#include "tformres.h"

#include "dbbackup.h"
#include "dbfiles.h"
#include "dbrepair.h"
#include "errors.h"
#include "files.h"
#include "folders.h"
#include "globals.h"
#include "instancelock.h"
#include "messages.h"
#include "paths.h"
#include "privatefiles.h"
#include "settingsfile.h"
#include "tauftragmain.h"
#include "tdateidlg.h"
#include "tdbm.h"
#include "tpathform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

TFormRes *FormRes = nullptr;

namespace {
QString native(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// The page shown is left before the database is closed; false, after telling the user, when
// typed values could not be written, which closing the file would drop.
bool pageLeft(const QString &what)
{
    if (!AuftragMain || AuftragMain->leaveCurrentPage())
        return true;
    Msg(QString("%1 wird nicht ausgeführt: eine Eingabe ist noch nicht gespeichert. Speichern oder verwerfen Sie "
                "sie zuerst.").arg(what),
        "e");
    return false;
}

// The name the replaced database is kept under: "<file>.bak", or the first free "<file>.bak<n>",
// so that neither an earlier copy nor the file being restored is deleted.
QString keptBeside(const QString &fileName)
{
    QString kept = fileName + ".bak";
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = fileName + ".bak" + QString::number(n);
    return kept;
}

void copyDatabaseFile(const QString &source, const QString &target)
{
    if (!CopyFileLZ(source, target))
        throw IoError("Quell- und Zieldatei sind gleich");
}
} // namespace

TFormRes::TFormRes(QObject *parent) : QObject(parent)
{
    setObjectName("TFormRes");
}

void TFormRes::reopen()
{
    RunGuarded([] { DBM->SetActive(); });
    if (AuftragMain)
        AuftragMain->ShowPanel();
}

void TFormRes::DBBackup()
{
    QString source = DBM->FileName(), target;
    if (!DateiDlg->exec("DB Backup", source, target, ">"))
        return;
    // What the user typed goes into the file first, so the copy holds what the pages show. The
    // database stays open: the engine's online backup reads one consistent state of it while
    // this or another instance writes.
    if (!pageLeft("Die Sicherung"))
        return;
    RunGuarded([&] {
        BackupDatabase(source, target);
        Msg("Datenbank kopiert", "i");
    });
}

void TFormRes::DbRestore()
{
    QString source, target = DBM->FileName();
    if (!DateiDlg->exec("DB Restore", source, target, "<"))
        return;
    // The chosen file is copied beside the database (a compressed one expanded) and checked
    // there; the current database is not touched before the copy has proved sound. The copy's
    // name is its own (another instance may be restoring too) and its mode the user's alone.
    QString incoming;
    const auto dropIncoming = qScopeGuard([&] {
        if (!incoming.isEmpty())
            QFile::remove(incoming);
    });
    if (!RunGuarded([&] {
            incoming = PrivateTemporaryBeside(target);
            copyDatabaseFile(source, incoming);
        }))
        return;
    try {
        CheckDatabaseFile(incoming);
    } catch (const Error &e) {
        Msg(QString("Die Datei \"%1\" wird nicht zurückgeladen.\n%2\n\nDie aktuelle Datenbank bleibt unverändert.")
                .arg(native(source), e.message()),
            "e");
        return;
    }
    const QString kept = keptBeside(target);
    if (QFileInfo::exists(target)
        && !Confirm(QString("Die aktuelle Datenbank\n%1\nwird ersetzt durch\n%2\n\nDie bisherige Datei bleibt als "
                            "\"%3\" daneben erhalten.\n\nDatenbank zurückladen?")
                        .arg(native(target), native(source), QFileInfo(kept).fileName())))
        return;
    if (!pageLeft("Das Zurückladen"))
        return;
    DBM->CloseDB();
    // Nothing is moved while another instance has the file open: it would go on writing into
    // the file kept aside, and a journal of its moved along could spoil the restored one.
    InstanceLock alone;
    const InstanceLock::Outcome outcome = alone.acquire(target, InstanceLock::Kind::Exclusive);
    if (outcome != InstanceLock::Outcome::Taken) {
        Msg(InstanceLock::refusal(outcome, target) + "\n\nDie Datenbank wurde nicht zurückgeladen.", "e");
        reopen();
        return;
    }
    if (!replaceDatabase(incoming, target, kept, alone)) {
        alone.release();
        reopen();
        return;
    }
    Msg("Datenbank zurückgeladen", "i");
    if (AuftragMain)
        AuftragMain->ShowPanel();
}

bool TFormRes::replaceDatabase(const QString &incoming, const QString &target, const QString &kept,
                               InstanceLock &alone)
{
    const bool hadCurrent = QFileInfo::exists(target);
    if (hadCurrent && !MoveDatabaseFile(target, kept)) {
        Msg(QString("Die Datenbank wird nicht zurückgeladen: \"%1\" kann nicht in \"%2\" umbenannt werden. "
                    "Die aktuelle Datenbank bleibt unverändert.")
                .arg(native(target), native(kept)),
            "e");
        return false;
    }
    const auto putBack = [&] {
        // Another instance may have opened the restored file once this one let go of it.
        const bool mayMove = alone.held() || alone.acquire(target, InstanceLock::Kind::Exclusive) == InstanceLock::Outcome::Taken;
        const bool back = mayMove && (hadCurrent ? MoveDatabaseFile(kept, target)
                                                 : !QFileInfo::exists(target) || QFile::remove(target));
        if (!back)
            return QString("Die bisherige Datenbank liegt noch als \"%1\" daneben.").arg(native(kept));
        return hadCurrent ? QString("Die bisherige Datenbank wurde wiederhergestellt.") : QString();
    };
    if (!MoveDatabaseFile(incoming, target)) {
        Msg(QString("Die Datenbank wird nicht zurückgeladen: \"%1\" kann nicht ersetzt werden.\n%2")
                .arg(native(target), putBack()),
            "e");
        return false;
    }
    if (!SetPrivateMode(target))
        Msg(QString("Die zurückgeladene Datenbank \"%1\" konnte nicht auf \"nur für Sie lesbar\" gesetzt werden.")
                .arg(native(target)),
            "w");
    // This instance opens it as the others do, with its shared lock.
    alone.release();
    QString problem;
    try {
        if (!DBM->SetActive())
            problem = "Sie wurde nicht geöffnet.";
    } catch (const Error &e) {
        problem = e.message();
    }
    if (problem.isEmpty())
        return true;
    DBM->CloseDB();
    Msg(QString("Die zurückgeladene Datenbank kann nicht geöffnet werden.\n%1\n\n%2").arg(problem, putBack()), "e");
    return false;
}

void TFormRes::DbReorg()
{
    if (!DBM->Connected())
        return;
    const QString file = DBM->FileName();
    if (!pageLeft("Die Reorganisation"))
        return;
    DBM->CloseDB();
    // The file is compacted or rebuilt only when no other instance has it open.
    const bool done = RunGuarded([&] {
        const RepairReport report = ReorganiseFile(file);
        Msg(report.text("Datenbank reorganisiert"), report.complete() ? "i" : "w");
    });
    // A sound file that could not be compacted (another program writing, a full disk) is as it
    // was: it is opened again. A damaged one that could not be rebuilt stays closed.
    bool sound = done;
    if (!done) {
        try {
            CheckDatabaseFile(file);
            sound = true;
        } catch (const Error &) {
        }
    }
    if (sound)
        reopen();
    else if (AuftragMain)
        AuftragMain->ShowPanel();
}

void TFormRes::WritePortableCopy(const QString &folder)
{
    const QString target = ExpandFolderPath(folder);
    if (!QDir().mkpath(target))
        throw IoError(QString("Der Ordner (%1) kann nicht erstellt werden!").arg(native(target)));
    const QDir program(ProgramFolder());
    const QFileInfo ownSettings(SettingsFileName());
    for (const QFileInfo &fi : program.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        const QString to = target + fi.fileName();
        if (QFileInfo(to) == fi || fi == ownSettings) // the running program's settings stay its own
            continue;
        const bool copied = (!QFileInfo::exists(to) || QFile::remove(to)) && QFile::copy(fi.absoluteFilePath(), to)
                            && QFile::setPermissions(to, fi.permissions());
        if (!copied)
            throw IoError(QString("Die Datei \"%1\" kann nicht nach \"%2\" kopiert werden.")
                              .arg(native(fi.absoluteFilePath()), native(to)));
    }
    IniWrite({}, "Portable", "1", target);
}

bool TFormRes::PortableCopy()
{
    QString folder;
    if (!PathForm->exec("Ziel für Portable wählen", folder))
        return false;
    return RunGuarded([&] {
        try {
            WritePortableCopy(folder);
        } catch (const Error &e) {
            throw IoError(e.message() + "\n\nDie portable Version wurde nicht erstellt.");
        }
        Msg("Portable Version erstellt", "i");
    });
}
