#include "instancelock.h"

#include "dberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Open-file-description locks belong to the handle, not to the process: two handles of one
// process exclude each other as two processes do, and closing another handle of the same file
// does not drop them. They work over network file systems that carry byte-range locks.
bool lockHandle(int fd, InstanceLock::Kind kind)
{
#ifdef F_OFD_SETLK
    struct flock request {};
    request.l_type = kind == InstanceLock::Kind::Shared ? F_RDLCK : F_WRLCK;
    request.l_whence = SEEK_SET;
    request.l_start = 0;
    request.l_len = 0; // the whole file, however long
    return fcntl(fd, F_OFD_SETLK, &request) == 0;
#else
    return flock(fd, (kind == InstanceLock::Kind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0;
#endif
}
} // namespace

InstanceLock::~InstanceLock()
{
    release();
}

QString InstanceLock::lockFileName(const QString &databaseFile)
{
    // Beside the file itself, not beside a link to it: an instance that reaches the file through
    // a link and one that opens it by its own name meet at the same lock.
    const QFileInfo info(databaseFile);
    return (info.isSymLink() && info.exists() ? info.canonicalFilePath() : databaseFile) + "-lock";
}

QString InstanceLock::inUseMessage()
{
    return "Die Datenbank ist noch in einem anderen Programmfenster oder an einem anderen Arbeitsplatz geöffnet. "
           "Schliessen Sie sie dort und versuchen Sie es erneut.";
}

InstanceLock::Outcome InstanceLock::acquire(const QString &databaseFile, Kind kind)
{
    release();
    // The file is never removed: a holder of a removed lock file would lock a name nobody else
    // finds. A new one may be read and written by whoever may read and write the database (a
    // group sharing it on a folder), else by the user alone.
    const QByteArray name = QFile::encodeName(lockFileName(databaseFile));
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        struct stat database {};
        if (::stat(QFile::encodeName(databaseFile).constData(), &database) == 0)
            ::fchmod(fd, database.st_mode & 0666);
    } else if (errno == EEXIST) {
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    }
    if (fd < 0)
        return Outcome::Unavailable;
    if (!lockHandle(fd, kind)) {
        const int reason = errno;
        ::close(fd);
        return reason == EAGAIN || reason == EACCES || reason == EWOULDBLOCK ? Outcome::InUse : Outcome::Unavailable;
    }
    m_fd = fd;
    return Outcome::Taken;
}

void InstanceLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd); // the lock goes with the last handle of its description
    m_fd = -1;
}

QString InstanceLock::refusal(Outcome outcome, const QString &databaseFile)
{
    if (outcome == Outcome::InUse)
        return inUseMessage();
    return QString("Es lässt sich nicht feststellen, ob die Datenbank noch anderswo geöffnet ist: die Datei \"%1\" "
                   "kann nicht angelegt oder gesperrt werden.")
        .arg(QDir::toNativeSeparators(lockFileName(databaseFile)));
}

ExclusiveUse::ExclusiveUse(const QString &databaseFile)
{
    const InstanceLock::Outcome outcome = m_lock.acquire(databaseFile, InstanceLock::Kind::Exclusive);
    if (outcome != InstanceLock::Outcome::Taken)
        throw db::DbError(InstanceLock::refusal(outcome, databaseFile));
}
