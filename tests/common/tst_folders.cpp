// Folder resolution, portable mode, path expansion and short paths.
#include "folders.h"
#include "paths.h"
#include "sandbox.h"
#include "settingsfile.h"

#include <QDir>
#include <QTest>

#include <clocale>
#include <cstdio>

// Each slot resolves folders inside its own Sandbox; setFolderBases and setPortableFlag change the
// inputs, and box.resolve recomputes the folders from them.
class TstFolders : public QObject {
    Q_OBJECT
private slots:
    void standardFolders();
    void noDocumentsFolder();
    void noAppDataFolder();
    void portableMode();
    void expandFile_data();
    void expandFile();
    void expandParentAgainstFolder();
    void expandFolder();
    void shortPath_data();
    void shortPath();
    void startupTakesTheCNumberForm();
};

void TstFolders::standardFolders()
{
    // The sandbox points the folder bases into its own tree, and every folder path returned ends
    // with a slash.
    Sandbox box;
    QCOMPARE(DocFolder(), box.path("Documents/Kolvane/"));
    QCOMPARE(DataFolder(), box.path("AppData/Kolvane/"));
    QCOMPARE(ProgramFolder(), box.path("Programs/Kolvane/"));
    QVERIFY(QDir(DocFolder()).exists());
    QVERIFY(QDir(DataFolder()).exists());
    QCOMPARE(QDir::currentPath() + "/", DocFolder()); // the document folder is current
    QVERIFY(!IsPortable());
    // Outside portable mode the settings file lies in the data folder.
    QCOMPARE(SettingsFileName(), box.path("AppData/Kolvane/kolvane.ini"));
}

void TstFolders::noDocumentsFolder()
{
    Sandbox box;
    // Starting from the sandbox bases, only the documents base is pointed at a folder that does
    // not exist; resolve then recomputes the folders.
    FolderBases b = box.bases();
    b.documents = box.path("missing");
    setFolderBases(b);
    box.resolve();
    // The document folder falls back to data under the program folder, and relative file names
    // expand there.
    QCOMPARE(DocFolder(), box.path("Programs/Kolvane/data/"));
    QCOMPARE(ExpandFilePath("auftrag.auf"), box.path("Programs/Kolvane/data/auftrag.auf"));
}

void TstFolders::noAppDataFolder()
{
    Sandbox box;
    FolderBases b = box.bases();
    b.appData = box.path("missing");
    setFolderBases(b);
    box.resolve();
    // Without an application-data base, the data folder falls back to the document folder.
    QCOMPARE(DataFolder(), box.path("Documents/Kolvane/"));
}

void TstFolders::portableMode()
{
    Sandbox box;
    box.writeFile("Programs/Kolvane/kolvane.ini", "[kolvane]\r\nPortable=1\r\n");
    // -1 makes the next resolve read the flag from the settings file in the program folder.
    setPortableFlag(-1);
    box.resolve();
    QVERIFY(IsPortable());
    // In portable mode documents go to data under the program folder, which is created if missing,
    // while data and settings live in the program folder itself.
    QCOMPARE(DocFolder(), box.path("Programs/Kolvane/data/"));
    QCOMPARE(DataFolder(), box.path("Programs/Kolvane/"));
    QCOMPARE(SettingsFileName(), box.path("Programs/Kolvane/kolvane.ini"));
    QVERIFY(QDir(box.path("Programs/Kolvane/data")).exists());

    // The flag is read once: changing the file later does not switch modes.
    box.writeFile("Programs/Kolvane/kolvane.ini", "[kolvane]\r\nPortable=0\r\n");
    box.resolve();
    QVERIFY(IsPortable());
}

