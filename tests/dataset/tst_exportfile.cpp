// Tables written to files, each read back by a program of another project (xmllint, Python's
// html5lib, openpyxl and xlrd, LibreOffice), and delimited files imported.
#include "dbact.h"
#include "errors.h"
#include "exportfile.h"
#include "exportlines.h"
#include "exportxls.h"
#include "exportxlsx.h"
#include "nofilegrowth.h"
#include "outsidereaders.h"
#include "sandbox.h"
#include "testtables.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>
#include <sys/time.h>
#include <unistd.h>

using namespace db;

namespace {

// Three rows, each carrying what some form must escape: an ampersand, umlauts, a CR LF memo and a
// blob in the first; nulls in every column but Name and Ort, which hold a semicolon and quotes, in
// the second; markup and a euro sign in the third.
const char *kSchema = R"(
CREATE TABLE Kunde (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(60) NOT NULL, Ort VARCHAR(60),
  Betrag CURRENCY, Preis FLOAT, Menge INTEGER, Datum DATE, Notiz MEMO, Bild BLOB);
INSERT INTO Kunde (Name, Ort, Betrag, Preis, Menge, Datum, Notiz, Bild) VALUES
  ('Müller & Co', 'Zürich', 1234.5, 2.25, 3, '2026-12-14 00:00:00', 'Zeile1' || char(13, 10) || 'Zeile2', x'0102'),
  ('Meier; Söhne', 'Bern "Ost"', NULL, NULL, NULL, NULL, NULL, NULL),
  ('<b>€uro</b>', 'Thun', 10, 0.5, 7, '2025-01-31 00:00:00', '"zitiert"', NULL);
)";
// The same table with no rows, used as an import target so that a round trip can be compared
// column by column with the original.
const char *kEmpty = R"(
CREATE TABLE Kunde (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(60) NOT NULL, Ort VARCHAR(60),
  Betrag CURRENCY, Preis FLOAT, Menge INTEGER, Datum DATE, Notiz MEMO, Bild BLOB);
)";
// Every column of Kunde, Nr and Bild included, so the exporter must leave out whatever is hidden
// or cannot be written.
const QString kAll = "Nr,Name,Ort,Betrag,Preis,Menge,Datum,Notiz,Bild";

// Reads a little-endian 16-bit word at a byte offset; the caller keeps at + 2 within the array.
quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

} // namespace

class TstExportFile : public QObject {
    Q_OBJECT
private slots:
    void init() { useGermanFormats(); }
    void formByExtension_data();
    void formByExtension();
    void csvBytesQuotedOnlyWhereNeeded();
    void csvRoundTripIntoEmptyCopy();
    void htmlPageParsesWithoutErrors();
    void xmlWellFormedWithMarkupAndUmlauts();
    void xlsRecordLayout();
    void xlsLimitsCutAndStop();
    void xlsReadByXlrdAndLibreOffice();
    void xlsxReadByOpenpyxlAndLibreOffice();
    void xlsxUnwritableFileLeavesNothing();
    void xlsxScratchSpaceRunningOutKeepsTheOldFile();
    void xlsxTargetAsTheUserSetItUp_data();
    void xlsxTargetAsTheUserSetItUp();
    void xlsxScratchFoldersLeftByACrashGo();
    void longestFileName_data();
    void longestFileName();
    void importLibreOfficeCsv();
    void importLogsValuesAFieldCannotTake();
    void loadLinesEncoding_data();
    void loadLinesEncoding();
};

// Letter case of the extension is ignored; .h counts as htm, while .html, .csv and a name without
// an extension all give txt.
void TstExportFile::formByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("form");
    QTest::newRow("csv") << "x.csv" << "txt";
    QTest::newRow("txt") << "x.TXT" << "txt";
    QTest::newRow("htm") << "x.htm" << "htm";
    QTest::newRow("h") << "x.h" << "htm";
    QTest::newRow("html is text") << "x.html" << "txt";
    QTest::newRow("xml") << "x.Xml" << "xml";
    QTest::newRow("xls") << "x.xls" << "xls";
    QTest::newRow("xlsx") << "x.xlsx" << "xlsx";
    QTest::newRow("none") << "x" << "txt";
}

void TstExportFile::formByExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, form);
    QCOMPARE(dbExportForm(name), form);
}

