// File helpers: kinds, texts, resources, copying (with LZ expansion), folders, file search,
// shell opening, version and recent lists.
#include "causes.h"
#include "errors.h"
#include "files.h"
#include "folders.h"
#include "lzexpand.h"
#include "nofilegrowth.h"
#include "sandbox.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTest>
#include <cerrno>
#include <optional>
#include <unistd.h>

namespace {
// An SZDD file holding "ABCABCABCX": three literals, a back reference of six bytes, one literal.
QByteArray lzSample()
{
    QByteArray d("SZDD\x88\xF0\x27\x33", 8);
    d += 'A';
    d += 'x';
    d += QByteArray("\x0A\x00\x00\x00", 4); // expanded size 10
    // control: bits 0..2 literals, bit 3 reference, bit 4 literal
    d += char(0b00010111);
    d += "ABC";
    // the window starts at 4096 - 16 = 4080: "ABC" lies at 4080, length 6 -> (6 - 3) = 3
    const int pos = 4080;
    // The low byte of the offset comes first; the next byte holds the offset's upper four bits in
    // its high nibble and the length minus three in its low nibble: 4080 & 0xFF is 0xF0, (4080 >>
    // 4) & 0xF0 is 0xF0, and | 3 gives 0xF3.
    d += char(pos & 0xFF);
    d += char(((pos >> 4) & 0xF0) | 3);
    // Bit 4 of the control byte marks this last byte as a literal, making ten expanded bytes in
    // all.
    d += 'X';
    return d;
}
} // namespace

// Slots ending in _data supply rows for the slot of the same name; Sandbox gives each test its own
// folder tree, and ScriptedPrompter answers the message boxes the code under test shows.
class TstFiles : public QObject {
    Q_OBJECT
private slots:
    void fileKinds_data();
    void fileKinds();
    void loadTextFile();
    void resources();
    void copyFile();
    void copyFileSameName();
    void copyFileErrors();
    void copyFileExpandsLz();
    void forceFolder();
    void findFiles();
    void shellOpen();
    void fileVersion();
    void addRecent();
    void addRecentSaveFails();
    void commitSeesAFailedWrite();
    void writeAtomically_data();
    void writeAtomically();
    void writeAtomicallyFails_data();
    void writeAtomicallyFails();
    void writerThatRaisesKeepsTheOldFile();
    void readWholeFile_data();
    void readWholeFile();
};

void TstFiles::fileKinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    QTest::newRow("bmp") << QByteArray("BM\x36\x00") << "bmp";
    QTest::newRow("jpg") << QByteArray("\xFF\xD8\xFF\xE0") << "jpg";
    QTest::newRow("png") << QByteArray("\x89PNG\r\n") << "png";
    QTest::newRow("gif89a") << QByteArray("GIF89a..") << "gif";
    // Only the 89a form is recognised; a GIF87a header yields no kind.
    QTest::newRow("gif87a") << QByteArray("GIF87a..") << "";
    QTest::newRow("pdf") << QByteArray("%PDF-1.7") << "pdf";
    QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi") << "rtf";
    QTest::newRow("ico") << QByteArray("\x00\x00\x01\x00\x01\x00\x20\x20\x04", 9) << "ico";
    QTest::newRow("cds") << QByteArray("\x96\x19\xE0\xBD\x01\x00", 6) << "cds";
    QTest::newRow("mdb") << QByteArray("\x00\x01\x00\x00Standard", 12) << "mdb";
    QTest::newRow("doc") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00", 9) << "doc";
    QTest::newRow("text") << QByteArray("Hallo Welt") << "";
    QTest::newRow("empty") << QByteArray() << "";
    // Signatures are matched only at offset zero, so the same bytes one position later yield no
    // kind.
    QTest::newRow("signature not at start") << QByteArray("x%PDF-") << "";
}

void TstFiles::fileKinds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QCOMPARE(FileKindOf(bytes), kind);
}

void TstFiles::loadTextFile()
{
    Sandbox box;
    box.writeFile("utf8.txt", QString::fromUtf8("Grüße").toUtf8());
    // The same text, stored once as UTF-8 and once in the western single-byte code page, must load
    // to the same string, so the loader tells the two encodings apart.
    box.writeFile("ansi.txt", QByteArray("Gr\xFC\xDF" "e", 5));
    QCOMPARE(LoadTextFile(box.path("utf8.txt")), QString::fromUtf8("Grüße"));
    QCOMPARE(LoadTextFile(box.path("ansi.txt")), QString::fromUtf8("Grüße"));
    // Backslashes in the path are accepted as separators.
    QCOMPARE(LoadTextFile(QString(box.path("utf8.txt")).replace('/', '\\')), QString::fromUtf8("Grüße"));
    // A missing file yields an empty string instead of an exception.
    QCOMPARE(LoadTextFile(box.path("missing.txt")), QString());
}

