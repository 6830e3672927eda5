#pragma once
// Writing an export: every file is written under a temporary name and renamed into place only
// when all of an export's files were written, so a failed write leaves the files as they were.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace report {

struct ExportFile {
    QString name;
    QByteArray bytes;
};

// The files of one export, added one by one. Each is written under a temporary name beside
// its target and closed at once, so an export of many pages holds neither their bytes nor
// their handles. commit() renames them all into place once all are on the disk; a set
// destroyed uncommitted removes its temporaries. A link is written through to its file. Both
// raise IoError with a German message naming the file.
// The pages of a per-page export are added with addPage: commit() then also removes the pages
// an older, longer export of the same name left after the last new page, once every new file
// is in place, so the folder never holds pages of two exports under one name.
class ExportFileSet {
public:
    ExportFileSet() = default;
    ExportFileSet(const ExportFileSet &) = delete;
    ExportFileSet &operator=(const ExportFileSet &) = delete;
    ~ExportFileSet();

    void add(const QString &name, const QByteArray &bytes);
    // Page pageIndex (from 0) of the file, under the name pageFileName gives it.
    void addPage(const QString &fileName, int pageIndex, const QByteArray &bytes);
    void commit();

private:
    struct Pending {
        QString temporary;
        QString target;    // a link resolved
        QString shownName; // as the caller named it
        QFile::Permissions permissions; // of the file replaced; none for a new file
    };
    QList<Pending> m_pending;
    QList<QPair<QString, int>> m_pageSets; // a per-page export's file and its number of pages
};

// Raises IoError with a German message naming the file that could not be written.
void writeExportFiles(const QList<ExportFile> &files);
void writeExportFile(const QString &name, const QByteArray &bytes);

// The file of a format that writes one file per page: the first page is the chosen file, page n
// (from 1) after it is "<name>_<n>.<ext>" beside it.
QString pageFileName(const QString &fileName, int pageIndex);

} // namespace report
