#pragma once
// The command line for scripts and checks, run without a window:
//   kolvane --pdf <file.pdf> --invoice <AuftrNr> [--db <path>]
//   kolvane --report-export <file> --invoice <AuftrNr> [--db <path>]   (format by extension)
//   kolvane --export <table> <file> [--db <path>]
// Relative paths mean the folder the command was started in. Messages go to the standard
// error stream as one German line; arguments that cannot be run exit with 2, a command that
// fails with 1.

#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Kind { Pdf, ReportExport, Export };
    Kind kind = Kind::Pdf;
    QString file;   // absolute
    QString table;  // of --export
    qlonglong invoice = 0;
    QString dbFile; // absolute; empty: the usual database
    QString fault;  // why the arguments cannot be run; empty when they can
};

// True when the arguments (without the program's name) ask for a command rather than the
// window: one of them begins with "--".
bool isCommandLine(const QStringList &arguments);
CommandLine parseCommandLine(const QStringList &arguments);
// Returns the exit status.
int runCommandLine(const QStringList &arguments);
