/*
 * These helpers report to standard error in the local 8-bit encoding, and open a command's
 * database. A given file must exist and is then opened by its absolute path.
 */
#include "commanddatabase.h"

#include "errors.h"
#include "folders.h"
#include "tdbm.h"

#include <QFileInfo>
#include <cstdio>

void CommandSays(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

int CommandFailed(const QString &message)
{
    CommandSays(message);
    return 1;
}

void OpenCommandDatabase(TDBM &dbm, const QString &dbFile)
{
    StartupInit(true);
    if (!dbFile.isEmpty()) {
        // The existence check comes before setFileName, so a missing file raises Error instead of
        // reaching SetActive.
        if (!QFileInfo(dbFile).isFile())
            throw Error(QString("Die Datenbank %1 gibt es nicht.").arg(dbFile));
        dbm.setFileName(QFileInfo(dbFile).absoluteFilePath());
    }
    if (!dbm.SetActive())
        throw Error(QString("Die Datenbank %1 kann nicht geöffnet werden.").arg(dbm.FileName()));
}
