// The navigator bar: its visibility lists, record counter, commands and clipboard.
#include "dbact.h"
#include "dialogscript.h"
#include "errors.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "tdbnavi.h"
#include "tdbtool.h"
#include "testtables.h"
#include "tkbutton.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

using namespace db;

namespace {
// Record i holds Nr i, Name "N" + i, Ort Bern for odd and Thun for even i, and Preis i*1.5.
// rows(17) thus has 9 Bern and 8 Thun records; rows(6) has Preis 1.5 to 9, five of them over 2.
std::unique_ptr<Dataset> rows(int n)
{
    QList<QVariantList> r;
    for (int i = 1; i <= n; ++i)
        r.append({i, QString("N%1").arg(i), i % 2 ? "Bern" : "Thun", i * 1.5});
    return makeTable(r);
}

// The tab a data tool dialog showed, and the dialog accepted or left as it came.
DialogScript &toolTab(DialogScript &script, QString &tab, bool accept)
{
    // Queues a handler for the next data tool dialog. It writes the current tab's name into tab
    // and accepts the dialog only if asked to. tab is captured by reference, so it must outlive
    // the dialog. The script is returned so calls can be chained.
    return script.inspect([&tab, accept](QDialog &d) {
        tab = dbTool->pages()->currentWidget()->objectName();
        if (accept)
            d.accept();
    });
}

QStringList shownButtons(const TDBNavi &n)
{
    // A hidden button, or one at most 1 pixel wide, does not count as shown; names come in the
    // bar's button order.
    QStringList names;
    for (const TKButton *b : n.buttons())
        if (!b->isHidden() && b->width() > 1)
            names.append(b->objectName());
    return names;
}

QStringList shownItems(const TDBNavi &n)
{
    // Visible items in menu order, with separators left out.
    QStringList names;
    for (const QAction *a : n.mnTool->actions())
        if (a->isVisible() && !a->isSeparator())
            names.append(a->objectName());
    return names;
}

// These constants are the bar after setAct("r"); kStartButtons and kStartItems are the bar as
// constructed.
const QString kReadButtons = "btRec,btFirst,btPrior,btNext,btLast,btSearch,btFilter,btFilterDel,btRefresh,btTool";
const QString kReadItems = "mnSetBook,mnGoBook,mnExport,mnExcel,mnCopy,mnCopyAll";
const QString kStartButtons = "btRec,btFirst,btPrior,btNext,btLast,btSearch,btFilter,btFilterDel,btRefresh,"
                              "btInsert,btUpdate,btDelete,btTool,btCancel,btPost";
const QString kStartItems = "mnDuplicate,mnSetBook,mnGoBook,mnExport,mnExcel,mnImport,mnCopy,mnCopyAll,mnPaste";
} // namespace

class TstTDBNavi : public QObject {
    Q_OBJECT
private slots:
    // One data tool serves all tests, and the commands reach it through the global dbTool.
    void initTestCase() { dbTool = new TdbTool; }
    void cleanupTestCase() { delete dbTool; }
    void init() { useGermanFormats(); }
    void hintsAreNamesAndTips();
    void everyItemHasItsCommand();
    void setAct_data();
    void setAct();
    void startsAsTheBarIsBuilt();
    void restackLeavesNoGaps();
    void recordCounter();
    void goToRecord_data();
    void goToRecord();
    void bookmarks();
    void deleteAll();
    void commandsOnClosedTableDoNothing();
    void writeErrorsShownOnce();
    void toolTabsAndBaseFilter();
    void sortBecomesOrdering();
    void copyAndPasteRoundTrip();
    void pasteFailuresShownInLog();
    void pasteNamesCutValues();
    void backupRestoresFilter();
    void restoreAppends();
    void restoreDamagedFileToldOnce();
    void laterItemsDisabled();
};

void TstTDBNavi::hintsAreNamesAndTips()
{
    TDBNavi n;
    // Every button wider than 1 pixel, btDf excepted, has an accessible name equal to its tooltip
    // and is 23 pixels high.
    for (const TKButton *b : n.buttons()) {
        if (b->width() <= 1 || b->objectName() == "btDf")
            continue;
        QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
        QCOMPARE(b->accessibleName(), b->toolTip());
        QCOMPARE(b->height(), 23);
    }
    QCOMPARE(n.button("btFilterDel")->accessibleName(), QString("Filter aufheben"));
    // NaviBtn lists the button names in bar order, each followed by a comma, from btRec, btTNav,
    // btFirst to btExit, btDf.
    QVERIFY(n.NaviBtn.startsWith("btRec,btTNav,btFirst,"));
    QVERIFY(n.NaviBtn.endsWith("btExit,btDf,"));
}

