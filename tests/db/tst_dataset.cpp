// The cached dataset: cursor, states and the order of events, filtering, ordering, bookmarks,
// searching and pending changes. Rows live in memory here; the SQLite provider has its own test.
#include "dataset.h"
#include "dberror.h"
#include "sandbox.h"
#include "userformats.h"

#include <QLocale>
#include <QTest>
#include <cmath>

using namespace db;

namespace {
// Builds an open dataset with the fields Nr, Name, Preis and Datum, then appends and posts one
// record per row. Values are set by position, so only as many fields as the row holds are set. The
// cursor ends on the first record. With kRows the records keep the given order: record 1 is Meier,
// 2 is huber and 3 is Müller.
std::unique_ptr<Dataset> makeDataset(const QList<QVariantList> &rows)
{
    auto ds = std::make_unique<Dataset>("aTest");
    // Name has size 10, which fieldConversions relies on when a longer name is cut.
    ds->setFieldDefs({fieldDef("Nr", FieldKind::Integer), fieldDef("Name", FieldKind::String, 10),
                      fieldDef("Preis", FieldKind::Float), fieldDef("Datum", FieldKind::Date)});
    ds->open();
    for (const QVariantList &r : rows) {
        ds->append();
        for (int i = 0; i < r.size(); ++i)
            ds->field(i)->setValue(r[i]);
        ds->post();
    }
    // The posted appends would otherwise count as pending changes; pendingChanges and
    // failedPostStaysInEdit expect a change count of zero from the start.
    ds->applyUpdates(); // no provider: the rows are simply kept
    ds->first();
    return ds;
}

// Rows give only Nr, Name and Preis, so Datum is never set. The names differ in case ("huber") and
// by an umlaut, so case-sensitive filters, ordering and locate can be told apart. The prices 10.5,
// 2.0 and 7.25 sort by Preis as huber, Müller, Meier.
const QList<QVariantList> kRows = {{3, "Meier", 10.5}, {1, "huber", 2.0}, {2, "Müller", 7.25}};

// Records the events of a dataset as words.
struct EventLog : DatasetObserver {
    QStringList events;
    QString deleted; // the name of the record afterDelete was told of
    // Assigning the callbacks replaces any set before, so a test that wants its own callback must
    // set it after creating the log. Capturing this ties every callback to the log's lifetime.
    explicit EventLog(Dataset &ds)
    {
        ds.beforeInsert = [this](Dataset &) { events << "beforeInsert"; };
        ds.onNewRecord = [this](Dataset &) { events << "onNewRecord"; };
        ds.beforePost = [this](Dataset &) { events << "beforePost"; };
        ds.afterPost = [this](Dataset &) { events << "afterPost"; };
        ds.beforeDelete = [this](Dataset &) { events << "beforeDelete"; };
        // afterDelete also receives the values of the removed record; keeping its Name lets
        // eventOrder compare it with the name read before del.
        ds.afterDelete = [this](Dataset &, const RecordValues &gone) {
            events << "afterDelete";
            deleted = gone.value("Name").toString();
        };
        ds.beforeScroll = [this](Dataset &) { events << "beforeScroll"; };
        ds.afterScroll = [this](Dataset &) { events << "afterScroll"; };
        ds.addObserver(this);
    }
    // Only UpdateData and StateChanged are recorded, and the field and int arguments are ignored,
    // so the expected lists contain "updateData" and "state" besides the named callbacks.
    void datasetEvent(DatasetEvent e, Field *, int) override
    {
        if (e == DatasetEvent::UpdateData)
            events << "updateData";
        if (e == DatasetEvent::StateChanged)
            events << "state";
    }
};

// Reads column 1 (Name) of each visible record by index through valueAt instead of scrolling, so
// the result follows the current filter and order.
QStringList names(Dataset &ds)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.valueAt(i, 1).toString();
    return out;
}
} // namespace

class TstDataset : public QObject {
    Q_OBJECT
private slots:
    // init runs before every test function and every data row, so formats changed by a
    // typedNumbers row do not carry over into the next one.
    void init() { useGermanFormats(); }
    void cursorFlags();
    void emptyDataset();
    void eventOrder_data();
    void eventOrder();
    void impliedPostAndCancel();
    void editOnEmptyAppends();
    void insertBeforeCurrent();
    void failedPostStaysInEdit();
    void requiredField();
    void fieldConversions();
    void typedNumbers_data();
    void typedNumbers();
    void readOnly();
    void filter();
    void invalidFilterKeepsOld();
    void order();
    void bookmarks();
    void locateAndLookup();
    void pendingChanges();
    void disableControls();
};