// Record 2 is made current first, so the export with count 0 must write all three records and
// still leave the cursor on record 2.
void TstExportFile::csvBytesQuotedOnlyWhereNeeded()
{
    SqliteTable t(kSchema, "Kunde");
    t->setRecNo(2);
    const QString file = t.path("k.csv");
    QCOMPARE(dbExportFile(&t.dataset(), file, "Name->Kunde,Ort,Betrag,Preis,Notiz,Bild", 0), 3);
    QCOMPARE(t->recNo(), 2);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Semicolon delimiter; currency with two decimals and float with its own digits, both with a
    // decimal comma; memo line breaks replaced by the mark byte; the blob as 0x0102; nulls empty;
    // only values holding a semicolon or a quote are quoted, with their quotes doubled.
    const QByteArray expected = QByteArray("Kunde;Ort;Betrag;Preis;Notiz;Bild\r\n") +
                                "M\xFCller & Co;Z\xFCrich;1234,50;2,25;Zeile1\xA6Zeile2;0x0102\r\n" +
                                "\"Meier; S\xF6hne\";\"Bern \"\"Ost\"\"\";;;;\r\n" +
                                "<b>\x80uro</b>;Thun;10,00;0,5;\"\"\"zitiert\"\"\";\r\n";
    QCOMPARE(f.readAll(), expected);
    // Tab text only quotes what holds a tab or a quote.
    QCOMPARE(dbExportFile(&t.dataset(), t.path("k.txt"), "Name,Ort", 1), 1);
    QFile txt(t.path("k.txt"));
    QVERIFY(txt.open(QIODevice::ReadOnly));
    QCOMPARE(txt.readAll(), QByteArray("Name\tOrt\r\nMeier; S\xF6hne\t\"Bern \"\"Ost\"\"\"\r\n"));
}

// Export all columns but Nr and import the lines into the empty copy; Nr is numbered anew and
// comes out 1 to 3 as in the original.
void TstExportFile::csvRoundTripIntoEmptyCopy()
{
    SqliteTable t(kSchema, "Kunde");
    const QString file = t.path("k.csv");
    QCOMPARE(dbExportFile(&t.dataset(), file, "Name,Ort,Betrag,Preis,Menge,Datum,Notiz,Bild", 0), 3);
    SqliteTable copy(kEmpty, "Kunde");
    dbErrorLog().clear();
    QCOMPARE(dbImportLines(dbLoadLines(file), &copy.dataset(), {}, true), 3);
    QCOMPARE(dbErrorLog(), QStringList());
    // quote() shows the stored type as well as the text, so a number coming back as text, or a
    // null as an empty string, would make the rows differ.
    const QString all = "select quote(Name)||quote(Ort)||quote(Betrag)||quote(Preis)||quote(Menge)||quote(Datum)||"
                        "quote(Notiz)||quote(Bild) from Kunde order by Nr";
    QCOMPARE(copy.column(all), t.column(all));
    // The mark written for the memo line break is read back as CR LF.
    QCOMPARE(copy.column("select Notiz from Kunde where Nr = 1"), QStringList{"Zeile1\r\nZeile2"});
}

void TstExportFile::htmlPageParsesWithoutErrors()
{
    SqliteTable t(kSchema, "Kunde");
    const QString file = t.path("k.htm");
    QCOMPARE(dbExportFile(&t.dataset(), file, "Name,Ort,Betrag,Notiz", 0), 3);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromLatin1(f.readAll());
    const QStringList lines = page.split("\r\n");
    QCOMPARE(lines.at(0), QString("<!DOCTYPE html>"));
    QCOMPARE(lines.at(1), QString("<html>"));
    QVERIFY(lines.at(2).startsWith("<!-- ") && lines.at(2).endsWith(" -->"));
    QCOMPARE(lines.at(13), QString("<h1>Kunde</h1>"));
    // Spaces become &nbsp;, umlauts named entities and the euro sign a numeric one; the null
    // amount is a cell holding only &nbsp;, and a memo line break becomes <br>.
    QVERIFY(lines.contains("  <td class=\"td_s\">M&uuml;ller&nbsp;&amp;&nbsp;Co</td>"));
    QVERIFY(lines.contains("  <td class=\"td_n\">&nbsp;</td>")); // the null amount
    QVERIFY(lines.contains("  <td class=\"td_s\">&lt;b&gt;&#8364;uro&lt;/b&gt;</td>"));
    QVERIFY(lines.contains("  <td class=\"td_m\">Zeile1<br>Zeile2</td>"));
    QVERIFY(page.endsWith("</html>\r\n"));
    bool ok = false;
    // html5lib in strict mode raises on the first parse error, so ok is false unless the page
    // parses cleanly; the script prints the text of every td joined by "|".
    const QByteArray texts = python(R"(
import sys, html5lib
p = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
doc = p.parse(open(sys.argv[1], 'rb'))
print('|'.join(td.text or '' for td in doc.iter('td')))
)",
                                    {file}, &ok);
    QVERIFY(ok);
    // Once parsed, each &nbsp; is the character U+00A0, and the first texts read are Name, Ort,
    // Betrag and Notiz of record 1.
    QVERIFY2(texts.startsWith(QString("Müller\u00A0&\u00A0Co|Zürich|1234,50|Zeile1").toUtf8()), texts.constData());
    QVERIFY(texts.contains(QString("<b>€uro</b>").toUtf8()));
}