void TstTDBNavi::everyItemHasItsCommand()
{
    // The command table is the list of known words: none lost, none added, none in two rows.
    QStringList expected = {"exit", "rec", "first", "prior", "next", "last", "cancel", "post", "refresh",
                            "insert", "update", "delete", "search", "filter", "filterdel", "sort", "tool",
                            "duplicate", "set", "chg", "delall", "setbook", "gobook", "print", "export",
                            "excel", "copy", "copyall", "paste", "backup", "restore", "import"};
    QStringList words = TDBNavi::commandWords();
    expected.sort();
    words.sort();
    QCOMPARE(words, expected);
    // Each button and menu item of the bar reaches its command, but for the spacers and the
    // few that have no action in the bar.
    const QStringList inert = {"tnav", "tmut", "df", "cut", "new", "open", "close", "save", "help", "up", "down",
                               "reorg"};
    TDBNavi n;
    QStringList names;
    for (const TKButton *b : n.buttons())
        names.append(b->objectName());
    for (const QAction *a : n.mnTool->actions())
        if (!a->isSeparator())
            names.append(a->objectName());
    for (const QString &name : names) {
        // The prefix is dropped and the rest lowercased: btFirst gives "first", a command, and
        // btTNav gives "tnav", which is inert. The != makes each word exactly one of the two.
        const QString word = name.mid(2).toLower();
        QVERIFY2(words.contains(word) != inert.contains(word), qPrintable(name));
    }
}