void TstFolders::expandFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected"); // relative to the sandbox
    // An empty folder or "*" means the document folder, "**" the data folder and "#p" the program
    // folder.
    QTest::newRow("document folder") << "auftrag.auf" << "" << "Documents/Kolvane/auftrag.auf";
    QTest::newRow("star") << "auftrag.auf" << "*" << "Documents/Kolvane/auftrag.auf";
    QTest::newRow("data folder") << "x.txt" << "**" << "AppData/Kolvane/x.txt";
    QTest::newRow("program folder") << "x.txt" << "#p" << "Programs/Kolvane/x.txt";
    // A name of only ".ini" becomes the settings file in the given folder.
    QTest::newRow("settings file") << ".ini" << "**" << "AppData/Kolvane/kolvane.ini";
    // A marker at the start of the path overrides the folder argument.
    QTest::newRow("marker doc") << "*doc*sub/a.fr3" << "#p" << "Documents/Kolvane/sub/a.fr3";
    QTest::newRow("marker path in folder") << "r.fr3" << "*path*reports" << "Programs/Kolvane/reports/r.fr3";
    QTest::newRow("stored backslashes") << "sub\\a.txt" << "" << "Documents/Kolvane/sub/a.txt";
    // The folder argument ends in a name with an extension, so it is treated as a file and only
    // its folder is used.
    QTest::newRow("folder naming a file") << "b.txt" << "*dat*kolvane.ini" << "AppData/Kolvane/b.txt";
    // An empty path yields the program file.
    QTest::newRow("empty is the program") << "" << "" << "Programs/Kolvane/kolvane";
}

void TstFolders::expandFile()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    Sandbox box;
    QCOMPARE(ExpandFilePath(path, folder), box.path(expected));
}

void TstFolders::expandParentAgainstFolder()
{
    Sandbox box;
    // ".." steps are resolved against the folder, and backslashes count as separators.
    QCOMPARE(ExpandFilePath("..\\x.txt", "/a/b"), QString("/a/x.txt"));
    QCOMPARE(ExpandFilePath("../../x.txt", "/a/b/"), QString("/x.txt"));
    QCOMPARE(ExpandFilePath("/abs/x.txt", "/a/b"), QString("/abs/x.txt"));
    QCOMPARE(ExpandFilePath("x.txt", "/a/b"), QString("/a/b/x.txt"));
}

void TstFolders::expandFolder()
{
    Sandbox box;
    QCOMPARE(ExpandFolderPath("reports"), box.path("Documents/Kolvane/reports/"));
    QCOMPARE(ExpandFolderPath("", "**"), box.path("AppData/Kolvane/"));
    // With the third argument true, the last part is a file name and is dropped.
    QCOMPARE(ExpandFolderPath("sub/file.txt", "#p", true), box.path("Programs/Kolvane/sub/"));
    QCOMPARE(ExpandFolderPath(".hidden", "/a"), QString("/a/.hidden/")); // no extension rule
}

void TstFolders::shortPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    const QString longPath = "/home/anna/Dokumente/Kolvane/Kunden/Archiv/2026/Dezember/auftrag.auf";
    // The head up to the first separator is kept, and "/..." stands in for as many leading folders
    // as needed: the result is 52 characters, and keeping Dokumente as well would make it 62, over
    // 60.
    QTest::newRow("long") << longPath << 60 << "/.../Kolvane/Kunden/Archiv/2026/Dezember/auftrag.auf";
    QTest::newRow("shorter than width") << "/a/b.auf" << 60 << "/a/b.auf";
    // When even the shortened form cannot fit, the path comes back unchanged.
    QTest::newRow("tiny width") << longPath << 4 << longPath;
    // For this relative path the head "da" is kept: "da/.../auftrag.auf" is 18 characters, and
    // adding the next folder would exceed 20.
    QTest::newRow("relative") << "data/Kunden/Archiv/2026/auftrag.auf" << 20 << "da/.../auftrag.auf";
}

void TstFolders::shortPath()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const QString s = ShortPath(path, width);
    QCOMPARE(s, expected);
    // Whatever the width, the result is never longer than the larger of the width and the original
    // length.
    QVERIFY(s.size() <= std::max(width, int(path.size())));
}

void TstFolders::startupTakesTheCNumberForm()
{
    // A German desktop's locale, as Qt's application object takes it from the environment.
    QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "de_DE.UTF-8 is missing: scripts/setup.sh generates it");
    Sandbox box;
    // After StartupInit, the C library writes and reads numbers with a dot, although the German
    // locale uses a comma.
    StartupInit(false);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 0.09);
    const double read = std::strtod("12.5", nullptr);
    // The C locale is restored before the comparisons, because a failing QCOMPARE returns early
    // and would otherwise leave the German locale in place for the following tests.
    std::setlocale(LC_ALL, "C");
    QCOMPARE(QByteArray(text), QByteArray("0.09"));
    QCOMPARE(read, 12.5);
}

QTEST_GUILESS_MAIN(TstFolders)
#include "tst_folders.moc"
