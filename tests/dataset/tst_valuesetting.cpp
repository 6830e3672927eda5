// Setting and replacing values in every record of a filtered, ordered table in a SQLite file.
#include "dbact.h"
#include "dberror.h"
#include "sandbox.h"
#include "testtables.h"
#include "valuesetting.h"

#include <QTest>

using namespace db;

namespace {
// The CHECK constraint makes SQLite itself refuse 'Verboten', a failure that only the post
// reveals. Menge holds 1, 2, 1, 1, 3, and the towns differ only in case or hold Bern inside a
// longer text, which the counting and replacing tests rely on.
const char *kSchema = R"(
CREATE TABLE Artikel (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(30),
  Ort VARCHAR(30) CHECK (Ort IS NULL OR Ort <> 'Verboten'), Menge FLOAT, Bemerkung MEMO TEXT);
INSERT INTO Artikel (Name, Ort, Menge) VALUES ('Meier', 'Bernstrasse Bern', 1), ('Huber', 'Bern', 2),
  ('Arni', 'Basel', 1), ('Zaugg', 'bern', 1), ('Keller', 'Bern', 3);
)";

// Reads the file by SQL, ordered by Nr, so the expected lists show what was written regardless of
// the dataset's filter, index or cache.
QStringList column(const SqliteTable &t, const QString &field)
{
    return t.column("SELECT " + field + " FROM Artikel ORDER BY Nr");
}
} // namespace

class TstValueSetting : public QObject {
    Q_OBJECT
private slots:
    void init() { useGermanFormats(); }
    void setLeavingTheFilter();
    void setMovingInTheOrder();
    void setCountsOnlyChanges();
    void setSkipsRecordsThatCannotBePosted();
    void setAssignments();
    void setWithoutPosting();
    void replace_data();
    void replace();
    void replaceSkipsRecordsThatCannotBePosted();
    void setRefusesValueTheFieldCannotTake_data();
    void setRefusesValueTheFieldCannotTake();
    void replaceTellsValueTheFieldCannotTake();
    void pendingRecordRefusedStopsWithItsReason();
};

void TstValueSetting::setLeavingTheFilter()
{
    SqliteTable t(kSchema, "Artikel");
    t->setIndexFieldNames("Name");
    t->setFilter("[Menge] = 1");
    t->setFiltered(true);
    QCOMPARE(t->recordCount(), 3);
    // The arguments are the assignment text, a count of 0 for all records, and true to post each
    // one. Every record leaves the filter as it is posted, yet all three are set and none is
    // skipped.
    QCOMPARE(dbSetValues(&t.dataset(), "Menge=0", 0, true), 3);
    QCOMPARE(column(t, "Menge"), QStringList({"0", "2", "0", "0", "3"}));
    QCOMPARE(t->recordCount(), 0);
}

void TstValueSetting::setMovingInTheOrder()
{
    SqliteTable t(kSchema, "Artikel");
    t->setIndexFieldNames("Name");
    t->first();
    // Every record moves behind all the others as it is posted.
    QCOMPARE(dbSetValues(&t.dataset(), "Name=Zz", 0, true), 5);
    // A count of 5 and five Zz values show that each record was set exactly once.
    QCOMPARE(column(t, "Name"), QStringList(5, "Zz"));
}

void TstValueSetting::setCountsOnlyChanges()
{
    SqliteTable t(kSchema, "Artikel");
    // Only Huber (2) and Keller (3) differ from 1, so the first call counts 2 and the second 0; a
    // changeCount of 0 shows no change is left pending.
    QCOMPARE(dbSetValues(&t.dataset(), "Menge=1", 0, true), 2);
    QCOMPARE(dbSetValues(&t.dataset(), "Menge=1", 0, true), 0);
    QCOMPARE(t->changeCount(), 0);
}

void TstValueSetting::setSkipsRecordsThatCannotBePosted()
{
    SqliteTable t(kSchema, "Artikel");
    t->beforePost = [](Dataset &ds) {
        if (ds.fieldByName("Name")->asString() == "Huber")
            throw DbError("Huber ist gesperrt");
    };
    dbErrorLog().clear();
    // Huber's post fails: its message is logged, the other four are posted, and the refused record
    // is not left in Edit but keeps its 2.
    QCOMPARE(dbSetValues(&t.dataset(), "Menge=7", 0, true), 4);
    QCOMPARE(dbErrorLog(), QStringList{"Huber ist gesperrt"});
    QCOMPARE(column(t, "Menge"), QStringList({"7", "2", "7", "7", "7"}));
    QCOMPARE(t->state(), DatasetState::Browse);
    QVERIFY(t->locate("Name", {"Huber"}));
    QCOMPARE(t->fieldByName("Menge")->asFloat(), 2.0);

    // The file refuses the value: nothing is written, the cache keeps what the file holds.
    t->beforePost = nullptr;
    // The CHECK refuses every record, so 0 is returned and the cache is reverted to the file's
    // values rather than keeping the refused text.
    QCOMPARE(dbSetValues(&t.dataset(), "Ort=Verboten", 0, true), 0);
    QCOMPARE(column(t, "Ort"), QStringList({"Bernstrasse Bern", "Bern", "Basel", "bern", "Bern"}));
    QVERIFY(t->locate("Name", {"Arni"}));
    QCOMPARE(t->fieldByName("Ort")->asString(), "Basel");
}

