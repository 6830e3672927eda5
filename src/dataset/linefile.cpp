/*
 * Implements buffered byte writing to a QSaveFile and, on top of it, the line writer that encodes
 * each line in its code page. Bytes collect in a buffer and go to the file in chunks. commit
 * writes what is left and then replaces the target. Every failure raises IoError naming the file
 * and its cause.
 */
#include "linefile.h"

#include "causes.h"
#include "codepages.h"
#include "errors.h"
#include "files.h"

namespace {
// Once the buffer reaches this size (256 KiB) it is written out, so memory use stays bounded
// whatever the file's size.
constexpr qsizetype kChunk = 256 * 1024;

void openFile(QSaveFile &file)
{
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(QString("Die Datei %1 kann nicht angelegt werden: %2").arg(file.fileName(), FileCause(file)));
}

void writeOut(QSaveFile &file, QByteArray &buffer)
{
    if (file.write(buffer) != buffer.size())
        throw IoError(QString("Die Datei %1 kann nicht geschrieben werden: %2").arg(file.fileName(), FileCause(file)));
    buffer.clear();
}

void commitFile(QSaveFile &file, QByteArray &buffer)
{
    writeOut(file, buffer);
    if (!CommitSaveFile(file))
        throw IoError(QString("Die Datei %1 kann nicht geschrieben werden: %2").arg(file.fileName(), FileCause(file)));
}
} // namespace

LineFile::LineFile(const QString &fileName, Encoding encoding) : m_file(fileName), m_encoding(encoding)
{
    // The mark goes into the buffer ahead of any line. m_file was opened first because it is
    // declared before m_encoding.
    if (m_encoding == Utf8WithBom)
        m_file.write("\xEF\xBB\xBF");
}

QByteArray LineFile::encode(const QString &line) const
{
    switch (m_encoding) {
    case Latin1: return line.toLatin1();
    case Utf8WithBom: return line.toUtf8();
    // Western leaves the switch and is converted by ToWestern below.
    case Western: break;
    }
    return ToWestern(line);
}

ByteFile::ByteFile(const QString &fileName) : m_file(fileName)
{
    openFile(m_file);
}

void ByteFile::write(const QByteArray &bytes)
{
    m_buffer += bytes;
    // The size check comes after appending, so one large write is flushed right away.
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
