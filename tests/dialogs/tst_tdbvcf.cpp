// vCard exchange on a real database file: the address page's and the invoice's field maps,
// the clipboard formats, export and import through files, real cards of versions 2.1, 3.0 and
// 4.0, cards without END, and a write that cannot take the file's lock.
#include "databasefixture.h"
#include "dbact.h"
#include "dialogscript.h"
#include "errors.h"
#include "scriptedprompter.h"
#include "tdbm.h"
#include "tdbvcf.h"
#include "vcardexchange.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

// Exercises the vCard window through its public click handlers against a fresh database fixture
// per test, checking what reaches the clipboard, the exported files and the Adresse and Auftrag
// rows. A ScriptedPrompter queues, in order, the answers (ok, yes, no, a chosen file) that the
// window's messages and file dialogs take, and records what was shown. DialogScript handles the
// cases where the window runs modally. Each test first calls prepare or exec with a dataset and a
// field map, then presses buttons. It then reads the results straight from the file with SQL, so
// only posted rows count. The global dbVcf and the clipboard are reset in init, so no window state
// carries from one test to the next.
class TstTdbVcf : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pageButtonOpensWindow();
    void copyOffersThreeFormats();
    void showAndCopyAllCount();
    void exportThenImportKeepsValues();
    void realCardsImport_data();
    void realCardsImport();
    void cardFolderStoresTable_data();
    void cardFolderStoresTable();
    void birthdayWithoutYearInTextField();
    void windowShowsLog();
    void pasteReadsVCardFormats_data();
    void pasteReadsVCardFormats();
    void pasteWithoutCardIsEmpty();
    void cardWithoutEndIsPosted();
    void unreadableBirthdayStaysEmpty();
    void invoiceMapFillsOnlyAddress();
    void lockedFileImportsNothingHalf();
    void exportToUnwritableFolderTells();
    void cancelledDialogsDoNothing();

private:
    void addAddress(const QMap<QString, QVariant> &values);
    // Counts rows in the file itself, so a record still open in the dataset is not counted.
    int addressCount() { return m_fx->fileValue("SELECT count(*) FROM Adresse").toInt(); }
    // The field name goes into the SQL text in brackets and must be a real column; the person's
    // name is bound as a parameter.
    QVariant addressValue(const QString &field, const QString &name)
    {
        return m_fx->fileValue("SELECT [" + field + "] FROM Adresse WHERE Name = ?", {name});
    }

    // What the address page's "VCard" button does.
    static void openFromAddressPage() { dbVcf->exec(&DBM->aAdresse, AddressVCardMap(), true); }
    // Owns the fixture; it is replaced in init and released in cleanup after dbVcf is cleared.
    std::unique_ptr<DatabaseFixture> m_fx;
    // QTest runs every slot on one object, so this folder and the files in it live across all
    // tests and data rows.
    QTemporaryDir m_dir;
};

void TstTdbVcf::init()
{
    // A new fixture per test starts with an empty Adresse table, which the count checks (e.g.
    // three added, "3 VCards copied") rely on.
    m_fx = std::make_unique<DatabaseFixture>();
    // A new window per test, so its Log, its visible buttons and its prepared dataset do not leak
    // between tests.
    dbVcf = new TdbVcf(m_fx->host());
    // Emptied so each paste test sees only the text or MIME data it sets itself.
    QApplication::clipboard()->clear();
}

void TstTdbVcf::cleanup()
{
    // The global is cleared before the fixture goes, so nothing reaches the window after its host
    // and database are torn down.
    dbVcf = nullptr;
    m_fx.reset();
}

// Inserts through the same dataset actions the page uses; the map iterates its keys in sorted
// order. A failing QVERIFY here returns only from this helper, not from the calling test.
void TstTdbVcf::addAddress(const QMap<QString, QVariant> &values)
{
    db::Dataset *ds = &DBM->aAdresse;
    QVERIFY(dbAct(ds, "new", 2));
    for (auto it = values.begin(); it != values.end(); ++it)
        ds->fieldByName(it.key())->setValue(it.value());
    QVERIFY(dbAct(ds, "post", 2));
}

