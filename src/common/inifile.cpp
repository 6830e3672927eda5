/*
 * Holds an ini file as a list of lines in memory. load splits the file's UTF-8 text at line ends;
 * lookups find a section header and then scan its name lines up to the next header. setValue edits
 * or inserts a single line, so all other lines stay as they were. save creates the folder and
 * writes the lines joined with CR LF through the atomic file writer.
 */
#include "inifile.h"

#include "errors.h"
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

bool IniFile::load()
{
    m_lines.clear();
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // CR LF is turned into LF, and the empty piece after a final line end is dropped: "a\r\nb\r\n"
    // gives ["a","b"], which save writes back as "a\r\nb\r\n".
    QString text = QString::fromUtf8(f.readAll());
    text.replace("\r\n", "\n");
    m_lines = text.split('\n');
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    return true;
}

void IniFile::save() const
{
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw IoError(QString("Der Ordner (%1) kann nicht erstellt werden!").arg(folder));
    WriteFileAtomically(m_fileName, (m_lines.join("\r\n") + "\r\n").toUtf8(),
                        "Datei kann nicht gesichert werden! (%1)");
}

// The first matching header wins; a later header with the same name is never reached.
qsizetype IniFile::sectionStart(const QString &section) const
{
    const QString header = "[" + section + "]";
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].trimmed().compare(header, Qt::CaseInsensitive) == 0)
            return i + 1;
    return -1;
}

qsizetype IniFile::findName(const QString &section, const QString &name) const
{
    const qsizetype start = sectionStart(section);
    if (start < 0)
        return -1;
    for (qsizetype i = start; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i];
        if (line.trimmed().startsWith('['))
            break;
        const qsizetype eq = line.indexOf('=');
        // Lines without "=" are skipped; the name is trimmed and compared ignoring case, and the
        // first match wins.
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::has(const QString &section, const QString &name) const
{
    return findName(section, name) >= 0;
}

QString IniFile::value(const QString &section, const QString &name, const QString &def) const
{
    const qsizetype i = findName(section, name);
    if (i < 0)
        return def;
    const QString &line = m_lines[i];
    // Everything after the first "=" is returned untrimmed, so "a = b" gives " b".
    return line.mid(line.indexOf('=') + 1);
}

void IniFile::setValue(const QString &section, const QString &name, const QString &value)
{
    // An existing line keeps its place but takes the caller's spelling of the name.
    const QString line = name + "=" + value;
    const qsizetype i = findName(section, name);
    if (i >= 0) {
        m_lines[i] = line;
        return;
    }
    qsizetype start = sectionStart(section);
    if (start < 0) {
        // A new section is set off by a blank line unless the file is empty or already ends in a
        // blank line.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append("[" + section + "]");
        m_lines.append(line);
        return;
    }
    // After the section's last non-empty line.
    qsizetype end = start;
    for (qsizetype k = start; k < m_lines.size() && !m_lines[k].trimmed().startsWith('['); ++k)
        if (!m_lines[k].trimmed().isEmpty())
            end = k + 1;
    m_lines.insert(end, line);
}