void TstFiles::resources()
{
    Sandbox box;
    QCOMPARE(LoadResourceText("hello.txt"), QByteArray("Hallo Ressource\n"));
    QCOMPARE(LoadResourceText("missing.txt"), QByteArray());
    // Without a target name the resource is written under its own name into the document folder; a
    // target starting with the *dat* marker puts it into the data folder instead.
    QVERIFY(SaveResourceToFile("hello.txt"));
    QCOMPARE(box.readFile("Documents/Kolvane/hello.txt"), QByteArray("Hallo Ressource\n"));
    QVERIFY(SaveResourceToFile("hello.txt", "*dat*copy.txt"));
    QCOMPARE(box.readFile("AppData/Kolvane/copy.txt"), QByteArray("Hallo Ressource\n"));
    // A resource that does not exist makes the save return false.
    QVERIFY(!SaveResourceToFile("missing.txt", "x.txt"));
}

void TstFiles::copyFile()
{
    Sandbox box;
    box.writeFile("a.auf", "inhalt");
    box.writeFile("b.auf", "alt und laenger");
    // The old, longer content leaves no tail behind the six new bytes, so the target is replaced
    // as a whole.
    QVERIFY(CopyFileLZ(box.path("a.auf"), box.path("b.auf")));
    QCOMPARE(box.readFile("b.auf"), QByteArray("inhalt"));
}

void TstFiles::copyFileSameName()
{
    Sandbox box;
    box.writeFile("a.auf", "inhalt");
    // Names that differ only in case count as the same file: the copy returns false and the
    // upper-case name is never created.
    QVERIFY(!CopyFileLZ(box.path("a.auf"), box.path("A.AUF")));
    QVERIFY(!QFileInfo::exists(box.path("A.AUF")));
}

void TstFiles::copyFileErrors()
{
    Sandbox box;
    box.writeFile("a.auf", "inhalt");
    try {
        // A missing source raises IoError, and its message starts with the German text about
        // opening the source file.
        CopyFileLZ(box.path("missing.auf"), box.path("b.auf"));
        QFAIL("no error");
    } catch (const IoError &e) {
        QVERIFY(e.message().startsWith(QString::fromUtf8("Fehler beim Öffnen der Quelldatei \"")));
    }
    try {
        // A target folder that does not exist also raises IoError, and the message names the full
        // target path.
        CopyFileLZ(box.path("a.auf"), box.path("no/such/folder/b.auf"));
        QFAIL("no error");
    } catch (const IoError &e) {
        QVERIFY(e.message().contains(box.path("no/such/folder/b.auf")));
    }
    // A damaged compressed file is reported and leaves no half-written target.
    box.writeFile("bad.au_", lzSample().left(17));
    QVERIFY_THROWS_EXCEPTION(IoError, CopyFileLZ(box.path("bad.au_"), box.path("c.auf")));
    QVERIFY(!QFileInfo::exists(box.path("c.auf")));
}

void TstFiles::copyFileExpandsLz()
{
    Sandbox box;
    // LzExpand returns an optional; value_or substitutes "failed" so that a failed expansion shows
    // up as a mismatch.
    QCOMPARE(LzExpand(lzSample()).value_or("failed"), QByteArray("ABCABCABCX"));
    box.writeFile("x.au_", lzSample());
    // Copying the compressed sample writes the expanded bytes to the target.
    QVERIFY(CopyFileLZ(box.path("x.au_"), box.path("x.auf")));
    QCOMPARE(box.readFile("x.auf"), QByteArray("ABCABCABCX"));
}

