// Failures told in English by the system, SQLite, Qt's file classes and the workbook writer read
// as one German cause; the technical text stays below only where it says more.
#include "causes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

// Each row feeds a known failure text into a cause function and compares the whole German result.
class TstCauses : public QObject {
    Q_OBJECT
private slots:
    void sqlite_data();
    void sqlite();
    void texts_data();
    void texts();
    void fileOfAMissingFolder();
};

void TstCauses::sqlite_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("cause");
    // code is SQLite's result code; 2067 = 19 + 8 × 256 and 1299 = 19 + 5 × 256 are extended codes
    // over the constraint code 19, so both forms must be understood.
    QTest::newRow("not a database") << 26 << "file is not a database" << "Die Datei ist keine Datenbank oder ist beschädigt.";
    QTest::newRow("malformed") << 11 << "database disk image is malformed" << "Die Datenbankdatei ist beschädigt.";
    QTest::newRow("locked") << 5 << "database is locked"
                            << "Die Datenbank wird gerade von einem anderen Programm benutzt; bitte später noch einmal versuchen.";
    QTest::newRow("read-only") << 8 << "attempt to write a readonly database"
                               << "Die Datenbank kann nur gelesen werden: die Datei oder ihr Ordner ist schreibgeschützt.";
    QTest::newRow("disk full") << 13 << "database or disk is full" << "Auf dem Datenträger ist kein Platz mehr.";
    QTest::newRow("unique, extended code") << 2067 << "UNIQUE constraint failed: Adresse.AdrNr"
                                           << "Der Wert von AdrNr (Tabelle Adresse) ist schon vergeben; er darf nur einmal vorkommen.";
    // Table and columns come from the message text: several columns are listed in order and joined
    // by a comma, and the table is named once.
    QTest::newRow("unique, two columns") << 19 << "UNIQUE constraint failed: Titel.Name, Titel.Nr"
                                         << "Der Wert von Name, Nr (Tabelle Titel) ist schon vergeben; er darf nur einmal vorkommen.";
    QTest::newRow("not null") << 1299 << "NOT NULL constraint failed: MwSt.Satz" << "Das Feld Satz (Tabelle MwSt) braucht einen Wert.";
    // The two code 1 rows differ only in the message: a missing table gets its own cause, anything
    // else the general one, and both keep the SQLite text after a blank line.
    QTest::newRow("missing table") << 1 << "no such table: Kontxt"
                                   << "Der Datenbank fehlt eine Tabelle oder Spalte; sie gehört zu einer anderen Version oder "
                                      "einem anderen Programm.\n\nTechnische Angabe: no such table: Kontxt";
    QTest::newRow("unknown") << 1 << "near \"selct\": syntax error"
                             << "Die Datenbank meldet einen Fehler.\n\nTechnische Angabe: near \"selct\": syntax error";
}

void TstCauses::sqlite()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, cause);
    QCOMPARE(SqliteCause(code, message), cause);
}

void TstCauses::texts_data()
{
    QTest::addColumn<QString>("technical");
    QTest::addColumn<int>("error"); // errno after the failure
    QTest::addColumn<QString>("cause");
    // Qt's file classes report these English texts, so no errno is needed for them.
    QTest::newRow("Qt: permission") << "Permission denied" << 0 << "Der Zugriff wurde verweigert; es fehlen die Rechte dazu.";
    QTest::newRow("Qt: no space") << "No space left on device" << 0 << "Auf dem Datenträger ist kein Platz mehr.";
    // strerror gives the platform's own wording, so these rows hold on whatever C library the
    // tests run with.
    QTest::newRow("strerror: read-only") << QString::fromLocal8Bit(std::strerror(EROFS)) << 0 << "Der Datenträger ist schreibgeschützt.";
    QTest::newRow("strerror: too large") << QString::fromLocal8Bit(std::strerror(EFBIG)) << 0 << "Die Datei überschreitet die erlaubte Größe.";
    // The zip text gives no reason, so the errno decides: ENOSPC gives the disk-full cause, and 0
    // the general one with the text kept.
    QTest::newRow("zip, no space behind it") << "Zip generic error ZIP_ERRNO while creating the xlsx file." << ENOSPC
                                             << "Auf dem Datenträger ist kein Platz mehr.";
    QTest::newRow("zip, no reason known") << "Zip generic error ZIP_ERRNO while creating the xlsx file." << 0
                                          << "Die Datei konnte nicht fertig geschrieben werden.\n\nTechnische Angabe: Zip "
                                             "generic error ZIP_ERRNO while creating the xlsx file.";
    // The temporary-file failure names the folder first and then appends the cause that the errno
    // gives.
    QTest::newRow("workbook's temporary file")
        << "Error encountered when creating a tmpfile during file assembly." << ENOSPC
        << "Die Zwischendatei im temporären Ordner kann nicht geschrieben oder gelesen werden: Auf dem Datenträger ist "
           "kein Platz mehr.\n\nTechnische Angabe: Error encountered when creating a tmpfile during file assembly.";
    // A text with no known cause comes back unchanged, with no technical part added.
    QTest::newRow("unknown stays") << "Something else" << 0 << "Something else";
}

void TstCauses::texts()
{
    QFETCH(QString, technical);
    QFETCH(int, error);
    QFETCH(QString, cause);
    QCOMPARE(CauseText(technical, error), cause);
}

void TstCauses::fileOfAMissingFolder()
{
    QTemporaryDir dir;
    // The subfolder fehlt does not exist in the fresh temporary folder, so the open fails and
    // FileCause must read the reason from the QFile.
    QFile file(dir.filePath("fehlt/brief.rtf"));
    QVERIFY(!file.open(QIODevice::WriteOnly));
    QCOMPARE(FileCause(file), QString("Die Datei oder der Ordner ist nicht vorhanden."));
}

QTEST_MAIN(TstCauses)
#include "tst_causes.moc"
