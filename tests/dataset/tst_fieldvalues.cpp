// Field readers and the writer, binary fields and pictures, the key lookup, the address block.
#include "errors.h"
#include "fieldvalues.h"
#include "sandbox.h"
#include "testtables.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

using namespace db;

class TstFieldValues : public QObject {
    Q_OBJECT
private slots:
    void init() { useGermanFormats(); }
    void readers();
    void exportText_data();
    void exportText();
    void setValue_data();
    void setValue();
    void setValueReadOnly();
    void binary();
    void pictures();
    void lookup();
    void address_data();
    void address();
};

// One row with Ort left null. Null or missing fields read as typed defaults: 0 for currency, false
// for bool, and an empty string for text. An unknown field gives an empty string, not an invalid
// variant. A null dataset reads as 0.0.
void TstFieldValues::readers()
{
    auto ds = makeTable({{1, "Meier", QVariant(), 2.5}});
    QCOMPARE(dbGetValue(ds.get(), "Betrag"), QVariant(0));
    QCOMPARE(dbGetValue(ds.get(), "Bezahlt"), QVariant(false));
    QCOMPARE(dbGetValue(ds.get(), "Ort"), QVariant(QString()));
    QCOMPARE(dbGetValue(ds.get(), "Fehlt"), QVariant(QString()));
    QCOMPARE(dbGetValue(ds.get(), "Preis"), QVariant(2.5));
    QCOMPARE(dbGetStr(ds.get(), "Name"), QString("Meier"));
    QCOMPARE(dbGetStr(ds.get(), "Fehlt"), QString());
    QCOMPARE(dbGetInt(ds.get(), "Nr"), 1LL);
    QCOMPARE(dbGetFloat(ds.get(), "Preis"), 2.5);
    QCOMPARE(dbGetFloat(ds.get(), "Betrag"), 0.0);
    QCOMPARE(dbGetFloat(nullptr, "Betrag"), 0.0);
}

// Currency is always written with two decimals, using a point under Swiss formats and a comma
// under German ones. A quote character wraps text and is doubled inside it. Blobs come out as "0x"
// plus uppercase hex, and dates as dd.MM.yyyy. A null field yields an empty string even when a
// quote is asked for.
void TstFieldValues::exportText_data()
{
    QTest::addColumn<bool>("swiss");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<QString>("expected");
    QTest::newRow("currency point") << true << "Betrag" << QVariant(12.5) << "" << "12.50";
    QTest::newRow("currency comma") << false << "Betrag" << QVariant(12.5) << "" << "12,50";
    QTest::newRow("quoted text") << false << "Name" << QVariant("O'Neil") << "'" << "'O''Neil'";
    QTest::newRow("unquoted text") << false << "Name" << QVariant("O'Neil") << "" << "O'Neil";
    QTest::newRow("blob") << false << "Bild" << QVariant(QByteArray("\x01\xAB", 2)) << "" << "0x01AB";
    QTest::newRow("null") << false << "Ort" << QVariant() << "'" << "";
    QTest::newRow("date") << false << "Datum" << QVariant(QDate(2020, 3, 5)) << "" << "05.03.2020";
}

void TstFieldValues::exportText()
{
    QFETCH(bool, swiss);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, quote);
    QFETCH(QString, expected);
    // The formats are chosen per row, after init has already set German ones.
    swiss ? useSwissFormats() : useGermanFormats();
    auto ds = makeTable({{1}});
    ds->edit();
    ds->fieldByName(field)->setValue(value);
    ds->post();
    QCOMPARE(dbGetText(ds.get(), field, quote), expected);
}

// Surrounding double quotes are stripped, and "ja" becomes true. Amounts accept apostrophe, point
// or comma grouping as well as a plain decimal point. In memos "|" becomes CRLF but commas are
// kept. A date is stored as a midnight datetime. Empty or unparseable text stores null, and "0x"
// text is decoded as hex bytes.
void TstFieldValues::setValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("quoted name") << "Name" << "\"Meier\"" << QVariant("Meier");
    QTest::newRow("yes") << "Bezahlt" << "ja" << QVariant(true);
    QTest::newRow("amount") << "Preis" << "1'234,50" << QVariant(1234.5);
    QTest::newRow("amount, thousands points") << "Preis" << "1.234,50" << QVariant(1234.5);
    QTest::newRow("amount, thousands commas") << "Preis" << "1,234.50" << QVariant(1234.5);
    QTest::newRow("amount, decimal point") << "Preis" << "1234.5" << QVariant(1234.5);
    QTest::newRow("empty clears") << "Name" << "" << QVariant();
    QTest::newRow("memo pipes") << "Notiz" << "Zeile1|Zeile2" << QVariant("Zeile1\r\nZeile2");
    QTest::newRow("memo comma kept") << "Notiz" << "a,b" << QVariant("a,b");
    QTest::newRow("date") << "Datum" << "5.3.2020" << QVariant(QDateTime(QDate(2020, 3, 5), QTime(0, 0)));
    QTest::newRow("bad date clears") << "Datum" << "gestern" << QVariant();
    QTest::newRow("hex blob") << "Bild" << "0x01AB" << QVariant(QByteArray("\x01\xAB", 2));
}

