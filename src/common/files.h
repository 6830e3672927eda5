#pragma once
// File helpers: recognising a file's kind, reading texts and built-in resources, copying,
// creating folders with the user's consent, finding files, opening documents with the desktop.

#include "strarray.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;
class QSaveFile;

// The kind word of the data's signature ("bmp", "jpg", "png", "gif", "pdf", ...), or empty.
QString FileKindOf(const QByteArray &bytes);
// Finishes a QSaveFile: renames it into place only when every byte reached the disk. Qt's
// commit alone misses a buffered write that failed (a full disk, a size limit) and would put
// the cut file in place of the old one. False leaves the old file as it was.
bool CommitSaveFile(QSaveFile &file);

// Writing a file whole or not at all: the bytes go to a new file beside it, which replaces the
// old one only once every byte reached the disk (CommitSaveFile). When the file cannot be
// written the old one stays as it was and IoError is raised with the text `failure`: %1 the
// file's name (native separators), %2 the German cause (FileCause); either may be left out.
inline constexpr char kFileNotWritten[] = "Die Datei %1 kann nicht geschrieben werden: %2";
void WriteFileAtomically(const QString &fileName, const QByteArray &bytes,
                         const QString &failure = kFileNotWritten);
// The same for a file written in parts: writer writes into the device. What writer raises
// leaves the old file whole and travels on.
void WriteFileAtomically(const QString &fileName, const std::function<void(QIODevice &)> &writer,
                         const QString &failure = kFileNotWritten);
// The file a name stands for when it is written: a link's target (also when that is missing),
// as the user sees the file it points to; any other name as it is.
QString LinkResolved(const QString &name);
// A file's bytes, all of them; raises IoError with the text `failure` (%1 and %2 as above) when
// it cannot be opened or read.
inline constexpr char kFileNotRead[] = "Die Datei %1 kann nicht gelesen werden: %2";
QByteArray ReadWholeFile(const QString &fileName, const QString &failure = kFileNotRead);
// The file as text: UTF-8 when its bytes are valid UTF-8, otherwise the Western code page.
QString LoadTextFile(const QString &fileName);
// Bytes read from a file as LoadTextFile takes them.
QString TextOfFileBytes(const QByteArray &bytes);
// A resource built into the program (":/rc/<name>" with "." read as "_"); empty when missing.
QByteArray LoadResourceText(const QString &name, const QString &type = {});
bool SaveResourceToFile(const QString &name, const QString &fileName = {},
                        const QString &type = {});
// Copies source to target, expanding a file compressed in the old LZ format ("SZDD"). False
// when both name the same file; throws IoError when a file cannot be opened or copied.
bool CopyFileLZ(const QString &source, const QString &target);
// Mode 0: only tests; 1: creates the folder; 2: asks the user first.
bool ForceFolder(const QString &folder, int mode);

enum FileAttr { faFiles = 1, faFolders = 2, faHidden = 4, faAnyFile = faFiles | faFolders | faHidden };
// Appends the paths matching mask (folder part and wildcard file part); extensions is a comma
// list without points. Returns how many were added, subfolders (depth levels) included.
int FindFiles(StrArray &list, const QString &mask, int depth = 0, int attributes = faFiles,
              const QString &extensions = {});
// Opens a file, folder or address with the desktop's handler; "@" is the program file. False
// when no handler could be started.
bool ShellOpen(const QString &target, const QString &parameters = {});
// Opens a web address in the browser, or a "mailto:" address in the mail program; tells the
// user, with the address to open by hand, when none could be started.
bool OpenAddress(const QString &address);
// Test seam: receives what ShellOpen would open and answers whether it could.
void setShellOpenHandler(std::function<bool(const QString &target)> handler);
// "a.b.c.d" of the program file; other files carry no version here and give an empty text.
QString FileVersion(const QString &fileName = {});

// Recent-entry lists, newest first; saved to file (one entry a line) when a file is given.
void AddRecent(const QString &entry, StrArray &list, const QString &file, int max, int position);