// The window runs modally here, so the inspect callback must press Close itself or exec would
// never return.
void TstTdbVcf::pageButtonOpensWindow()
{
    DialogScript script;
    script.inspect([](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("VCard"));
        QVERIFY(findButton(d, "Past (insert)")->isVisibleTo(&d));
        QVERIFY(findButton(d, "VCard import")->isVisibleTo(&d));
        findButton(d, "Close")->click();
    });
    openFromAddressPage();
    // The window was shown exactly once; its buttons are listed in the order the window holds
    // them.
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen()[0].buttons,
             QStringList({"Show", "Copy", "Copy (all)", "VCard export", "VCard export (all)", "Past (insert)",
                          "VCard import", "Close"}));
    // With the third argument false and an empty map, the window opens without the reading
    // actions.
    dbVcf->exec(&DBM->aAdresse, {}, false); // without reading: the two buttons are hidden
    QVERIFY(!dbVcf->btPast->isVisibleTo(dbVcf));
    QVERIFY(!dbVcf->btImp->isVisibleTo(dbVcf));
}

// Field values with separators and umlauts must come out escaped and tagged as UTF-8, offered
// under three clipboard formats.
void TstTdbVcf::copyOffersThreeFormats()
{
    addAddress({{"Firma", "Müller; Söhne, KG"}, {"Name", "Müller"}, {"Vorname", "Jürgen"}, {"Ort", "Köln"}});
    ScriptedPrompter prompts;
    // One queued ok answers the count message.
    prompts.ok();
    dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
    // false copies only the current record.
    dbVcf->btCopyClick(false);
    QCOMPARE(prompts.texts(), QStringList({"1 VCards copied"}));
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    QVERIFY(mime->hasFormat("text/vcard"));
    QVERIFY(mime->hasFormat("text/x-vcard"));
    const QString text = mime->text();
    // Both vCard MIME types carry the same UTF-8 bytes as the plain text.
    QCOMPARE(QString::fromUtf8(mime->data("text/vcard")), text);
    QCOMPARE(QString::fromUtf8(mime->data("text/x-vcard")), text);
    // Semicolon and comma separate components in a vCard value, so inside ORG they are escaped
    // with a backslash; the non-ASCII value gets CHARSET=UTF-8.
    QVERIFY(text.contains("ORG;CHARSET=UTF-8:Müller\\; Söhne\\, KG\r\n"));
    QVERIFY(text.contains("N;CHARSET=UTF-8:Müller;Jürgen\r\n"));
}

// Show covers the current record only; Copy (all) walks every row and puts the cursor back.
void TstTdbVcf::showAndCopyAllCount()
{
    addAddress({{"Name", "Eins"}});
    addAddress({{"Name", "Zwei"}, {"TelefonG", "0711 1"}});
    addAddress({{"Name", "Drei"}});
    ScriptedPrompter prompts;
    prompts.ok().ok();
    dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
    // Moves the cursor to the second row so Show has to use it and not the first.
    DBM->aAdresse.locate("Name", {"Zwei"});
    dbVcf->btShowClick();
    // Show uses bare newlines, not CRLF. Empty fields are left out except ADR, which keeps all six
    // separators; the ASCII-only N gets no CHARSET, and TelefonG becomes TEL;WORK.
    QCOMPARE(prompts.asked()[0].text,
             QString("BEGIN:VCARD\nVERSION:2.1\nN:Zwei;\nFN:Zwei\nADR:;;;;;;\nTEL;WORK:0711 1\nEND:VCARD"));
    // true copies all three rows, and the count message takes the second queued ok.
    dbVcf->btCopyClick(true);
    QCOMPARE(prompts.texts().last(), QString("3 VCards copied"));
    QCOMPARE(QApplication::clipboard()->text().count("BEGIN:VCARD"), 3);
    // After walking all rows the cursor is back on the row it started from.
    QCOMPARE(DBM->aAdresse.fieldByName("Name")->asString(), QString("Zwei")); // the cursor stayed
}

