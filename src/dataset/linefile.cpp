#include "linefile.h"

#include "codepages.h"
#include "errors.h"
#include "files.h"

namespace {
constexpr qsizetype kChunk = 256 * 1024;

void openFile(QSaveFile &file)
{
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(QString("Die Datei %1 kann nicht angelegt werden: %2").arg(file.fileName(), file.errorString()));
}

void writeOut(QSaveFile &file, QByteArray &buffer)
{
    if (file.write(buffer) != buffer.size())
        throw IoError(QString("Die Datei %1 kann nicht geschrieben werden: %2").arg(file.fileName(), file.errorString()));
    buffer.clear();
}

void commitFile(QSaveFile &file, QByteArray &buffer)
{
    writeOut(file, buffer);
    if (!CommitSaveFile(file))
        throw IoError(QString("Die Datei %1 kann nicht geschrieben werden: %2").arg(file.fileName(), file.errorString()));
}
} // namespace

QByteArray LineFile::encode(const QString &line)
{
    return ToWestern(line);
}

ByteFile::ByteFile(const QString &fileName) : m_file(fileName)
{
    openFile(m_file);
}

void ByteFile::write(const QByteArray &bytes)
{
    m_buffer += bytes;
    if (m_buffer.size() >= kChunk)
        flush();
}

void ByteFile::flush()
{
    writeOut(m_file, m_buffer);
}

void ByteFile::commit()
{
    commitFile(m_file, m_buffer);
}