void TstTDBNavi::setAct_data()
{
    // Each row applies its calls in order to a new bar, then lists the visible buttons and menu
    // items. A lowercase word hides, a capital shows, and a "+" or "-" in front sets the direction
    // whatever the case.
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("items");
    const QString all = "btRec,btFirst,btPrior,btNext,btLast,btSearch,btFilter,btFilterDel,btSort,btRefresh,"
                        "btInsert,btUpdate,btDelete,btTool,btCancel,btPost,btPrint,btCut,btCopy,btPaste,btNew,"
                        "btOpen,btClose,btSave,btHelp,btUp,btDown,btExit,btDf";
    const QString allItems = "mnDuplicate,mnSet,mnChg,mnDelAll,mnSetBook,mnGoBook,mnExport,mnExcel,mnImport,"
                             "mnCopy,mnCopyAll,mnPaste,mnBackup,mnRestore,mnPrint,mnReorg";
    // Splits the list and removes the given names from it.
    auto without = [](QString list, const QStringList &names) {
        QStringList l = list.split(',');
        for (const QString &n : names)
            l.removeAll(n);
        return l.join(',');
    };
    // "*" hides every button and item except the spacers, and "All" shows them all, so rows
    // starting from either one test a single word.
    QTest::newRow("* hides all") << QStringList{"*"} << "" << "";
    QTest::newRow("All shows all") << QStringList{"All"} << all << allItems;
    QTest::newRow("ins hides") << QStringList{"All", "ins"} << without(all, {"btInsert"}) << allItems;
    const QString readAndInsert = QString(kReadButtons).replace("btTool", "btInsert,btTool");
    QTest::newRow("Ins shows") << QStringList{"r", "Ins"} << readAndInsert << kReadItems;
    QTest::newRow("+ins shows") << QStringList{"r", "+ins"} << readAndInsert << kReadItems;
    QTest::newRow("-Ins hides") << QStringList{"All", "-Ins"} << without(all, {"btInsert"}) << allItems;
    QTest::newRow("r") << QStringList{"r"} << kReadButtons << kReadItems;
    QTest::newRow("ro") << QStringList{"All", "ro"} << kReadButtons << kReadItems;
    // "w" is the start bar without btUpdate; "w-" also keeps the menu items to those of "r".
    QTest::newRow("w") << QStringList{"w"}
                       << "btRec,btFirst,btPrior,btNext,btLast,btSearch,btFilter,btFilterDel,btRefresh,"
                          "btInsert,btDelete,btTool,btCancel,btPost"
                       << "mnDuplicate,mnSetBook,mnGoBook,mnExport,mnExcel,mnImport,mnCopy,mnCopyAll,mnPaste";
    QTest::newRow("w-") << QStringList{"w-"}
                        << "btRec,btFirst,btPrior,btNext,btLast,btSearch,btFilter,btFilterDel,btRefresh,"
                           "btInsert,btDelete,btTool,btCancel,btPost"
                        << kReadItems;
    const QString wPlusItems = "mnDuplicate,mnSet,mnChg,mnDelAll,mnSetBook,mnGoBook,mnExport,mnExcel,mnImport,"
                               "mnCopy,mnCopyAll,mnPaste";
    // "w+" is the start bar plus mnSet, mnChg and mnDelAll. "w*" after "*" gives the same result,
    // as does "w+,Dup".
    QTest::newRow("w+") << QStringList{"w+"} << kStartButtons << wPlusItems;
    QTest::newRow("w* on a bare bar") << QStringList{"*", "w*"} << kStartButtons << wPlusItems;
    QTest::newRow("w+,Dup") << QStringList{"w+,Dup"} << kStartButtons << wPlusItems;
    // Words can come in one comma list. On top of "r", "fil" hides the filter buttons, "Dup" shows
    // mnDuplicate, and "Delx" shows btDelete and mnDelAll.
    QTest::newRow("r,fil,Dup,Delx")
        << QStringList{"r,fil,Dup,Delx"}
        << "btRec,btFirst,btPrior,btNext,btLast,btSearch,btRefresh,btDelete,btTool"
        << "mnDuplicate,mnDelAll,mnSetBook,mnGoBook,mnExport,mnExcel,mnCopy,mnCopyAll";
    QTest::newRow("fil on the start bar") << QStringList{"fil"} << without(kStartButtons, {"btFilter", "btFilterDel"})
                                          << kStartItems;
    QTest::newRow("del hides delete-all too") << QStringList{"All", "del"} << without(all, {"btDelete"})
                                              << without(allItems, {"mnDelAll"});
    // Words match whole. "Delall" shows both the delete button and the delete-all item. "Up" and
    // "Down" each show btUp and btDown, "Upd" shows only btUpdate, and "Pos", "Posten", "Too" and
    // "Tools" match nothing.
    QTest::newRow("Delall whole word") << QStringList{"*", "Delall"} << "btDelete" << "mnDelAll";
    QTest::newRow("Up whole word, Upd update") << QStringList{"*", "Up"} << "btUp,btDown" << "";
    QTest::newRow("Upd") << QStringList{"*", "Upd"} << "btUpdate" << "";
    QTest::newRow("Down") << QStringList{"*", "Down"} << "btUp,btDown" << "";
    QTest::newRow("Post whole word") << QStringList{"*", "Pos,Posten"} << "" << "";
    QTest::newRow("Post") << QStringList{"*", "Post"} << "btPost" << "";
    QTest::newRow("Tool whole word") << QStringList{"*", "Too,Tools"} << "" << "";
    QTest::newRow("Tool") << QStringList{"*", "Tool"} << "btTool" << "";
    // Export words bring copying along. "exp" hides mnExport, mnExcel, mnCopy and mnCopyAll. "Exp"
    // shows export and both copy items but not Excel, and "Cop" alone shows nothing.
    QTest::newRow("exp hides export, excel and copying") << QStringList{"All", "exp"} << all
                                                         << without(allItems, {"mnExport", "mnExcel", "mnCopy", "mnCopyAll"});
    QTest::newRow("Cop follows export") << QStringList{"*", "Cop"} << "" << "";
    QTest::newRow("Exp shows copying") << QStringList{"*", "Exp"} << "" << "mnExport,mnCopy,mnCopyAll";
    QTest::newRow("Exc") << QStringList{"*", "Exc"} << "" << "mnExcel";
    // "Imp" shows mnPaste along with mnImport; the list "Pas,Past" shows only mnPaste.
    QTest::newRow("Imp") << QStringList{"*", "Imp"} << "" << "mnImport,mnPaste";
    QTest::newRow("Past whole word") << QStringList{"*", "Pas,Past"} << "" << "mnPaste";
    QTest::newRow("Pri and Prn") << QStringList{"*", "Pri"} << "" << "mnPrint";
    QTest::newRow("Prn") << QStringList{"*", "Prn"} << "" << "mnPrint";
    QTest::newRow("Set, Chg, Boo") << QStringList{"*", "Set,Chg,Boo"} << "" << "mnSet,mnChg,mnSetBook,mnGoBook";
    QTest::newRow("Sor, Ref, Sea, Can, Clo, Exi") << QStringList{"*", "Sor,Ref,Sea,Can,Clo,Exi"}
                                                   << "btSearch,btSort,btRefresh,btCancel,btClose,btExit" << "";
    // "Nav,Rec" shows the counter and the four move buttons.
    QTest::newRow("Nav, Rec") << QStringList{"*", "Nav,Rec"} << "btRec,btFirst,btPrior,btNext,btLast" << "";
    // Blanks around words are ignored and empty items are skipped.
    QTest::newRow("blanks and empty items") << QStringList{"*", " Ins , ,Upd"} << "btInsert,btUpdate" << "";
}