void TstFiles::forceFolder()
{
    Sandbox box;
    ScriptedPrompter script;
    // In mode 0 the function only checks: an existing folder gives true, a missing one gives
    // false, and nothing is created.
    QVERIFY(ForceFolder(box.root(), 0));
    QVERIFY(!ForceFolder(box.path("m0"), 0));
    QVERIFY(!QDir(box.path("m0")).exists());
    // Mode 1 creates the folder together with its missing parent, without asking.
    QVERIFY(ForceFolder(box.path("m1/deep"), 1));
    QVERIFY(QDir(box.path("m1/deep")).exists());
    QCOMPARE(script.asked().size(), 0); // modes 0 and 1 never ask

    // Mode 2 asks first; the queued answers make the first call refuse, leaving no folder, and the
    // second accept.
    script.no().yes();
    QVERIFY(!ForceFolder(box.path("m2"), 2));
    QVERIFY(!QDir(box.path("m2")).exists());
    QVERIFY(ForceFolder(box.path("m2"), 2));
    QVERIFY(QDir(box.path("m2")).exists());
    QCOMPARE(script.texts().first(), "Ordner neu erstellen (" + box.path("m2") + ")?");

    // A plain file named "file" blocks the path, so creation fails, and the error box, answered
    // with ok, names the folder.
    box.writeFile("file", "x");
    script.ok();
    QVERIFY(!ForceFolder(box.path("file/sub"), 1));
    QCOMPARE(script.texts().last(), "Der Ordner (" + box.path("file/sub") + ") kann nicht erstellt werden!");
}

void TstFiles::findFiles()
{
    Sandbox box;
    box.writeFile("f/a.txt", "1");
    box.writeFile("f/b.TXT", "1");
    box.writeFile("f/c.csv", "1");
    box.writeFile("f/sub/d.txt", "1");
    box.writeFile("f/sub/deeper/e.txt", "1");
    StrArray list;
    QCOMPARE(FindFiles(list, box.path("f/*.txt")), 2); // masks ignore case
    QCOMPARE(list, QStringList({box.path("f/a.txt"), box.path("f/b.TXT")}));
    list.clear();
    // Depth 0 stays inside f and matches the extension list, finding a.txt, b.TXT and c.csv but
    // nothing in sub.
    QCOMPARE(FindFiles(list, box.path("f/*"), 0, faFiles, "txt,csv"), 3);
    list.clear();
    QCOMPARE(FindFiles(list, box.path("f/*"), 1, faFiles, "txt"), 3); // a, b, sub/d
    QVERIFY(list.contains(box.path("f/sub/d.txt")));
    list.clear();
    // Depth 2 also reaches sub/deeper/e.txt, giving four.
    QCOMPARE(FindFiles(list, box.path("f/*"), 2, faFiles, "txt"), 4);
    list.clear();
    // faFolders lists folders instead of files; sub is the only one directly inside f.
    QCOMPARE(FindFiles(list, box.path("f/*"), 0, faFolders), 1);
    QCOMPARE(list, QStringList({box.path("f/sub")}));
}

void TstFiles::shellOpen()
{
    Sandbox box;
    QStringList opened;
    // The handler replaces the actual opening and records every target passed on to it.
    setShellOpenHandler([&](const QString &t) { opened.append(t); return true; });
    ShellOpen("https://www.kolvane.example/");
    // An empty target opens nothing, and "@" stands for the program file, as the expected list
    // shows.
    ShellOpen("");
    ShellOpen("@");
    setShellOpenHandler({});
    QCOMPARE(opened, QStringList({"https://www.kolvane.example/", ProgramFile()}));

    // Without a program to open it the user is told, with the address to open by hand.
    setShellOpenHandler([](const QString &) { return false; });
    ScriptedPrompter script;
    script.ok().ok();
    // For a mailto address the message names the mail program and shows the address without its
    // scheme; any other address names the web browser and is shown whole.
    QVERIFY(!OpenAddress("mailto:anna@kolvane.example"));
    QVERIFY(!OpenAddress("https://www.kolvane.example/news"));
    QVERIFY(!OpenAddress("")); // nothing to open: nothing to say
    // The handler is cleared again so that tests run after this one do not see it.
    setShellOpenHandler({});
    QCOMPARE(script.texts(), QStringList({"Es konnte kein E-Mail-Programm gestartet werden.\nBitte öffnen Sie diese "
                                          "Adresse selbst:\n\nanna@kolvane.example",
                                          "Es konnte kein Webbrowser gestartet werden.\nBitte öffnen Sie diese "
                                          "Adresse selbst:\n\nhttps://www.kolvane.example/news"}));
}

void TstFiles::fileVersion()
{
    Sandbox box;
    // The program's own version is four dot-separated numbers and equals AppVersion.
    QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(FileVersion()).hasMatch());
    QCOMPARE(FileVersion(), AppVersion());
    box.writeFile("plain.txt", "x");
    // A file without version information yields an empty string.
    QCOMPARE(FileVersion(box.path("plain.txt")), QString());
}

