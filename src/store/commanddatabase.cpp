/*
 * Opens the database a command works on, returning a German reason instead of throwing, and
 * reports a failed command on stderr with exit status 1.
 */
#include "commanddatabase.h"

#include "folders.h"
#include "tdbm.h"

#include <QFileInfo>
#include <cstdio>

int CommandFailed(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

QString OpenCommandDatabase(TDBM &dbm, const QString &dbFile)
{
    StartupInit(true);
    if (!dbFile.isEmpty()) {
        if (!QFileInfo(dbFile).isFile())
            return QString("Die Datenbank %1 gibt es nicht.").arg(dbFile);
        // A relative name is resolved against the current folder at this point.
        dbm.setFileName(QFileInfo(dbFile).absoluteFilePath());
    }
    if (!dbm.SetActive())
        return QString("Die Datenbank %1 kann nicht geöffnet werden.").arg(dbm.FileName());
    return {};
}
