// The settings file, name=value lists and the per-user store (also in portable mode).
#include "folders.h"
#include "errors.h"
#include "inifile.h"
#include "sandbox.h"
#include "settingsfile.h"
#include "userformats.h"
#include "userstore.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

// Each test builds a Sandbox, and the paths it checks show that the user's settings file lies
// under AppData and the "#p" folder under Programs, both inside box.root().
class TstSettings : public QObject {
    Q_OBJECT
private slots:
    void readDefaults();
    void writeAndRead();
    void writeSameValueLeavesFile();
    void writeKeepsOtherContent();
    void writeToUncreatableFolder();
    void listValues();
    void settingNames_data();
    void settingNames();
    void userStore();
    void userStoreMarkers();
    void userStorePortable();
    void installId();
    void formatsAtStart_data();
    void formatsAtStart();
};

void TstSettings::readDefaults()
{
    Sandbox box;
    // IniRead returns its default when the file, the section or the name is missing. An empty
    // section means the program's own section.
    QCOMPARE(IniRead({}, "RechNr", "0"), QString("0")); // no file
    box.writeFile("AppData/Kolvane/kolvane.ini", "[other]\r\nRechNr=1\r\n");
    QCOMPARE(IniRead({}, "RechNr", "0"), QString("0")); // no section
    QCOMPARE(IniRead("other", "Land", "CH"), QString("CH")); // no name
    // Section and name are matched regardless of case.
    QCOMPARE(IniRead("OTHER", "rechnr", "0"), QString("1")); // names ignore case
}

void TstSettings::writeAndRead()
{
    Sandbox box;
    // IniWrite also accepts an int. The text check below shows the default section comes first,
    // with CRLF line ends and names in write order.
    QVERIFY(IniWrite({}, "RechNr", 1));
    QVERIFY(IniWrite({}, "Land", "Schweiz"));
    QVERIFY(IniWrite("Maker", "Homepage", "https://x"));
    QCOMPARE(IniRead({}, "RechNr"), QString("1"));
    QCOMPARE(IniRead({}, "Land"), QString("Schweiz"));
    QCOMPARE(IniRead("Maker", "Homepage"), QString("https://x"));
    const QString text = QString::fromUtf8(box.readFile("AppData/Kolvane/kolvane.ini"));
    QVERIFY(text.startsWith("[kolvane]\r\nRechNr=1\r\nLand=Schweiz\r\n"));
    // another file in another folder
    QVERIFY(IniWrite("S", "a", "b", "#p", "other.ini"));
    QCOMPARE(IniRead("S", "a", {}, "#p", "other.ini"), QString("b"));
    QVERIFY(QFileInfo::exists(box.path("Programs/Kolvane/other.ini")));
}