// A round trip through a file: every mapped field, escapes and the birthday must survive export
// and import.
void TstTdbVcf::exportThenImportKeepsValues()
{
    addAddress({{"Firma", "A; B, C"},
                {"Anrede", "Dr."},
                {"Zusatz", "Postfach 10 20"},
                {"Notizen", "Erste Zeile\r\nZweite; Zeile"},
                {"Name", "Grüßer"},
                {"Vorname", "Jörg"},
                {"Strasse", "Königstraße 7"},
                {"PLZ", "70173"},
                {"Ort", "Stuttgart"},
                {"Land", "D"},
                {"TelefonP", "0711 2"},
                {"TelefonG", "0711 3"},
                {"Mobile", "0172 4"},
                {"Fax", "0711 5"},
                {"EMail", "j@g.de"},
                {"URL", "http://g.de/?a=1"},
                {"Geburtsdat", QDateTime(QDate(1965, 7, 3), QTime(0, 0))}});
    const QString file = m_dir.filePath("adressen.vcf");
    ScriptedPrompter prompts;
    // The queued file answers the save dialog; the ok answers the count message.
    prompts.chooseFile(file).ok();
    dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
    dbVcf->btExpClick(true);
    QCOMPARE(prompts.texts(), QStringList({"1 VCards exported"}));
    // The filter is passed as description, then "|", then the pattern.
    QCOMPARE(prompts.filesAsked()[0].filter, QString("VCard (*.vcf)|*.vcf"));
    QCOMPARE(prompts.filesAsked()[0].defaultExtension, QString("vcf"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // N is family;given;middle;prefix, so Anrede lands in the fourth component and the third stays
    // empty.
    QVERIFY(bytes.contains("N;CHARSET=UTF-8:Gr\xc3\xbc\xc3\x9f" "er;J\xc3\xb6rg;;Dr.\r\n"));
    // FN is built as Anrede, Vorname, Name, separated by spaces.
    QVERIFY(bytes.contains("FN;CHARSET=UTF-8:Dr. J\xc3\xb6rg Gr\xc3\xbc\xc3\x9f" "er\r\n"));
    // Zusatz fills ADR's first component, then empty extended, street, city, empty region, postal
    // code, country.
    QVERIFY(bytes.contains("ADR;CHARSET=UTF-8:Postfach 10 20;;K\xc3\xb6nigstra\xc3\x9f" "e 7;Stuttgart;;70173;D\r\n"));
    // The CRLF in the notes is written as the \n escape and the semicolon is escaped, so the value
    // stays on one line.
    QVERIFY(bytes.contains("NOTE:Erste Zeile\\nZweite\\; Zeile\r\n"));

    // The exported address is read back as a second one with the same values.
    prompts.chooseFile(file).yes().ok();
    dbVcf->btImpClick();
    QCOMPARE(prompts.texts().last(), QString("1 VCards imported"));
    // Index 0 is the export's count message, so index 1 is the import's question.
    QCOMPARE(prompts.texts()[1], QString("VCards import?"));
    QCOMPARE(m_fx->fileValue("SELECT count(*) FROM Adresse WHERE Name = 'Grüßer'").toInt(), 2);
    const QString columns =
        "Firma,Anrede,Vorname,Zusatz,Strasse,PLZ,Ort,Land,TelefonP,TelefonG,Mobile,Fax,EMail,URL,Geburtsdat,Notizen";
    // DISTINCT over every mapped column but Name gives one row, so the re-read row equals the
    // original field by field.
    QCOMPARE(m_fx->fileValue("SELECT count(*) FROM (SELECT DISTINCT " + columns + " FROM Adresse)").toInt(), 1);
    QCOMPARE(addressValue("Firma", "Grüßer").toString(), QString("A; B, C"));
    // A birthday is stored as a date-time at midnight.
    QCOMPARE(addressValue("Geburtsdat", "Grüßer").toString(), QString("1965-07-03 00:00:00"));
    // The \n escape turns back into CRLF on import.
    QCOMPARE(addressValue("Notizen", "Grüßer").toString(), QString("Erste Zeile\r\nZweite; Zeile"));
    QCOMPARE(prompts.unexpected(), 0);
}

// Real cards of three versions must land in the right columns; values follow the column order
// given below.
void TstTdbVcf::realCardsImport_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("values"); // Firma|Vorname|Strasse|PLZ|Ort|Land|TelefonP|TelefonG|Mobile|Fax|EMail|URL|Geburtsdat
    QTest::newRow("3.0") << "apple30.vcf" << "Müller"
                         << QStringList{"Bäckerei Müller GmbH", "Jürgen", "Hauptstraße 5", "50667", "Köln",
                                        "Deutschland", "+49 221 112233", "+49 221 998877", "+49 171 1234567",
                                        "+49 221 998878",
                                        "juergen@baeckerei-mueller.de", "https://www.baeckerei-mueller.de/?a=1&b=2",
                                        "1970-01-31 00:00:00"};
    // This card's birthday has no year, so Geburtsdat stays empty; it has no work phone or fax
    // either.
    QTest::newRow("4.0") << "rfc6350_40.vcf" << "Schäfer"
                         << QStringList{"Schäfer & Söhne", "Anna", "Gartenweg 12", "80331", "München", "Deutschland",
                                        "+49-89-123456", "", "+49-160-555000", "", "anna@schaefer-soehne.de",
                                        "https://schaefer-soehne.de/kontakt?x=1=2", ""};
    QTest::newRow("2.1 quoted-printable") << "outlook21qp.vcf" << "Grüßer"
                                          << QStringList{"Straßenbau Grüßer & Partner KG", "Jörg", "Königstraße 7",
                                                         "70173", "Stuttgart", "Deutschland", "0711 112233",
                                                         "0711 445566", "0172 9988776", "0711 445567",
                                                         "joerg@gruesser-bau.de",
                                                         "http://gruesser-bau.de/?id=42", "1965-07-03 00:00:00"};
}

// An empty expected string covers both NULL and an empty text, since a null QVariant converts to
// "".
void TstTdbVcf::realCardsImport()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QStringList, values);
    const QString path = m_dir.filePath(file);
    // m_dir persists across data rows and QFile::copy refuses an existing target, so an earlier
    // copy is removed first.
    QFile::remove(path);
    // The card comes from the test resources and is copied into the folder so the file dialog can
    // return a real path.
    QVERIFY(QFile::copy(":/vcards/" + file, path));
    ScriptedPrompter prompts;
    prompts.chooseFile(path).yes().ok();
    dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
    dbVcf->btImpClick();
    QCOMPARE(prompts.texts().last(), QString("1 VCards imported"));
    const QStringList columns = {"Firma", "Vorname", "Strasse", "PLZ", "Ort",   "Land",      "TelefonP",
                                 "TelefonG", "Mobile", "Fax",   "EMail", "URL", "Geburtsdat"};
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(addressValue(columns[i], name).toString(), values[i]);
    // A work fax goes to the fax, never over the work telephone.
}

