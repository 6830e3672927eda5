#pragma once
// What the command-line commands (a PDF of an invoice, a table exported) share: the database
// they open without a window, and how they fail.

#include <QString>

class TDBM;

// Writes the German message to the standard error stream and gives the exit status of a
// failed command.
int CommandFailed(const QString &message);
// Writes one German line to the standard error stream.
void CommandSays(const QString &line);

// Sets up the program's folders and opens dbFile (the usual database when empty) in dbm;
// raises Error with the German reason when it cannot. Without a window every question is
// answered no, so a missing database is never created.
void OpenCommandDatabase(TDBM &dbm, const QString &dbFile);