void TstFiles::addRecent()
{
    Sandbox box;
    StrArray list{"a", "b", "c", "d", "e"};
    // A new entry goes to the top, and the limit of 5 drops the last entry, e.
    AddRecent("n", list, {}, 5, 0);
    QCOMPARE(list, QStringList({"n", "a", "b", "c", "d"}));
    AddRecent("c", list, {}, 5, 0); // known entry with position 0: moved to the top
    QCOMPARE(list, QStringList({"c", "n", "a", "b", "d"}));
    AddRecent("a", list, {}, 5, 1); // known, not first, position not 0: nothing
    QCOMPARE(list, QStringList({"c", "n", "a", "b", "d"}));
    // Position -1 appends at the end, and a limit of 0 leaves the list untrimmed.
    AddRecent("z", list, {}, 0, -1); // appended, no limit
    QCOMPARE(list.last(), QString("z"));
    // An empty entry is ignored, so the list keeps its six items.
    AddRecent("", list, {}, 5, 0);
    QCOMPARE(list.size(), 6);
    // With a file name the list, trimmed to 3, is also saved into the document folder with CR LF
    // after every entry, the last one included.
    AddRecent("neu", list, "recent.txt", 3, 0);
    QCOMPARE(box.readFile("Documents/Kolvane/recent.txt"), QByteArray("neu\r\nc\r\nn\r\n"));
}

void TstFiles::addRecentSaveFails()
{
    Sandbox box;
    ScriptedPrompter script;
    script.ok();
    box.writeFile("file", "x");
    StrArray list;
    // Saving fails because the path runs through a file; the entry is still added, and the error
    // box is shown once.
    AddRecent("a", list, box.path("file/recent.txt"), 5, 0);
    QCOMPARE(list, QStringList({"a"}));
    QCOMPARE(script.texts(), QStringList({"Datei kann nicht gesichert werden!"}));
}

// A write the disk refuses (no file may grow) while the bytes wait in the buffer: the old file
// stays, and no temporary is left beside it.
void TstFiles::commitSeesAFailedWrite()
{
    Sandbox box;
    box.writeFile("rechnung.txt", "alt");
    // QSaveFile writes into a temporary file and replaces the target only on commit.
    QSaveFile file(box.path("rechnung.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    bool committed = true;
    {
        // The growth block lasts only for this scope, while the disk refuses writes that would
        // enlarge a file.
        NoFileGrowth full;
        QVERIFY(full.active());
        // The write only fills QSaveFile's buffer and so reports all 12 bytes; the refusal shows
        // up when CommitSaveFile flushes.
        QCOMPARE(file.write("neuer Inhalt"), qint64(12));
        committed = CommitSaveFile(file);
    }
    QVERIFY(!committed);
    QCOMPARE(box.readFile("rechnung.txt"), QByteArray("alt"));
    // Only the original is left, so the temporary was removed after the failed commit.
    QCOMPARE(QDir(box.root()).entryList(QDir::Files), QStringList({"rechnung.txt"}));
}

// The two forms of an atomic write: the bytes at once, or through a writer in parts.
void writeBoth(const QString &form, const QString &file, const QByteArray &bytes)
{
    if (form == "bytes")
        WriteFileAtomically(file, bytes);
    else
        WriteFileAtomically(file, [&bytes](QIODevice &d) {
            d.write(bytes.left(3));
            d.write(bytes.mid(3));
        });
}

void TstFiles::writeAtomically_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("bytes") << "bytes";
    QTest::newRow("writer") << "writer";
}

void TstFiles::writeAtomically()
{
    QFETCH(QString, form);
    Sandbox box;
    box.writeFile("rechnung.txt", "alter Inhalt, länger als der neue");
    // The shorter new content replaces the old one completely, with no leftover tail.
    writeBoth(form, box.path("rechnung.txt"), "neu");
    QCOMPARE(box.readFile("rechnung.txt"), QByteArray("neu"));
    // A file that did not exist before is created the same way.
    writeBoth(form, box.path("neu.txt"), "Rechnung");
    QCOMPARE(box.readFile("neu.txt"), QByteArray("Rechnung"));
    // No temporary files remain beside the two targets.
    QCOMPARE(QDir(box.root()).entryList(QDir::Files), QStringList({"neu.txt", "rechnung.txt"}));
}

// A folder that cannot be written (read-only; root, who writes there anyway, meets a full
// disk instead) or a path running through a file: IoError with the German cause, the old file
// as it was, nothing left beside it.
void TstFiles::writeAtomicallyFails_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("error");
    // For root, folder permissions do not stop the write, so file growth is blocked instead and
    // EFBIG is expected; other users get EACCES from the read-only folder.
    const int readOnly = geteuid() == 0 ? EFBIG : EACCES;
    QTest::newRow("read-only folder, bytes") << "bytes" << "ordner/rechnung.txt" << readOnly;
    QTest::newRow("read-only folder, writer") << "writer" << "ordner/rechnung.txt" << readOnly;
    // Here the folder keeps its permissions; the path treats the existing rechnung.txt as a
    // folder, which gives ENOTDIR.
    QTest::newRow("path through a file") << "bytes" << "ordner/rechnung.txt/neu.txt" << ENOTDIR;
}

