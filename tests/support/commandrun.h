#pragma once
// Runs the program itself on a command line, as a script would, and gives its exit status
// (-1 when it crashed or did not end within two minutes) and what it wrote to stderr.

#include <QString>
#include <QStringList>

// German formats make the program's user formats the same on every machine. The command starts
// in workingFolder when one is given.
int RunCommandLine(const QString &program, const QStringList &args, QString *err = nullptr,
                   bool germanFormats = false, const QString &workingFolder = {});
