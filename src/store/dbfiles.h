#pragma once
// Checks on a database file as a whole, made before it is used, replaced or rebuilt: whether it
// is a database of this program, whether it is intact, and moving it with its journal.

#include <QString>
#include <QStringList>

// The tables every database of this program has; a file without them is not one.
const QStringList &RequiredTables();

// DbError with a German text unless the file is a database of this program that passes the
// engine's integrity check. The file is only read.
void CheckDatabaseFile(const QString &fileName);

// Whether a file that could not be opened is a database of this program with damage in it, so
// that a rebuild may rescue its data: false for any other kind of file, for a file whose
// schema cannot be read, and for a sound file that failed for another reason (a lock).
bool IsDamagedDatabase(const QString &fileName);

// Renames a closed database file together with a rollback journal beside it, replacing a file
// of the new name and removing a stale journal of that name (which would otherwise be played
// into the moved file). False when it could not be moved; nothing moved then.
bool MoveDatabaseFile(const QString &from, const QString &to);
