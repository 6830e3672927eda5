// The plain-text listing of records.
#include "listing.h"
#include "sandbox.h"
#include "testtables.h"

#include <QTest>

using namespace db;

namespace {
// The NULL memo and the memo of spaces only are expected to produce no line at all.
const char *kSchema = R"(
CREATE TABLE Artikel (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(30), Bemerkung MEMO TEXT);
INSERT INTO Artikel (Name, Bemerkung) VALUES ('Meier', 'erste Zeile' || char(13, 10) || 'zweite Zeile'),
  ('Huber', NULL), ('Arni', '  ');
)";
} // namespace

class TstListing : public QObject {
    Q_OBJECT
private slots:
    void init() { useGermanFormats(); }
    void allRecords();
    void oneRecord();
    void longValueCut();
    void narrowWidthEnds();
    void emptyTable();
};

void TstListing::allRecords()
{
    SqliteTable t(kSchema, "Artikel");
    t->setRecNo(3);
    QStringList lines;
    // Mode 0 lists every record, with a dash line as wide as the width argument before each record
    // and after the last; labels are padded to 13 characters and a memo's second line is indented
    // by 14.
    QCOMPARE(dbListing(&t.dataset(), lines, "Name,Bemerkung", 30, 0), 3);
    const QString sep(30, '-');
    QCOMPARE(lines, QStringList({sep, "Name:" + QString(8, ' ') + "Meier", "Bemerkung:   erste Zeile",
                                 QString(14, ' ') + "zweite Zeile", sep, "Name:" + QString(8, ' ') + "Huber", sep,
                                 "Name:" + QString(8, ' ') + "Arni", sep}));
    QCOMPARE(t->recNo(), 3);
}

void TstListing::oneRecord()
{
    SqliteTable t(kSchema, "Artikel");
    t->setRecNo(2);
    QStringList lines{"vorher"};
    // Mode 1 lists only the current record, without dashes, after the lines already present; an
    // empty field list lists every field.
    QCOMPARE(dbListing(&t.dataset(), lines, "", 90, 1), 1);
    QCOMPARE(lines, QStringList({"vorher", "Nr:" + QString(10, ' ') + "2", "Name:" + QString(8, ' ') + "Huber"}));
}

void TstListing::longValueCut()
{
    SqliteTable t(kSchema, "Artikel");
    // At width 90 the 13-character label and 76 characters fill 89 columns; the other 24 go to one
    // indented line.
    const QString value = QString("0123456789").repeated(10);
    t->edit();
    t->fieldByName("Bemerkung")->setValue(value);
    t->post();
    QStringList lines;
    dbListing(&t.dataset(), lines, "Bemerkung", 90, 1);
    QCOMPARE(lines, QStringList({"Bemerkung:   " + value.left(76), QString(14, ' ') + value.mid(76)}));
}

void TstListing::narrowWidthEnds()
{
    SqliteTable t(kSchema, "Artikel");
    // A width that is too narrow, even 0, neither cuts nor drops the line.
    for (int width : {14, 5, 0}) {
        QStringList lines;
        QCOMPARE(dbListing(&t.dataset(), lines, "Name", width, 1), 1);
        QCOMPARE(lines, QStringList({"Name:" + QString(8, ' ') + "Meier"}));
    }
}

void TstListing::emptyTable()
{
    SqliteTable t("CREATE TABLE Artikel (Nr INTEGER PRIMARY KEY, Name VARCHAR(30));", "Artikel");
    QStringList lines;
    // An empty table gives 0 and not even a dash line.
    QCOMPARE(dbListing(&t.dataset(), lines, "*", 90, 0), 0);
    QVERIFY(lines.isEmpty());
}

QTEST_GUILESS_MAIN(TstListing)
#include "tst_listing.moc"