// The cursor is 1-based: recNo goes 1, 2, 3 as next succeeds, and eof is set only by a next that
// fails on the last record.
void TstDataset::cursorFlags()
{
    auto ds = makeDataset(kRows);
    QVERIFY(ds->bof());
    QVERIFY(!ds->eof());
    QCOMPARE(ds->recNo(), 1);
    QVERIFY(ds->next());
    QVERIFY(!ds->bof());
    QVERIFY(ds->next());
    QCOMPARE(ds->recNo(), 3);
    QVERIFY(!ds->eof()); // on the last record, not yet past it
    QVERIFY(!ds->next()); // next on the last record: eof, stays
    QVERIFY(ds->eof());
    QCOMPARE(ds->recNo(), 3);
    QVERIFY(!ds->next());
    // A successful prior clears eof and moves back to record 2.
    QVERIFY(ds->prior());
    QVERIFY(!ds->eof());
    QCOMPARE(ds->recNo(), 2);
    // Unlike next, last sets eof at once.
    ds->last();
    QVERIFY(ds->eof());
    ds->first();
    QVERIFY(ds->bof());
    // A failing prior on the first record returns false and keeps bof.
    QVERIFY(!ds->prior());
    QVERIFY(ds->bof());
    QVERIFY(ds->setRecNo(2));
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("huber"));
    // setRecNo returns false for a number past the three records.
    QVERIFY(!ds->setRecNo(9));
}

// An empty dataset has bof and eof both true and recNo 0. Its fields read null, del throws
// DbError, and an unknown field name throws instead of returning nothing.
void TstDataset::emptyDataset()
{
    auto ds = makeDataset({});
    QVERIFY(ds->bof() && ds->eof());
    QCOMPARE(ds->recNo(), 0);
    QCOMPARE(ds->recordCount(), 0);
    QVERIFY(!ds->next());
    QVERIFY(ds->fieldByName("Name")->isNull());
    QVERIFY_THROWS_EXCEPTION(DbError, ds->del());
    QVERIFY_THROWS_EXCEPTION(DbError, ds->fieldByName("Nope"));
}

void TstDataset::eventOrder_data()
{
    // Each row names an action and the exact list EventLog must record; "state" stands for a
    // StateChanged notification and "updateData" for an UpdateData one.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("events");
    // On append the insert callback precedes the scroll, and the state change precedes
    // onNewRecord.
    QTest::newRow("append") << "append" << QStringList{"beforeInsert", "beforeScroll", "state", "onNewRecord", "afterScroll"};
    // On post the controls' data is requested first, then beforePost, the state change and
    // afterPost.
    QTest::newRow("post") << "post" << QStringList{"updateData", "beforePost", "state", "afterPost"};
    // Delete logs no state change; afterDelete falls between beforeScroll and afterScroll.
    QTest::newRow("delete") << "delete" << QStringList{"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"};
    // The controls hand over their input before the implied post decides, and again in it.
    QTest::newRow("next while editing") << "editnext"
                                        << QStringList{"state", "updateData", "updateData", "beforePost", "state",
                                                       "afterPost", "beforeScroll", "afterScroll"};
    // After the implied post, the events repeat the plain append row exactly.
    QTest::newRow("append while editing") << "editappend"
                                          << QStringList{"state", "updateData", "updateData", "beforePost", "state",
                                                         "afterPost", "beforeInsert", "beforeScroll", "state",
                                                         "onNewRecord", "afterScroll"};
}

void TstDataset::eventOrder()
{
    QFETCH(QString, action);
    QFETCH(QStringList, events);
    auto ds = makeDataset(kRows);
    // For "post", edit and setValue run before the log is attached, so only post's own events are
    // recorded. For "editnext" and "editappend", edit runs after, so their first "state" is the
    // switch to Edit.
    if (action == "post") {
        ds->edit();
        ds->fieldByName("Name")->setValue("X");
    }
    EventLog log(*ds);
    if (action == "append") {
        ds->append();
    } else if (action == "post") {
        ds->post();
    } else if (action == "delete") {
        const QString doomed = ds->fieldByName("Name")->asString();
        ds->del();
        // Told the values of the record deleted, while the cursor already stands on another.
        QCOMPARE(log.deleted, doomed);
        QVERIFY(ds->fieldByName("Name")->asString() != doomed);
    } else {
        ds->edit();
        ds->fieldByName("Name")->setValue("Y");
        if (action == "editnext")
            ds->next();
        else
            ds->append();
    }
    QCOMPARE(log.events, events);
    // The log is a local, so it is detached before the function returns.
    ds->removeObserver(&log);
}