// cut fills %1 with the card, %2 the field, %3 the value and %4 the limit. E.g. "SW1A 2AA" has 8
// characters and PLZ holds 5, so it is cut. logLines is the total; logged lists only the lines
// checked by text.
void TstTdbVcf::cardFolderStoresTable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("logLines");
    QTest::addColumn<QStringList>("logged"); // lines the log holds
    const QString cut = "%1, Feld %2: der Wert \"%3\" ist länger als %4 Zeichen und wurde gekürzt.";
    const QString noYear =
        "%1, Feld Geburtsdat: der Geburtstag \"%2\" hat kein Jahr und wurde nicht übernommen; er steht in den Notizen.";
    // A file whose cards need no cutting and have full birthdays logs nothing.
    QTest::newRow("outlook 2.1, cp1252") << "outlook21_cp1252.vcf" << 2 << 0 << QStringList();
    QTest::newRow("outlook 2.1, quoted-printable") << "outlook21qp.vcf" << 1 << 0 << QStringList();
    QTest::newRow("apple 3.0") << "apple30.vcf" << 1 << 0 << QStringList();
    QTest::newRow("apple 3.0, groups") << "apple30_groups.vcf" << 1 << 1
                                       << QStringList{noYear.arg("Karte 1 (Lindqvist, Sofia)", "03.02.")};
    QTest::newRow("google 3.0, labels")
        << "google30_labels.vcf" << 2 << 3
        << QStringList{cut.arg("Karte 1 (Bennett, Oliver)", "PLZ", "SW1A 2AA").arg(5),
                       cut.arg("Karte 1 (Bennett, Oliver)", "Land", "Vereinigtes Königreich").arg(20),
                       cut.arg("Karte 2 (Schwarzenberg-Hohenlohe, Maximiliane)", "EMail",
                               "maximiliane.schwarzenberg-hohenlohe@landgasthof-sonnenhof.de")
                           .arg(50)};
    QTest::newRow("4.0") << "rfc6350_40.vcf" << 1 << 1 << QStringList{noYear.arg("Karte 1 (Schäfer, Anna)", "15.04.")};
    QTest::newRow("rfc 6350 examples")
        << "rfc6350_examples.vcf" << 3 << 2
        << QStringList{noYear.arg("Karte 1 (Perreault, Simon)", "03.02."),
                       cut.arg("Karte 1 (Perreault, Simon)", "PLZ", "G1V 2M2").arg(5)};
    QTest::newRow("phone, FN only") << "phone_fn_only.vcf" << 3 << 0 << QStringList();
    QTest::newRow("utf-8 and latin-1") << "mixed_utf8_latin1.vcf" << 2 << 0 << QStringList();
    // 200 cards log 20 lines, of which two are checked by text.
    QTest::newRow("200 generated") << "generated200.vcf" << 200 << 20
                                   << QStringList{noYear.arg("Karte 70 (Köhler, Anna)", "15.11."),
                                                  noYear.arg("Karte 200 (Abel, Anna)", "05.09.")};
}

