#include "dbbackup.h"

#include "dberror.h"
#include "causes.h"
#include "dbfiles.h"
#include "errors.h"
#include "privatefiles.h"
#include "sqlconnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

QString native(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

class Handle {
public:
    Handle(const QString &fileName, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK)
            m_error = SqliteCause(rc, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)));
        else
            sqlite3_busy_timeout(m_db, db::SqlConnection::busyTimeoutMs());
    }
    ~Handle() { sqlite3_close(m_db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    sqlite3 *get() const { return m_db; }
    const QString &error() const { return m_error; }

private:
    sqlite3 *m_db = nullptr;
    QString m_error;
};

// Copies every page in one step, so the copy is one state of the source; a writer that holds
// the source just now is waited for (the source's busy timeout, then a few more tries).
void copyPages(const QString &source, const QString &temporary)
{
    Handle from(source, SQLITE_OPEN_READONLY);
    if (!from.error().isEmpty())
        throw db::DbError(QString("Die Datenbank \"%1\" kann nicht gelesen werden: %2").arg(native(source), from.error()));
    Handle to(temporary, SQLITE_OPEN_READWRITE);
    if (!to.error().isEmpty())
        throw IoError(QString("Die Sicherungsdatei \"%1\" kann nicht geschrieben werden: %2")
                          .arg(native(temporary), to.error()));
    sqlite3_backup *backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        throw IoError("Die Sicherung kann nicht beginnen: "
                      + SqliteCause(sqlite3_extended_errcode(to.get()), QString::fromUtf8(sqlite3_errmsg(to.get()))));
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 5; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(200);
    }
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw db::DbError("Die Datenbank wird gerade von einem anderen Programmfenster geschrieben; die Sicherung "
                          "konnte nicht warten, bis es fertig ist. Versuchen Sie es erneut.");
    if (rc != SQLITE_DONE) {
        const QString reason = SqliteCause(rc, QString::fromUtf8(sqlite3_errstr(rc)));
        if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB)
            throw db::DbError(QString("Die Datenbank \"%1\" wird nicht gesichert: %2 "
                                      "Reorganisieren Sie sie zuerst.").arg(native(source), reason));
        throw IoError("Die Sicherung ist fehlgeschlagen: " + reason);
    }
}

// A target that is a link stands for the file it points to (a share mounted elsewhere, say): the
// copy goes there and the link stays.
QString resolvedTarget(const QString &target)
{
    const QFileInfo info(target);
    if (!info.isSymLink())
        return target;
    return info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
}

// The same file under another name (a linked folder, a hard link): comparing names misses it.
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

void BackupDatabase(const QString &source, const QString &chosenTarget)
{
    if (!QFileInfo(source).isFile())
        throw IoError(QString("Die Datenbank \"%1\" wurde nicht gefunden.").arg(native(source)));
    const QString target = resolvedTarget(chosenTarget);
    // The copy would be renamed over the open database, behind every instance's back.
    if (sameFile(source, target))
        throw IoError("Quell- und Zieldatei sind gleich");
    QString temporaryName;
    try {
        temporaryName = PrivateTemporaryBeside(target);
    } catch (const Error &e) {
        throw IoError(QString("Fehler beim Öffnen der Zeildatei \"%1\"\n%2").arg(native(target), e.message()));
    }
    auto dropTemporary = qScopeGuard([&] {
        QFile::remove(temporaryName);
        QFile::remove(temporaryName + "-journal");
    });
    copyPages(source, temporaryName);
    try {
        CheckDatabaseFile(temporaryName);
    } catch (const Error &e) {
        throw db::DbError(QString("Die Sicherung ist nicht in Ordnung und wurde verworfen.\n%1").arg(e.message()));
    }
    // rename() puts the copy in place of an older one in one step; a folder or a name that
    // cannot be replaced leaves the older one as it was.
    if (std::rename(QFile::encodeName(temporaryName).constData(), QFile::encodeName(target).constData()) != 0)
        throw IoError(QString("Die Sicherungsdatei \"%1\" kann nicht ersetzt werden.").arg(native(target)));
    dropTemporary.dismiss();
}