void TstValueSetting::setAssignments()
{
    SqliteTable t(kSchema, "Artikel");
    // An assignment to an unknown field, standing alone, changes nothing.
    QCOMPARE(dbSetValues(&t.dataset(), "Fehlt=1", 0, true), 0);
    t->setRecNo(4);
    // "~" separates the assignments. The unknown field is ignored while the others apply, and a
    // count of 2 from record 4 covers records 4 and 5 only.
    QCOMPARE(dbSetValues(&t.dataset(), "Menge=5~Fehlt=1~Ort=Zug", 2, true), 2);
    QCOMPARE(column(t, "Ort"), QStringList({"Bernstrasse Bern", "Bern", "Basel", "Zug", "Zug"}));
    QCOMPARE(column(t, "Menge"), QStringList({"1", "2", "1", "5", "5"}));
    QCOMPARE(t->recNo(), 4); // back where it started
}

void TstValueSetting::setWithoutPosting()
{
    SqliteTable t(kSchema, "Artikel");
    t->last();
    // With false, only the current record is set, and it is left in Edit without being posted.
    QCOMPARE(dbSetValues(&t.dataset(), "Menge=9", 0, false), 1);
    QCOMPARE(t->state(), DatasetState::Edit);
    QCOMPARE(t->recNo(), 1);
    QCOMPARE(t->fieldByName("Menge")->asFloat(), 9.0);
    QCOMPARE(column(t, "Menge").first(), "1");
}

void TstValueSetting::replace_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("ort");
    // A partial replace changes only the first occurrence and is case-sensitive: "Bernstrasse
    // Bern" becomes "Zürichstrasse Bern" and "bern" stays, 3 records in all.
    QTest::newRow("part, first occurrence, case counts")
        << "" << "Bern" << true << "Zürich" << 3
        << QStringList{"Zürichstrasse Bern", "Zürich", "Basel", "bern", "Zürich"};
    // A whole-text replace matches only the two values equal to "Bern".
    QTest::newRow("whole text") << "" << "Bern" << false << "Zürich" << 2
                                << QStringList{"Bernstrasse Bern", "Zürich", "Basel", "bern", "Zürich"};
    // Both matched records drop out of the filter as they are posted, yet both are replaced.
    QTest::newRow("records leave the filter")
        << "[Ort] = 'Bern'" << "Bern" << false << "Thun" << 2
        << QStringList{"Bernstrasse Bern", "Thun", "Basel", "bern", "Thun"};
    // An empty text to find is refused rather than matching every value, and replacing a text by
    // itself counts no record.
    QTest::newRow("empty part refused") << "" << "" << true << "X" << 0
                                        << QStringList{"Bernstrasse Bern", "Bern", "Basel", "bern", "Bern"};
    QTest::newRow("same text") << "" << "Bern" << false << "Bern" << 0
                               << QStringList{"Bernstrasse Bern", "Bern", "Basel", "bern", "Bern"};
}

void TstValueSetting::replace()
{
    QFETCH(QString, filter);
    QFETCH(QString, oldText);
    QFETCH(bool, partial);
    QFETCH(QString, newText);
    QFETCH(int, count);
    QFETCH(QStringList, ort);
    SqliteTable t(kSchema, "Artikel");
    t->setIndexFieldNames("Ort");
    if (!filter.isEmpty()) {
        t->setFilter(filter);
        t->setFiltered(true);
    }
    // The arguments are the field, the text to find, a count of 0 for all records, partial or
    // whole, and the new text; the filter ends as it began.
    QCOMPARE(dbReplaceValue(&t.dataset(), "Ort", oldText, 0, partial, newText), count);
    QCOMPARE(column(t, "Ort"), ort);
    QCOMPARE(t->filtered(), !filter.isEmpty());
}

