// Conditions from typed input, the base filter, the quick filter on one column, the search.
#include "filters.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "testtables.h"

#include <QTest>

using namespace db;

namespace {
// Four rows: Meier and Huber live in Bern. Their Preis values run 100, 50, 150 and 20, which the
// filter and search expectations below depend on.
std::unique_ptr<Dataset> people()
{
    return makeTable({{1, "Meier", "Bern", 100.0}, {2, "Bernhard", "Basel", 50.0}, {3, "Huber", "Bern", 150.0},
                      {4, "Mettler", "Zug", 20.0}});
}

// Reads column 1, the name, of each record the dataset currently shows, so the result reflects any
// active filter.
QStringList names(Dataset &ds)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.valueAt(i, 1).toString();
    return out;
}
} // namespace

class TstFilters : public QObject {
    Q_OBJECT
private slots:
    void init() { useGermanFormats(); }
    void condition_data();
    void condition();
    void conditionsAreValidFilters();
    void addFilter();
    void fieldFilter_data();
    void fieldFilter();
    void fieldFilterExtendAndOff();
    void fieldFilterAsks();
    void search();
};

// Conditions come back as "[field] op value" with a trailing space, ready to chain. "*" becomes
// like with "%", and German numbers are written in C form. Yes is -1, and dates become quoted
// dd.MM.yyyy. Invalid numbers, dates as early as 1.1.1900, unknown fields and empty values give an
// empty string.
void TstFilters::condition_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text exact") << "Name" << "=" << "Meier" << "[Name] = 'Meier' ";
    QTest::newRow("text wildcard") << "Name" << "=" << "Mei*" << "[Name] like 'Mei%' ";
    QTest::newRow("quote doubled") << "Name" << "=" << "O'Neil" << "[Name] = 'O''Neil' ";
    QTest::newRow("number comma") << "Preis" << "=" << "12,5" << "[Preis] = 12.5 ";
    QTest::newRow("number grouped") << "Preis" << ">" << "1.250,5" << "[Preis] > 1250.5 ";
    QTest::newRow("number two commas") << "Preis" << "=" << "1,2,5" << "";
    QTest::newRow("number point") << "Preis" << "=" << "12.5" << "[Preis] = 12.5 ";
    QTest::newRow("yes") << "Bezahlt" << "=" << "ja" << "[Bezahlt] = -1 ";
    QTest::newRow("null") << "Datum" << "=" << "NULL" << "[Datum] = NULL ";
    QTest::newRow("date") << "Datum" << "=" << "5.3.2020" << "[Datum] = '05.03.2020' ";
    QTest::newRow("early date") << "Datum" << "=" << "1.1.1900" << "";
    QTest::newRow("missing field") << "Fehlt" << "=" << "x" << "";
    QTest::newRow("empty value") << "Name" << "=" << "" << "";
    QTest::newRow("greater") << "Preis" << ">" << "100" << "[Preis] > 100 ";
}

void TstFilters::condition()
{
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    auto ds = people();
    QCOMPARE(dbCondition(ds.get(), field, op, value), expected);
}

void TstFilters::conditionsAreValidFilters()
{
    auto ds = people();
    // The trailing space from dbCondition lets plain concatenation with "or " form a valid filter.
    // Mettler matches "Me*", and Huber matches only by Preis 150.
    ds->setFilter(dbCondition(ds.get(), "Name", "=", "Me*") + "or " + dbCondition(ds.get(), "Preis", ">=", "150"));
    ds->setFiltered(true);
    QCOMPARE(names(*ds), QStringList({"Meier", "Huber", "Mettler"}));
}

// The base condition goes in front, and the existing filter is parenthesized behind "and".
// Repeating the same base leaves the filter unchanged. When filtering is off, the base alone
// replaces the old filter and filtering takes effect, so only the Bern rows remain. An empty base
// answers false.
void TstFilters::addFilter()
{
    auto ds = people();
    ds->setFilter("Name='Meier'");
    ds->setFiltered(true);
    QVERIFY(dbAddFilter(ds.get(), "Ort='Bern'"));
    QCOMPARE(ds->filter(), QString("Ort='Bern' and (Name='Meier')"));
    QVERIFY(dbAddFilter(ds.get(), "Ort='Bern'")); // again: nothing changes
    QCOMPARE(ds->filter(), QString("Ort='Bern' and (Name='Meier')"));
    ds->setFiltered(false);
    QVERIFY(dbAddFilter(ds.get(), "Ort='Bern'")); // unfiltered: the base alone
    QCOMPARE(ds->filter(), QString("Ort='Bern'"));
    QCOMPARE(names(*ds), QStringList({"Meier", "Huber"}));
    QVERIFY(!dbAddFilter(people().get(), {}));
}