void TstFiles::writeAtomicallyFails()
{
    QFETCH(QString, form);
    QFETCH(QString, target);
    QFETCH(int, error);
    Sandbox box;
    box.writeFile("ordner/rechnung.txt", "alter Inhalt");
    const QString folder = box.path("ordner");
    // The optional creates the growth block only in the EFBIG case and lets it end before the
    // checks.
    std::optional<NoFileGrowth> full;
    if (error != ENOTDIR) {
        // Owner read and execute only: the folder can be entered and listed, but no file can be
        // created in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        if (error == EFBIG)
            full.emplace();
    }
    QString message;
    try {
        writeBoth(form, box.path(target), "neuer Inhalt");
    } catch (const IoError &e) {
        message = e.message();
    }
    // The growth block and the read-only mode are both lifted before the checks, because a failing
    // QCOMPARE returns from the test and would leave them in place.
    full.reset();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An empty cause would let the message comparison pass without checking the cause at all.
    QVERIFY(!ErrnoCause(error).isEmpty());
    // The path appears with native separators, and the message ends with the German text for the
    // errno value.
    QCOMPARE(message, "Die Datei " + QDir::toNativeSeparators(box.path(target)) +
                          " kann nicht geschrieben werden: " + ErrnoCause(error));
    QCOMPARE(box.readFile("ordner/rechnung.txt"), QByteArray("alter Inhalt"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"rechnung.txt"}));
}

// What the writer raises travels on; the half-written new file never takes the old one's place.
void TstFiles::writerThatRaisesKeepsTheOldFile()
{
    Sandbox box;
    box.writeFile("rechnung.txt", "alter Inhalt");
    // The Error raised inside the writer leaves WriteFileAtomically as an Error.
    QVERIFY_THROWS_EXCEPTION(Error, WriteFileAtomically(box.path("rechnung.txt"), [](QIODevice &d) {
                                 d.write("die Hälfte");
                                 RaiseError("Abbruch");
                             }));
    QCOMPARE(box.readFile("rechnung.txt"), QByteArray("alter Inhalt"));
    QCOMPARE(QDir(box.root()).entryList(QDir::Files), QStringList({"rechnung.txt"}));
}

void TstFiles::readWholeFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("failure"); // empty: the usual text
    QTest::addColumn<QString>("expected"); // %1 the name, %2 the cause of ENOENT
    // The file's bytes come back unchanged, CR LF included.
    QTest::newRow("present") << "rechnung.txt" << "" << "Rechnung\r\n";
    QTest::newRow("missing") << "fehlt.txt" << ""
                             << "Die Datei %1 kann nicht gelesen werden: %2";
    // The file name itself contains "%2", which must appear literally in the message rather than
    // being replaced by the cause.
    QTest::newRow("missing, a name with a percent sign") << "Rabatt 100%2.txt" << ""
                                                         << "Die Datei %1 kann nicht gelesen werden: %2";
    // A caller's text with %1 and %2 replaces the usual message and is filled with the path and
    // the cause.
    QTest::newRow("missing, the caller's text") << "fehlt.fr3" << "Die Vorlage \"%1\" fehlt (%2)."
                                                << "Die Vorlage \"%1\" fehlt (%2).";
}

void TstFiles::readWholeFile()
{
    QFETCH(QString, name);
    QFETCH(QString, failure);
    QFETCH(QString, expected);
    Sandbox box;
    box.writeFile("rechnung.txt", "Rechnung\r\n");
    const QString path = box.path(name);
    QString got;
    try {
        // An empty failure column selects the one-argument overload, which uses the usual message.
        got = QString::fromUtf8(failure.isEmpty() ? ReadWholeFile(path) : ReadWholeFile(path, failure));
    } catch (const IoError &e) {
        got = e.message();
    }
    // the cause first: the name may hold "%2" itself
    QCOMPARE(got, QString(expected)
                      .replace("%2", ErrnoCause(ENOENT))
                      .replace("%1", QDir::toNativeSeparators(path)));
}

QTEST_GUILESS_MAIN(TstFiles)
#include "tst_files.moc"
