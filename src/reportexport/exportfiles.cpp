#include "exportfiles.h"

#include "errors.h"
#include "files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <vector>

namespace report {

namespace {

[[noreturn]] void failed(const QString &name, const QString &reason)
{
    throw IoError(QString("Die Datei %1 kann nicht geschrieben werden: %2").arg(QDir::toNativeSeparators(name), reason));
}

} // namespace

void writeExportFiles(const QList<ExportFile> &files)
{
    // All are written before the first is renamed into place; an unfinished save file is
    // removed when it goes out of scope.
    std::vector<std::unique_ptr<QSaveFile>> saves;
    for (const ExportFile &f : files) {
        auto save = std::make_unique<QSaveFile>(f.name);
        if (!save->open(QIODevice::WriteOnly) || save->write(f.bytes) != f.bytes.size())
            failed(f.name, save->errorString());
        saves.push_back(std::move(save));
    }
    for (auto &save : saves)
        if (!CommitSaveFile(*save))
            failed(save->fileName(), save->errorString());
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