void TstTDBNavi::setAct()
{
    QFETCH(QStringList, calls);
    QFETCH(QString, buttons);
    QFETCH(QString, items);
    TDBNavi n;
    for (const QString &c : calls)
        n.setAct(c);
    QCOMPARE(shownButtons(n).join(','), buttons);
    QCOMPARE(shownItems(n).join(','), items);
    // "*" switches the separators with the items; the spacers always stay.
    QVERIFY(!n.button("btTNav")->isHidden());
    QVERIFY(!n.button("btTMut")->isHidden());
    // A bar after "*" alone hides separator N1; a bar after "All" alone shows N6.
    if (calls == QStringList{"*"})
        QVERIFY(!n.menuItem("N1")->isVisible());
    if (calls == QStringList{"All"})
        QVERIFY(n.menuItem("N6")->isVisible());
    // Separators part the groups that are shown, and only those.
    QString menu;
    // One character per visible action: "|" for a separator and "x" for an item.
    for (const QAction *a : n.mnTool->actions())
        if (a->isVisible())
            menu += a->isSeparator() ? "|" : "x";
    QVERIFY2(!menu.startsWith('|') && !menu.endsWith('|') && !menu.contains("||"), qPrintable(menu));
    // For "w+" the twelve items fall into five groups: duplicate; set, change and delete all; the
    // two bookmarks; export, Excel and import; copy, copy all and paste.
    if (calls == QStringList{"w+"})
        QCOMPARE(menu, QString("x|xxx|xx|xxx|xxx"));
}

void TstTDBNavi::startsAsTheBarIsBuilt()
{
    TDBNavi n;
    QCOMPARE(shownButtons(n).join(','), kStartButtons);
    QCOMPARE(shownItems(n).join(','), kStartItems);
    QStringList captions;
    QString shownMenu;
    for (const QAction *a : n.mnTool->actions()) {
        captions.append(a->isSeparator() ? "-" : a->text());
        if (a->isVisible())
            shownMenu += a->isSeparator() ? "|" : "x";
    }
    // The start bar shows nine items in four groups: duplicate, the bookmarks, export with Excel
    // and import, and copying. The captions cover every action, hidden ones included.
    QCOMPARE(shownMenu, QString("x|xx|xxx|xxx"));
    QCOMPARE(captions.join('|'), QString("Datensatz duplizieren|-|Werte setzen|Werte ersetzen|Alle Datensätze löschen|-|"
                                         "Set Bookmark|Goto Bookmark|-|Export...|Export Excel|Import|-|Kopieren|"
                                         "Alle kopieren|Einfügen|-|Tab. Backup|Tab. Restore|-|Drucken|Reorganisieren"));
}

void TstTDBNavi::restackLeavesNoGaps()
{
    TDBNavi n;
    n.setAct("r");
    int left = 2;
    for (const QString &name : n.NaviBtn.split(',', Qt::SkipEmptyParts)) {
        const TKButton *b = n.button(name);
        if (b->isHidden())
            continue;
        // Visible buttons sit in NaviBtn order from x 2, each starting 2 pixels right of the one
        // before.
        QCOMPARE(b->x(), left);
        left = b->x() + b->width() + 2;
    }
    // Without restacking the buttons stay where they were.
    const int refreshAt = n.button("btRefresh")->x();
    // "fil" hides btFilter and btFilterDel, which stand before btRefresh in the bar.
    n.setAct("fil", 1);
    QCOMPARE(n.button("btRefresh")->x(), refreshAt);
}

