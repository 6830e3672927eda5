// Spreadsheets and delimited text written under a German process locale (the test runs with
// LC_ALL=de_DE.UTF-8, so the C library's numbers have a decimal comma), read by openpyxl, xlrd
// and LibreOffice, and brought back through the import.
#include "dbact.h"
#include "exportfile.h"
#include "exportlines.h"
#include "outsidereaders.h"
#include "sandbox.h"
#include "testtables.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <clocale>

namespace {

// Texts beyond the Western code page stand in Zusatz; the delimited text leaves that column out.
const char *kSchema = R"(
CREATE TABLE Kunde (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(60) NOT NULL, Zusatz VARCHAR(60),
  Betrag CURRENCY, Preis FLOAT, Menge INTEGER, Datum DATE);
INSERT INTO Kunde (Name, Zusatz, Betrag, Preis, Menge, Datum) VALUES
  ('Müller & Co', 'Dvořák', 1234.5, 0.09, 3, '2026-12-14 00:00:00'),
  ('Meier; Söhne', 'Łukasz', 0.05, 12.5, -7, '1999-02-28 00:00:00'),
  ('Weiß "Ost"', '€ 5 – Ærø', -98765.43, 0.125, 1000000, '2028-01-31 00:00:00');
)";
const char *kEmpty = R"(
CREATE TABLE Kunde (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(60) NOT NULL, Zusatz VARCHAR(60),
  Betrag CURRENCY, Preis FLOAT, Menge INTEGER, Datum DATE);
)";

QString decimalPoint()
{
    return QString::fromLatin1(std::localeconv()->decimal_point);
}

} // namespace

class TstExportLocale : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { useGermanFormats(); }
    void spreadsheetNumbersInCForm_data();
    void spreadsheetNumbersInCForm();
    void roundTripThroughLibreOffice_data();
    void roundTripThroughLibreOffice();
};

void TstExportLocale::initTestCase()
{
    // Qt took the process locale from LC_ALL: without the German locale this test shows nothing.
    QVERIFY2(decimalPoint() == ",", "de_DE.UTF-8 is missing: scripts/setup.sh generates it");
}

void TstExportLocale::spreadsheetNumbersInCForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("script");
    QTest::newRow("xlsx by openpyxl") << "k.xlsx" << R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
n = lambda v: int(v) if v == int(v) else v
print(repr([[n(c.value) for c in row[2:5]] for row in ws.iter_rows(min_row=2)]))
)";
    QTest::newRow("xls by xlrd") << "k.xls" << R"(
import sys, xlrd
s = xlrd.open_workbook(sys.argv[1], encoding_override='cp1252').sheet_by_index(0)
n = lambda v: int(v) if v == int(v) else v
print(repr([[n(s.cell_value(r, c)) for c in range(2, 5)] for r in range(1, s.nrows)]))
)";
}

void TstExportLocale::spreadsheetNumbersInCForm()
{
    QFETCH(QString, name);
    QFETCH(QString, script);
    SqliteTable t(kSchema, "Kunde");
    const QString file = t.path(name);
    QCOMPARE(dbExportFile(&t.dataset(), file, "Name,Zusatz,Betrag,Preis,Menge", 0), 3);
    QCOMPARE(decimalPoint(), QString(",")); // the process's locale is left as it was
    bool ok = false;
    const QString got = QString::fromUtf8(python(script, {file}, &ok)).trimmed();
    QVERIFY(ok);
    QCOMPARE(got, QString("[[1234.5, 0.09, 3], [0.05, 12.5, -7], [-98765.43, 0.125, 1000000]]"));
}

void TstExportLocale::roundTripThroughLibreOffice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("infilter");
    QTest::newRow("xlsx") << "k.xlsx" << "Name,Zusatz,Betrag,Preis,Menge,Datum" << QString();
    // Delimited text in the Western code page (1), ";" and quotes, the first line a header.
    QTest::newRow("csv") << "k.csv" << "Name,Betrag,Preis,Menge,Datum" << "CSV:59,34,1,1";
}

void TstExportLocale::roundTripThroughLibreOffice()
{
    QFETCH(QString, name);
    QFETCH(QString, fields);
    QFETCH(QString, infilter);
    SqliteTable t(kSchema, "Kunde");
    const QString file = t.path(name);
    QCOMPARE(dbExportFile(&t.dataset(), file, fields, 0), 3);
    const QString out = t.path("lo");
    QVERIFY(QDir().mkpath(out));
    bool ok = false;
    const QString csv = libreOfficeCsv(file, out, &ok, infilter);
    QVERIFY(ok);
    qDebug().noquote() << csv;
    SqliteTable copy(kEmpty, "Kunde");
    dbErrorLog().clear();
    QCOMPARE(dbImportLines(dbLoadLines(out + "/k.csv"), &copy.dataset(), {}, true), 3);
    QCOMPARE(dbErrorLog(), QStringList());
    QString values = "''";
    for (const QString &f : fields.split(','))
        values += "||'|'||quote(" + f + ")";
    const QString all = "select " + values + " from Kunde order by Nr";
    QCOMPARE(copy.column(all), t.column(all));
}

QTEST_GUILESS_MAIN(TstExportLocale)
#include "tst_exportlocale.moc"
