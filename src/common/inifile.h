#pragma once
// A plain ini text file: "[section]" headers and "name=value" lines. Sections and names match
// ignoring case; everything else in the file (comments, order, other sections) is kept as it
// was when a value is written.

#include <QString>
#include <QStringList>

class IniFile {
public:
    explicit IniFile(QString fileName);

    // False when the file is missing or cannot be read.
    bool load();
    // Writes the whole file at once (a temporary file renamed over it); throws IoError.
    void save() const;

    bool has(const QString &section, const QString &name) const;
    QString value(const QString &section, const QString &name, const QString &def = {}) const;
    void setValue(const QString &section, const QString &name, const QString &value);
    const QString &fileName() const { return m_fileName; }

private:
    qsizetype sectionStart(const QString &section) const; // line after the header, or -1
    qsizetype findName(const QString &section, const QString &name) const;

    QString m_fileName;
    QStringList m_lines;
};
