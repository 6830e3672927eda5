#pragma once
// A copy of a database file taken while other instances may be writing to it.

#include <QString>

// Copies the database through the engine's online backup, which reads one consistent state
// however other connections write meanwhile, into a temporary file beside the target (readable
// and writable by the user only). The copy must pass the integrity check and hold the program's
// tables before it replaces the target; a target that is a link is written where it points, and
// the database itself under another name is refused. Raises IoError or DbError with a German
// text and leaves the target as it was when any step fails.
void BackupDatabase(const QString &source, const QString &target);