void TstExportFile::xmlWellFormedWithMarkupAndUmlauts()
{
    SqliteTable t(kSchema, "Kunde");
    // The current record 1 gets an Ort with a control character, quotes and a character outside
    // Latin-1, none of which the declared encoding can hold as a plain byte.
    t->edit();
    t->fieldByName("Ort")->setValue(QString("Ctrl\x01 & 'x' \U0001F600"));
    t->post();
    const QString file = t.path("k.xml");
    QCOMPARE(dbExportFile(&t.dataset(), file, "Name->Kunde & Name,Ort,Notiz,Betrag", 0), 3);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The declaration says ISO-8859-1, so the file bytes must be Latin-1, as the single byte for ü
    // in the next check shows.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- "));
    QVERIFY(bytes.contains("  <Name class=\"td_s\">M\xFCller &amp; Co</Name>\r\n")); // Latin-1, as declared
    QVERIFY(bytes.contains("<th class=\"th_s\">Kunde &amp; Name</th>"));
    bool ok = false;
    // xmllint --noout prints nothing for a well-formed file and fails otherwise.
    run("xmllint", {"--noout", file}, &ok);
    QVERIFY(ok);
    const QByteArray values = python(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(repr([c.text for tr in root.findall('tr') for c in tr]))
)",
                                     {file}, &ok);
    QVERIFY(ok);
    const QString got = QString::fromUtf8(values).trimmed();
    QVERIFY2(got.contains("'Kunde & Name'"), qPrintable(got));
    // The control character is read back as U+FFFD, the emoji comes back unchanged though the file
    // is Latin-1, the memo keeps its CR LF, and the amount stays text with a decimal comma.
    QVERIFY2(got.contains("'Müller & Co', \"Ctrl\uFFFD & 'x' \U0001F600\", 'Zeile1\\r\\nZeile2', '1234,50'"),
             qPrintable(got));
    QVERIFY2(got.contains("'<b>€uro</b>'") && got.contains("'\"zitiert\"'"), qPrintable(got));
}

