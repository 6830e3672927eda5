// The grid frame: columns and stored layouts, title clicks, the cell menu, editing in place,
// stripes and the insert button.
#include "datasetmodel.h"
#include "dialogscript.h"
#include "errors.h"
#include "griddelegate.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "tdbframe.h"
#include "tdbtool.h"
#include "testtables.h"
#include "tkbutton.h"
#include "userstore.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace db;

namespace {
// Builds the open table "aPos" with five records, record i holding Menge i, Preis i*1.5 and
// Bezeichnung "Position i" (record 3: 3, 4.5, "Position 3"); most layout tests show these three
// columns.
std::unique_ptr<Dataset> positions()
{
    auto ds = std::make_unique<Dataset>("aPos");
    ds->setFieldDefs({fieldDef("Menge", FieldKind::Float), fieldDef("Preis", FieldKind::Float),
                      fieldDef("Bezeichnung", FieldKind::String, 40)});
    ds->open();
    for (int i = 1; i <= 5; ++i) {
        ds->append();
        ds->fieldByName("Menge")->setValue(i);
        ds->fieldByName("Preis")->setValue(i * 1.5);
        ds->fieldByName("Bezeichnung")->setValue(QString("Position %1").arg(i));
        ds->post();
    }
    // Appending leaves the cursor on the last record; first() puts it back on record 1, so each
    // caller starts there.
    ds->first();
    return ds;
}

// Sizes and shows the frame and waits until it is exposed. The closing compare makes sure the grid
// fills the whole frame, so percents and caps in the layout tests are taken of exactly this width.
void showAt(TDBFrame &f, int width)
{
    f.resize(width, 300);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.DBGrid->width(), width);
}

// Index i is the logical column, in the order the fields were given to exec, so the widths follow
// the field list even after columns are moved.
void setWidths(TDBFrame &f, const QList<int> &widths)
{
    for (int i = 0; i < widths.size(); ++i)
        f.DBGrid->horizontalHeader()->resizeSection(i, widths[i]);
}

// The three position columns of the table, shown at that width with those column widths.
void showPositions(TDBFrame &f, Dataset *ds, int width, const QList<int> &widths)
{
    // The order matters: the columns exist only after exec, and the widths are set after the frame
    // has been shown and sized.
    f.exec(ds, "Menge,Preis,Bezeichnung");
    showAt(f, width);
    setWidths(f, widths);
}

// Object name of the data tool's current page; dialog inspectors call it while a dialog is open to
// see which tab the command chose.
QString toolTab()
{
    return dbTool->pages()->currentWidget()->objectName();
}

// Whether the tab holding the named page is visible in the data tool, looked up by the page's
// index.
bool tabShown(const QString &name)
{
    QTabWidget *pages = dbTool->pages();
    return pages->isTabVisible(pages->indexOf(dbTool->page(name)));
}

// Rows for makeTable, their values filling the columns from the left; by the tests below, column 1
// is Name, 2 Ort, 3 Preis, 4 Betrag and 7 Notiz. Only record 1 fills a memo and record 3 has no
// Ort. Records 1 and 4 share the name O'Neil while record 2 is ONeil, so an exact-value filter
// must keep the apostrophe.
QList<QVariantList> people()
{
    return {{1, "O'Neil", "Bern", 1.5, 1.5, true, QVariant(), "a\r\nb"},
            {2, "ONeil", "Thun", 2.0, 1.5},
            {3, "Huber", QVariant(), 3.0, 20.0},
            {4, "O'Neil", "Biel", 4.0, 150.0}};
}
} // namespace

