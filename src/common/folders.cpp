/*
 * Keeps the program's folders in one function-local state and resolves them from the system's
 * standard locations or from test overrides. ResolveFolders takes the program file, documents and
 * app-data bases, falls back from a missing documents base to the program folder and from a
 * missing app-data base to the documents base, then adds the display title as a subfolder. It
 * reads the portable flag from the program folder's settings and, when it is on, moves documents
 * and data under the program folder. The getters only return what the last resolution stored, so
 * StartupInit or ResolveFolders must run first; ProgramFile alone works out a value before that.
 */
#include "folders.h"

#include "numbers.h"
#include "numericlocale.h"
#include "settingsfile.h"
#include "userformats.h"
#include "version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// portable is -1 until the settings are read; resolution reads it only then, so a value set
// through setPortableFlag is kept.
struct FolderState {
    AppFolders folders;
    FolderBases overrides;
    QString displayTitle;
    int portable = -1;
};

FolderState &state()
{
    static FolderState s;
    return s;
}

// An empty override field means the system's location is used.
QString pickBase(const QString &override, const QString &system)
{
    return override.isEmpty() ? system : override;
}

// An empty path counts as missing, so an unknown standard location takes the fallback.
bool isExistingFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}
} // namespace

QChar PathSep()
{
#ifdef Q_OS_WIN
    return '\\';
#else
    return '/';
#endif
}

QString NativeSeparators(const QString &path)
{
    QString p = path;
#ifdef Q_OS_WIN
    p.replace('/', '\\');
#else
    p.replace('\\', '/');
#endif
    return p;
}

QString WithTrailingSep(const QString &folder)
{
    // An empty folder stays empty rather than becoming a bare separator; "C:\Docs" becomes
    // "C:\Docs\", and "C:\Docs\" is kept as it is.
    if (folder.isEmpty() || folder.endsWith(PathSep()))
        return folder;
    return folder + PathSep();
}

FolderBases systemFolderBases()
{
    FolderBases b;
    b.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    b.appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without an application object the program file is unknown and stays empty.
    b.programFile = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                 : QString();
    return b;
}

const AppFolders &appFolders()
{
    return state().folders;
}

QString ProgramFile()
{
    const QString f = state().folders.programFile;
    // Before any resolution the file is taken from the override or the system, so early callers
    // get a name.
    return f.isEmpty() ? NativeSeparators(pickBase(state().overrides.programFile,
                                                   systemFolderBases().programFile))
                       : f;
}

QString ProgramFolder()
{
    return state().folders.program;
}

QString DocFolder()
{
    return state().folders.documents;
}

QString DataFolder()
{
    return state().folders.data;
}

QString ProgramBaseName()
{
    const QString base = QFileInfo(ProgramFile()).completeBaseName();
    return base.isEmpty() ? QStringLiteral("kolvane") : base;
}

QString DisplayTitle()
{
    // The raw title is cached once, unless setDisplayTitle set one first; "/" is replaced only in
    // what is returned, so "A/B" gives the folder name "A-B".
    if (state().displayTitle.isEmpty()) {
        const QString app = QCoreApplication::instance() ? QCoreApplication::applicationName()
                                                         : QString();
        state().displayTitle = app.isEmpty() ? QStringLiteral("Kolvane") : app;
    }
    return QString(state().displayTitle).replace('/', '-');
}

int PortableFlag()
{
    return state().portable;
}

bool IsPortable()
{
    return state().portable > 0;
}

QString AppVersion()
{
    return QStringLiteral(KOLVANE_VERSION);
}

void ResolveFolders(bool createFolders)
{
    FolderState &s = state();
    const FolderBases sys = systemFolderBases();
    AppFolders f;
    f.programFile = NativeSeparators(pickBase(s.overrides.programFile, sys.programFile));
    f.program = WithTrailingSep(NativeSeparators(QFileInfo(f.programFile).absolutePath()));

    QString docBase = WithTrailingSep(NativeSeparators(pickBase(s.overrides.documents, sys.documents)));
    QString appBase = WithTrailingSep(NativeSeparators(pickBase(s.overrides.appData, sys.appData)));
    // Fallback chain: with no documents folder the program folder is the base, and with no
    // app-data folder the data folder goes where the documents go.
    if (!isExistingFolder(docBase))
        docBase = f.program;
    if (!isExistingFolder(appBase))
        appBase = docBase;
    f.documentsBase = docBase;

    const QString titlePart = DisplayTitle() + PathSep();
    f.documents = docBase + titlePart;
    f.data = appBase + titlePart;
    // When the documents base fell back to the program folder, documents go into its "data"
    // subfolder instead of a title folder.
    if (docBase == f.program)
        f.documents = f.program + "data" + PathSep();

    s.folders = f; // the settings file of the program folder is read through these
    if (s.portable == -1)
        s.portable = ParseInt(IniRead({}, "Portable", "0", f.program));
    if (s.portable > 0) {
        f.documents = f.program + "data" + PathSep();
        f.data = f.program;
    }
    // Stored again because the portable branch may have moved the documents and data folders after
    // the first store.
    s.folders = f;

    if (createFolders) {
        QDir().mkpath(f.data);
        // The document folder becomes the current folder only when it exists or could be made; the
        // result of creating the data folder is not checked.
        if (QDir().mkpath(f.documents))
            QDir::setCurrent(f.documents);
    }
}

void StartupInit(bool createFolders)
{
    UseCNumericLocale();
    // The title is cached before the folders are resolved, since the folder names are built from
    // it.
    DisplayTitle();
    ResolveFolders(createFolders);
    loadUserFormats(); // the settings file is found through the folders
}

void setFolderBases(const FolderBases &bases)
{
    state().overrides = bases;
}

void setPortableFlag(int flag)
{
    state().portable = flag;
}

void setDisplayTitle(const QString &title)
{
    state().displayTitle = title;
}