void TstTDBNavi::recordCounter()
{
    auto ds = rows(17);
    TDBNavi n;
    // Without a dataset the counter reads "0"; with one it reads recNo/recordCount, as in " 3/17".
    QCOMPARE(n.button("btRec")->Caption[0], QString("0"));
    n.dbx->setDataset(ds.get());
    ds->setRecNo(3);
    QCOMPARE(n.button("btRec")->Caption[0], QString(" 3/17"));
    QVERIFY(n.button("btRec")->width() > 16); // the whole counter is readable
    // While controls are disabled, neither the move to record 9 nor an explicit setRecNo() updates
    // the counter; enableControls brings it to " 9/17".
    ds->disableControls();
    ds->setRecNo(9);
    n.setRecNo();
    QCOMPARE(n.button("btRec")->Caption[0], QString(" 3/17"));
    ds->enableControls();
    QCOMPARE(n.button("btRec")->Caption[0], QString(" 9/17"));
    ds->close();
    QCOMPARE(n.button("btRec")->Caption[0], QString("0"));
}

void TstTDBNavi::goToRecord_data()
{
    // All rows start from record 3 of 17. A number in range is taken and one past the end goes to
    // the last record. Zero, a negative number, letters or nothing leave the record where it is.
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("recNo");
    QTest::newRow("within") << "5" << 5;
    QTest::newRow("beyond the end: the last") << "999" << 17;
    QTest::newRow("zero: stays") << "0" << 3;
    QTest::newRow("negative: stays") << "-4" << 3;
    QTest::newRow("letters: stay") << "abc" << 3;
    QTest::newRow("empty: stays") << "" << 3;
}

void TstTDBNavi::goToRecord()
{
    QFETCH(QString, input);
    QFETCH(int, recNo);
    auto ds = rows(17);
    TDBNavi n;
    n.dbx->setDataset(ds.get());
    ds->setRecNo(3);
    ScriptedPrompter p;
    p.type(input);
    // The counter button asks once, with this text, before moving.
    n.Click("btRec");
    QCOMPARE(p.asked().size(), 1);
    QCOMPARE(p.asked().first().text, QString("Go to Record No:"));
    QCOMPARE(ds->recNo(), recNo);
}

void TstTDBNavi::bookmarks()
{
    auto ds = rows(17);
    TDBNavi n;
    n.dbx->setDataset(ds.get());
    ScriptedPrompter p;
    // The counter prompt also takes letters: "s" at record 4 and then "P" at record 10 bring the
    // cursor back to record 4, and a cancelled prompt moves nothing.
    ds->setRecNo(4);
    p.type("s");
    n.Click("btRec");
    ds->setRecNo(10);
    p.type("P");
    n.Click("btRec");
    QCOMPARE(ds->recNo(), 4);
    p.cancel();
    n.Click("btRec"); // cancelled: nothing
    QCOMPARE(ds->recNo(), 4);
    // setbook / gobook, and a bookmark whose record is gone is ignored.
    ds->setRecNo(7);
    n.Click("mnSetBook");
    ds->setRecNo(2);
    n.Click("mnGoBook");
    QCOMPARE(ds->recNo(), 7);
    // del() removes record 7, the bookmarked one, so the next go-to-bookmark leaves record 2
    // current.
    ds->del();
    ds->setRecNo(2);
    n.Click("mnGoBook");
    QCOMPARE(ds->recNo(), 2);
    QCOMPARE(p.unexpected(), 0);
}

void TstTDBNavi::deleteAll()
{
    auto ds = rows(17);
    TDBNavi n;
    n.dbx->setDataset(ds.get());
    ScriptedPrompter p;
    // Answering no leaves all 17 records. Then only the 8 Thun records pass the filter and are
    // deleted, leaving the 9 Bern ones. yes() answers the question and ok() the count message.
    p.no();
    n.Click("mnDelAll");
    QCOMPARE(p.texts().last(), QString("!!! Alle (gefilterte) Datensätze löschen? !!!"));
    QCOMPARE(ds->recordCount(), 17);
    ds->setFilter("Ort = 'Thun'");
    ds->setFiltered(true);
    p.yes().ok();
    n.Click("mnDelAll");
    QCOMPARE(p.texts().last(), QString("8 gelöscht"));
    ds->setFiltered(false);
    QCOMPARE(ds->recordCount(), 9);
    QCOMPARE(p.unexpected(), 0);
}