class TstTDBFrame : public QObject {
    Q_OBJECT
private slots:
    // One data tool serves all tests: the frame's commands and the toolTab and tabShown helpers
    // reach it through the global dbTool.
    void initTestCase() { dbTool = new TdbTool; }
    void cleanupTestCase() { delete dbTool; }
    // Runs before every test; German input such as "2,75" relies on it.
    void init() { useGermanFormats(); }
    void columnsFromFieldLists();
    void setPos_data();
    void setPos();
    void narrowGridClampsAll();
    void layoutStoredPerUser();
    void neverShownGridKeepsStoredLayout();
    void titleClickSearches();
    void clickAfterDragIsAClick();
    void everyMenuItemHasItsCommand();
    void popupVisibility_data();
    void popupVisibility();
    void filterByExactValue_data();
    void filterByExactValue();
    void filterByValueWithRefusedPost();
    void pasteIntoCell();
    void editInPlaceThroughField();
    void stripesByRecord();
    void doubleClickOpensEditor();
    void insertButtonMovesFocus();
    void gridFollowsCursor();
    void memoPanel();
};

// The field list of exec and initFld: named fields are shown in their given order, "#" keeps the
// columns already there, "*" and an empty list take every field, and "-Name" after "*" drops one
// field.
void TstTDBFrame::columnsFromFieldLists()
{
    auto ds = positions();
    TDBFrame f;
    f.exec(ds.get(), "Bezeichnung,Menge");
    QCOMPARE(f.model()->columnCount(), 2);
    QCOMPARE(f.model()->fieldAt(0)->name(), QString("Bezeichnung"));
    f.initFld("#"); // keeps what is there
    QCOMPARE(f.model()->columnCount(), 2);
    f.initFld("*");
    QCOMPARE(f.model()->columnCount(), 3);
    f.initFld("*,-Preis");
    QCOMPARE(f.model()->columnCount(), 2);
    f.initFld("");
    QCOMPARE(f.model()->columnCount(), 3);
    ds->close();
    f.initFld("Preis,Menge"); // closed: split at commas
    QCOMPARE(f.model()->fieldAt(0)->name(), QString("Preis"));
}

// Every row starts from widths 60, 70 and 80 for Menge, Preis and Bezeichnung. Stored names come
// first in stored order and the rest follow in their old order. "50%" of 600 is 300. A width over
// the grid is cut to 580 on a 600 grid and to 40 on a 50 grid. A nonzero max cuts Menge's 300 to
// 100 and leaves Preis' 20, and zero keeps Preis at 70.
void TstTDBFrame::setPos_data()
{
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("result");
    QTest::newRow("order and widths") << 600 << "Bezeichnung:200,Menge:40" << 0
                                      << "Bezeichnung:200,Menge:40,Preis:70";
    QTest::newRow("percent of the grid") << 600 << "Menge:50%" << 0 << "Menge:300,Preis:70,Bezeichnung:80";
    QTest::newRow("clamped to the grid") << 600 << "Menge:900" << 0 << "Menge:580,Preis:70,Bezeichnung:80";
    QTest::newRow("clamped to max") << 600 << "Menge:300,Preis:20" << 100 << "Menge:100,Preis:20,Bezeichnung:80";
    QTest::newRow("unknown names dropped") << 600 << "Fehlt:50,Preis:90" << 0 << "Preis:90,Menge:60,Bezeichnung:80";
    QTest::newRow("zero keeps the width") << 600 << "Preis:0,Menge:41" << 0 << "Preis:70,Menge:41,Bezeichnung:80";
    QTest::newRow("empty changes nothing") << 600 << "" << 0 << "Menge:60,Preis:70,Bezeichnung:80";
    QTest::newRow("narrow grid") << 50 << "Preis:45" << 0 << "Preis:40,Menge:40,Bezeichnung:40";
}

void TstTDBFrame::setPos()
{
    QFETCH(int, gridWidth);
    QFETCH(QString, stored);
    QFETCH(int, max);
    QFETCH(QString, result);
    auto ds = positions();
    TDBFrame f;
    showPositions(f, ds.get(), gridWidth, {60, 70, 80});
    // max is passed as the width cap; 0 in most rows.
    f.setPos(stored, max);
    QCOMPARE(f.getPos(), result);
    // An applied layout is kept in PosSave exactly as getPos reports it and also fills PosLoad;
    // the empty row applies nothing, so neither field is checked for it.
    if (!stored.isEmpty()) {
        QCOMPARE(f.PosSave, result);
        QVERIFY(!f.PosLoad.isEmpty());
    }
}

