/*
 * Turns stored or typed file and folder names into full native paths. expand does the work for
 * both public functions: it normalises separators, resolves the folder argument and the markers,
 * cuts a folder text that names a file back to its folder, and gives a path starting with a dot
 * the program's base name. It then climbs leading "..<sep>" steps off the folder and puts the
 * folder in front of any path that is not absolute. ExpandFolderPath can first keep only the
 * folder part of its path, and passes the result through WithTrailingSep; ShortPath only shortens
 * text for display.
 */
#include "paths.h"

#include "folders.h"

#include <QFileInfo>

namespace {
QString replaceMarkers(QString text)
{
    // Matching ignores case, so "*DOC*" and "*Dat*" are replaced too.
    text.replace("*doc*", DocFolder(), Qt::CaseInsensitive);
    text.replace("*dat*", DataFolder(), Qt::CaseInsensitive);
    text.replace("*path*", ProgramFolder(), Qt::CaseInsensitive);
    return text;
}

QString folderArgument(const QString &folder)
{
    if (folder.isEmpty() || folder == "*")
        return DocFolder();
    if (folder == "**")
        return DataFolder();
    if (folder == "#p")
        return ProgramFolder();
    return folder;
}

// A folder text that really names a file is reduced to that file's folder.
QString reduceFileToFolder(const QString &folder)
{
    const QChar sep = PathSep();
    const qsizetype lastDot = folder.lastIndexOf('.');
    const qsizetype lastSep = folder.lastIndexOf(sep);
    // Example "/home/a/b.txt": lastSep 7 is before lastDot 9, giving "/home/a/". "liste.txt" has
    // no separator and gives an empty folder. A dot within the first three characters, or any
    // "..", leaves the text unchanged.
    if (!folder.contains("..") && lastDot > 2 && lastSep < lastDot)
        return lastSep >= 0 ? folder.left(lastSep + 1) : QString();
    return folder;
}

bool isAbsolute(const QString &path)
{
#ifdef Q_OS_WIN
    // On Windows any colon or any double backslash counts as absolute.
    return path.contains("\\\\") || path.contains(':');
#else
    return path.startsWith('/');
#endif
}

// Removes leading "..<sep>" from path, taking one component off the folder for each.
void climbParents(QString &path, QString &folder)
{
    // The root ("C:\" on Windows, "/" elsewhere) is never climbed out of.
#ifdef Q_OS_WIN
    constexpr int rootLength = 3;
#else
    constexpr int rootLength = 1;
#endif
    const QString up = QString("..") + PathSep();
    while (path.startsWith(up)) {
        // Three characters: the two dots and the separator.
        path.remove(0, 3);
        // Trace: folder "/home/a/b/" and "../x": the chop gives "/home/a/b", last is 7, and the
        // folder becomes "/home/a/". At "/" nothing is chopped and last 0 keeps "/".
        if (folder.size() > rootLength && folder.endsWith(PathSep()))
            folder.chop(1);
        const qsizetype last = folder.lastIndexOf(PathSep());
        if (last >= rootLength - 1)
            folder = folder.left(last + 1);
    }
}

QString expand(const QString &rawPath, const QString &rawFolder, bool asFolder)
{
    QString path = NativeSeparators(rawPath);
#ifdef Q_OS_WIN
    // Collapses a doubled backslash after a drive colon into one.
    path.replace(":\\\\", ":\\");
#endif
    // An empty file path means the program's own file.
    if (path.isEmpty() && !asFolder)
        path = ProgramFile();

    QString folder = NativeSeparators(replaceMarkers(folderArgument(rawFolder)));
    path = NativeSeparators(replaceMarkers(path));
    folder = WithTrailingSep(reduceFileToFolder(folder));

    // ".ini" becomes the base name plus ".ini"; a path with ".." is left for climbParents.
    if (!asFolder && path.startsWith('.') && !path.contains(".."))
        path = ProgramBaseName() + path;
#ifdef Q_OS_WIN
    // A path rooted at "\" without a drive takes the folder's first two characters, its drive.
    if (path.startsWith('\\') && !path.startsWith("\\\\"))
        path = folder.left(2) + path;
#endif
    // Must run before the folder is put in front, which needs the already climbed folder.
    climbParents(path, folder);
    if (!isAbsolute(path))
        path = folder + path;
    return path;
}
} // namespace

QString ExpandFilePath(const QString &path, const QString &folder)
{
    return expand(path, folder, false);
}

QString ExpandFolderPath(const QString &path, const QString &folder, bool takeFolderOfPath)
{
    QString p = NativeSeparators(path);
    if (takeFolderOfPath) {
        const qsizetype last = p.lastIndexOf(PathSep());
        // A path without a separator keeps nothing, so expand returns the folder alone.
        p = last >= 0 ? p.left(last + 1) : QString();
    }
    return WithTrailingSep(expand(p, folder, true));
}

QString ShortPath(const QString &path, int width)
{
    if (width <= 4 || path.size() < width)
        return path;
    const QChar sep = PathSep();
#ifdef Q_OS_WIN
    const QString head = path.left(2);
#else
    // The root is the head of an absolute path here, as the drive is on Windows.
    const QString head = path.startsWith(sep) ? QString() : path.left(2);
#endif
    // Example: 30 characters at width 20 keep the last 14, then drop up to the first separator so
    // the tail starts at a whole component.
    QString tail = path.mid(path.size() + 6 - width);
    const qsizetype next = tail.indexOf(sep);
    tail = next >= 0 ? tail.mid(next + 1) : tail;
    return head + sep + "..." + sep + tail;
}