void TstDataset::impliedPostAndCancel()
{
    auto ds = makeDataset(kRows);
    ds->edit();
    ds->fieldByName("Name")->setValue("Neu");
    ds->next(); // moving posts the edit
    QCOMPARE(ds->valueAt(0, 1).toString(), QString("Neu"));
    QCOMPARE(ds->state(), DatasetState::Browse);

    // While the empty insert is pending the count is 4; first() cancels it and the count drops
    // back to 3.
    ds->append(); // an insert nothing was typed into is cancelled by a move
    QCOMPARE(ds->recordCount(), 4);
    ds->first();
    QCOMPARE(ds->recordCount(), 3);

    // This assignment stays in force for the later appends in this test.
    ds->onNewRecord = [](Dataset &d) { d.fieldByName("Preis")->setValue(1.0); };
    ds->append(); // values from the new-record event are no input either
    // The record is not modified although Preis was set, so last() cancels it as well.
    QVERIFY(!ds->modified());
    ds->last();
    QCOMPARE(ds->recordCount(), 3);

    // Typing a Name marks the record modified, so first() posts it. With no order set it stays the
    // fourth record (index 3), and column 2 (Preis) keeps the 1.0 set by onNewRecord.
    ds->append();
    ds->fieldByName("Name")->setValue("Typed");
    ds->first();
    QCOMPARE(ds->recordCount(), 4);
    QCOMPARE(ds->valueAt(3, 2).toDouble(), 1.0);
}

void TstDataset::editOnEmptyAppends()
{
    // edit on an empty dataset enters Insert instead of Edit; cancel leaves no record and returns
    // to Browse.
    auto ds = makeDataset({});
    ds->edit();
    QCOMPARE(ds->state(), DatasetState::Insert);
    ds->cancel();
    QCOMPARE(ds->recordCount(), 0);
    QCOMPARE(ds->state(), DatasetState::Browse);
}

void TstDataset::insertBeforeCurrent()
{
    auto ds = makeDataset(kRows);
    ds->setRecNo(2);
    // insert places the new row before the current one: at record 2 it takes position 2, and huber
    // moves to 3.
    ds->insert();
    QCOMPARE(ds->recNo(), 2);
    ds->fieldByName("Name")->setValue("Mitte");
    ds->post();
    QCOMPARE(names(*ds), QStringList({"Meier", "Mitte", "huber", "Müller"}));
    ds->setRecNo(3);
    // A cancelled insert leaves four records and puts the cursor back where it was.
    ds->insert();
    ds->cancel();
    QCOMPARE(ds->recNo(), 3); // back on the record current before
    QCOMPARE(ds->recordCount(), 4);
}

void TstDataset::failedPostStaysInEdit()
{
    auto ds = makeDataset(kRows);
    // A throwing beforePost aborts the post.
    ds->beforePost = [](Dataset &d) {
        if (d.fieldByName("Preis")->asFloat() < 0)
            throw DbError("Preis negativ");
    };
    ds->edit();
    ds->fieldByName("Preis")->setValue(-1.0);
    QVERIFY_THROWS_EXCEPTION(DbError, ds->post());
    // The dataset stays in Edit and keeps the typed -1.0 for correction. cancel then restores
    // Meier's 10.5 and leaves no pending change.
    QCOMPARE(ds->state(), DatasetState::Edit);
    QCOMPARE(ds->fieldByName("Preis")->asFloat(), -1.0);
    ds->cancel();
    QCOMPARE(ds->fieldByName("Preis")->asFloat(), 10.5);
    QCOMPARE(ds->changeCount(), 0);
}

void TstDataset::requiredField()
{
    auto ds = makeDataset(kRows);
    ds->fieldByName("Name")->setRequired(true);
    // Name stays empty, so post throws with the field named in the message, and the record stays
    // in Insert.
    ds->append();
    ds->fieldByName("Preis")->setValue(3.0);
    try {
        ds->post();
        QFAIL("posted");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QString("Feld 'Name' muss einen Wert haben."));
    }
    QCOMPARE(ds->state(), DatasetState::Insert);
}