// Input without an operator becomes a prefix like on text, while a leading operator is kept. Text
// values are quoted and numbers left bare. Unlike dbCondition there is no trailing space.
void TstFilters::fieldFilter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("text prefix") << "Name" << "Me" << "[Name] like 'Me%'" << QStringList{"Meier", "Mettler"};
    QTest::newRow("number greater") << "Preis" << ">100" << "[Preis] > 100" << QStringList{"Huber"};
    QTest::newRow("less equal") << "Preis" << "<=50" << "[Preis] <= 50" << QStringList{"Bernhard", "Mettler"};
    QTest::newRow("not equal text") << "Ort" << "<>Bern" << "[Ort] <> 'Bern'" << QStringList{"Bernhard", "Mettler"};
}

void TstFilters::fieldFilter()
{
    QFETCH(QString, field);
    QFETCH(QString, input);
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    auto ds = people();
    ds->setFilterCaseInsensitive(true);
    QVERIFY(dbFieldFilter(ds.get(), field, input));
    QCOMPARE(ds->filter(), filter);
    QVERIFY(ds->filtered());
    QCOMPARE(names(*ds), shown);
}

// A leading "+" appends the new condition with "and". An unparseable number is rejected and leaves
// filter and filtering as they were. Empty input switches filtering off, and an unknown field
// answers false.
void TstFilters::fieldFilterExtendAndOff()
{
    auto ds = people();
    QVERIFY(dbFieldFilter(ds.get(), "Ort", "Bern"));
    QVERIFY(dbFieldFilter(ds.get(), "Preis", "+>=100"));
    QCOMPARE(ds->filter(), QString("[Ort] like 'Bern%' and [Preis] >= 100"));
    QCOMPARE(names(*ds), QStringList({"Meier", "Huber"}));
    QVERIFY(!dbFieldFilter(ds.get(), "Preis", "=abc")); // rejected: the old filter stays
    QCOMPARE(ds->filter(), QString("[Ort] like 'Bern%' and [Preis] >= 100"));
    QVERIFY(ds->filtered());
    QVERIFY(dbFieldFilter(ds.get(), "Ort", ""));
    QVERIFY(!ds->filtered());
    QVERIFY(!dbFieldFilter(ds.get(), "Fehlt", "x"));
}

// "?" asks for the value through the prompter. The script answers "Hu" the first time and cancels
// the second, so the second call answers false.
void TstFilters::fieldFilterAsks()
{
    auto ds = people();
    ScriptedPrompter script;
    script.type("Hu").cancel();
    QVERIFY(dbFieldFilter(ds.get(), "Name", "?"));
    QCOMPARE(names(*ds), QStringList({"Huber"}));
    QCOMPARE(script.asked().first().attributes, QString("t:Datensatz filtern: (Name);ed"));
    QVERIFY(script.asked().first().text.startsWith("Feld: Name\n"));
    QVERIFY(!dbFieldFilter(ds.get(), "Name", "?"));
}

// "Field=value" matches without regard to case and, when not exact, by part of the value. A start
// of 0 searches from the first record, 1 from after the current one, and -1 backwards. A failed
// search keeps the position. Text without a field, or "*=" with a quoted value, searches all
// fields. Empty text answers false.
void TstFilters::search()
{
    auto ds = people();
    QVERIFY(dbSearch(ds.get(), "Ort=bern", 0, false));
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Meier"));
    QVERIFY(dbSearch(ds.get(), "Ort=bern", 1, false));
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Huber"));
    QVERIFY(dbSearch(ds.get(), "Name=bern", 0, false)); // Bernhard, not exact
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Bernhard"));
    QVERIFY(!dbSearch(ds.get(), "Name=bern", 0, true));
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Bernhard")); // stays where it was
    QVERIFY(dbSearch(ds.get(), "zug", 0, true)); // all fields
    QVERIFY(dbSearch(ds.get(), "*=\"HUBER\"", 0, true));
    ds->last();
    QVERIFY(dbSearch(ds.get(), "Ort=Bern", -1, true));
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Huber"));
    QVERIFY(!dbSearch(ds.get(), "", 0, false));
}

QTEST_GUILESS_MAIN(TstFilters)
#include "tst_filters.moc"
