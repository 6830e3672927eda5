#include "exportfiles.h"

#include "causes.h"
#include "errors.h"
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace report {

namespace {

[[noreturn]] void failed(const QString &name, const QString &reason)
{
    throw IoError(QString("Die Datei %1 kann nicht geschrieben werden: %2").arg(QDir::toNativeSeparators(name), reason));
}

QString systemError()
{
    if (errno == 0)
        return "Die Datei wurde nicht ganz geschrieben.";
    const QString cause = ErrnoCause(errno);
    return cause.isEmpty() ? QString::fromLocal8Bit(std::strerror(errno)) : cause;
}

// A new file beside the target, named "<target>.<six letters>" (the target's name shortened
// when that would be too long for the file system); opened only if it did not exist.
bool openTemporary(QFile &file, const QString &target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const QFileInfo info(target);
    QString base = info.fileName();
    while (QFile::encodeName(base).size() > 248)
        base.chop(1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = info.dir().filePath(base) + '.';
        for (int i = 0; i < 6; ++i)
            name += QChar(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        file.setFileName(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        if (!QFileInfo::exists(name))
            return false; // not a clash of names: the folder refuses
    }
    return false;
}

// The pages an older export of fileName left after page `pages`: they follow each other without
// a gap, so a file of the same pattern beyond the first gap (a "Rechnung_2024.htm") is another
// file of the user's and stays, as does a folder.
QStringList laterPages(const QString &fileName, int pages)
{
    QStringList found;
    for (int n = pages;; ++n) {
        const QString name = pageFileName(fileName, n);
        const QFileInfo info(name);
        if (info.isDir() || !(info.isFile() || info.isSymLink()))
            return found;
        found.append(name);
    }
}

} // namespace

ExportFileSet::~ExportFileSet()
{
    for (const Pending &p : std::as_const(m_pending))
        QFile::remove(p.temporary);
}

void ExportFileSet::add(const QString &name, const QByteArray &bytes)
{
    const QString target = LinkResolved(name); // a link is written through
    const QFileInfo existing(target);
    if (existing.isDir())
        failed(name, "Unter diesem Namen steht ein Ordner.");
    if (existing.exists() && !existing.isWritable())
        failed(name, "Die Datei ist schreibgeschützt.");
    QFile file;
    if (!openTemporary(file, target))
        failed(name, FileCause(file));
    m_pending.append({file.fileName(), target, name, existing.exists() ? existing.permissions() : QFile::Permissions()});
    // Unbuffered, so a write the disk refuses is seen here. Its way to the disk starts now, and
    // commit() waits for it, so the pages of a long export reach the disk while the next ones
    // are drawn.
    errno = 0;
    if (file.write(bytes) != bytes.size())
        failed(name, file.error() != QFile::NoError ? FileCause(file) : systemError());
    ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    // Network and user-space file systems may report a full disk only when the file is closed.
    file.close();
    if (file.error() != QFile::NoError)
        failed(name, FileCause(file));
}

void ExportFileSet::addPage(const QString &fileName, int pageIndex, const QByteArray &bytes)
{
    add(pageFileName(fileName, pageIndex), bytes);
    for (auto &[name, pages] : m_pageSets)
        if (name == fileName) {
            pages = qMax(pages, pageIndex + 1);
            return;
        }
    m_pageSets.append({fileName, pageIndex + 1});
}

void ExportFileSet::commit()
{
    // Every file on the disk before the first is renamed, so a crash cannot leave an empty file
    // in place of an old one. A replaced file's permissions are given to its successor only now,
    // so a file the user may not read is still ours to sync.
    for (const Pending &p : std::as_const(m_pending)) {
        QFile file(p.temporary);
        errno = 0;
        if (!file.open(QIODevice::ReadOnly) || ::fdatasync(file.handle()) != 0)
            failed(p.shownName, file.error() != QFile::NoError ? FileCause(file) : systemError());
        if (p.permissions && !file.setPermissions(p.permissions))
            failed(p.shownName, FileCause(file));
    }
    QStringList stale;
    for (const auto &[name, pages] : std::as_const(m_pageSets))
        stale += laterPages(name, pages);
    // Renaming beside the file does not fail in practice; should it (a folder put in a target's
    // place meanwhile), the files renamed before stay new and the user is told.
    while (!m_pending.isEmpty()) {
        const Pending p = m_pending.first();
        if (std::rename(QFile::encodeName(p.temporary).constData(), QFile::encodeName(p.target).constData()) != 0)
            failed(p.shownName, systemError());
        m_pending.removeFirst();
    }
    // The older pages go only now: had the export failed, the older one would still be whole.
    // A link among them is removed itself, not the file it points to.
    for (const QString &name : std::as_const(stale)) {
        errno = 0;
        if (::unlink(QFile::encodeName(name).constData()) != 0 && errno != ENOENT)
            throw IoError(QString("Die Seiten wurden geschrieben, aber die Datei %1 einer früheren Ausgabe kann nicht "
                                  "entfernt werden: %2")
                              .arg(QDir::toNativeSeparators(name), systemError()));
    }
    m_pageSets.clear();
}

void writeExportFiles(const QList<ExportFile> &files)
{
    ExportFileSet set;
    for (const ExportFile &f : files)
        set.add(f.name, f.bytes);
    set.commit();
}

void writeExportFile(const QString &name, const QByteArray &bytes)
{
    writeExportFiles({{name, bytes}});
}

QString pageFileName(const QString &fileName, int pageIndex)
{
    if (pageIndex == 0)
        return fileName;
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName() + QString("_%1").arg(pageIndex + 1);
    return info.dir().filePath(info.suffix().isEmpty() ? base : base + "." + info.suffix());
}

} // namespace report
