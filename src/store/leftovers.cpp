/*
 * Looks in the database's folder for files named after it plus ".neu" or ".neu-" and six letters
 * or digits. It acts only while holding an exclusive instance lock. When the database exists, each
 * such file is deleted along with its journal. When the database is missing, each file that passes
 * the database check is kept and reported through message; the others are deleted.
 */
#include "leftovers.h"

#include "dbfiles.h"
#include "errors.h"
#include "instancelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
bool isLeftoverName(const QString &name, const QString &databaseName)
{
    // The entryList glob is loose. This pattern, applied to the rest of the name after the
    // database name, admits only ".neu" or ".neu-" with exactly six letters or digits, so
    // "x.db.neu-journal" and "x.db.neu2" are not taken.
    static const QRegularExpression suffix("^\\.neu(-[A-Za-z0-9]{6})?$");
    return name.startsWith(databaseName) && suffix.match(name.mid(databaseName.size())).hasMatch();
}
} // namespace

QString Leftovers::message(const QString &databaseFile) const
{
    if (kept.isEmpty())
        return {};
    QStringList names;
    for (const QString &file : kept)
        names.append(QDir::toNativeSeparators(file));
    return QString("Die Datenbank \"%1\" fehlt. Daneben liegt aus einem unterbrochenen Zurückladen oder einer "
                   "Reparatur:\n%2\n\nDiese Datei kann Ihre Daten enthalten und wurde nicht gelöscht. Benennen Sie sie "
                   "in \"%3\" um, um sie zu verwenden.")
        .arg(QDir::toNativeSeparators(databaseFile), names.join("\n"), QFileInfo(databaseFile).fileName());
}

Leftovers SweepLeftovers(const QString &databaseFile)
{
    Leftovers found;
    const QFileInfo database(databaseFile);
    const QDir folder = database.absoluteDir();
    if (!folder.exists())
        return found;
    QStringList candidates;
    for (const QString &name : folder.entryList({database.fileName() + ".neu*"}, QDir::Files | QDir::Hidden))
        if (isLeftoverName(name, database.fileName()))
            candidates.append(folder.filePath(name));
    if (candidates.isEmpty())
        return found;
    InstanceLock alone;
    // Any outcome other than Taken returns with nothing removed and nothing kept.
    if (alone.acquire(databaseFile, InstanceLock::Kind::Exclusive) != InstanceLock::Outcome::Taken)
        return found;
    const bool databaseThere = database.isFile();
    for (const QString &file : std::as_const(candidates)) {
        // While the database is missing, a candidate that fails CheckDatabaseFile falls through
        // and is removed like a stale one.
        if (!databaseThere) {
            try {
                CheckDatabaseFile(file);
                found.kept.append(file);
                continue;
            } catch (const Error &) {
                // nothing worth keeping: a half-made copy
            }
        }
        // Its journal belongs to it alone (the name is its own) and goes with it.
        if (QFile::remove(file)) {
            QFile::remove(file + "-journal");
            found.removed.append(file);
        }
    }
    return found;
}
