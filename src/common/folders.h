#pragma once
// The program's folders and start-up initialisation. Every folder text ends in the path
// separator.

#include <QString>

// Where the folders come from; the system's locations unless a test sets its own.
struct FolderBases {
    QString documents;   // the user's documents folder
    QString appData;     // the per-user application-data folder
    QString programFile; // the running program file
};

struct AppFolders {
    QString programFile;
    QString program;       // folder of the program file
    QString documentsBase; // the user's documents folder
    QString documents;     // where "auftrag.auf" lives
    QString data;          // where the settings file lives
};

// The separator of paths on this platform, and a path with stored "\" read as separators.
QChar PathSep();
QString NativeSeparators(const QString &path);
QString WithTrailingSep(const QString &folder);

const AppFolders &appFolders();
QString ProgramFile();
QString ProgramFolder();
QString DocFolder();
QString DataFolder();
// Base name of the program file (without extension): names the settings file.
QString ProgramBaseName();
// The application title with "/" replaced by "-".
QString DisplayTitle();
// -1 not yet read, 0 off, greater than 0 on.
int PortableFlag();
bool IsPortable();
// "a.b.c.d" of this build.
QString AppVersion();

// Resolves the folders from the bases; creates the data and document folders when asked, and
// makes the document folder the current folder.
void ResolveFolders(bool createFolders);
// The C library's numbers in the C form, title, folders and then the program's number and date
// formats from the settings file (start-up).
void StartupInit(bool createFolders);

// Test seams.
void setFolderBases(const FolderBases &bases); // empty fields fall back to the system's
void setPortableFlag(int flag);                // -1 makes the next resolution read it again
void setDisplayTitle(const QString &title);
FolderBases systemFolderBases();