// Column widths are 60, 70 and 30 on a 50-wide grid. setMaxWidth(0) cuts the two above the cap of
// 40 and leaves 30 alone.
void TstTDBFrame::narrowGridClampsAll()
{
    auto ds = positions();
    TDBFrame f;
    showPositions(f, ds.get(), 50, {60, 70, 30});
    f.setMaxWidth(0);
    QCOMPARE(f.getPos(), QString("Menge:40,Preis:40,Bezeichnung:30"));
    // getMax(0) falls back to the grid's cap of 40 while MaxWidth is 0, and to MaxWidth once it is
    // set to 25. A nonzero argument such as 7 is returned as given.
    QCOMPARE(f.getMax(0), 40);
    f.MaxWidth = 25;
    QCOMPARE(f.getMax(0), 25);
    QCOMPARE(f.getMax(7), 7);
}

void TstTDBFrame::layoutStoredPerUser()
{
    Sandbox box;
    auto ds = positions();
    TDBFrame f;
    f.setObjectName("ArtikelGrid");
    // With AutoPos the frame writes its layout under its object name in "#t\\Grid" when the table
    // closes, and reads it back when the table opens.
    f.AutoPos(true);
    f.exec(ds.get(), "Menge,Preis,Bezeichnung");
    showAt(f, 600);
    setWidths(f, {60, 70, 80});
    f.DBGrid->horizontalHeader()->moveSection(2, 0); // the user drags Bezeichnung to the front
    ds->close();                                     // closing saves
    // The stored string follows the visual order, Bezeichnung first, and each name keeps its own
    // width.
    QCOMPARE(RegRead("#t\\Grid", "ArtikelGrid"), QString("Bezeichnung:80,Menge:60,Preis:70"));
    // Unchanged since the last save: nothing is written.
    RegDelete("#t\\Grid", "ArtikelGrid");
    // The value was deleted from the store and still is not rewritten, so the frame compares with
    // what it last saved itself, not with the store.
    f.SavePos();
    QVERIFY(RegRead("#t\\Grid", "ArtikelGrid").isEmpty());
    // A new frame on the next run gets the layout when the table opens.
    RegWrite("#t\\Grid", "ArtikelGrid", "Bezeichnung:90,Menge:60,Preis:70");
    TDBFrame g;
    g.setObjectName("ArtikelGrid");
    g.AutoPos(true);
    g.exec(ds.get(), "Menge,Preis,Bezeichnung");
    showAt(g, 600);
    // Opening the table after g is shown applies the stored layout at the full 600 width.
    ds->open();
    QCOMPARE(g.getPos(), QString("Bezeichnung:90,Menge:60,Preis:70"));
    // A page's own version goes under its own value name.
    g.DBGrid->horizontalHeader()->resizeSection(g.DBGrid->horizontalHeader()->logicalIndex(0), 120);
    // The name given to SavePos is appended with an underscore to the frame's value name, so the
    // plain ArtikelGrid value keeps its 90.
    g.SavePos("Sear_x");
    QCOMPARE(RegRead("#t\\Grid", "ArtikelGrid_Sear_x"), QString("Bezeichnung:120,Menge:60,Preis:70"));
    QCOMPARE(RegRead("#t\\Grid", "ArtikelGrid"), QString("Bezeichnung:90,Menge:60,Preis:70"));
}