void TstDataset::fieldConversions()
{
    auto ds = makeDataset(kRows);
    ds->edit();
    Field *preis = ds->fieldByName("Preis");
    // Under German formats the point groups thousands and the comma marks decimals, giving 1234.5;
    // displayText shows it without grouping.
    preis->setAsString("1.234,5");
    QCOMPARE(preis->asFloat(), 1234.5);
    QCOMPARE(preis->displayText(), QString("1234,5"));
    // Refused text throws and leaves the earlier value unchanged.
    QVERIFY_THROWS_EXCEPTION(DbError, preis->setAsString("zwölf"));
    QCOMPARE(preis->asFloat(), 1234.5); // the bad text changed nothing
    Field *nr = ds->fieldByName("Nr");
    // An integer field refuses a decimal, but surrounding spaces are trimmed.
    QVERIFY_THROWS_EXCEPTION(DbError, nr->setAsString("1,5"));
    nr->setAsString(" 42 ");
    QCOMPARE(nr->asInteger(), 42LL);
    Field *datum = ds->fieldByName("Datum");
    // Dates are read as day.month.year and displayed zero-padded. 31 February is refused, and
    // empty text sets the field to null.
    datum->setAsString("5.3.2020");
    QCOMPARE(datum->asDateTime(), QDateTime(QDate(2020, 3, 5), QTime(0, 0)));
    QCOMPARE(datum->displayText(), QString("05.03.2020"));
    QVERIFY_THROWS_EXCEPTION(DbError, datum->setAsString("31.02.2020"));
    datum->setAsString("");
    QVERIFY(datum->isNull());
    ds->fieldByName("Name")->setValue("Ein sehr langer Name");
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Ein sehr l")); // size 10
    ds->post();
}

void TstDataset::typedNumbers_data()
{
    // "de" German formats, "en" those of an English locale, "start" the formats the start-up
    // reads while the process runs under an English locale.
    QTest::addColumn<QString>("formats");
    QTest::addColumn<QString>("text");
    // NaN marks a refused row, because NaN never compares equal; typedNumbers tests it with isnan.
    QTest::addColumn<double>("expected"); // NaN: refused
    const double refused = std::nan("");
    // Under German formats a point before two digits or one digit is still read as a decimal
    // point, while "1.234" is read as grouping.
    QTest::newRow("price with point") << "de" << "19.90" << 19.9;
    QTest::newRow("rate with point") << "de" << "7.5" << 7.5;
    QTest::newRow("rate with comma, English") << "en" << "7,0" << 7.0;
    QTest::newRow("thousands, German") << "de" << "1.234" << 1234.0;
    QTest::newRow("thousands, English") << "en" << "1,234" << 1234.0;
    // When both marks occur, the later one is the decimal mark under either formats, so both rows
    // give 1234.5.
    QTest::newRow("both marks, English") << "en" << "1.234,5" << 1234.5;
    QTest::newRow("both marks, German") << "de" << "1,234.5" << 1234.5;
    // Two decimal commas, or points splitting digits into groups that are not threes, are refused.
    QTest::newRow("two decimal commas") << "de" << "1,5,0" << refused;
    QTest::newRow("points not in threes") << "de" << "1.2.3" << refused;
    // Formats set up at start-up under an English locale must still accept a decimal comma, a
    // decimal point and grouped German text.
    QTest::newRow("comma, English process") << "start" << "7,0" << 7.0;
    QTest::newRow("point, English process") << "start" << "19.90" << 19.9;
    QTest::newRow("grouped, English process") << "start" << "1.249,00" << 1249.0;
}

void TstDataset::typedNumbers()
{
    QFETCH(QString, formats);
    QFETCH(QString, text);
    QFETCH(double, expected);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    std::unique_ptr<Sandbox> box;
    if (formats == "en")
        setUserFormats(UserFormats::fromLocale(english));
    if (formats == "start") {
        box = std::make_unique<Sandbox>(false);
        // The default locale is saved and restored right after StartupInit, so only the start-up
        // runs under English; the rest of the row uses the formats it set.
        const QLocale before;
        QLocale::setDefault(english);
        StartupInit(false);
        QLocale::setDefault(before);
    }
    auto ds = makeDataset(kRows);
    ds->edit();
    Field *preis = ds->fieldByName("Preis");
    // Refused rows expect DbError and end there.
    if (std::isnan(expected)) {
        QVERIFY_THROWS_EXCEPTION(DbError, preis->setAsString(text));
        return;
    }
    preis->setAsString(text);
    QCOMPARE(preis->asFloat(), expected);
}

