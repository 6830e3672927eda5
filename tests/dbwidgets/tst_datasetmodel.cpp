// The grid model: rows and columns from the dataset, the cursor followed both ways.
#include "datasetmodel.h"
#include "dberror.h"
#include "sandbox.h"
#include "scriptedprompter.h"

#include <QAbstractItemModelTester>
#include <QTableView>
#include <QTest>

using namespace db;

namespace {
std::unique_ptr<Dataset> table()
{
    auto ds = std::make_unique<Dataset>("aTest");
    ds->setFieldDefs({fieldDef("Nr", FieldKind::Integer), fieldDef("Name", FieldKind::String),
                      fieldDef("Betrag", FieldKind::Currency), fieldDef("Aktiv", FieldKind::Boolean)});
    ds->open();
    for (int i = 1; i <= 5; ++i) {
        ds->append();
        ds->fieldByName("Nr")->setValue(i);
        ds->fieldByName("Name")->setValue(QString("N%1").arg(i));
        ds->fieldByName("Betrag")->setValue(i * 1000.5);
        ds->fieldByName("Aktiv")->setValue(i % 2 == 0);
        ds->post();
    }
    ds->first();
    return ds;
}
} // namespace

class TstDatasetModel : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so each test starts with Swiss number formats; moneyColumns
    // switches to German formats itself.
    void init() { useSwissFormats(); }
    void cellsAndHeaders();
    void moneyColumns_data();
    void moneyColumns();
    void modelStaysConsistent();
    void cursorFollowsGridAndBack();
    void currentRowShownAfterFilterChange();
    void failedMovePutsGridBack();
    void clickAfterImpliedStep_data();
    void clickAfterImpliedStep();
};

void TstDatasetModel::cellsAndHeaders()
{
    auto ds = table();
    DataSource src(ds.get());
    DatasetModel model(&src);
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.columnCount(), 4);
    // Row 1 is the second record: Betrag 2 * 1000.5 = 2001.0, shown with the Swiss apostrophe
    // grouping and two decimals, and Aktiv is true for even Nr, so that column shows "Ja".
    QCOMPARE(model.data(model.index(1, 2)).toString(), QString("2'001.00"));
    QCOMPARE(model.data(model.index(1, 3)).toString(), QString("Ja"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Name"));
    // "Fehlt" names no field of the dataset and gets no column, leaving Name and Nr; column 1 of
    // row 4 is then the fifth record's Nr.
    model.setFieldNames({"Name", "Fehlt", "Nr"});
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.data(model.index(4, 1)).toString(), QString("5"));
}

void TstDatasetModel::moneyColumns_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("total") << "Total" << 19.9 << "19,90";
    QTest::newRow("net grouped") << "Netto" << 1234.5 << "1.234,50";
    QTest::newRow("VAT amount") << "BetrMwst" << 7.0 << "7,00";
    // Unlike an amount, a unit price is not cut to two decimals: 0.335 keeps three, and 1.23456 in
    // Einkauf shows as four decimals rounded up.
    QTest::newRow("unit price keeps its decimals") << "Preis" << 0.335 << "0,335";
    QTest::newRow("unit price at least two") << "Preis" << 19.9 << "19,90";
    QTest::newRow("purchase price") << "Einkauf" << 1.23456 << "1,2346";
    QTest::newRow("quantity stays short") << "Menge" << 2.5 << "2,5";
}

// Every grid shows amounts of money with two decimals and unit prices with theirs, whether or
// not its page names them.
void TstDatasetModel::moneyColumns()
{
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, shown);
    useGermanFormats();
    Dataset ds("aGeld");
    ds.setFieldDefs({fieldDef(field, FieldKind::Float)});
    ds.open();
    ds.append();
    ds.fieldByName(field)->setValue(value);
    ds.post();
    DataSource src(&ds);
    DatasetModel model(&src);
    QCOMPARE(model.data(model.index(0, 0)).toString(), shown);
    model.setAmountFields({field}); // a page's own amount list leaves a unit price alone
    // Naming the field as an amount turns only Menge from "2,5" into "2,50"; the money and price
    // rows read the same either way.
    QCOMPARE(model.data(model.index(0, 0)).toString(), field == "Menge" ? QString("2,50") : shown);
}

void TstDatasetModel::modelStaysConsistent()
{
    auto ds = table();
    DataSource src(ds.get());
    DatasetModel model(&src);
    // The tester watches every change below and fails the test through QtTest as soon as the
    // model's signals and row counts disagree.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ds->append();
    ds->fieldByName("Name")->setValue("Neu");
    ds->post();
    QCOMPARE(model.rowCount(), 6);
    // Record 2 (N2) is removed, so the six rows drop to five.
    ds->setRecNo(2);
    ds->del();
    QCOMPARE(model.rowCount(), 5);
    // With N2 gone, N4 is the only remaining record whose Aktiv was stored true; N1, N3, N5 are
    // false and "Neu" never set it, hence one row.
    ds->setFilter("Aktiv = -1");
    ds->setFiltered(true);
    QCOMPARE(model.rowCount(), 1);
    // The index is changed while filtered; dropping the filter must give all five rows back in
    // name order, with N1 first.
    ds->setIndexFieldNames("Name");
    ds->setFiltered(false);
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("N1"));
    // A cancelled append must leave no extra row, and closing the dataset must empty the model.
    ds->append();
    ds->cancel();
    QCOMPARE(model.rowCount(), 5);
    ds->close();
    QCOMPARE(model.rowCount(), 0);
}