// Every card file is read straight from the data folder and compared with one shared table of
// expected values.
void TstTdbVcf::cardFolderStoresTable()
{
    QFETCH(QString, file);
    QFETCH(int, cards);
    QFETCH(int, logLines);
    QFETCH(QStringList, logged);
    ScriptedPrompter prompts;
    prompts.chooseFile(QString(VCARD_DATA) + '/' + file).yes().ok();
    dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
    dbVcf->btImpClick();
    QCOMPARE(prompts.texts().last(), QString::number(cards) + " VCards imported");
    QCOMPARE(addressCount(), cards);
    // Every card of the table for this file, field by field.
    QFile table(QString(VCARD_DATA) + "/expected.tsv");
    QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList header;
    int compared = 0;
    // In the table, lines starting with '#' are skipped. The first other line is the header: file,
    // 1-based card number, then column names.
    for (const QString &line : QString::fromUtf8(table.readAll()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('#'))
            continue;
        const QStringList cells = line.split('\t');
        if (header.isEmpty()) {
            header = cells;
            continue;
        }
        if (cells[0] != file)
            continue;
        QCOMPARE(cells.size(), header.size());
        // Rows are read back in Adrnr order, so card N must be the N-th row stored, i.e. import
        // keeps the file's order.
        const int card = cells[1].toInt();
        for (qsizetype c = 2; c < header.size(); ++c) {
            const QVariant stored = m_fx->fileValue(
                "SELECT [" + header[c] + "] FROM Adresse ORDER BY Adrnr LIMIT 1 OFFSET " + QString::number(card - 1));
            QString expected = cells[c];
            // The table writes a line break as a literal \n; the stored value holds CRLF.
            expected.replace("\\n", "\r\n");
            // Only the first 10 characters of a birthday are compared, i.e. the date without its
            // time.
            const QString got = header[c] == "Geburtsdat" ? stored.toString().left(10) : stored.toString();
            QVERIFY2(got == expected, qPrintable(QString("%1 card %2, %3: \"%4\", expected \"%5\"")
                                                     .arg(file).arg(card).arg(header[c], got, expected)));
        }
        ++compared;
    }
    // Without this check, a file missing from the table would pass without comparing anything.
    QVERIFY2(compared > 0, "the table names no card of this file");
    QCOMPARE(prompts.unexpected(), 0);

    QCOMPARE(dbVcf->Log.size(), logLines);
    for (const QString &line : logged)
        QVERIFY2(dbVcf->Log.contains(line), qPrintable(line + "\n---\n" + dbVcf->Log.join('\n')));
    // The window shows the log.
    auto *log = dbVcf->findChild<QPlainTextEdit *>("lbLog");
    QVERIFY(log);
    // The log box is shown only when the last read logged something.
    QCOMPARE(log->isVisibleTo(dbVcf), logLines > 0);
    QCOMPARE(log->toPlainText(), dbVcf->Log.join('\n'));

}