void TstValueSetting::replaceSkipsRecordsThatCannotBePosted()
{
    SqliteTable t(kSchema, "Artikel");
    t->setFilter("[Menge] = 1");
    t->setFiltered(true);
    t->setRecNo(2);
    // A negative count works on the whole table; the file refuses one value.
    QCOMPARE(dbReplaceValue(&t.dataset(), "Ort", "Bern", -1, false, "Verboten"), 0);
    QCOMPARE(dbReplaceValue(&t.dataset(), "Ort", "Basel", -1, false, "Bern"), 1);
    QCOMPARE(column(t, "Ort"), QStringList({"Bernstrasse Bern", "Bern", "Bern", "bern", "Bern"}));
    QVERIFY(t->filtered());
    QCOMPARE(t->fieldByName("Name")->asString(), "Arni"); // back on its record
}

void TstValueSetting::setRefusesValueTheFieldCannotTake_data()
{
    QTest::addColumn<QString>("assignment");
    // With the German formats set in init, 31.02. is a date that does not exist.
    QTest::newRow("no such date") << "Datum=31.02.2026";
    QTest::newRow("no number") << "Preis=abc";
    QTest::newRow("neither yes nor no") << "Bezahlt=vielleicht";
}

void TstValueSetting::setRefusesValueTheFieldCannotTake()
{
    // A mistyped value must not clear (or zero) the field in every record: it is refused with
    // the field's own message before any record is touched.
    QFETCH(QString, assignment);
    auto ds = makeTable({{1, "A", "Bern", 1.5, 2.0, true, QDate(2020, 1, 2)},
                         {2, "B", "Thun", 2.5, 3.0, true, QDate(2021, 3, 4)}});
    ds->setRecNo(2);
    // The refusal is a DbError thrown before the first record is edited, so the position, the
    // state and all values stay as they were.
    QVERIFY_THROWS_EXCEPTION(DbError, dbSetValues(ds.get(), assignment, 0, true));
    QCOMPARE(ds->state(), DatasetState::Browse);
    QCOMPARE(ds->recNo(), 2);
    QCOMPARE(ds->changeCount(), 0);
    ds->first();
    for (int i = 0; i < 2; ++i, ds->next()) {
        QCOMPARE(ds->fieldByName("Datum")->asDateTime().date(), i ? QDate(2021, 3, 4) : QDate(2020, 1, 2));
        QCOMPARE(ds->fieldByName("Preis")->asFloat(), i ? 2.5 : 1.5);
        QVERIFY(ds->fieldByName("Bezahlt")->asBoolean());
    }
}

void TstValueSetting::replaceTellsValueTheFieldCannotTake()
{
    // A replacement the field refuses leaves the record as it was, and says why.
    auto ds = makeTable({{1, "A", "Bern", 1.5, 2.0, true, QDate(2020, 1, 2)}});
    dbErrorLog().clear();
    // Unlike dbSetValues, dbReplaceValue does not throw here: it logs the field's message once,
    // returns 0 and leaves the record in Browse with its old date.
    QCOMPARE(dbReplaceValue(ds.get(), "Datum", "02.01.2020", 0, false, "31.02.2020"), 0);
    QCOMPARE(ds->fieldByName("Datum")->asDateTime().date(), QDate(2020, 1, 2));
    QCOMPARE(ds->state(), DatasetState::Browse);
    QCOMPARE(dbErrorLog().size(), 1);
    QVERIFY(dbErrorLog().first().contains("Datumswert"));
}

void TstValueSetting::pendingRecordRefusedStopsWithItsReason()
{
    // The record being edited cannot be posted: neither routine answers a silent 0, both raise
    // why, and what was typed stays.
    auto ds = makeTable({{1, "A", "Bern"}, {2, "B", "Thun"}});
    ds->fieldByName("Name")->setRequired(true);
    ds->edit();
    ds->fieldByName("Name")->clear();
    // The pending record cannot be posted because its required Name is empty, so each routine
    // throws and leaves the edit as typed.
    QVERIFY_THROWS_EXCEPTION(DbError, dbSetValues(ds.get(), "Ort=Zug", 0, true));
    QVERIFY_THROWS_EXCEPTION(DbError, dbReplaceValue(ds.get(), "Ort", "Bern", 0, false, "Zug"));
    QCOMPARE(ds->state(), DatasetState::Edit);
    QVERIFY(ds->fieldByName("Name")->isNull());
    // Cancelling shows that no assignment reached the record: the town is still Bern.
    ds->cancel();
    QCOMPARE(ds->changeCount(), 0);
    QCOMPARE(ds->fieldByName("Ort")->asString(), QString("Bern"));
}

QTEST_GUILESS_MAIN(TstValueSetting)
#include "tst_valuesetting.moc"
