#pragma once
// The command line's invoice: one invoice printed with the company's chosen layout to a file
// in the format its extension names, through the same path as the program's PDF command,
// without a window. Only that invoice, its positions and the small tables are read.

#include <QString>

// Returns the exit status: 0 when the file was written, 1 (with a German message on the
// standard error stream) when not.
int runInvoiceCommand(const QString &file, qlonglong auftrNr, const QString &dbFile);