void TstDatasetModel::cursorFollowsGridAndBack()
{
    auto ds = table();
    DataSource src(ds.get());
    DatasetModel model(&src);
    QTableView view;
    // recNo counts from 1 and grid rows from 0, so row 3 is recNo 4 and recNo 2 is row 1.
    BindGridToModel(&view, &model);
    view.show();
    QCOMPARE(view.currentIndex().row(), 0);
    view.setCurrentIndex(model.index(3, 1)); // the grid moves the dataset
    QCOMPARE(ds->recNo(), 4);
    ds->setRecNo(2); // the dataset moves the grid
    QCOMPARE(view.currentIndex().row(), 1);
    ds->last();
    QCOMPARE(view.currentIndex().row(), 4);
}

void TstDatasetModel::currentRowShownAfterFilterChange()
{
    auto ds = std::make_unique<Dataset>("aTest");
    ds->setFieldDefs({fieldDef("Nr", FieldKind::Integer)});
    ds->open();
    // Enough records that a 200-pixel-high view shows only some of them, so the scroll position
    // decides whether the current row is visible.
    for (int i = 1; i <= 300; ++i) {
        ds->append();
        ds->fieldByName("Nr")->setValue(i);
        ds->post();
    }
    DataSource src(ds.get());
    DatasetModel model(&src);
    QTableView view;
    BindGridToModel(&view, &model);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Pending scroll and layout work is run first; the current row counts as shown when its cell
    // rectangle overlaps the viewport.
    auto currentShown = [&] {
        QCoreApplication::processEvents();
        return view.viewport()->rect().intersects(view.visualRect(view.currentIndex()));
    };
    ds->last();
    QVERIFY(currentShown());
    // Few rows left, the last one current; then all rows again: the grid shows the current
    // row, not the place where it stood in the shorter list.
    ds->setFilter("Nr > 280");
    ds->setFiltered(true);
    QVERIFY(currentShown());
    ds->setFiltered(false);
    // With the filter removed, the current record is Nr 300 again, which is row 299 of the full
    // list.
    QCOMPARE(view.currentIndex().row(), 299);
    QVERIFY(currentShown());
    // Record 150 stays in the Nr < 200 subset, so it must stay visible after the shorter list is
    // shown.
    ds->setRecNo(150);
    ds->setFilter("Nr < 200");
    ds->setFiltered(true);
    QVERIFY(currentShown());
}

void TstDatasetModel::failedMovePutsGridBack()
{
    auto ds = table();
    DataSource src(ds.get());
    DatasetModel model(&src);
    QTableView view;
    BindGridToModel(&view, &model);
    view.show();
    // Every post now throws, and the record is left in Edit with an empty Name, so the grid's
    // click needs a post that fails.
    ds->beforePost = [](Dataset &) { throw DbError("Name fehlt"); };
    ds->edit();
    ds->fieldByName("Name")->setValue("");
    // The prompter answers the one expected message box with OK and records its text instead of
    // showing a dialog.
    ScriptedPrompter script;
    script.ok();
    view.setCurrentIndex(model.index(3, 0)); // the implied post fails
    // After the refused move the cursor stays on record 1, the grid goes back to row 0, and the
    // edit is still open.
    QCOMPARE(ds->recNo(), 1);
    QCOMPARE(view.currentIndex().row(), 0);
    QCOMPARE(script.texts(), QStringList({"Name fehlt"}));
    QCOMPARE(ds->state(), DatasetState::Edit);
}

void TstDatasetModel::clickAfterImpliedStep_data()
{
    QTest::addColumn<bool>("emptyInsert");
    QTest::newRow("insert with nothing typed is cancelled") << true;
    QTest::newRow("edit that moves its record is posted") << false;
}

void TstDatasetModel::clickAfterImpliedStep()
{
    QFETCH(bool, emptyInsert);
    auto ds = table();
    // Rows are ordered by Name, N1 to N5, so the edit below can move its record by renaming it.
    ds->setIndexFieldNames("Name");
    DataSource src(ds.get());
    DatasetModel model(&src);
    QTableView view;
    BindGridToModel(&view, &model);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    ds->first();
    if (emptyInsert) {
        ds->insert(); // a new row above N1, nothing typed
    } else {
        ds->edit();
        ds->fieldByName("Name")->setValue("Z1"); // moves N1 to the end once posted
    }
    // The user clicks the row that shows N4; the implied step shifts the rows by one.
    int row = 0;
    while (model.data(model.index(row, 1)).toString() != "N4")
        ++row;
    const QRect cell = view.visualRect(model.index(row, 1));
    // The click first cancels the empty insert or posts Z1 to the end, which shifts N4 up one row.
    // The test requires the cursor to land on N4 anyway, not on whatever now fills the clicked
    // row.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("N4"));
    QCOMPARE(ds->state(), DatasetState::Browse);
    // Five records in both cases: the dropped insert adds none and the posted edit only reorders.
    QCOMPARE(ds->recordCount(), 5);
    QCOMPARE(view.currentIndex().row(), ds->recNo() - 1);
}

QTEST_MAIN(TstDatasetModel)
#include "tst_datasetmodel.moc"