// A birthday without a year, mapped to a text field, must be kept there and written back
// unchanged.
void TstTdbVcf::birthdayWithoutYearInTextField()
{
    // A text field takes a birthday without a year as it is, and gives it back without one.
    const QString map = "Name=Name,Bday=Bemerkung";
    QApplication::clipboard()->setText("BEGIN:VCARD\r\nVERSION:4.0\r\nN:Ohnejahr\r\nBDAY:--0203\r\nEND:VCARD\r\n");
    ScriptedPrompter prompts;
    // yes to insert, ok for the import count, ok for the copy count.
    prompts.yes().ok().ok();
    dbVcf->prepare(&DBM->aAdresse, map, true);
    dbVcf->btPastClick();
    QCOMPARE(addressValue("Bemerkung", "Ohnejahr").toString(), QString("--02-03"));
    QVERIFY(dbVcf->Log.isEmpty());
    QVERIFY(DBM->aAdresse.locate("Name", {"Ohnejahr"}));
    dbVcf->btCopyClick(false);
    QVERIFY(QApplication::clipboard()->text().contains("\r\nBDAY:--0203\r\n"));
}

// Paste must accept both vCard MIME types and plain text.
void TstTdbVcf::pasteReadsVCardFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("text/vcard") << "text/vcard";
    QTest::newRow("text/x-vcard") << "text/x-vcard";
    QTest::newRow("plain text") << "text/plain";
}

void TstTdbVcf::pasteReadsVCardFormats()
{
    QFETCH(QString, format);
    auto *mime = new QMimeData;
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Meißner;Eva\r\nEND:VCARD\r\n";
    if (format == "text/plain")
        mime->setText(QString::fromUtf8(card));
    else
        mime->setData(format, card);
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
    ScriptedPrompter prompts;
    prompts.yes().ok();
    dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
    dbVcf->btPastClick();
    QCOMPARE(prompts.texts(), QStringList({"VCards insert?", "1 VCards imported"}));
    QCOMPARE(addressValue("Vorname", "Meißner").toString(), QString("Eva"));
}

// Text with no BEGIN:VCARD must end in an error message, not a zero count.
void TstTdbVcf::pasteWithoutCardIsEmpty()
{
    QApplication::clipboard()->setText("Meier;Hans");
    ScriptedPrompter prompts;
    prompts.yes().ok();
    dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
    dbVcf->btPastClick();
    QCOMPARE(prompts.texts(), QStringList({"VCards insert?", "VCards empty"}));
    // The second prompt, after the question, is of the error type.
    QCOMPARE(prompts.asked()[1].type, DlgType::Error);
    QCOMPARE(addressCount(), 0);
}

// A card without END is closed by the next BEGIN or by the end of the text, so the first and last
// cards are still stored. The card with only TITLE has no mapped field, so three of the four cards
// become rows.
void TstTdbVcf::cardWithoutEndIsPosted()
{
    QApplication::clipboard()->setText("BEGIN:VCARD\r\nN:Ohne;Ende\r\nBEGIN:VCARD\r\nN:Mit;Ende\r\nEND:VCARD\r\n"
                                       "BEGIN:VCARD\r\nTITLE:Nichts Bekanntes\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:Letzte\r\n");
    ScriptedPrompter prompts;
    prompts.yes().ok();
    dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
    dbVcf->btPastClick();
    QCOMPARE(prompts.texts().last(), QString("3 VCards imported"));
    QCOMPARE(addressCount(), 3);
    QCOMPARE(addressValue("Vorname", "Ohne").toString(), QString("Ende"));
    QCOMPARE(m_fx->fileValue("SELECT count(*) FROM Adresse WHERE Name = 'Letzte'").toInt(), 1);
    // No record is left in insert state after the last, unterminated card.
    QCOMPARE(DBM->aAdresse.state(), db::DatasetState::Browse);
}

