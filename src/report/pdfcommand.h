#pragma once
// The command line for scripts and checks:
//   kolvane --pdf <file.pdf> --invoice <AuftrNr> [--db <path>]
// prints that invoice with the company's chosen layout to the PDF file, through the same path
// as the program's PDF command, without a window. Messages go to the standard error stream.

#include <QStringList>

// True when the arguments ask for the command line.
bool isPdfCommand(const QStringList &arguments);
// Returns the exit status: 0 when the PDF was written.
int runPdfCommand(const QStringList &arguments);