void TstDataset::readOnly()
{
    auto ds = makeDataset(kRows);
    // A read-only field refuses setValue even in Edit.
    ds->fieldByName("Nr")->setReadOnly(true);
    ds->edit();
    QVERIFY_THROWS_EXCEPTION(DbError, ds->fieldByName("Nr")->setValue(9));
    ds->cancel();
    // A read-only dataset refuses edit and append, and setting a field while browsing throws as
    // well.
    ds->setReadOnly(true);
    QVERIFY(!ds->canModify());
    QVERIFY_THROWS_EXCEPTION(DbError, ds->edit());
    QVERIFY_THROWS_EXCEPTION(DbError, ds->append());
    QVERIFY_THROWS_EXCEPTION(DbError, ds->fieldByName("Name")->setValue("x")); // browsing
}

void TstDataset::filter()
{
    auto ds = makeDataset(kRows);
    // Setting the filter text does nothing until setFiltered(true).
    ds->setFilter("Name like 'm%'");
    QCOMPARE(ds->recordCount(), 3); // not yet in force
    ds->setFiltered(true);
    // Both M names start with an upper-case M, so the case-sensitive 'm%' lets none through.
    QCOMPARE(names(*ds), QStringList()); // case counts
    QVERIFY(ds->bof() && ds->eof());
    ds->setFilterCaseInsensitive(true);
    QCOMPARE(names(*ds), QStringList({"Meier", "Müller"}));
    ds->last();
    ds->edit();
    ds->fieldByName("Name")->setValue("Anders");
    // Renaming Müller to Anders makes the record fail the filter, so posting drops it from the
    // view and only Meier remains.
    ds->post(); // no longer passes: leaves the view
    QCOMPARE(names(*ds), QStringList({"Meier"}));
    ds->setFiltered(false);
    QCOMPARE(ds->recordCount(), 3);
    // Changing the text while unfiltered leaves all 3 records visible. Once filtering is on, Preis
    // > 5 keeps Meier (10.5) and Müller (7.25) but not huber (2.0).
    ds->setFilter("Preis > 5");
    QCOMPARE(ds->recordCount(), 3);
    ds->setFiltered(true);
    QCOMPARE(ds->recordCount(), 2);
}

void TstDataset::invalidFilterKeepsOld()
{
    auto ds = makeDataset(kRows);
    ds->setFilter("Nr = 1");
    ds->setFiltered(true);
    // A filter that fails to parse throws, and the previous text and view stay in force.
    QVERIFY_THROWS_EXCEPTION(DbError, ds->setFilter("Nr = = 2"));
    QCOMPARE(ds->filter(), QString("Nr = 1"));
    QCOMPARE(names(*ds), QStringList({"huber"}));
}

void TstDataset::order()
{
    auto ds = makeDataset(kRows);
    ds->setRecNo(3); // Müller
    // The view is sorted by the named fields with text compared ignoring case, and the cursor
    // stays on its row.
    ds->setIndexFieldNames("Name");
    QCOMPARE(names(*ds), QStringList({"huber", "Meier", "Müller"})); // case ignored
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Müller")); // cursor stays on its row
    // Several fields are separated by ';'. By Preis the order is huber 2.0, Müller 7.25, Meier
    // 10.5; Nr only breaks ties.
    ds->setIndexFieldNames("Preis;Nr");
    QCOMPARE(names(*ds), QStringList({"huber", "Müller", "Meier"}));
    ds->append();
    ds->fieldByName("Name")->setValue("Billig");
    ds->fieldByName("Preis")->setValue(0.5);
    ds->post(); // a posted row takes its place in the order
    QCOMPARE(names(*ds), QStringList({"Billig", "huber", "Müller", "Meier"}));
    // Billig at 0.5 sorts first, and the cursor follows it to record 1.
    QCOMPARE(ds->recNo(), 1);
    ds->setRecNo(2);
    ds->edit();
    ds->fieldByName("Preis")->setValue(99.0);
    ds->post();
    QCOMPARE(names(*ds), QStringList({"Billig", "Müller", "Meier", "huber"}));
    // Raising huber to 99.0 moves it to the end, and the cursor follows it to record 4. An unknown
    // field name throws.
    QCOMPARE(ds->recNo(), 4);
    QVERIFY_THROWS_EXCEPTION(DbError, ds->setIndexFieldNames("Nope"));
}