// "31.02." is no date, so Geburtsdat stays NULL; the basic form 19700131 is read as 31 Jan 1970.
void TstTdbVcf::unreadableBirthdayStaysEmpty()
{
    QApplication::clipboard()->setText("BEGIN:VCARD\r\nN:Ohne\r\nBDAY:31.02.\r\nEND:VCARD\r\n"
                                       "BEGIN:VCARD\r\nN:Mit\r\nBDAY:19700131\r\nEND:VCARD\r\n");
    ScriptedPrompter prompts;
    prompts.yes().ok();
    dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
    dbVcf->btPastClick();
    QVERIFY(addressValue("Geburtsdat", "Ohne").isNull());
    QCOMPARE(addressValue("Geburtsdat", "Mit").toString(), QString("1970-01-31 00:00:00"));
    // Not stored, but not lost without a word either.
    QCOMPARE(addressValue("Notizen", "Ohne").toString(), QString("Geburtstag: 31.02."));
    QCOMPARE(dbVcf->Log, QStringList({"Karte 1 (Ohne), Feld Geburtsdat: der Geburtstag \"31.02.\" ist kein Datum und "
                                      "wurde nicht übernommen; er steht in den Notizen."}));
}

// With the invoice map, paste adds one invoice with only the address fields; copy writes back only
// those.
void TstTdbVcf::invoiceMapFillsOnlyAddress()
{
    db::Dataset *inv = &DBM->aAuftrag;
    // The invoice table may already hold rows, so the test checks growth by one and not an
    // absolute count.
    const int before = m_fx->fileValue("SELECT count(*) FROM Auftrag").toInt();
    const QString card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Meier;Hans\r\nORG:Meier AG\r\n"
                         "ADR:;;Weg 1;Ulm;;89073;D\r\nTEL;TYPE=HOME:0731 1\r\nEMAIL:h@m.de\r\n"
                         "BDAY:1970-01-31\r\nEND:VCARD\r\n";
    QApplication::clipboard()->setText(card);
    ScriptedPrompter prompts;
    // yes to insert, ok for the import count, ok for the copy count.
    prompts.yes().ok().ok();
    dbVcf->prepare(inv, InvoiceVCardMap(), true);
    dbVcf->btPastClick();
    QCOMPARE(prompts.texts().last(), QString("1 VCards imported"));
    QCOMPARE(m_fx->fileValue("SELECT count(*) FROM Auftrag").toInt(), before + 1);
    const QString where = " FROM Auftrag WHERE Name = 'Meier'";
    // The six address fields are joined into one string, so one query compares them all; ADR's
    // street, city, postal code and country fill Strasse, Ort, PLZ and Land.
    QCOMPARE(m_fx->fileValue("SELECT Firma || '|' || Vorname || '|' || Strasse || '|' || PLZ || '|' || Ort || '|' "
                             "|| Land" + where).toString(),
             QString("Meier AG|Hans|Weg 1|89073|Ulm|D"));
    // The new invoice got what every new invoice gets (its date), nothing of the card beyond
    // the address.
    QVERIFY(!m_fx->fileValue("SELECT Datum" + where).isNull());

    // The invoice's card holds the address and nothing else.
    QVERIFY(inv->locate("Name", {"Meier"}));
    // The card's TEL, EMAIL and BDAY were not stored, so the copied card has only ORG, N, FN and
    // ADR.
    dbVcf->btCopyClick(false);
    QCOMPARE(QApplication::clipboard()->text(),
             QString("BEGIN:VCARD\r\nVERSION:2.1\r\nORG:Meier AG\r\nN:Meier;Hans\r\nFN:Hans Meier\r\n"
                     "ADR:;;Weg 1;Ulm;;89073;D\r\nEND:VCARD\r\n"));
}