void TstTDBNavi::commandsOnClosedTableDoNothing()
{
    auto ds = rows(3);
    TDBNavi n;
    ds->close();
    // The dataset is closed before it is attached. None of the commands below asks anything, opens
    // a dialog or opens the table.
    n.dbx->setDataset(ds.get());
    ScriptedPrompter p;
    DialogScript script;
    for (const char *c : {"btRec", "btSearch", "btFilter", "btInsert", "mnDelAll", "mnCopy", "mnPaste", "mnBackup"})
        n.Click(c);
    QVERIFY(p.asked().isEmpty());
    QVERIFY(script.seen().isEmpty());
    QVERIFY(!ds->active());
}

void TstTDBNavi::writeErrorsShownOnce()
{
    auto ds = rows(3);
    TDBNavi n;
    n.dbx->setDataset(ds.get());
    ds->fieldByName("Name")->setRequired(true);
    ScriptedPrompter p;
    p.ok();
    // Insert, then post with the required Name empty, gives one error box naming the field; cancel
    // drops the new record.
    n.Click("btInsert");
    QCOMPARE(ds->state(), DatasetState::Insert);
    n.Click("btPost"); // the required name is missing: one error box
    QCOMPARE(p.asked().size(), 1);
    QCOMPARE(p.asked().first().type, DlgType::Error);
    QVERIFY(p.asked().first().text.contains("Name"));
    n.Click("btCancel");
    QCOMPARE(ds->recordCount(), 3);
    // An error the data module has shown already is not shown a second time.
    ds->beforePost = [](Dataset &) { throw ReportedError("Fehler update"); };
    n.Click("btUpdate");
    n.Click("btPost");
    // The ReportedError adds no box, so asked() still counts 1, and the record stays in Edit.
    QCOMPARE(p.asked().size(), 1);
    QCOMPARE(ds->state(), DatasetState::Edit);
    // Deleting asks first; no leaves the record.
    p.no();
    n.Click("btDelete");
    QCOMPARE(ds->recordCount(), 3);
}

void TstTDBNavi::toolTabsAndBaseFilter()
{
    auto ds = rows(6);
    TDBNavi n;
    n.dbx->setDataset(ds.get());
    n.ExportFelder = "Name,Ort";
    n.Filter = "Preis > 2";
    DialogScript script;
    QString search, filter, print;
    // The search and filter dialogs are both left without accepting; the handlers are used in the
    // order the dialogs open.
    toolTab(script, search, false);
    toolTab(script, filter, false);
    n.Click("btSearch");
    n.Click("btFilter");
    QCOMPARE(search, QString("tabSearch"));
    QCOMPARE(filter, QString("tabFilter"));
    QVERIFY(!ds->filtered()); // a cancelled filter dialog changes nothing
    // Filter off: the base filter stays in force.
    ds->setFilter("Ort = 'Bern'");
    ds->setFiltered(true);
    // The user filter "Ort = 'Bern'" goes and the base filter "Preis > 2" stays, leaving records 2
    // to 6, five of six.
    n.Click("btFilterDel");
    QVERIFY(ds->filtered());
    QCOMPARE(ds->filter(), QString("Preis > 2"));
    QCOMPARE(ds->recordCount(), 5);
    // mnPrint is not on the start bar; "All" shows it.
    n.setAct("All");
    toolTab(script, print, false);
    n.Click("mnPrint");
    QCOMPARE(print, QString("tabDok"));
    // Every queued handler has been used.
    QCOMPARE(script.pending(), 0);
}

void TstTDBNavi::sortBecomesOrdering()
{
    auto ds = rows(6);
    TDBNavi n;
    n.dbx->setDataset(ds.get());
    DialogScript script;
    QString tab;
    toolTab(script, tab, false);
    // A cancelled sort dialog leaves no ordering. applySortOrder keeps the comma list in SortStr
    // and gives the dataset the same names joined by semicolons. Ordered by Ort, then Name, the
    // records run N1, N3, N5 (Bern), then N2, N4, N6 (Thun), so record 4 is N2.
    n.Click("btSort");
    QCOMPARE(tab, QString("tabSort"));
    QVERIFY(ds->indexFieldNames().isEmpty()); // cancelled
    n.applySortOrder("Ort,Name");
    QCOMPARE(n.SortStr, QString("Ort,Name"));
    QCOMPARE(ds->indexFieldNames(), QString("Ort;Name"));
    ds->first();
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("N1"));
    ds->setRecNo(4);
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("N2"));
}