// Making the file read-only means any real write would fail. Success together with an unchanged
// modification time shows that the text "15780518", equal to the int written before, is not
// written again.
void TstSettings::writeSameValueLeavesFile()
{
    Sandbox box;
    IniWrite({}, "FormColor", 15780518);
    const QString file = SettingsFileName();
    const QDateTime before = QFileInfo(file).lastModified();
    QFile f(file);
    QVERIFY(f.setPermissions(QFile::ReadOwner)); // a write would now fail
    // The wait is there so that a real write would change the modification time visibly.
    QTest::qWait(20);
    QVERIFY(IniWrite({}, "FormColor", "15780518"));
    QCOMPARE(QFileInfo(file).lastModified(), before);
    // Write permission is restored so the sandbox can remove the file.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// An existing value is replaced in its place, and a new name is added at the end of its section,
// before the blank line. The comment and the other section stay byte for byte.
void TstSettings::writeKeepsOtherContent()
{
    Sandbox box;
    box.writeFile("AppData/Kolvane/kolvane.ini",
                  "; Kommentar\r\n[kolvane]\r\nLand=CH\r\n\r\n[Maker]\r\nServer=s\r\n");
    IniWrite({}, "RechNr", "1");
    IniWrite({}, "Land", "DE");
    const QString text = QString::fromUtf8(box.readFile("AppData/Kolvane/kolvane.ini"));
    QCOMPARE(text, QString("; Kommentar\r\n[kolvane]\r\nLand=DE\r\nRechNr=1\r\n\r\n[Maker]\r\nServer=s\r\n"));
}

void TstSettings::writeToUncreatableFolder()
{
    Sandbox box;
    box.writeFile("blocker", "a file where a folder should be");
    // A file where a folder must be created makes IniWrite throw IoError rather than return false.
    QVERIFY_THROWS_EXCEPTION(IoError, IniWrite({}, "x", "1", box.path("blocker/sub"), "a.ini"));
}

// With 0 as the fourth argument, ListValue reads, and an empty or missing value gives the default.
// With 1 it writes: it replaces an entry, appends a new one, and removes the entry when the value
// is empty, which is why "Empty=" is gone at the end.
void TstSettings::listValues()
{
    StrArray list{"RgNrDisp=R-%d", "Empty="};
    QCOMPARE(ListValue(list, "RgNrDisp", "x", 0), QString("R-%d"));
    QCOMPARE(ListValue(list, "Empty", "def", 0), QString("def"));
    QCOMPARE(ListValue(list, "Missing", "def", 0), QString("def"));
    ListValue(list, "New", {}, 1, "v");
    ListValue(list, "RgNrDisp", {}, 1, "R%d");
    ListValue(list, "Empty", {}, 1, "");
    QCOMPARE(list, QStringList({"RgNrDisp=R%d", "New=v"}));
}

// SettingNameOf drops a leading "e", "ed" or "l" from a control name. Other prefixes, such as
// "cb", stay.
void TstSettings::settingNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("setting");
    QTest::newRow("e") << "eRgNrDisp" << "RgNrDisp";
    QTest::newRow("ed") << "edRechNr" << "RechNr";
    QTest::newRow("l") << "lTitle" << "Title";
    QTest::newRow("none") << "cbLand" << "cbLand";
}

void TstSettings::settingNames()
{
    QFETCH(QString, control);
    QFETCH(QString, setting);
    QCOMPARE(SettingNameOf(control), setting);
}

void TstSettings::userStore()
{
    Sandbox box;
    QCOMPARE(RegRead("#t\\Grid", "FormAdr", "none"), QString("none"));
    QVERIFY(RegWrite("#t\\Grid", "FormAdr", "Name;Ort"));
    QCOMPARE(RegRead("#t\\Grid", "FormAdr"), QString("Name;Ort"));
    // Writing a value equal to the stored one still returns true.
    QVERIFY(RegWrite("#t\\Grid", "FormAdr", "Name;Ort")); // equal: true without writing
    QVERIFY(RegWrite("#t\\Grid", "FormArt", "x"));
    QVERIFY(RegDelete("#t\\Grid", "FormAdr"));
    QCOMPARE(RegRead("#t\\Grid", "FormAdr", "gone"), QString("gone"));
    QCOMPARE(RegRead("#t\\Grid", "FormArt"), QString("x"));
    // RegDelete with no name removes the whole key, including FormArt.
    QVERIFY(RegDelete("#t\\Grid"));
    QCOMPARE(RegRead("#t\\Grid", "FormArt", "gone"), QString("gone"));
    QVERIFY(UserStoreLocation().startsWith(box.root()));
    // The user store lives inside the sandbox and leaves the settings file untouched.
    QVERIFY(!QFileInfo::exists(SettingsFileName())); // nothing went to the settings file
}

void TstSettings::userStoreMarkers()
{
    Sandbox box;
    // RegKeyPath expands the "#t", "#v" and "#n" markers into full key paths. A path that already
    // starts with a backslash passes through unchanged, and empty text gives the parent key with a
    // trailing backslash.
    QCOMPARE(RegKeyPath("#t\\Grid"), QString("\\Software\\Ostravik\\Kolvane\\Grid"));
    QCOMPARE(RegKeyPath("#v"), QString("\\Software\\Ostravik\\Kolvane\\Var"));
    QCOMPARE(RegKeyPath("#n"), QString("\\Software\\Ostravik\\kolvane"));
    QCOMPARE(RegKeyPath("\\Software\\Other"), QString("\\Software\\Other"));
    QCOMPARE(RegKeyPath(""), QString("\\Software\\Ostravik\\"));
}