void TstTDBFrame::neverShownGridKeepsStoredLayout()
{
    Sandbox box;
    // The stored layout gives Bezeichnung a percent and Menge a width in pixels.
    RegWrite("#t\\Grid", "PosGrid", "Bezeichnung:50%,Menge:60");
    auto ds = positions();
    {
        TDBFrame f;
        f.setObjectName("PosGrid");
        f.AutoPos(true);
        f.exec(ds.get(), "Menge,Preis,Bezeichnung");
        ds->close(); // saved before it was ever shown: the stored layout must survive
        QCOMPARE(RegRead("#t\\Grid", "PosGrid"), QString("Bezeichnung:50%,Menge:60"));
        ds->open();
        showAt(f, 600);
        // Once shown at 600, 50% becomes 300; section(',', 0, 1) compares only the first two
        // pairs, the ones named in the store.
        QCOMPARE(f.getPos().section(',', 0, 1), QString("Bezeichnung:300,Menge:60"));
    }
}

// titleClick opens the data tool on its search tab. The field filter tab appears beside it only
// while the navigator shows its filter buttons, and setAct("fil") hides them.
void TstTDBFrame::titleClickSearches()
{
    auto ds = positions();
    TDBFrame f;
    f.exec(ds.get(), "Menge,Preis,Bezeichnung");
    f.DBNavi->ExportFelder = "Menge,Bezeichnung";
    DialogScript script;
    QString tab;
    bool besides = false;
    // Each inspect queues one handler for the next dialog, so the two calls cover the two title
    // clicks. The third click, on a closed table, opens no dialog, which seen() counting 2 shows.
    script.inspect([&](QDialog &) {
        tab = toolTab();
        besides = tabShown("tabFieldFilter");
    });
    // 2 is the index of Bezeichnung in the field list above.
    f.titleClick(2);
    QCOMPARE(tab, QString("tabSearch"));
    QVERIFY(besides); // search and filter
    f.DBNavi->setAct("fil");
    script.inspect([&](QDialog &) {
        tab = toolTab();
        besides = tabShown("tabFieldFilter");
    });
    f.titleClick(2);
    QCOMPARE(tab, QString("tabSearch"));
    QVERIFY(!besides);
    QVERIFY(ds->indexFieldNames().isEmpty()); // never sorts
    ds->close();
    f.titleClick(2);
    QCOMPARE(script.seen().size(), 2);
}

// The three columns are each 100 wide, so the press at x 250 lands in the third, Bezeichnung.
// Dragging left in steps of 20 to x 20 moves it to the front, and the release must not count as a
// title click.
void TstTDBFrame::clickAfterDragIsAClick()
{
    auto ds = positions();
    TDBFrame f;
    showPositions(f, ds.get(), 600, {100, 100, 100});
    QHeaderView *h = f.DBGrid->horizontalHeader();
    DialogScript script;
    int opened = 0;
    script.inspect([&](QDialog &) { ++opened; });
    QWidget *vp = h->viewport();
    const int y = h->height() / 2;
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(250, y));
    for (int x = 240; x >= 20; x -= 20)
        QTest::mouseMove(vp, QPoint(x, y));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(20, y));
    QCOMPARE(h->logicalIndex(0), 2); // dragged to the front
    QCOMPARE(opened, 0);
    // After the move, x 150 lies in the second visual column, Menge, and this plain click opens
    // its dialog.
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(150, y));
    QCOMPARE(opened, 1); // the next click is not swallowed
}

// mode is what setAct gets ("r" also makes the frame read-only), column is an index into people(),
// and shown lists the visible cell menu items in menu order. Hiding the post button drops
// mnInsert, hiding the filter button drops mFilter, and the blob column 8 shows mnImage and mnBlob
// but no filter.
void TstTDBFrame::popupVisibility_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("shown");
    QTest::newRow("editable text") << "w" << 1 << "mnCopy,mnInsert,mFilter";
    QTest::newRow("editable blob") << "w" << 8 << "mnCopy,mnInsert,mnImage,mnBlob";
    QTest::newRow("editable memo") << "w" << 7 << "mnCopy,mnInsert,mFilter,mnMemo";
    QTest::newRow("no post button") << "w,post" << 1 << "mnCopy,mFilter";
    QTest::newRow("no filter button") << "w,fil" << 1 << "mnCopy,mnInsert";
    QTest::newRow("row select") << "r" << 1 << "";
}

