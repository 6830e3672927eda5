#pragma once
// The command line's table export: every record of a table the data module opens (Auftrag,
// Pos, Artikel, Adresse, ...: its word in TDBM::tables) written to a file in the form its
// extension chooses, through the same path as the navigator's export, without a window. Only
// that table and the small ones are read.

#include <QString>

// Returns the exit status: 0 when the file was written, 1 (with a German message on the
// standard error stream) when not.
int runExportCommand(const QString &table, const QString &file, const QString &dbFile);
