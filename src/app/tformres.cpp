#include "tformres.h"

#include "dberror.h"
#include "errors.h"
#include "files.h"
#include "globals.h"
#include "tableprovider.h"
#include "folders.h"
#include "messages.h"
#include "paths.h"
#include "settingsfile.h"
#include "sqlconnection.h"
#include "tauftragmain.h"
#include "tdateidlg.h"
#include "tdbm.h"
#include "tpathform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

TFormRes *FormRes = nullptr;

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
    DBM->CloseDB();
    RunGuarded([&] {
        CopyFileLZ(source, target);
        Msg("Datenbank kopiert", "i");
    });
    reopen();
}

void TFormRes::DbRestore()
{
    QString source, target = DBM->FileName();
    if (!DateiDlg->exec("DB Restore", source, target, "<"))
        return;
    DBM->CloseDB();
    RunGuarded([&] {
        CopyFileLZ(source, target);
        Msg("Datenbank zurückgeladen", "i");
    });
    reopen();
}

void TFormRes::DbReorg()
{
    if (!DBM->Connected())
        return;
    const QString file = DBM->FileName();
    DBM->CloseDB();
    const bool done = RunGuarded([&] {
        const QString what = ReorganiseFile(file);
        Msg("Datenbank reorganisiert" + what, "i");
    });
    if (done)
        reopen();
    else if (AuftragMain)
        AuftragMain->ShowPanel();
}

namespace {
// Copies every table (and index) of a damaged file into a fresh one, row by row where a
// whole table cannot be read.
void rebuildInto(const QString &damaged, const QString &fresh)
{
    QFile::remove(fresh);
    db::SqlConnection out("ReorgNeu");
    out.open(fresh, true);
    out.exec("ATTACH DATABASE ? AS alt", {damaged});
    QSqlQuery q(out.database());
    q.exec("select type, name, sql from alt.sqlite_master where sql is not null and name not like 'sqlite_%' "
           "order by case type when 'table' then 0 else 1 end");
    QList<QStringList> objects;
    while (q.next())
        objects.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    q.finish();
    for (const QStringList &o : objects) {
        try {
            out.exec(o[2]);
        } catch (const Error &) {
            continue;
        }
        if (o[0] != "table")
            continue;
        const QString name = db::QuoteName(o[1]);
        try {
            out.exec("insert into main." + name + " select * from alt." + name);
        } catch (const Error &) {
            // Row by row: what can be read is kept.
            const int rows = out.queryValue("select max(rowid) from alt." + name).toInt();
            for (int r = 1; r <= rows; ++r) {
                try {
                    out.exec("insert into main." + name + " select * from alt." + name + " where rowid = ?", {r});
                } catch (const Error &) {
                }
            }
        }
    }
    out.exec("DETACH DATABASE alt");
    out.close();
}
} // namespace

QString TFormRes::ReorganiseFile(const QString &fileName)
{
    {
        db::SqlConnection c("Reorg");
        c.open(fileName);
        const QString check = c.queryValue("pragma integrity_check").toString();
        if (check == "ok") {
            c.exec("VACUUM");
            return {};
        }
    }
    const QString fresh = fileName + ".neu";
    rebuildInto(fileName, fresh);
    const QString kept = fileName + "." + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + ".defekt";
    if (!QFile::rename(fileName, kept))
        throw db::DbError(QString("Die Datei \"%1\" kann nicht ersetzt werden.").arg(fileName));
    if (!QFile::rename(fresh, fileName)) {
        QFile::rename(kept, fileName);
        throw db::DbError(QString("Die Datei \"%1\" kann nicht ersetzt werden.").arg(fileName));
    }
    return QString(": die Datei war beschädigt und wurde neu aufgebaut.\nDie alte Datei liegt daneben: %1")
        .arg(QDir::toNativeSeparators(kept));
}

bool TFormRes::WritePortableCopy(const QString &folder)
{
    const QString target = ExpandFolderPath(folder);
    QDir().mkpath(target);
    const QDir program(ProgramFolder());
    const QFileInfo ownSettings(SettingsFileName());
    for (const QFileInfo &fi : program.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        const QString to = target + fi.fileName();
        if (QFileInfo(to) == fi || fi == ownSettings) // the running program's settings stay its own
            continue;
        QFile::remove(to);
        if (QFile::copy(fi.absoluteFilePath(), to))
            QFile::setPermissions(to, fi.permissions());
    }
    return IniWrite({}, "Portable", "1", target);
}

bool TFormRes::PortableCopy()
{
    QString folder;
    if (!PathForm->exec("Ziel für Portable wählen", folder))
        return false;
    if (!WritePortableCopy(folder))
        return false;
    Msg("Portable Version erstellt", "i");
    return true;
}