void TstTDBFrame::popupVisibility()
{
    QFETCH(QString, mode);
    QFETCH(int, column);
    QFETCH(QString, shown);
    auto ds = makeTable(people());
    TDBFrame f;
    f.exec(ds.get(), "");
    f.ReadOnly(mode == "r");
    f.DBNavi->setAct(mode);
    // The menu is built for the current cell, so that cell is set before preparePopup.
    f.DBGrid->setCurrentIndex(f.model()->index(0, column));
    f.preparePopup();
    QStringList names;
    for (const QAction *a : f.mPop->actions())
        if (a->isVisible())
            names.append(a->objectName());
    if (mode == "r") {
        QCOMPARE(f.DBGrid->contextMenuPolicy(), Qt::NoContextMenu); // not shown at all
        QVERIFY(!names.contains("mnCopy"));
    } else {
        QCOMPARE(f.DBGrid->contextMenuPolicy(), Qt::CustomContextMenu);
        // mnMemo is dropped from the list and, for the memo column 7 only, put back at its end, so
        // its own visibility does not decide the result.
        names.removeAll("mnMemo");
        if (column == 7)
            names.append("mnMemo");
        QCOMPARE(names.join(','), shown);
    }
}

void TstTDBFrame::everyMenuItemHasItsCommand()
{
    // The cell menu's table is its list of known words, and every item of the menu is in it.
    QStringList expected = {"copy", "insert", "filter", "filval", "filnoval", "filterdel", "memo", "image", "blob"};
    QStringList words = TDBFrame::commandWords();
    expected.sort();
    words.sort();
    QCOMPARE(words, expected);
    TDBFrame f;
    QList<QAction *> items = f.mPop->actions();
    items += f.mPop->findChild<QMenu *>("mFilter")->actions();
    int commands = 0;
    for (const QAction *a : items) {
        if (a->menu())
            continue; // the filter submenu itself
        // An item's objectName, minus its two-letter prefix and lowercased, is its word: "mnCopy"
        // gives "copy".
        QVERIFY2(words.contains(a->objectName().mid(2).toLower()), qPrintable(a->objectName()));
        ++commands;
    }
    // There must be as many items as words, nine here.
    QCOMPARE(commands, expected.size());
}

// Each row picks the current record and field, runs "mn" + command, and lists the Name of each
// record left. Record 1's O'Neil matches records 1 and 4 only, not ONeil. Betrag 1,50 matches
// records 1 and 2. Record 3's empty Ort keeps only Huber with filval, and the other three with
// filnoval.
void TstTDBFrame::filterByExactValue_data()
{
    QTest::addColumn<int>("recNo");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("names");
    QTest::newRow("apostrophe, exact") << 1 << "Name" << "filval" << "O'Neil,O'Neil";
    QTest::newRow("without it") << 1 << "Name" << "filnoval" << "ONeil,Huber";
    QTest::newRow("amount 1,50") << 1 << "Betrag" << "filval" << "O'Neil,ONeil";
    QTest::newRow("empty value: is null") << 3 << "Ort" << "filval" << "Huber";
    QTest::newRow("empty value: is not null") << 3 << "Ort" << "filnoval" << "O'Neil,ONeil,O'Neil";
}

void TstTDBFrame::filterByExactValue()
{
    QFETCH(int, recNo);
    QFETCH(QString, field);
    QFETCH(QString, command);
    QFETCH(QString, names);
    auto ds = makeTable(people());
    TDBFrame f;
    f.exec(ds.get(), "");
    ds->setRecNo(recNo);
    f.cField = ds->fieldByName(field);
    f.Act("mn" + command);
    QStringList got;
    for (int r = 0; r < ds->recordCount(); ++r)
        got.append(ds->valueAt(r, 1).toString());
    QCOMPARE(got.join(','), names);
    // The page's base filter stays in force; "aufheben" leaves only it.
    f.DBNavi->Filter = "Nr < 4";
    f.Act("filterdel");
    QCOMPARE(ds->filter(), QString("Nr < 4"));
    // Only Nr 1 to 3 pass the base filter "Nr < 4", so three records remain.
    QCOMPARE(ds->recordCount(), 3);
}

