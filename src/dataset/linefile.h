#pragma once
// A text file written line by line, each line ended by CR LF, in one code page, without holding
// the whole file in memory. The file is replaced only by commit: until then (and when anything
// fails) the old file stays as it was.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Bytes written through a buffer.
class ByteFile {
public:
    // Raises IoError when the file cannot be created.
    explicit ByteFile(const QString &fileName);
    void write(const QByteArray &bytes);
    // Raises IoError when the file cannot be written.
    void commit();

private:
    void flush();
    QSaveFile m_file;
    QByteArray m_buffer;
};

class LineFile {
public:
    // Utf8WithBom begins the file with the byte-order mark, so readers take it as UTF-8.
    enum Encoding { Western, Latin1, Utf8WithBom };
    LineFile(const QString &fileName, Encoding encoding);
    void write(const QString &line) { m_file.write(encode(line) + "\r\n"); }
    void commit() { m_file.commit(); }

private:
    QByteArray encode(const QString &line) const;
    ByteFile m_file;
    Encoding m_encoding;
};
