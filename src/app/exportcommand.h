#pragma once
// The command line for scripts and checks:
//   kolvane --export <table> <file> [--db <path>]
// writes all records of the table (Auftrag, Pos, Artikel, Adresse, ...) to the file, in the form
// its extension chooses, through the same path as the navigator's export, without a window.
// Messages go to the standard error stream.

#include <QStringList>

bool isExportCommand(const QStringList &arguments);
// Returns the exit status: 0 when the file was written.
int runExportCommand(const QStringList &arguments);