void TstFieldValues::setValue()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QVariant, stored);
    // Every column starts non-null, so the "empty clears" and "bad date clears" rows prove a real
    // change; the values fill the columns in table order, the ninth being the blob Bild.
    auto ds = makeTable({{1, "Alt", "Ort", 1.0, 1.0, false, QDate(2000, 1, 1), "x", QByteArray("x")}});
    QVERIFY(dbSetValue(ds.get(), field, text));
    // dbSetValue leaves the record in Edit state and does not post, so the test posts before
    // reading back.
    QCOMPARE(ds->state(), DatasetState::Edit);
    ds->post();
    QCOMPARE(ds->fieldByName(field)->value(), stored);
}

// A read-only dataset refuses the write and keeps the old text. Both a field kind without a type
// letter and an unknown field also make dbSetValue answer false.
void TstFieldValues::setValueReadOnly()
{
    auto ds = makeTable({{1, "Alt"}});
    ds->setReadOnly(true);
    QVERIFY(!dbSetValue(ds.get(), "Name", "Neu"));
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Alt"));
    QVERIFY(!dbSetValue(ds.get(), "Gross", "1")); // a kind without a letter
    QVERIFY(!dbSetValue(ds.get(), "Fehlt", "1"));
}

// The blob holds 13 bytes. Its kind is recognised from the leading bytes, and the hex dump starts
// with the bytes of "%PD". A non-binary field reports size 0.
void TstFieldValues::binary()
{
    Sandbox box;
    auto ds = makeTable({{1, "A", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                          QByteArray("%PDF-1.7 body")}});
    QCOMPARE(dbBlobSize(ds.get(), "Bild"), 13);
    QCOMPARE(dbBlobKind(ds.get(), "Bild"), QString("pdf"));
    QCOMPARE(dbBlobHex(ds.get(), "Bild").left(6), QString("255044"));
    QCOMPARE(dbBlobSize(ds.get(), "Name"), 0); // not binary
    QVERIFY(dbBlobToFile(ds.get(), "Bild", box.path("out.pdf")));
    QCOMPARE(box.readFile("out.pdf"), QByteArray("%PDF-1.7 body"));
    box.writeFile("in.bin", "GIF89a...");
    // Despite the false answer the file's bytes are loaded into the edited record, as the "gif"
    // kind after posting shows.
    QVERIFY(!dbBlobFromFile(ds.get(), "Bild", box.path("in.bin"))); // answers false, as it always has
    ds->post();
    QCOMPARE(dbBlobKind(ds.get(), "Bild"), QString("gif"));
    // An empty path clears the field and answers true.
    QVERIFY(dbBlobFromFile(ds.get(), "Bild", {}));
    ds->post();
    QCOMPARE(dbBlobSize(ds.get(), "Bild"), 0);
}

// A red 8×4 PNG saved to the blob reads back with kind "png" and the same size, while a text field
// refuses a picture.
void TstFieldValues::pictures()
{
    auto ds = makeTable({{1, "A"}});
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    const Picture pic = Picture::fromImage(img, "png");
    QVERIFY(dbSavePicture(pic, ds.get(), "Bild"));
    ds->post();
    Picture back;
    QCOMPARE(dbLoadPicture(ds.get(), "Bild", back), QString("png"));
    QCOMPARE(back.image().size(), QSize(8, 4));
    QVERIFY(!dbSavePicture(pic, ds.get(), "Name")); // not binary
    // The hex text is written as raw bytes, the start of a PDF, so loading it as a picture must
    // fail.
    dbSetValue(ds.get(), "Bild", "0x25504446");
    ds->post();
    // The failed load throws Error and leaves the target picture empty.
    QVERIFY_THROWS_EXCEPTION(Error, dbLoadPicture(ds.get(), "Bild", back)); // a PDF is no picture
    QVERIFY(back.isEmpty());
    QVERIFY(dbSavePicture(Picture(), ds.get(), "Bild")); // an empty picture clears the field
    ds->post();
    QCOMPARE(dbBlobSize(ds.get(), "Bild"), 0);
}

