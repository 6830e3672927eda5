#pragma once
// A fresh set of folders in a temporary directory for one test: documents, application data
// and a program folder, with the program's folders resolved into it, a German number and date
// format and a fixed clock.

#include "folders.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

class Sandbox {
public:
    explicit Sandbox(bool createFolders = true);
    ~Sandbox();
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    QString root() const; // ends without separator
    QString path(const QString &relative) const;
    FolderBases bases() const;
    // Resolves the folders again, for instance after changing the bases or the portable flag.
    void resolve(bool createFolders = true);
    void writeFile(const QString &relative, const QByteArray &content) const;
    QByteArray readFile(const QString &relative) const;

    static QDateTime fixedNow();

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
};

// Formats of a German and of a Swiss (apostrophe thousands) locale.
void useGermanFormats();
void useSwissFormats();