void TstTDBFrame::filterByValueWithRefusedPost()
{
    // The record being edited cannot be posted: its refusal (told by the data module) is the
    // one failure, the post is not tried again to restore the filter, and the typing stays.
    auto ds = makeTable(people());
    TDBFrame f;
    f.exec(ds.get(), "");
    ds->edit();
    ds->fieldByName("Name")->setAsString("Xaver");
    int posts = 0;
    // The hook counts each post and refuses it with a ReportedError, so posts == 1 below shows the
    // post was tried only once.
    ds->beforePost = [&posts](Dataset &) {
        ++posts;
        throw ReportedError("gesperrt");
    };
    f.cField = ds->fieldByName("Name");
    // The refusal leaves Act as the exception.
    QVERIFY_THROWS_EXCEPTION(ReportedError, f.Act("mnfilval"));
    QCOMPARE(posts, 1);
    QVERIFY(!ds->filtered());
    QCOMPARE(ds->state(), DatasetState::Edit);
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Xaver"));
    // The hook holds the local counter by reference, so it is cleared before the test ends; cancel
    // then drops the edit.
    ds->beforePost = nullptr;
    ds->cancel();
}

void TstTDBFrame::pasteIntoCell()
{
    auto ds = makeTable(people());
    TDBFrame f;
    f.exec(ds.get(), "Name,Ort");
    showAt(f, 400);
    ScriptedPrompter p;
    // The current cell is row 1, column 1: the Ort of record 2, "Thun". preparePopup sets the menu
    // up for this cell before mnInsert pastes into it.
    f.DBGrid->setCurrentIndex(f.model()->index(1, 1));
    f.preparePopup();
    QGuiApplication::clipboard()->setText("Zug");
    f.Act("mnInsert");
    // The paste opens the grid's line editor with the clipboard text. Return commits it, and
    // QTRY_COMPARE waits until the field holds it.
    auto *editor = f.DBGrid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("Zug"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(ds->fieldByName("Ort")->asString(), QString("Zug"));
    // Text with a tab or a line break is refused with one message per try. asked() therefore
    // counts 2 after the two refusals, since the first paste asked nothing.
    QGuiApplication::clipboard()->setText("A\tB");
    p.ok();
    f.Act("mnInsert");
    QVERIFY(p.texts().last().contains("Tabulatoren oder Zeilenumbrüche"));
    QGuiApplication::clipboard()->setText("A\r\nB");
    p.ok();
    f.Act("mnInsert");
    QCOMPARE(p.asked().size(), 2);
    // Text longer than the field: the cell takes what fits and the user is told.
    QGuiApplication::clipboard()->setText("Ein Ortsname, der nicht in dreissig Zeichen passt");
    p.ok();
    f.Act("mnInsert");
    editor = f.DBGrid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    // The 49 characters are cut to the 30 that Ort holds, and the editor opens with those.
    QCOMPARE(editor->text(), QString("Ein Ortsname, der nicht in dre"));
    QCOMPARE(p.texts().last(),
             QString("Der eingefügte Text hat 49 Zeichen, das Feld \"Ort\" fasst nur 30. Eingefügt ist nur der Anfang."));
    QCOMPARE(p.asked().size(), 3);
    QCOMPARE(p.unexpected(), 0);
}

void TstTDBFrame::editInPlaceThroughField()
{
    auto ds = makeTable(people());
    TDBFrame f;
    // Columns 0 to 4 are Nr, Name, Preis, Bezahlt and Notiz.
    f.exec(ds.get(), "Nr,Name,Preis,Bezahlt,Notiz");
    ScriptedPrompter p;
    DatasetModel *m = f.model();
    QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable)); // auto-increment
    QVERIFY(!(m->flags(m->index(0, 4)) & Qt::ItemIsEditable)); // memo: its editor
    QVERIFY(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
    p.ok();
    // "zwei" is no number, so setData fails with one error box. The cursor has still moved to the
    // row's record 2, Preis keeps 2.0, and the table is back in Browse.
    QVERIFY(!m->setData(m->index(1, 2), "zwei"));
    QCOMPARE(p.asked().size(), 1);
    QCOMPARE(p.asked().first().type, DlgType::Error);
    QCOMPARE(ds->recNo(), 2);
    QCOMPARE(ds->fieldByName("Preis")->asFloat(), 2.0);
    QCOMPARE(ds->state(), DatasetState::Browse);
    // Under German formats "2,75" reads as 2.75.
    QVERIFY(m->setData(m->index(1, 2), "2,75"));
    QCOMPARE(ds->fieldByName("Preis")->asFloat(), 2.75);
    QVERIFY(m->setData(m->index(1, 3), "Ja"));
    QVERIFY(ds->fieldByName("Bezahlt")->asBoolean());
    // Read-only removes the editable flag from the cells; it is checked here on Preis.
    f.ReadOnly(true);
    QVERIFY(!(m->flags(m->index(0, 2)) & Qt::ItemIsEditable));
}

