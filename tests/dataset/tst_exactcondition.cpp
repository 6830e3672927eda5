// The condition that matches exactly a field's value: what "nach Wert" and "ohne Wert" filter by.
#include "exactcondition.h"
#include "sandbox.h"
#include "testtables.h"

#include <QTest>

using namespace db;

class TstExactCondition : public QObject {
    Q_OBJECT
private slots:
    // Runs before every row, so each row parses and formats values under the same German settings;
    // the expected texts still write numbers with a point, as in 1.5.
    void init() { useGermanFormats(); }
    void condition_data();
    void condition();
};

// Each row names a field of the first record and an operator, the condition text expected for that
// record's value, and how many of the four records that text leaves when used as a filter.
void TstExactCondition::condition_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("matches");
    QTest::newRow("apostrophe doubled") << "Name" << "=" << "[Name] = 'O''Neil'" << 2;
    QTest::newRow("no wildcard from a star") << "Ort" << "=" << "[Ort] = 'B*rn'" << 1;
    QTest::newRow("not equal") << "Name" << "<>" << "[Name] <> 'O''Neil'" << 2;
    QTest::newRow("currency 1,50") << "Betrag" << "=" << "[Betrag] = 1.5" << 2;
    QTest::newRow("float") << "Preis" << "=" << "[Preis] = 0.1" << 1;
    QTest::newRow("yes/no") << "Bezahlt" << "=" << "[Bezahlt] = -1" << 1;
    QTest::newRow("date") << "Datum" << "=" << "[Datum] = '05.03.2020'" << 1;
    // Notiz is null in records 1, 3 and 4 and holds "x" only in record 2, so "is null" leaves 3
    // records and "is not null" leaves 1.
    QTest::newRow("null") << "Notiz" << "=" << "[Notiz] is null" << 3;
    QTest::newRow("not null") << "Notiz" << "<>" << "[Notiz] is not null" << 1;
    QTest::newRow("null number") << "Gross" << "=" << "[Gross] is null" << 4;
    // A binary field and an unknown field both give an empty condition, and an empty filter leaves
    // all four records.
    QTest::newRow("binary: none") << "Bild" << "=" << "" << 4;
    QTest::newRow("unknown field: none") << "Fehlt" << "=" << "" << 4;
}

void TstExactCondition::condition()
{
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, expected);
    QFETCH(int, matches);
    auto ds = makeTable({{1, "O'Neil", "B*rn", 0.1, 1.5, true, QDate(2020, 3, 5)},
                         {2, "O'Neil", "Bern", 0.2, 1.5, false, QVariant(), "x"},
                         {3, "ONeil", "Bern", 0.3, 15.0},
                         {4, "Meier", "Bern", 0.4, 150.0}});
    // The condition is built from the current record's value, so record 1 must be current: its
    // O'Neil matches records 1 and 2, and its B*rn matches only record 1.
    ds->first();
    const QString c = dbExactCondition(ds.get(), field, op);
    QCOMPARE(c, expected);
    // Filtering by the text shows that the dataset's own filter reads it, not just that its
    // wording matches.
    ds->setFilter(c);
    ds->setFiltered(true);
    QCOMPARE(ds->recordCount(), matches);
}

QTEST_GUILESS_MAIN(TstExactCondition)
#include "tst_exactcondition.moc"
