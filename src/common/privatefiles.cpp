/*
 * Creates files and restricts their modes so that only the owner can read and write them, through
 * POSIX open and chmod.
 */
#include "privatefiles.h"

#include "causes.h"
#include "errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CreatePrivateFile(const QString &fileName)
{
    // O_EXCL fails on an existing file; EEXIST then counts as success, leaving that file and its
    // mode as they are. O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EEXIST;
}

bool SetPrivateMode(const QString &fileName)
{
    return ::chmod(QFile::encodeName(fileName).constData(), S_IRUSR | S_IWUSR) == 0;
}

QString PrivateTemporaryBeside(const QString &fileName)
{
    // QTemporaryFile makes the name exclusively, with mode 0600.
    QTemporaryFile file(fileName + ".neu-XXXXXX");
    if (!file.open())
        throw IoError(QString("Neben \"%1\" kann keine Datei angelegt werden: %2")
                          .arg(QDir::toNativeSeparators(fileName), FileCause(file)));
    // The file must outlive this object so the caller can fill it and rename it.
    file.setAutoRemove(false);
    return file.fileName();
}