void TstExportFile::xlsRecordLayout()
{
    SqliteTable t(kSchema, "Kunde");
    // Record 2 gets a memo of 300 ä so that a long text record with one byte per character can be
    // found in the walk below.
    t->setRecNo(2);
    t->edit();
    t->fieldByName("Notiz")->setValue(QString(300, QChar(0xE4)));
    t->post();
    const QString file = t.path("k.xls");
    QCOMPARE(dbExportFile(&t.dataset(), file, "Name,Bild,Betrag,Menge,Notiz", 1), 3); // always all
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // The file must open with these 12 bytes and close with this 4-byte record; the walk checks
    // everything between them.
    QCOMPARE(b.left(12).toHex(' '), QByteArray("09 08 08 00 00 00 10 00 00 00 00 00"));
    QVERIFY(b.endsWith(QByteArray::fromHex("0a000000")));
    // Walk the records: (type, row, column) of every cell, and the 300-character text.
    QList<QList<int>> cells;
    // Each record is a 16-bit type and a 16-bit body length followed by the body, whose first two
    // words are row and column; the walk starts after the opening 12 bytes.
    qsizetype at = 12;
    int longText = 0;
    double nullAmount = -1;
    // Stops before the closing 4-byte record, which has no row or column.
    while (at + 4 <= b.size() - 4) {
        const int type = u16(b, at), len = u16(b, at + 2);
        const int row = u16(b, at + 4), col = u16(b, at + 6);
        cells.append({type, row, col});
        // In a text record the word at offset 10 is the character count and the characters start
        // at offset 12; 300 characters give a body of 300 plus 8 bytes, hence 308.
        if (type == 0x0204 && u16(b, at + 10) == 300) {
            longText = len;
            QCOMPARE(b.mid(at + 12, 300), QByteArray(300, '\xE4'));
        }
        // Record 2 is sheet row 2, since the header takes row 0; its null amount in column 2 must
        // be a number cell holding 0.0.
        if (type == 0x0203 && row == 2 && col == 2)
            nullAmount = qFromLittleEndian<double>(b.constData() + at + 10);
        at += 4 + len;
    }
    // Landing exactly on the closing record shows that every length field matched its body.
    QCOMPARE(at, b.size() - 4);
    QCOMPARE(longText, 308);
    QCOMPARE(nullAmount, 0.0);
    QCOMPARE(cells.mid(0, 5), (QList<QList<int>>{{0x204, 0, 0}, {0x204, 0, 1}, {0x204, 0, 2}, {0x204, 0, 3},
                                                  {0x204, 0, 4}}));
    // The binary column 1 keeps its place but holds no cell.
    QCOMPARE(cells.mid(5, 4), (QList<QList<int>>{{0x204, 1, 0}, {0x203, 1, 2}, {0x203, 1, 3}, {0x204, 1, 4}}));
    // 5 header cells plus 3 data rows of 4 cells each, the blob column skipped, make 17.
    QCOMPARE(cells.size(), 5 + 3 * 4);
}

// The recursion yields i from 0 to kXlsMaxRow + 2, which is kXlsMaxRow + 3 records; printf('%.*c',
// n, 'x') repeats x n times, so only the record with i = 1 holds an overlong text.
void TstExportFile::xlsLimitsCutAndStop()
{
    // Three records more than rows, the second with a text over the limit; filled by SQLite.
    SqliteTable t(QString(R"(
CREATE TABLE Big (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(30), Notiz MEMO);
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO Big (Name, Notiz) SELECT i, CASE WHEN i = 1 THEN printf('%.*c', %2, 'x') ELSE '-' END FROM n;
)")
                      .arg(kXlsMaxRow + 2)
                      .arg(kXlsMaxText + 500),
                  "Big");
    const QString file = t.path("big.xls");
    XlsExportReport report;
    // Only kXlsMaxRow records fit, leaving 3 unwritten; the one overlong text is cut and counted.
    QCOMPARE(dbExportXls(&t.dataset(), file, "Notiz,Name", 0, &report), kXlsMaxRow);
    QCOMPARE(report.rows, kXlsMaxRow);
    QCOMPARE(report.textsCut, 1);
    QCOMPARE(report.recordsLeft, 3);
    bool ok = false;
    const QByteArray out = python(R"(
import sys, xlrd
s = xlrd.open_workbook(sys.argv[1], encoding_override='cp1252').sheet_by_index(0)
print(s.nrows, len(s.cell_value(2, 0)), s.cell_value(3, 1), s.cell_value(s.nrows - 1, 1))
)",
                                  {file}, &ok);
    QVERIFY(ok);
    // nrows counts the header, hence kXlsMaxRow + 1; cell (2, 0) is the record with i = 1, cut to
    // kXlsMaxText; cell (3, 1) holds Name 2; the last row holds kXlsMaxRow - 1.
    QCOMPARE(out.trimmed(), QString("%1 %2 2 %3").arg(kXlsMaxRow + 1).arg(kXlsMaxText).arg(kXlsMaxRow - 1).toUtf8());
}

