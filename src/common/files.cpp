/*
 * File helpers shared by the program: reading whole files with IoError texts built by failureText,
 * decoding text as UTF-8 with a Western fallback, atomic writes through QSaveFile, resource
 * extraction, copying with LZ expansion, folder creation, file search, opening targets in the
 * shell and keeping recent-entry lists. Writes go through WriteFileAtomically or a QSaveFile, so a
 * target changes only on a successful commit. The shell handler is the one shared state: once set,
 * ShellOpen sends targets to it.
 */
#include "files.h"

#include "causes.h"
#include "codepages.h"
#include "errors.h"
#include "folders.h"
#include "lzexpand.h"
#include "messages.h"
#include "paths.h"
#include "texts.h"
#include "textfields.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

namespace {
struct Signature {
    QByteArray bytes;
    const char *kind;
};

// The text of a failure: %1 the file's name, %2 the cause (both inserted as they are).
QString failureText(const QString &text, const QString &fileName, const QString &cause)
{
    // One pass replaces each %1 and %2 once, so a name or cause that itself contains "%2" is not
    // substituted again; a % before any other character stays.
    const QString name = QDir::toNativeSeparators(fileName);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (text[i] == '%' && (next == '1' || next == '2')) {
            out += next == '1' ? name : cause;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::function<bool(const QString &)> &shellHandler()
{
    // Empty until setShellOpenHandler installs one; ShellOpen then sends every target to it
    // instead of the desktop services.
    static std::function<bool(const QString &)> handler;
    return handler;
}
} // namespace

QString FileKindOf(const QByteArray &bytes)
{
    static const Signature signatures[] = {
        {QByteArray("BM"), "bmp"},
        {QByteArray("\xFF\xD8\xFF", 3), "jpg"},
        {QByteArray("\x89PNG", 4), "png"},
        {QByteArray("\xD7\xCD\xC6\x9A", 4), "wmf"},
        {QByteArray("\x00\x00\x01\x00\x01\x00\x20\x20\x04", 9), "ico"},
        {QByteArray("GIF89a"), "gif"},
        {QByteArray("%PDF-"), "pdf"},
        {QByteArray("MZP"), "exe"},
        {QByteArray("{\\rtf1\\"), "rtf"},
        {QByteArray("ABS0LUTEDATA"), "abs"},
        {QByteArray("\x81\x75\xE4\x39\x01\x00", 6), "tdbd"},
        {QByteArray("\x96\x19\xE0\xBD\x01\x00", 6), "cds"},
        {QByteArray("\x00\x01\x00\x00Standard", 12), "mdb"},
        {QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00", 9), "doc"},
    };
    // The first listed signature the bytes start with wins; bytes that match none give an empty
    // kind.
    for (const Signature &s : signatures)
        if (bytes.startsWith(s.bytes))
            return QString::fromLatin1(s.kind);
    return {};
}

QByteArray ReadWholeFile(const QString &fileName, const QString &failure)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw IoError(failureText(failure, fileName, FileCause(f)));
    QByteArray bytes = f.readAll();
    // readAll can return partial data on a read error, so the error state is checked afterwards.
    if (f.error() != QFile::NoError)
        throw IoError(failureText(failure, fileName, FileCause(f)));
    return bytes;
}

QString LoadTextFile(const QString &fileName)
{
    QFile f(NativeSeparators(fileName));
    // A file that cannot be opened gives an empty text, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return TextOfFileBytes(f.readAll());
}

QString TextOfFileBytes(const QByteArray &bytes)
{
    // A stateless decoder reports invalid UTF-8 through hasError, and then the whole file is read
    // as Western instead; plain ASCII decodes alike either way.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return FromWestern(bytes);
    // The byte order mark is removed only on the UTF-8 path.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

static QString resourcePath(const QString &name)
{
    // Dots become underscores: "a.txt" is looked up as ":/rc/a_txt".
    return ":/rc/" + QString(name).replace('.', '_');
}

QByteArray LoadResourceText(const QString &name, const QString &type)
{
    Q_UNUSED(type);
    QFile f(resourcePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString LinkResolved(const QString &name)
{
    const QFileInfo info(name);
    // Non-links come back as given; a link whose target exists resolves to the canonical path, a
    // dangling one to its stored target.
    if (!info.isSymLink())
        return name;
    return info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
}

bool CommitSaveFile(QSaveFile &file)
{
    // If flush fails, commit is skipped and the uncommitted QSaveFile discards its temporary file
    // when destroyed.
    return file.flush() && file.commit();
}

void WriteFileAtomically(const QString &fileName, const std::function<void(QIODevice &)> &writer,
                         const QString &failure)
{
    QSaveFile file(fileName);
    // The target is replaced only when the commit succeeds; until then the old file stays as it
    // was.
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(failureText(failure, fileName, FileCause(file)));
    writer(file); // what it raises drops the new file (QSaveFile's destructor)
    if (!CommitSaveFile(file))
        throw IoError(failureText(failure, fileName, FileCause(file)));
}

void WriteFileAtomically(const QString &fileName, const QByteArray &bytes, const QString &failure)
{
    WriteFileAtomically(
        fileName, [&bytes](QIODevice &file) { file.write(bytes); }, failure);
}

bool SaveResourceToFile(const QString &name, const QString &fileName, const QString &type)
{
    const QByteArray data = LoadResourceText(name, type);
    // An empty resource counts as missing.
    if (data.isEmpty())
        return false;
    const QString target = ExpandFilePath(fileName.isEmpty() ? name : fileName);
    // If the folder cannot be made, the write raises IoError and false is returned.
    QDir().mkpath(QFileInfo(target).absolutePath());
    try {
        WriteFileAtomically(target, data);
        return true;
    } catch (const IoError &) {
        return false;
    }
}

bool CopyFileLZ(const QString &source, const QString &target)
{
    // Copying a file onto itself, names compared without case, returns false and touches nothing.
    if (source.compare(target, Qt::CaseInsensitive) == 0)
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw IoError(QString("Fehler beim Öffnen der Quelldatei \"%1\"").arg(source));
    // Through QSaveFile the target changes only at the commit, so a failed copy leaves it as it
    // was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw IoError(QString("Fehler beim Öffnen der Zeildatei \"%1\"").arg(target));
    const QByteArray data = in.readAll();
    const bool readFailed = in.error() != QFile::NoError;
    QByteArray content = data;
    bool expandFailed = false;
    // Compressed data is expanded first; if expansion fails, the copy fails instead of writing the
    // compressed bytes.
    if (IsLzCompressed(data)) {
        const auto expanded = LzExpand(data);
        expandFailed = !expanded;
        if (expanded)
            content = *expanded;
    }
    if (readFailed || expandFailed || out.write(content) != content.size() || !CommitSaveFile(out)) {
        out.cancelWriting();
        throw IoError(QString("Fehler beim Kopieren der Datei \"%1\"").arg(source));
    }
    return true;
}

bool ForceFolder(const QString &folder, int mode)
{
    // An existing folder succeeds in any mode; mode 0 only checks, mode 2 asks first, any other
    // mode creates without asking.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return true;
    if (mode == 0)
        return false;
    if (mode == 2 && !Confirm("Ordner neu erstellen (" + folder + ")?"))
        return false;
    // An empty name is refused with the error box in the creating modes.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        ShowError("Der Ordner (" + folder + ") kann nicht erstellt werden!");
        return false;
    }
    return true;
}

int FindFiles(StrArray &list, const QString &mask, int depth, int attributes,
              const QString &extensions)
{
    const QString m = NativeSeparators(mask);
    const qsizetype sep = m.lastIndexOf(PathSep());
    // The folder keeps its trailing separator so folder + name is a path; a mask without a
    // separator lists names without a folder.
    const QString folder = sep >= 0 ? m.left(sep + 1) : QString();
    const QString pattern = sep >= 0 ? m.mid(sep + 1) : m;
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);

    QDir::Filters filters;
    if (attributes & faFiles)
        filters |= QDir::Files;
    if (attributes & faFolders)
        filters |= QDir::Dirs | QDir::NoDotAndDotDot;
    if (attributes & faHidden)
        filters |= QDir::Hidden;
    int added = 0;
    // An empty pattern matches everything.
    const QStringList names = dir.entryList({pattern.isEmpty() ? "*" : pattern}, filters, QDir::Name);
    for (const QString &name : names) {
        // The filter compares the lower-case suffix against the extension list.
        if (!extensions.isEmpty() && !InList(QFileInfo(name).suffix().toLower(), extensions))
            continue;
        list.append(folder + name);
        ++added;
    }
    if (depth > 0) {
        // Subfolders are searched with the same pattern for files only, one level less deep each
        // time; hidden subfolders are not entered.
        const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &sub : subs)
            added += FindFiles(list, folder + sub + PathSep() + pattern, depth - 1, faFiles,
                               extensions);
    }
    // The count covers this call and all nested ones; entries already in the list stay.
    return added;
}

bool ShellOpen(const QString &target, const QString &parameters)
{
    Q_UNUSED(parameters);
    if (target.isEmpty())
        return false;
    // "@" stands for the program's own file; parameters play no part.
    const QString t = target == "@" ? ProgramFile() : target;
    if (shellHandler())
        return shellHandler()(t);
    // Texts with a scheme separator or a mailto: prefix open as addresses, everything else as a
    // local file.
    const QUrl url = t.contains("://") || t.startsWith("mailto:", Qt::CaseInsensitive)
                         ? QUrl(t)
                         : QUrl::fromLocalFile(t);
    return QDesktopServices::openUrl(url);
}

bool OpenAddress(const QString &address)
{
    if (address.isEmpty())
        return false;
    if (ShellOpen(address))
        return true;
    // For a mail address the box shows only the part after the first colon.
    const bool mail = address.startsWith("mailto:", Qt::CaseInsensitive);
    // A box without the "/n" line breaks of Msg: an address may contain them.
    MsgBox(QString("Es konnte %1 gestartet werden.\nBitte öffnen Sie diese Adresse selbst:\n\n%2")
               .arg(mail ? "kein E-Mail-Programm" : "kein Webbrowser",
                    mail ? address.section(QLatin1Char(':'), 1) : address),
           "w");
    return false;
}

void setShellOpenHandler(std::function<bool(const QString &)> handler)
{
    // An empty function restores opening through the desktop services.
    shellHandler() = std::move(handler);
}

QString FileVersion(const QString &fileName)
{
    // Only the program's own file, or no name, has a version here; any other file gives an empty
    // text.
    if (fileName.isEmpty() || QFileInfo(fileName) == QFileInfo(ProgramFile()))
        return AppVersion();
    return {};
}

void AddRecent(const QString &entry, StrArray &list, const QString &file, int max, int position)
{
    if (entry.isEmpty())
        return;
    const int found = int(list.indexOf(entry));
    // An entry already present below the top stays where it is unless position is 0, and then
    // nothing is trimmed or saved either.
    if (found > 0 && position != 0)
        return;
    if (found > 0) {
        // With position 0 it moves to the front: [a, b, c] with c gives [c, a, b].
        list.move(found, 0);
    } else if (found < 0) {
        // A new entry is appended for a negative position, otherwise inserted there, at most at
        // the end; an entry already first changes nothing but is still trimmed and saved.
        if (position < 0)
            list.append(entry);
        else
            list.insert(std::min<qsizetype>(position, list.size()), entry);
    }
    // Trimming drops from the end: with max 2, [c, a, b] becomes [c, a].
    if (max > 0)
        while (list.size() > max)
            list.removeLast();
    if (file.isEmpty())
        return;
    try {
        // The list is saved as UTF-8 lines, each ending in CR LF; a failure is shown, not raised.
        WriteFileAtomically(ExpandFilePath(file), (list.join("\r\n") + "\r\n").toUtf8());
    } catch (const IoError &) {
        ShowError(Tr("e_save_file", "Datei kann nicht gesichert werden!"));
    }
}
