#pragma once
// What the command-line commands (a PDF of an invoice, a table exported) share: the database
// they open without a window, and how they fail.

#include <QString>

class TDBM;

// Writes the German message to stderr and gives the exit status of a failed command.
int CommandFailed(const QString &message);

// Sets up the program's folders and opens dbFile (the usual database when empty) in dbm.
// Empty on success, otherwise the German reason. Without a window every question is answered
// no, so a missing database is never created.
QString OpenCommandDatabase(TDBM &dbm, const QString &dbFile);