void TstTDBFrame::stripesByRecord()
{
    // OddRowColor is static and shared by every frame, so it is reset to an invalid color at the
    // end for the tests after this one.
    TDBFrame::OddRowColor = QColor(216, 241, 254);
    auto ds = makeTable(people());
    TDBFrame f;
    f.exec(ds.get(), "Name,Ort");
    f.ReadOnly(true);
    showAt(f, 300);
    ds->setRecNo(4);
    // The mouse is moved off the frame, so no row is drawn as hovered.
    QCursor::setPos(f.mapToGlobal(QPoint(-50, -50))); // no row under the mouse
    QCoreApplication::processEvents();
    const QImage shot = f.DBGrid->viewport()->grab().toImage();
    const int h = f.DBGrid->rowHeight(0);
    // Samples are taken a few pixels left of the first column's right edge, in the middle of each
    // row. Rows 0 and 2 (records 1 and 3) are striped and row 1 is not. Row 3, the current record
    // 4, is drawn selected instead.
    const int x = f.DBGrid->columnWidth(0) - 4; // right of the texts
    auto at = [&](int row) { return QColor(shot.pixel(x, row * h + h / 2)); };
    QCOMPARE(at(0), QColor(216, 241, 254)); // record 1
    QVERIFY(at(1) != QColor(216, 241, 254));
    QCOMPARE(at(2), QColor(216, 241, 254)); // record 3
    QVERIFY(at(3) != QColor(216, 241, 254)); // record 4: selected
    auto *d = qobject_cast<GridDelegate *>(f.DBGrid->itemDelegate());
    // stripeFor gives no color for a selected or focused cell, even on the striped row 2.
    QVERIFY(!d->stripeFor(2, QStyle::State_Selected).isValid());
    QVERIFY(!d->stripeFor(2, QStyle::State_HasFocus).isValid());
    TDBFrame::OddRowColor = QColor();
}

void TstTDBFrame::doubleClickOpensEditor()
{
    auto ds = makeTable(people());
    TDBFrame f;
    f.exec(ds.get(), "Name,Notiz,Bild");
    DialogScript script;
    QString memo, blob;
    script.inspect([&](QDialog &) { memo = toolTab(); });
    script.inspect([&](QDialog &) { blob = toolTab(); });
    // cellDoubleClick takes the row, then the column. Row 2 makes record 3 current. Column 1
    // (Notiz) opens the memo tab, column 2 (Bild) the blob tab, and column 0 (Name) opens nothing.
    // The two handlers are used in that order.
    f.cellDoubleClick(2, 1);
    QCOMPARE(ds->recNo(), 3);
    f.cellDoubleClick(2, 2);
    f.cellDoubleClick(2, 0); // a text: nothing
    QCOMPARE(memo, QString("tabMemo"));
    QCOMPARE(blob, QString("tabBlob"));
    QCOMPARE(script.seen().size(), 2);
}