void TstDataset::bookmarks()
{
    // The bookmark of huber stays valid while the cursor moves. It becomes invalid while a filter
    // hides the row and after the row is deleted, and gotoBookmark returns false whenever it is
    // invalid.
    auto ds = makeDataset(kRows);
    ds->setRecNo(2);
    const auto b = ds->bookmark();
    ds->first();
    QVERIFY(ds->bookmarkValid(b));
    QVERIFY(ds->gotoBookmark(b));
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("huber"));
    ds->setFilter("Nr = 3");
    ds->setFiltered(true);
    QVERIFY(!ds->bookmarkValid(b)); // filtered out
    QVERIFY(!ds->gotoBookmark(b));
    ds->setFiltered(false);
    ds->setRecNo(2);
    ds->del();
    QVERIFY(!ds->bookmarkValid(b));
}

void TstDataset::locateAndLookup()
{
    auto ds = makeDataset(kRows);
    // The third argument true ignores case, so "HUBER" finds huber; with false the search fails
    // and the cursor does not move.
    QVERIFY(ds->locate("Name", {"HUBER"}, true));
    QCOMPARE(ds->recNo(), 2);
    QVERIFY(!ds->locate("Name", {"HUBER"}, false));
    QCOMPARE(ds->recNo(), 2); // not found: stays
    // The fourth argument true matches a prefix, so "Mü" finds Müller.
    QVERIFY(ds->locate("Name", {"Mü"}, false, true));
    QCOMPARE(ds->recNo(), 3);
    // Several fields are joined by ';', with the values in the same order. This call moves the
    // cursor to Meier, record 1.
    QVERIFY(ds->locate("Nr;Name", {3, "Meier"}));
    QCOMPARE(ds->lookup("Nr", {2}, "Name"), QVariant("Müller"));
    // Several result fields return a QVariantList; no match returns an invalid QVariant. The
    // cursor stays on Meier, where locate left it.
    QCOMPARE(ds->lookup("Nr", {2}, "Name;Preis"), QVariant(QVariantList{"Müller", 7.25}));
    QVERIFY(!ds->lookup("Nr", {9}, "Name").isValid());
    QCOMPARE(ds->recNo(), 1); // lookup does not move
}

void TstDataset::pendingChanges()
{
    auto ds = makeDataset(kRows);
    QCOMPARE(ds->changeCount(), 0);
    ds->edit();
    ds->fieldByName("Name")->setValue("A");
    ds->post();
    ds->edit();
    ds->fieldByName("Name")->setValue("B");
    ds->post();
    // Changes are counted per row, not per post.
    QCOMPARE(ds->changeCount(), 1); // one row, changed twice
    ds->append();
    ds->fieldByName("Name")->setValue("C");
    ds->post();
    QCOMPARE(ds->changeCount(), 2);
    // Deleting the appended, never-written row removes its change, leaving only Meier's edit.
    ds->del(); // a row never written disappears from the changes
    QCOMPARE(ds->changeCount(), 1);
    // Undo restores Meier's name and moves the cursor to him. With nothing left to undo it returns
    // false.
    QVERIFY(ds->undoLastChange());
    QCOMPARE(names(*ds), QStringList({"Meier", "huber", "Müller"}));
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Meier")); // the cursor follows
    QCOMPARE(ds->changeCount(), 0);
    QVERIFY(!ds->undoLastChange());
}

void TstDataset::disableControls()
{
    auto ds = makeDataset(kRows);
    EventLog log(*ds);
    // The list is emptied first so only what follows counts; two callbacks are cleared by
    // assigning nullptr.
    log.events.clear();
    ds->beforeInsert = nullptr;
    ds->afterScroll = nullptr;
    ds->disableControls();
    ds->edit();
    ds->fieldByName("Name")->setValue("X");
    ds->post();
    // While controls are disabled, edit and post send observers no StateChanged.
    QVERIFY(!log.events.contains("state"));
    ds->enableControls();
    ds->removeObserver(&log);
}

QTEST_GUILESS_MAIN(TstDataset)
#include "tst_dataset.moc"
