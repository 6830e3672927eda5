#pragma once
// Programs of other projects that read what the exports write: Python's readers and LibreOffice.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a program; its standard output. ok tells whether it ran and ended with 0.
QByteArray run(const QString &program, const QStringList &args, bool *ok);
// /usr/bin/python3 (where Debian's modules are) with the script and its arguments.
QByteArray python(const QString &script, const QStringList &args, bool *ok);
// LibreOffice's view of a spreadsheet or text file: its CSV (UTF-8, ";", every text quoted),
// written into outDir under the file's base name. infilter, when given, says how to read the file.
QString libreOfficeCsv(const QString &file, const QString &outDir, bool *ok, const QString &infilter = {});
