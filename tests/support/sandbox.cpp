/*
 * Sets and clears global state for one test. The constructor makes the folder tree in a temporary
 * directory, points HOME at it, sets the portable flag, network use, display title, folder bases,
 * user formats and clock, then resolves the program's folders. The destructor puts HOME back and
 * clears the bases, the flag and the clock. Files are read and written by paths relative to the
 * temporary root.
 */
#include "sandbox.h"

#include "twebinfo.h"
#include "userformats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

Sandbox::Sandbox(bool createFolders)
{
    // Qt's test mode makes QStandardPaths return test locations instead of the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
    QDir(m_dir.path()).mkpath("Documents");
    QDir(m_dir.path()).mkpath("AppData");
    QDir(m_dir.path()).mkpath("Programs/Kolvane");
    // The per-user store lives below the home folder: each test gets its own.
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    setPortableFlag(-1);
    setNetworkAllowed(false); // no test reaches beyond this machine unless it says so
    setDisplayTitle("Kolvane");
    setFolderBases(bases());
    useGermanFormats();
    setClock([] { return fixedNow(); });
    resolve(createFolders);
}

Sandbox::~Sandbox()
{
    setFolderBases({});
    setPortableFlag(-1);
    setClock({});
    qputenv("HOME", m_oldHome);
    // The current folder is moved out of the temporary directory before m_dir's destructor removes
    // that directory.
    QDir::setCurrent(QDir::tempPath());
}

QString Sandbox::root() const
{
    return m_dir.path();
}

QString Sandbox::path(const QString &relative) const
{
    return m_dir.path() + "/" + relative;
}

FolderBases Sandbox::bases() const
{
    // The program base is a file path, kolvane, inside the Programs/Kolvane folder made above.
    return {path("Documents"), path("AppData"), path("Programs/Kolvane/kolvane")};
}

void Sandbox::resolve(bool createFolders)
{
    ResolveFolders(createFolders);
}

void Sandbox::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString p = path(relative);
    // Parent folders are made first; a file that cannot be opened is skipped without any message.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

QByteArray Sandbox::readFile(const QString &relative) const
{
    QFile f(path(relative));
    // A missing or unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QDateTime Sandbox::fixedNow()
{
    return QDateTime(QDate(2026, 3, 14), QTime(9, 30, 15));
}

void useGermanFormats()
{
    UserFormats f;
    f.decimalSeparator = ',';
    f.thousandSeparator = '.';
    f.shortDateFormat = "dd.MM.yyyy";
    f.timeFormat = "HH:mm:ss";
    setUserFormats(f);
}

void useSwissFormats()
{
    UserFormats f;
    f.decimalSeparator = '.';
    f.thousandSeparator = '\'';
    f.shortDateFormat = "dd.MM.yyyy";
    f.timeFormat = "HH:mm:ss";
    setUserFormats(f);
}