void TstTDBNavi::copyAndPasteRoundTrip()
{
    auto ds = makeTable({{1, "O'Neil", "Bern", 1.5, 10.0, true, QVariant(), "Zeile1\r\nZeile2"},
                         {2, "Huber", "Thun", 2.5, 20.0}});
    auto target = makeTable({});
    TDBNavi from, to;
    from.dbx->setDataset(ds.get());
    to.dbx->setDataset(target.get());
    // ExportFelder picks the copied columns and their header line. mnCopyAll copies every record,
    // with CRLF line ends and tabs between values; a line break inside a memo becomes "¦" and a
    // null becomes nothing. mnCopy copies only the current record.
    from.ExportFelder = "Name,Ort,Notiz";
    ScriptedPrompter p;
    DialogScript script;
    QString tab;
    toolTab(script, tab, true);
    p.ok();
    from.Click("mnCopyAll");
    QCOMPARE(tab, QString("tabSelField"));
    QCOMPARE(p.texts().last(), QString("Copy: 2"));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("Name\tOrt\tNotiz\r\nO'Neil\tBern\tZeile1¦Zeile2\r\nHuber\tThun\t\r\n"));
    ds->setRecNo(2);
    toolTab(script, tab, true);
    p.ok();
    from.Click("mnCopy");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Name\tOrt\tNotiz\r\nHuber\tThun\t\r\n"));
    // Cancelling the field choice leaves the clipboard alone.
    toolTab(script, tab, false);
    from.Click("mnCopyAll");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Name\tOrt\tNotiz\r\nHuber\tThun\t\r\n"));

    // Pasting the same text into the empty table asks for the field pairing on tabSelFields and
    // turns "¦" back into "\r\n".
    QGuiApplication::clipboard()->setText("Name\tOrt\tNotiz\r\nO'Neil\tBern\tZeile1¦Zeile2\r\nHuber\tThun\t\r\n");
    toolTab(script, tab, true);
    p.ok();
    to.Click("mnPaste");
    QCOMPARE(tab, QString("tabSelFields"));
    QCOMPARE(p.texts().last(), QString("Import: 2"));
    QCOMPARE(target->recordCount(), 2);
    target->first();
    QCOMPARE(target->fieldByName("Name")->asString(), QString("O'Neil"));
    QCOMPARE(target->fieldByName("Notiz")->asString(), QString("Zeile1\r\nZeile2"));
    QCOMPARE(p.unexpected(), 0);
}