void TstSettings::userStorePortable()
{
    Sandbox box;
    box.writeFile("Programs/Kolvane/kolvane.ini", "[kolvane]\r\nPortable=1\r\n");
    // The flag is set before resolving so that the check below takes the Portable=1 just written.
    setPortableFlag(-1);
    box.resolve();
    QVERIFY(IsPortable());
    QVERIFY(RegWrite("#t\\Grid", "FormAdr", "Name"));
    QVERIFY(RegWrite("", "AdrDB", "x.mdb"));
    QCOMPARE(RegRead("#t\\Grid", "FormAdr"), QString("Name"));
    // In portable mode, "#t\\Grid" becomes a section of the settings file, named after the part of
    // the key path below the parent key.
    QCOMPARE(IniRead("Kolvane\\Grid", "FormAdr"), QString("Name"));
    QCOMPARE(IniRead({}, "AdrDB"), QString("x.mdb")); // empty key: default section
    QVERIFY(RegDelete("#t\\Grid", "FormAdr"));
    // Deleting writes an empty value instead of removing the name, so the default is not returned.
    QCOMPARE(IniRead("Kolvane\\Grid", "FormAdr", "none"), QString()); // deleting writes empty
    // The separate user store is never created in portable mode.
    QVERIFY(!QFileInfo::exists(UserStoreLocation()));
}

void TstSettings::installId()
{
    Sandbox box;
    // InstallId is a braced, upper-case identifier. It stays the same across calls and is stored
    // as the unnamed value of the program key.
    const QString id = InstallId();
    QVERIFY(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")
                .match(id)
                .hasMatch());
    QCOMPARE(InstallId(), id);
    QCOMPARE(RegRead({}, {}), id); // the program key's unnamed value
}

void TstSettings::formatsAtStart_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("expected"); // decimal, thousands, date, time
    // Each expected value joins the decimal mark, thousands mark, date format and time format
    // between bars.
    QTest::newRow("no settings: German") << QByteArray() << "|,|.|dd.MM.yyyy|HH:mm:ss|";
    QTest::newRow("own formats") << QByteArray("[kolvane]\r\nDezimalzeichen=.\r\nTausenderzeichen='\r\n"
                                               "Datumsformat=yyyy-MM-dd\r\nZeitformat=HH:mm\r\n")
                                 << "|.|'|yyyy-MM-dd|HH:mm|";
    // Equal decimal and thousands marks are refused, and German formats are kept for both.
    QTest::newRow("same marks keep German") << QByteArray("[kolvane]\r\nDezimalzeichen=,\r\nTausenderzeichen=,\r\n")
                                            << "|,|.|dd.MM.yyyy|HH:mm:ss|";
    // A date format with a two-digit year is refused too.
    QTest::newRow("two-digit year keeps German") << QByteArray("[kolvane]\r\nDatumsformat=dd.MM.yy\r\n")
                                                 << "|,|.|dd.MM.yyyy|HH:mm:ss|";
}

// The program's formats come from its settings, German by default, whatever the language of
// the process: under an English locale "7,0" must not read as 70.
void TstSettings::formatsAtStart()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, expected);
    Sandbox box;
    if (!ini.isEmpty())
        box.writeFile("AppData/Kolvane/kolvane.ini", ini);
    // The default locale is saved and restored before the checks, so the English locale set here
    // does not leak into later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The formats are first set to English so that StartupInit has to replace them.
    setUserFormats(UserFormats::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    StartupInit(false);
    QLocale::setDefault(before);
    const UserFormats &f = userFormats();
    // arg with two strings fills %3 and %4 in a single call.
    QCOMPARE(QString("|%1|%2|%3|%4|").arg(f.decimalSeparator).arg(f.thousandSeparator).arg(f.shortDateFormat, f.timeFormat),
             expected);
}

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