// When the file lock makes writing fail partway, neither card may stay behind.
void TstTdbVcf::lockedFileImportsNothingHalf()
{
    QApplication::clipboard()->setText("BEGIN:VCARD\r\nN:Erste\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:Zweite\r\nEND:VCARD\r\n");
    dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
    m_fx->lockFile();
    {
        ScriptedPrompter prompts;
        prompts.yes().ok();
        dbVcf->btPastClick();
        // The refused write is told (once), no success is claimed, and no record stays open.
        QVERIFY(!prompts.texts().filter("imported").size());
        // At least the question and the error were shown, with the error second.
        QVERIFY(prompts.asked().size() >= 2);
        QCOMPARE(prompts.asked()[1].type, DlgType::Error);
        QCOMPARE(DBM->aAdresse.state(), db::DatasetState::Browse);
        // The dataset is back in Browse and holds no row, so no record is left open.
        QCOMPARE(DBM->aAdresse.recordCount(), 0);
    }
    m_fx->unlockFile();
    // After unlocking, the file still has no address, so the first card was not kept either.
    QCOMPARE(addressCount(), 0);
}

// The folder "fehlt" does not exist, so the export cannot create its file.
void TstTdbVcf::exportToUnwritableFolderTells()
{
    addAddress({{"Name", "Meier"}});
    ScriptedPrompter prompts;
    prompts.chooseFile(m_dir.filePath("fehlt/adressen.vcf")).ok();
    dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
    // The handler is run through RunGuarded, which must report that it did not succeed.
    QVERIFY(!RunGuarded([] { dbVcf->btExpClick(false); }));
    // Only the error is shown; no count message follows it.
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked()[0].type, DlgType::Error);
    QVERIFY(prompts.asked()[0].text.contains("kann nicht geschrieben werden"));
    QVERIFY(!QFile::exists(m_dir.filePath("fehlt/adressen.vcf")));
}

// An empty file choice cancels export and import, and no answers the paste question, so nothing
// changes.
void TstTdbVcf::cancelledDialogsDoNothing()
{
    addAddress({{"Name", "Meier"}});
    QApplication::clipboard()->setText("BEGIN:VCARD\r\nN:X\r\nEND:VCARD\r\n");
    ScriptedPrompter prompts;
    prompts.chooseFile({}).chooseFile({}).no();
    dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
    dbVcf->btExpClick(false);
    dbVcf->btImpClick();
    dbVcf->btPastClick();
    // The file dialogs add no message text, so the paste question is the only text.
    QCOMPARE(prompts.texts(), QStringList({"VCards insert?"}));
    QCOMPARE(addressCount(), 1);
}

// After a paste that cuts a postal code, the window opens with the log box showing that line.
void TstTdbVcf::windowShowsLog()
{
    QApplication::clipboard()->setText("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Bennett;Oliver;;;\r\n"
                                       "ADR;TYPE=WORK:;;10 Downing Street;London;;SW1A 2AA;UK\r\nEND:VCARD\r\n");
    {
        ScriptedPrompter prompts;
        prompts.yes().ok();
        dbVcf->prepare(&DBM->aAdresse, AddressVCardMap(), true);
        dbVcf->btPastClick();
        QCOMPARE(prompts.texts().last(), QString("1 VCards imported"));
    }
    QString shown;
    DialogScript script;
    script.inspect([&shown](QDialog &d) {
        const auto *log = d.findChild<QPlainTextEdit *>("lbLog");
        // Only a visible log box counts as shown.
        if (log && log->isVisible())
            shown = log->toPlainText();
        findButton(d, "Close")->click();
    });
    openFromAddressPage();
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(shown, QString("Karte 1 (Bennett, Oliver), Feld PLZ: der Wert \"SW1A 2AA\" ist länger als 5 Zeichen und "
                            "wurde gekürzt."));
    // The window's only label is the heading above the log.
    QCOMPARE(script.seen()[0].labels, QStringList({"Beim letzten Einlesen gekürzt oder nicht übernommen:"}));
}

QTEST_MAIN(TstTdbVcf)
#include "tst_tdbvcf.moc"