// Builds a Name/Value table named "aIni" with two rows, then filters it to Font only. dbLookup
// matches names without regard to case, ignores the active filter, and returns the given default
// when no name matches.
void TstFieldValues::lookup()
{
    auto ini = std::make_unique<Dataset>("aIni");
    ini->setFieldDefs({fieldDef("Name", FieldKind::String), fieldDef("Value", FieldKind::String)});
    ini->open();
    for (const auto &[n, v] : QList<QPair<QString, QString>>{{"Font", "Arial"}, {"Version", "4.1"}}) {
        ini->append();
        ini->fieldByName("Name")->setValue(n);
        ini->fieldByName("Value")->setValue(v);
        ini->post();
    }
    ini->setFilter("Name = 'Font'");
    ini->setFiltered(true);
    QCOMPARE(dbLookup(ini.get(), "VERSION"), QString("4.1")); // the filter is switched off
    QCOMPARE(dbLookup(ini.get(), "Fehlt", "none"), QString("none"));
    ini->close();
    // Closing the table does not stop the lookup.
    QCOMPARE(dbLookup(ini.get(), "Font"), QString("Arial")); // opened when closed
}

// Each row holds nine values that fill fields 1 to 9. A firm goes on the first line, followed by
// "Anrede Vorname Name". Without a firm the salutation stands alone. A two-letter country prefixes
// the postcode with "CH-"; a longer one goes on its own last line. A Zusatz starting with
// "Postfach" follows the street, and any other Zusatz precedes it. Empty parts produce no line.
void TstFieldValues::address_data()
{
    QTest::addColumn<QStringList>("values"); // Name, Vorname, Anrede, Firma, Zusatz, Strasse, PLZ, Ort, Land
    QTest::addColumn<bool>("salutation");
    QTest::addColumn<QString>("block");
    const QStringList full = {"Meier", "Hans", "Herr", "Muster AG", "", "Hauptstrasse 1", "8000", "Zürich", "CH"};
    QTest::newRow("firm and salutation") << full << true
                                         << "Muster AG\r\nHerr Hans Meier\r\nHauptstrasse 1\r\nCH-8000 Zürich";
    QStringList noFirm = full;
    noFirm[3] = "";
    QTest::newRow("no firm") << noFirm << true << "Herr\r\nHans Meier\r\nHauptstrasse 1\r\nCH-8000 Zürich";
    QStringList country = full;
    country[8] = "Schweiz";
    QTest::newRow("long country") << country << false
                                  << "Muster AG\r\nHans Meier\r\nHauptstrasse 1\r\n8000 Zürich\r\nSchweiz";
    QStringList box = full;
    box[4] = "Postfach 12";
    QTest::newRow("postbox after street") << box << false
                                          << "Muster AG\r\nHans Meier\r\nHauptstrasse 1\r\nPostfach 12\r\nCH-8000 Zürich";
    QStringList extra = full;
    extra[4] = "c/o Huber";
    QTest::newRow("addition before street") << extra << false
                                            << "Muster AG\r\nHans Meier\r\nc/o Huber\r\nHauptstrasse 1\r\nCH-8000 Zürich";
    // "Frau Doktor" takes its own line even with a firm, unlike "Herr", and the empty address
    // parts leave no blank lines.
    QTest::newRow("long salutation") << QStringList{"Meier", "", "Frau Doktor", "Firma", "", "", "", "", ""} << true
                                     << "Firma\r\nFrau Doktor\r\nMeier";
}

void TstFieldValues::address()
{
    QFETCH(QStringList, values);
    QFETCH(bool, salutation);
    QFETCH(QString, block);
    auto ds = makeAddressTable();
    ds->append();
    // Field 0 is skipped, so values[0] lands in field 1, matching the column order noted in
    // address_data.
    for (int i = 0; i < values.size(); ++i)
        ds->field(i + 1)->setValue(values[i]);
    ds->post();
    QCOMPARE(dbAddress(ds.get(), salutation), block);
}

QTEST_GUILESS_MAIN(TstFieldValues)
#include "tst_fieldvalues.moc"
