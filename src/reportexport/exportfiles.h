#pragma once
// Writing an export: every file is written under a temporary name and renamed into place only
// when all of an export's files were written, so a failure leaves the files as they were.

#include <QByteArray>
#include <QList>
#include <QString>

namespace report {

struct ExportFile {
    QString name;
    QByteArray bytes;
};

// Raises IoError with a German message naming the file that could not be written.
void writeExportFiles(const QList<ExportFile> &files);
void writeExportFile(const QString &name, const QByteArray &bytes);

// The file of a format that writes one file per page: the first page is the chosen file, page n
// (from 1) after it is "<name>_<n>.<ext>" beside it.
QString pageFileName(const QString &fileName, int pageIndex);

} // namespace report