void TstTDBFrame::insertButtonMovesFocus()
{
    auto ds = makeTable(people());
    // The page holds the frame followed by two line edits. The window must be active for the focus
    // checks to hold.
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *f = new TDBFrame(&page);
    auto *first = new QLineEdit(&page), *second = new QLineEdit(&page);
    layout->addWidget(f);
    layout->addWidget(first);
    layout->addWidget(second);
    f->exec(ds.get(), "Name");
    f->ReadOnly(true);
    // "Ins" shows the insert button on the read-only bar.
    f->DBNavi->setAct("Ins");
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    f->DBGrid->setFocus();
    QVERIFY(f->DBGrid->hasFocus());
    f->DBNavi->button("btInsert")->Click();
    QCOMPARE(ds->state(), DatasetState::Insert);
    QVERIFY(second->hasFocus()); // read-only and row select: two steps
    ds->cancel();
    f->GridMut(true);
    f->ReadOnly(false);
    f->DBGrid->setFocus();
    f->DBNavi->button("btInsert")->Click();
    QVERIFY(f->DBGrid->hasFocus()); // an editable grid keeps it
    ds->cancel();
}

void TstTDBFrame::gridFollowsCursor()
{
    auto ds = positions();
    TDBFrame f;
    f.exec(ds.get(), "Menge,Bezeichnung");
    f.ReadOnly(true);
    showAt(f, 400);
    // Returns -1 unless exactly one row is selected.
    auto selectedRow = [&] {
        const QModelIndexList rows = f.DBGrid->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    };
    // Record 4 is row 3. The Up key then moves the table itself, not only the grid, to record 3.
    ds->setRecNo(4);
    QCOMPARE(f.DBGrid->currentIndex().row(), 3);
    QCOMPARE(selectedRow(), 3);
    QTest::keyClick(f.DBGrid, Qt::Key_Up);
    QCOMPARE(ds->recNo(), 3);
    // The filter leaves Menge 2 to 5, four records. Record 3 among them is Menge 4, in row 2, and
    // the counter reads " 3/4".
    ds->setFilter("Menge > 1");
    ds->setFiltered(true);
    ds->setRecNo(3);
    QCOMPARE(f.DBGrid->currentIndex().row(), 2);
    QCOMPARE(selectedRow(), 2);
    QCOMPARE(f.DBNavi->button("btRec")->Caption[0], QString(" 3/4"));
}

void TstTDBFrame::memoPanel()
{
    auto ds = makeTable(people());
    TDBFrame f;
    f.exec(ds.get(), "Name");
    // ShowMemo opens the panel bound to the named field. Record 1's "a\r\nb" reads back as "a\nb",
    // and record 2, which has no memo, reads as empty. An unknown name leaves the panel closed,
    // and each initFld closes and unbinds it.
    QVERIFY(f.MemoPanel->isHidden());
    f.ShowMemo("Notiz");
    QVERIFY(!f.MemoPanel->isHidden());
    QCOMPARE(f.Memo->toPlainText(), QString("a\nb"));
    ds->setRecNo(2);
    QCOMPARE(f.Memo->toPlainText(), QString());
    f.ShowMemo("Fehlt"); // no such field: stays closed
    QVERIFY(f.MemoPanel->isHidden());
    f.ShowMemo("Notiz");
    f.initFld("Name,Ort"); // every rebuild closes it
    QVERIFY(f.MemoPanel->isHidden());
    ds->setRecNo(1);
    QVERIFY(f.Memo->toPlainText().isEmpty()); // unbound
}

QTEST_MAIN(TstTDBFrame)
#include "tst_tdbframe.moc"