void TstExportFile::xlsReadByXlrdAndLibreOffice()
{
    SqliteTable t(kSchema, "Kunde");
    const QString file = t.path("kunden.xls");
    QCOMPARE(dbExportFile(&t.dataset(), file, "Name,Ort,Betrag,Preis,Menge,Datum,Notiz", 0), 3);
    bool ok = false;
    const QByteArray out = python(R"(
import sys, xlrd
s = xlrd.open_workbook(sys.argv[1], encoding_override='cp1252').sheet_by_index(0)
print(repr([[s.cell_type(r, c), s.cell_value(r, c)] for r in range(s.nrows) for c in range(s.ncols)]))
)",
                                  {file}, &ok);
    QVERIFY(ok);
    const QString got = QString::fromUtf8(out);
    // Cell type 1 is text and 2 a number in xlrd; the date is written as text in the German
    // format, and Meier's null amount comes out as the number 0.0.
    QVERIFY2(got.startsWith("[[1, 'Name'], [1, 'Ort'], [1, 'Betrag'], [1, 'Preis'], [1, 'Menge'], [1, 'Datum'], "
                            "[1, 'Notiz'], [1, 'Müller & Co'], [1, 'Zürich'], [2, 1234.5], [2, 2.25], [2, 3.0], "
                            "[1, '14.12.2026'], [1, 'Zeile1\\nZeile2'], [1, 'Meier; Söhne'], [1, 'Bern \"Ost\"'], "
                            "[2, 0.0]"),
             qPrintable(got));
    QVERIFY2(got.contains("[1, '<b>€uro</b>']"), qPrintable(got));
    // LibreOffice converts the sheet to CSV, so a second reader must agree on the same values.
    const QString csv = libreOfficeCsv(file, t.path(""), &ok);
    QVERIFY(ok);
    QVERIFY2(csv.startsWith("\"Name\";\"Ort\";\"Betrag\";\"Preis\";\"Menge\";\"Datum\";\"Notiz\"\n"
                            "\"Müller & Co\";\"Zürich\";1234.5;2.25;3;\"14.12.2026\";\"Zeile1\nZeile2\"\n"),
             qPrintable(csv));
    QVERIFY2(csv.contains("\"<b>€uro</b>\";\"Thun\";10;0.5;7;"), qPrintable(csv));
}

void TstExportFile::xlsxReadByOpenpyxlAndLibreOffice()
{
    SqliteTable t(kSchema, "Kunde");
    // Nr is hidden, so although kAll names it, the sheet starts with Name; Name's display width of
    // 60 sets the width of column A.
    t->fieldByName("Nr")->setVisible(false);
    t->fieldByName("Name")->setDisplayWidth(60);
    const QString file = t.path("kunden.xlsx");
    int calls = 0;
    // The progress callback counts its calls and always returns true, so the export runs to the
    // end.
    const XlsxExportResult r = dbExportXlsx(&t.dataset(), file, kAll, [&](int) { return ++calls > 0; });
    QCOMPARE(r.records, 3);
    QVERIFY(!r.cancelled);
    // After a finished export no scratch file is left beside the workbook.
    QVERIFY(!QFile::exists(file + ".part"));
    bool ok = false;
    const QByteArray out = python(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.title)
for row in ws.iter_rows():
    print(repr([(type(c.value).__name__, c.value, c.number_format, c.font.b) for c in row]))
print(ws.column_dimensions['A'].width, ws['A1'].font.name, ws['C1'].alignment.horizontal)
)",
                                  {file}, &ok);
    QVERIFY(ok);
    const QStringList lines = QString::fromUtf8(out).trimmed().split('\n');
    // Six printed lines: the sheet title, the header row, three data rows and the line of width,
    // font and alignment.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QString("Table"));
    QVERIFY2(lines[1].startsWith("[('str', 'Name', 'General', True), ('str', 'Ort', 'General', True)"),
             qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith("[('str', 'Müller & Co', 'General', False), ('str', 'Zürich', 'General', False), "
                                 "('float', 1234.5, '#,##0.00', False), ('float', 2.25, 'General', False), "
                                 "('int', 3, 'General', False), ('datetime', datetime.datetime(2026, 12, 14, 0, 0), "
                                 "'dd.mm.yyyy', False), ('str', 'Zeile1\\nZeile2', 'General', False)"),
             qPrintable(lines[2]));
    // Meier's null amount is written as no cell, so openpyxl reads None.
    QVERIFY2(lines[3].contains("('NoneType', None"), qPrintable(lines[3])); // null amount: no cell
    // A display width of 60 gives column A a width starting with 50, headers use Arial, and the
    // header of the number column C is right-aligned.
    QVERIFY2(lines[5].startsWith("50.") && lines[5].endsWith(" Arial right"), qPrintable(lines[5]));
    const QString csv = libreOfficeCsv(file, t.path(""), &ok);
    QVERIFY(ok);
    // Texts quoted, numbers and dates not: LibreOffice read them as numbers, in their formats.
    QVERIFY2(csv.contains("\"Müller & Co\";\"Zürich\";1,234.50;2.25;3;14.12.2026;\"Zeile1\nZeile2\""), qPrintable(csv));
}