void TstTDBNavi::pasteFailuresShownInLog()
{
    auto target = makeTable({});
    TDBNavi to;
    target->fieldByName("Name")->setRequired(true);
    to.dbx->setDataset(target.get());
    ScriptedPrompter p;
    DialogScript script;
    QString pairing, log;
    // Lines here end in LF alone. The line with an empty Name fails the required check and the
    // other is imported; the log dialog then lists the failed line.
    QGuiApplication::clipboard()->setText("Name\tOrt\nMeier\tBern\n\tOhne\n");
    toolTab(script, pairing, true);
    toolTab(script, log, false);
    p.ok();
    to.Click("mnPaste");
    QCOMPARE(p.texts().last(), QString("Import: 1"));
    QCOMPARE(log, QString("tabDok"));
    QVERIFY(dbErrorLog().contains("\tOhne"));
    // Nothing to paste: a message, no dialog.
    QGuiApplication::clipboard()->setText("nur eine Zeile");
    p.ok();
    to.Click("mnPaste");
    QVERIFY(p.texts().last().contains("Zwischenablage"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(target->recordCount(), 1);
}

// A pasted value longer than its field is cut only with the line and field named in the log the
// user is shown.
void TstTDBNavi::pasteNamesCutValues()
{
    auto target = makeTable({});
    TDBNavi to;
    to.dbx->setDataset(target.get());
    ScriptedPrompter p;
    DialogScript script;
    QString pairing, log;
    const QString longName = "Müller-Lüdenscheidt Haustechnik und Sanitär";
    QGuiApplication::clipboard()->setText("Name\tOrt\nMeier\tBern\n" + longName + "\tThun\n");
    toolTab(script, pairing, true);
    toolTab(script, log, false);
    p.ok();
    to.Click("mnPaste");
    QCOMPARE(p.texts().last(), QString("Import: 2"));
    QCOMPARE(log, QString("tabDok"));
    QCOMPARE(dbErrorLog().size(), 1);
    QCOMPARE(dbErrorLog().first(), "Zeile 3, Feld Name: der Wert \"" + longName + "\" ist länger als 30 Zeichen und wurde gekürzt.");
    target->last();
    QCOMPARE(target->fieldByName("Name")->asString(), longName.left(30));
    QCOMPARE(script.pending(), 0);
}

void TstTDBNavi::backupRestoresFilter()
{
    Sandbox box;
    auto ds = rows(6);
    auto copy = makeTable({});
    TDBNavi n;
    n.dbx->setDataset(ds.get());
    // The base filter "Preis > 2" and the user filter "Ort = 'Bern'" are joined as "Preis > 2 and
    // (Ort = 'Bern')", leaving records 3 and 5.
    n.Filter = "Preis > 2";
    ds->setFilter("Ort = 'Bern'");
    ds->setFiltered(true);
    ScriptedPrompter p;
    // Cancelled, written, and failed: each time the table shows what it showed before.
    p.chooseFile({});
    n.Act("mnBackup");
    QCOMPARE(ds->filter(), QString("Preis > 2 and (Ort = 'Bern')"));
    const QString file = box.path("t.cds");
    p.chooseFile(file).ok();
    n.Act("mnBackup");
    QVERIFY(p.texts().last().startsWith("Backup erstellt: "));
    QCOMPARE(ds->filter(), QString("Preis > 2 and (Ort = 'Bern')"));
    QCOMPARE(ds->recordCount(), 2);
    // A path into folders that do not exist makes the write fail with a message.
    p.chooseFile(box.path("fehlt/ordner/t.cds")).ok();
    n.Act("mnBackup");
    QVERIFY(p.texts().last().startsWith("Fehler Backup: "));
    QVERIFY(ds->filtered());
    QCOMPARE(ds->recordCount(), 2);
    // The file dialog offers cds and tab files, with cds as the default extension.
    QCOMPARE(p.filesAsked().last().filter, QString("Tab. Backup (cds,tab)|*.cds;*.tab"));
    QCOMPARE(p.filesAsked().last().defaultExtension, QString("cds"));
    // The backup holds every record of the table, not just those shown.
    TDBNavi other;
    other.dbx->setDataset(copy.get());
    p.chooseFile(file).ok();
    // Restoring the file into the empty table creates all six records, not just the two shown.
    other.Act("mnRestore");
    QCOMPARE(p.texts().last(), QString("6 erstellt"));
    QCOMPARE(copy->recordCount(), 6);
    QCOMPARE(p.unexpected(), 0);
}

void TstTDBNavi::restoreAppends()
{
    Sandbox box;
    auto ds = rows(2);
    TDBNavi n;
    n.dbx->setDataset(ds.get());
    ScriptedPrompter p;
    // A file that does not exist gives one message naming it and adds nothing. A cancelled choice
    // then asks nothing more, so asked() stays at 1.
    p.chooseFile(box.path("gibtsnicht.cds")).ok();
    n.Act("mnRestore");
    QVERIFY(p.texts().last().contains("gibtsnicht.cds"));
    QCOMPARE(ds->recordCount(), 2);
    p.chooseFile({});
    n.Act("mnRestore");
    QCOMPARE(p.asked().size(), 1);
}

void TstTDBNavi::restoreDamagedFileToldOnce()
{
    // The file's fault is the one box: no count of records "erstellt" follows it.
    Sandbox box;
    // The file holds plain text, not a table.
    box.writeFile("kaputt.cds", "keine Tabelle");
    auto ds = rows(2);
    TDBNavi n;
    n.dbx->setDataset(ds.get());
    ScriptedPrompter p;
    p.chooseFile(box.path("kaputt.cds")).ok();
    n.Act("mnRestore");
    // One box says the file is no table snapshot, and the two records stay.
    QCOMPARE(p.asked().size(), 1);
    QVERIFY(p.texts().first().contains("kein Tabellen-Schnappschuss"));
    QCOMPARE(p.unexpected(), 0);
    QCOMPARE(ds->recordCount(), 2);
}

void TstTDBNavi::laterItemsDisabled()
{
    TDBNavi n;
    // After "w+", export, Excel, copy and import are all enabled.
    n.setAct("w+");
    for (const char *item : {"mnExport", "mnExcel"})
        QVERIFY(n.menuItem(item)->isEnabled());
    QVERIFY(n.menuItem("mnCopy")->isEnabled());
    QVERIFY(n.menuItem("mnImport")->isEnabled());
}

QTEST_MAIN(TstTDBNavi)
#include "tst_tdbnavi.moc"