void TstExportFile::xlsxUnwritableFileLeavesNothing()
{
    SqliteTable t(kSchema, "Kunde");
    // A target in a folder that does not exist throws IoError before anything is written.
    QVERIFY_THROWS_EXCEPTION(IoError, dbExportXlsx(&t.dataset(), t.path("fehlt/k.xlsx"), "Name"));
    const QString file = t.path("k.xlsx");
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("alt");
    old.close();
    QList<QVariantList> rows;
    for (int i = 0; i < 250; ++i)
        rows.append({QVariant(), QString::number(i)});
    auto many = makeTable(rows);
    // The callback returns false once 200 of the 250 records are done, which cancels the export.
    const XlsxExportResult r = dbExportXlsx(many.get(), file, "Name", [](int done) { return done < 200; });
    QVERIFY(r.cancelled);
    QVERIFY(!QFile::exists(file + ".part"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("alt")); // a cancelled export leaves the old file
    // The text forms also throw IoError for a target in a missing folder.
    QVERIFY_THROWS_EXCEPTION(IoError, dbExportFile(many.get(), t.path("fehlt/k.csv"), "Name", 0));
}

void TstExportFile::xlsxScratchSpaceRunningOutKeepsTheOldFile()
{
    // 20 000 addresses: the sheet's scratch file grows past 2 MB, the finished workbook does not.
    SqliteTable t(R"(
CREATE TABLE Adresse (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(40), Vorname VARCHAR(40),
  Strasse VARCHAR(40), PLZ VARCHAR(10), Ort VARCHAR(40), Umsatz CURRENCY);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
INSERT INTO Adresse (Name, Vorname, Strasse, PLZ, Ort, Umsatz)
  SELECT 'Name' || i, 'Vorname' || i, 'Hauptstrasse ' || i, printf('%05d', i), 'Ort' || (i % 97), i * 1.25 FROM n;
)",
                  "Adresse");
    const QString file = t.path("adressen.xlsx");
    // The first export succeeds and gives the baseline bytes, kept under 1.5 MB so that only the
    // scratch data grows past the limit below.
    QCOMPARE(dbExportXlsx(&t.dataset(), file, "*").records, 20000);
    QFile good(file);
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray before = good.readAll();
    good.close();
    QVERIFY(before.size() < 1500 * 1024);
    {
        // The same export again while no file may grow past 2 MB: a scratch write beyond that fails
        // (EFBIG) as it would in a full folder.
        NoFileGrowth full(2 * 1024 * 1024);
        QVERIFY(full.active());
        try {
            dbExportXlsx(&t.dataset(), file, "*");
            QFAIL("the export was reported as written");
        } catch (const IoError &e) {
            // The error names the file that was not written, and the earlier workbook must be
            // untouched.
            QVERIFY2(e.message().contains("adressen.xlsx wurde nicht geschrieben"), qPrintable(e.message()));
        }
    }
    QVERIFY(good.open(QIODevice::ReadOnly));
    QVERIFY(good.readAll() == before); // the good file stays
    // Filtering on "adressen" also catches any scratch file or folder named after the workbook, so
    // only the workbook itself may remain.
    QCOMPARE(QDir(t.path("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter("adressen"),
             QStringList{"adressen.xlsx"}); // and nothing is left beside it
}

void TstExportFile::xlsxTargetAsTheUserSetItUp_data()
{
    QTest::addColumn<QString>("form");
    // Each row repeats the same three cases for one form, so the workbook and the text file must
    // treat links and permissions alike.
    for (const char *form : {"xlsx", "csv"}) // the workbook is treated as the text file is
        QTest::newRow(form) << form;
}

void TstExportFile::xlsxTargetAsTheUserSetItUp()
{
    QFETCH(QString, form);
    SqliteTable t(kSchema, "Kunde");
    const auto writeOld = [](const QString &file) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
    };
    const auto bytesOf = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // A link to a file elsewhere: the file it points to is written, the link stays.
    QVERIFY(QDir().mkpath(t.path("geteilt")));
    const QString shared = t.path("geteilt/k." + form), link = t.path("k." + form);
    writeOld(shared);
    // The export goes through a symbolic link: the shared file gets the new bytes and the link
    // stays a link.
    QVERIFY(QFile::link(shared, link));
    QCOMPARE(dbExportFile(&t.dataset(), link, "Name", 0), 3);
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(bytesOf(shared) != "alt");
    // A file only the user may read keeps that.
    const QString own = t.path("privat." + form);
    writeOld(own);
    // The owner-only file must lose none of its restrictions when replaced, so group and others
    // still may not read it.
    QVERIFY(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(dbExportFile(&t.dataset(), own, "Name", 0), 3);
    QCOMPARE(QFile::permissions(own) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // A write-protected file is refused and stays (the superuser may write it all the same).
    if (geteuid() == 0)
        return;
    const QString locked = t.path("fest." + form);
    writeOld(locked);
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner));
    // A read-only file is refused with IoError, keeps "alt", and has no scratch file left beside
    // it.
    QVERIFY_THROWS_EXCEPTION(IoError, dbExportFile(&t.dataset(), locked, "Name", 0));
    QCOMPARE(bytesOf(locked), QByteArray("alt"));
    QCOMPARE(QDir(t.path("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter("fest"),
             QStringList{"fest." + form}); // nothing left beside it
}

void TstExportFile::xlsxScratchFoldersLeftByACrashGo()
{
    SqliteTable t(kSchema, "Kunde");
    // Folders of exports that never finished: one of yesterday, one just begun, and folders
    // that only look alike (another name, something of the user's inside).
    const auto folder = [&](const QString &name, bool old, const QString &file) {
        QVERIFY(QDir().mkpath(t.path(name)));
        if (!file.isEmpty()) {
            QFile f(t.path(name + "/" + file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PK halb");
        }
        if (old) {
            const timeval yesterday[2] = {{time(nullptr) - 86400, 0}, {time(nullptr) - 86400, 0}};
            QVERIFY(utimes(QFile::encodeName(t.path(name)).constData(), yesterday) == 0);
        }
    };
    // Expected outcome: the two old folders named after k.xlsx holding only workbook.xlsx or
    // nothing go; the recent one, the one holding notizen.txt and the one of another name (.kk)
    // stay.
    folder(".k.xlsx-Ab3dE9", true, "workbook.xlsx");
    folder(".k.xlsx-Zz0000", true, "");
    folder(".k.xlsx-Neu123", false, "workbook.xlsx");
    folder(".k.xlsx-Mein12", true, "notizen.txt");
    folder(".kk.xlsx-Ab3dE9", true, "workbook.xlsx");
    // The export of k.xlsx is what removes the leftover folders, so the check below runs after it.
    QCOMPARE(dbExportXlsx(&t.dataset(), t.path("k.xlsx"), "Name").records, 3);
    QStringList left = QDir(t.path("")).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter(".xlsx-");
    left.sort();
    QCOMPARE(left, QStringList({".k.xlsx-Mein12", ".k.xlsx-Neu123", ".kk.xlsx-Ab3dE9"}));
}

void TstExportFile::longestFileName_data()
{
    QTest::addColumn<QString>("form");
    for (const char *form : {"xlsx", "csv", "xls"})
        QTest::newRow(form) << form;
}

void TstExportFile::longestFileName()
{
    // A name as long as the file system takes: the scratch files beside it need names of their own.
    QFETCH(QString, form);
    SqliteTable t(kSchema, "Kunde");
    // For xlsx, 250 k plus a dot plus 4 letters make 255 bytes, the limit of one name; csv and xls
    // get 251 k.
    const QString name = QString(254 - form.size(), u'k') + '.' + form;
    QCOMPARE(QFile::encodeName(name).size(), 255);
    QCOMPARE(dbExportFile(&t.dataset(), t.path(name), "Name", 0), 3);
    QVERIFY(QFileInfo(t.path(name)).size() > 0);
    // Only the file itself may contain "kkkk", so no scratch file or folder with a longer name is
    // left.
    QCOMPARE(QDir(t.path("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter("kkkk"),
             QStringList{name});
}

void TstExportFile::importLibreOfficeCsv()
{
    // A spreadsheet of addresses made by openpyxl, saved as CSV by LibreOffice (UTF-8, ";",
    // texts quoted), then imported with automatic pairing.
    Sandbox box;
    const QString xlsx = box.path("adressen.xlsx");
    bool ok = false;
    // The sheet has a header NAME in capitals and a column Bemerkung; its values hold a semicolon,
    // quotes and umlauts that the CSV must quote and keep.
    python(R"(
import sys, openpyxl
wb = openpyxl.Workbook(); ws = wb.active
ws.append(['NAME', 'Vorname', 'Strasse', 'Ort', 'Bemerkung'])
ws.append(['Müller', 'Jörg', 'Hauptstr. 1; Hinterhaus', 'Zürich', 'x'])
ws.append(['Weiß', 'Ämilie "Mia"', 'Weg 2', 'Köln', 'y'])
wb.save(sys.argv[1])
)",
           {xlsx}, &ok);
    QVERIFY(ok);
    // LibreOffice writes adressen.csv into the sandbox root, the file read below.
    libreOfficeCsv(xlsx, box.root(), &ok);
    QVERIFY(ok);
    auto ds = makeAddressTable();
    dbErrorLog().clear();
    // Two records with an empty log: NAME pairs with Name by letter case, and the quoted semicolon
    // and doubled quotes come back as typed.
    QCOMPARE(dbImportLines(dbLoadLines(box.path("adressen.csv")), ds.get(), {}, true), 2);
    QCOMPARE(dbErrorLog(), QStringList());
    ds->first();
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Müller"));
    QCOMPARE(ds->fieldByName("Vorname")->asString(), QString("Jörg"));
    QCOMPARE(ds->fieldByName("Strasse")->asString(), QString("Hauptstr. 1; Hinterhaus"));
    QCOMPARE(ds->fieldByName("Ort")->asString(), QString("Zürich"));
    ds->next();
    QCOMPARE(ds->fieldByName("Vorname")->asString(), QString("Ämilie \"Mia\""));
    QCOMPARE(ds->fieldByName("Ort")->asString(), QString("Köln"));
}

void TstExportFile::importLogsValuesAFieldCannotTake()
{
    SqliteTable t(kEmpty, "Kunde");
    dbErrorLog().clear();
    const QStringList lines{"Name;Menge;Datum;Notiz", "Meier;viele;1.2.2026;\"zwei", "Zeilen\"", ";3;;ohne Namen",
                            "Huber;4;kein Datum;"};
    // Only Meier and Huber are taken; a value a field cannot take (viele, kein Datum) leaves that
    // field null, and 1.2.2026 is read day first.
    QCOMPARE(dbImportLines(lines, &t.dataset(), {}, true), 2);
    QCOMPARE(t.column("select Name||'/'||ifnull(Menge,'-')||'/'||ifnull(Datum,'-')||'/'||ifnull(Notiz,'-') "
                      "from Kunde order by Nr"),
             QStringList({"Meier/-/2026-02-01 00:00:00/zwei\r\nZeilen", "Huber/4/-/-"}));
    QCOMPARE(dbErrorLog(), QStringList({"Zeile 2, Feld Menge: der Wert \"viele\" passt nicht.", ";3;;ohne Namen",
                                        "Zeile 5, Feld Datum: der Wert \"kein Datum\" passt nicht."}));
}

void TstExportFile::loadLinesEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // UTF-8 with and without a byte order mark, single-byte text and UTF-16 with a mark; CR LF and
    // a lone LF both end lines, and a final line break adds no empty line.
    QTest::newRow("utf-8") << QString("Name\r\nMüller\r\n").toUtf8();
    QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF") + QString("Name\nMüller").toUtf8();
    QTest::newRow("cp1252") << QByteArray("Name\r\nM\xFCller\r\n");
    // "Name\r\nMüller" is 12 UTF-16 units, so 24 bytes follow the two-byte mark.
    QTest::newRow("utf-16") << QByteArray("\xFF\xFE", 2) +
                                   QByteArray(reinterpret_cast<const char *>(u"Name\r\nMüller"), 24);
}

void TstExportFile::loadLinesEncoding()
{
    QFETCH(QByteArray, bytes);
    Sandbox box;
    box.writeFile("a.csv", bytes);
    QCOMPARE(dbLoadLines(box.path("a.csv")), QStringList({"Name", "Müller"}));
}

QTEST_GUILESS_MAIN(TstExportFile)
#include "tst_exportfile.moc"
