// The search window: its function words, the conditions the search box and the quick filters
// build, the local search going on with the same text, Enter, the extended rows, the history
// kept per user across a restart, and OK answering only with a current record.
#include "dialogscript.h"
#include "fieldvalues.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "tdbframe.h"
#include "tdbnavi.h"
#include "tdbsearchform.h"
#include "tdbtool.h"
#include "tkbutton.h"
#include "userstore.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace db;

// Each private slot is run by QtTest as one test case. init and cleanup run around every test
// function, so each test starts with a fresh sandbox, host widget and global tool object.
class TstTdbSearchForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void functionWords_data();
    void functionWords();
    void navWordsGoToNavigator();
    void filterConditions_data();
    void filterConditions();
    void quoteInSearchText();
    void localSearchGoesOn();
    void localSearchMissTold();
    void enterSearchesOrFilters();
    void extendedRows();
    void historyLimits();
    void historySurvivesRestart();
    void storedHistoryOffered();
    void okOnlyWithCurrentRecord();
    void cancelAnswersCancel();

private:
    // Builds an unnamed five-row dataset numbered 1 to 5. Only rows 1 and 4 get a DatErl value, so
    // the quick filter on DatErl finds exactly those two. The text "mei" matches row 1 in Name,
    // row 3 in Firma and row 4 in Vorname.
    std::unique_ptr<Dataset> people();
    // Made after the dataset, so that it goes first.
    std::unique_ptr<TdbSearchForm> form(Dataset *ds, const QString &name = {});
    // Created first in init and reset last in cleanup, so it is alive around everything the form
    // and tool do during a test.
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<QWidget> m_host;
};

void TstTdbSearchForm::init()
{
    m_box = std::make_unique<Sandbox>();
    m_host = std::make_unique<QWidget>();
    // The tool is parented to the host, so resetting m_host in cleanup deletes it. The global
    // pointer is then cleared so nothing can use the deleted object.
    dbTool = new TdbTool(m_host.get());
}

void TstTdbSearchForm::cleanup()
{
    // The host goes before the sandbox. That way the tool it owns is destroyed while the sandbox
    // still exists.
    m_host.reset();
    dbTool = nullptr;
    m_box.reset();
}

std::unique_ptr<Dataset> TstTdbSearchForm::people()
{
    auto ds = std::make_unique<Dataset>("aAuftrag");
    ds->setFieldDefs({fieldDef("Nr", FieldKind::Integer), fieldDef("Firma", FieldKind::String, 50),
                      fieldDef("Name", FieldKind::String, 50), fieldDef("Vorname", FieldKind::String, 50),
                      fieldDef("DatErl", FieldKind::DateTime)});
    // Lets the uppercase search "MEI" in filterConditions match mixed-case values through like
    // conditions.
    ds->setFilterCaseInsensitive(true);
    ds->open();
    struct Row {
        int nr;
        const char *firma, *name, *vorname;
        bool done;
    };
    for (const Row &r : {Row{1, "Holz AG", "Meier", "Hans", true}, Row{2, "", "Keller", "Anna", false},
                         Row{3, "Meier & Co", "Brun", "Urs", false}, Row{4, "", "O'Neil", "Meike", true},
                         Row{5, "", "Huber", "Eva", false}}) {
        ds->append();
        ds->fieldByName("Nr")->setValue(r.nr);
        ds->fieldByName("Firma")->setValue(QString::fromUtf8(r.firma));
        ds->fieldByName("Name")->setValue(QString::fromUtf8(r.name));
        ds->fieldByName("Vorname")->setValue(QString::fromUtf8(r.vorname));
        // Rows that are not done keep DatErl null. The day of the month equals the row number,
        // e.g. row 4 gets the 4th of March.
        if (r.done)
            ds->fieldByName("DatErl")->setValue(QDateTime(QDate(2026, 3, r.nr), QTime()));
        ds->post();
    }
    // Leaves the cursor on row 1, which the local-search tests take as their starting record.
    ds->first();
    return ds;
}

std::unique_ptr<TdbSearchForm> TstTdbSearchForm::form(Dataset *ds, const QString &name)
{
    auto f = std::make_unique<TdbSearchForm>();
    // DatErl must be in this list; extendedRows expects it among the field choices of the first
    // extended row.
    f->setDb(ds, "Nr,Firma,Name,Vorname,DatErl");
    f->Name = name;
    // These fields, in this order, are the ones every search-box condition is built from.
    // storedHistoryOffered expects the same text as the box's tooltip.
    f->SearFields = "Firma,Name,Vorname";
    // Index 0 of the quick-filter box has an empty condition and so adds nothing. Index 1 adds the
    // DatErl test.
    f->QFilterAdd("*", {});
    f->QFilterAdd("erledigt", "DatErl is not Null");
    return f;
}

void TstTdbSearchForm::functionWords_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("shown");
    // The letter case of a word decides the state: a capital shows the part and lowercase hides
    // it, a leading + shows and a leading - hides, and when words conflict the later one wins.
    QTest::newRow("Confirm shows") << "Confirm" << "pConfirm" << true;
    QTest::newRow("confirm hides") << "Confirm,confirm" << "pConfirm" << false;
    QTest::newRow("+confirm shows") << "+confirm" << "pConfirm" << true;
    QTest::newRow("-Sea hides") << "-Sea" << "btSearch" << false;
    // An empty word list shows the parts' default state.
    QTest::newRow("sort, exec, cancel and ok start hidden") << "" << "btOk" << false;
    QTest::newRow("Ok shows") << "Ok" << "btOk" << true;
    QTest::newRow("Can shows") << "Can" << "btCancel" << true;
    QTest::newRow("close starts shown") << "" << "btClose" << true;
    QTest::newRow("tool hides") << "tool" << "ToolBar" << false;
    QTest::newRow("sql hides local search") << "sql" << "btSearch" << false;
    QTest::newRow("sql shows extension") << "sql" << "btShowFilterExt" << true;
    QTest::newRow("loc shows filter off") << "sql,loc" << "btFilterDel" << true;
    QTest::newRow("unknown words ignored") << "Filext,Del" << "btFilterDel" << true;
    QTest::newRow("Filext shows the panel's search") << "filext,Filext" << "btFilterExt" << true;
}

void TstTdbSearchForm::functionWords()
{
    QFETCH(QString, words);
    QFETCH(QString, part);
    QFETCH(bool, shown);
    auto ds = people();
    auto f = form(ds.get());
    f->setFunc(words);
    auto *w = f->findChild<QWidget *>(part);
    QVERIFY(w);
    // isHidden is used because the form is never shown here; isVisible would be false for every
    // child of an unshown window.
    QCOMPARE(!w->isHidden(), shown);
}

void TstTdbSearchForm::navWordsGoToNavigator()
{
    auto ds = people();
    auto f = form(ds.get());
    TDBNavi *navi = f->DBFrame->DBNavi;
    QVERIFY(!navi->shows("btInsert"));
    QVERIFY(!navi->shows("btFilter")); // the window filters itself
    // Everything after the nav word is the navigator's; Confirm there is no word of the form.
    f->setFunc("-Sea,nav,Ins,Confirm");
    QVERIFY(f->btSearch->isHidden());
    QVERIFY(navi->shows("btInsert"));
    QVERIFY(f->pConfirm->isHidden());
}

void TstTdbSearchForm::filterConditions_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("quick");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("found");
    // Expected conditions end in a space. When a quick filter is chosen, its condition goes first
    // and the search-box part is wrapped in parentheses.
    QTest::newRow("a word in any of the fields, any case")
        << "MEI" << 0 << "[Firma] like '%MEI%' or [Name] like '%MEI%' or [Vorname] like '%MEI%' "
        << QList<int>{1, 3, 4};
    QTest::newRow("wildcards as typed")
        << "Mei*" << 0 << "[Firma] like 'Mei%' or [Name] like 'Mei%' or [Vorname] like 'Mei%' "
        << QList<int>{1, 3, 4};
    QTest::newRow("quick filter alone") << "" << 1 << "DatErl is not Null" << QList<int>{1, 4};
    QTest::newRow("quick filter in front")
        << "mei" << 1
        << "DatErl is not Null and ([Firma] like '%mei%' or [Name] like '%mei%' or [Vorname] like '%mei%' )"
        << QList<int>{1, 4};
    // With no text and no quick filter, the form must remove the earlier filter, leaving all five
    // rows.
    QTest::newRow("nothing: unfiltered") << "" << 0 << "" << QList<int>{1, 2, 3, 4, 5};
}

void TstTdbSearchForm::filterConditions()
{
    QFETCH(QString, typed);
    QFETCH(int, quick);
    QFETCH(QString, filter);
    QFETCH(QList<int>, found);
    auto ds = people();
    auto f = form(ds.get());
    // Set before the click so each row checks that the old condition is replaced or dropped, never
    // combined.
    ds->setFilter("Nr = 2"); // a filter from before goes
    ds->setFiltered(true);
    f->eSearch->setEditText(typed);
    f->sQFilter->setCurrentIndex(quick);
    f->btFilterClick();
    QCOMPARE(f->Filter, filter);
    QCOMPARE(ds->filtered(), !filter.isEmpty());
    if (!filter.isEmpty())
        QCOMPARE(ds->filter(), filter);
    QList<int> nrs;
    // Walks the dataset as filtered, so only the matching records are listed.
    for (ds->first(); !ds->eof(); ds->next())
        nrs << int(dbGetInt(ds.get(), "Nr"));
    QCOMPARE(nrs, found);
}

void TstTdbSearchForm::quoteInSearchText()
{
    // No answer is queued, and the test checks that no prompt was asked. The apostrophe in the
    // text must therefore not cause an error box.
    ScriptedPrompter prompter; // no box expected
    auto ds = people();
    auto f = form(ds.get());
    f->eSearch->setEditText("o'n");
    f->btFilterClick();
    // Only row 4 has "o'n" in any search field, checked without regard to case.
    QCOMPARE(ds->recordCount(), 1);
    QCOMPARE(dbGetStr(ds.get(), "Name"), QString("O'Neil"));
    QCOMPARE(prompter.asked().size(), 0);
}

void TstTdbSearchForm::localSearchGoesOn()
{
    auto ds = people();
    auto f = form(ds.get());
    f->eSearch->setEditText("mei");
    f->btSearchClick();
    QCOMPARE(dbGetInt(ds.get(), "Nr"), 1);
    f->btSearchClick(); // the same text: on from the next record
    QCOMPARE(dbGetInt(ds.get(), "Nr"), 3);
    f->btSearchClick();
    QCOMPARE(dbGetInt(ds.get(), "Nr"), 4);
    f->eSearch->setEditText("Name=keller");
    // The field=value text limits the search to Name, and the test expects row 2.
    f->btSearchClick(); // another text: from the first record
    QCOMPARE(dbGetInt(ds.get(), "Nr"), 2);
    f->eSearch->setEditText("mei");
    // Returning to "mei" after another text starts again from the top, not from row 2.
    f->btSearchClick();
    QCOMPARE(dbGetInt(ds.get(), "Nr"), 1);
    // Local search only moves the cursor; it never sets a filter.
    QVERIFY(!ds->filtered());
}

void TstTdbSearchForm::localSearchMissTold()
{
    ScriptedPrompter prompter;
    // Queues the OK answer for the single not-found message the search is expected to raise.
    prompter.ok();
    auto ds = people();
    auto f = form(ds.get());
    ds->setRecNo(3);
    f->eSearch->setEditText("Zürich");
    f->btSearchClick();
    QCOMPARE(prompter.texts(), QStringList{"Nicht gefunden \"Zürich\""});
    // A miss leaves the cursor where it was before the search.
    QCOMPARE(dbGetInt(ds.get(), "Nr"), 3);
}

void TstTdbSearchForm::enterSearchesOrFilters()
{
    auto ds = people();
    auto f = form(ds.get());
    f->show();
    // The window must be exposed so the key click reaches the search box's line edit.
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->eSearch->setEditText("huber");
    QTest::keyClick(f->eSearch->lineEdit(), Qt::Key_Return);
    QCOMPARE(dbGetInt(ds.get(), "Nr"), 5); // local search: moved, not filtered
    QVERIFY(!ds->filtered());
    QCOMPARE(f->eSearch->currentText(), QString("huber")); // Enter adds no item of its own
    // After "sea", Enter filters instead of searching locally.
    f->setFunc("sea");
    f->eSearch->setEditText("keller");
    QTest::keyClick(f->eSearch->lineEdit(), Qt::Key_Return);
    QVERIFY(ds->filtered());
    QCOMPARE(ds->recordCount(), 1);
    // Newest first: the filtered text goes in front of the text from the earlier local search.
    QCOMPARE(f->history(), (QStringList{"keller", "huber"}));
}

void TstTdbSearchForm::extendedRows()
{
    auto ds = people();
    auto f = form(ds.get());
    // Opening the extended panel fills the field boxes with the dataset's fields.
    f->btShowFilterExtClick(true);
    QVERIFY(!f->pSearchExt->isHidden());
    QVERIFY(f->eField[0]->findText("DatErl") >= 0); // filled with the fields on opening
    f->eField[0]->setCurrentText("Name");
    f->eVal[0]->setEditText("Keller");
    f->eField[1]->setCurrentText("Vorname");
    f->eVal[1]->setEditText("Eva");
    // The and/or box at index 0 joins extended rows 0 and 1.
    f->eAndOr[0]->setCurrentText("or");
    f->btFilterExtClick();
    QCOMPARE(f->Filter, QString("[Name] = 'Keller' or [Vorname] = 'Eva' "));
    QCOMPARE(f->conditionShown(), f->Filter);
    QCOMPARE(ds->recordCount(), 2);
    // The value just used becomes the first item of that row's value box.
    QCOMPARE(f->eVal[0]->itemText(0), QString("Keller"));

    // Removing the filter must clear the extended filter too.
    f->btFilterDelClick();
    QVERIFY(!ds->filtered());
}

void TstTdbSearchForm::historyLimits()
{
    auto ds = people();
    auto f = form(ds.get());
    // 25 filters leave f25 down to f6, i.e. 20 entries, newest first.
    for (int i = 1; i <= 25; ++i) {
        f->eSearch->setEditText(QString("f%1").arg(i));
        f->btFilterClick();
    }
    QCOMPARE(f->history().size(), 20);
    QCOMPARE(f->history().first(), QString("f25"));
    f->eSearch->setEditText("Huber");
    // After the local search the list is Huber followed by f25 to f17, ten entries.
    f->btSearchClick(); // a local search keeps ten
    QCOMPARE(f->history().size(), 10);
    QCOMPARE(f->history().mid(0, 2), (QStringList{"Huber", "f25"}));
    f->eSearch->setEditText("f24");
    // f24 was cut by the trim to ten, so it goes back in at the top; the test checks it appears
    // only once.
    f->btFilterClick(); // a text already there moves to the top, once
    QCOMPARE(f->history().mid(0, 3), (QStringList{"f24", "Huber", "f25"}));
    QCOMPARE(f->history().count("f24"), 1);
}

void TstTdbSearchForm::historySurvivesRestart()
{
    auto ds = people();
    {
        auto f = form(ds.get(), "Auftrag");
        f->show();
        for (const char *t : {"Keller", "Brun", "O'Neil"}) {
            f->eSearch->setEditText(t);
            f->btFilterClick();
        }
        f->close();
        f.reset();
    }
    // The file as the next start of the program finds it.
    QFile file(UserStoreLocation());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // History is stored under Sear_ plus the form's Name, as a comma-joined list, newest first.
    QVERIFY2(text.contains("Sear_Auftrag=\"O'Neil,Brun,Keller\""), qPrintable(text));
    auto again = form(ds.get(), "Auftrag");
    again->show();
    QCOMPARE(again->history(), (QStringList{"O'Neil", "Brun", "Keller"}));
    // The restored history fills only the list, not the text in the box.
    QVERIFY(again->eSearch->currentText().isEmpty());
    // Another name keeps its own.
    auto other = form(ds.get(), "Artikel");
    other->show();
    QVERIFY(other->history().isEmpty());
}

void TstTdbSearchForm::storedHistoryOffered()
{
    // Writes the history before the form exists, so the form must read it when shown.
    QVERIFY(RegWrite("#t\\Search", "Sear_Auftrag", "a,b,c"));
    auto ds = people();
    auto f = form(ds.get(), "Auftrag");
    f->show();
    // Entries come back in their stored order, with no re-sorting.
    QCOMPARE(f->history(), (QStringList{"a", "b", "c"}));
    QCOMPARE(f->eSearch->toolTip(), QString("Firma,Name,Vorname"));
    QVERIFY(!f->sQFilter->isHidden());
}

void TstTdbSearchForm::okOnlyWithCurrentRecord()
{
    auto ds = people();
    auto f = form(ds.get());
    QStringList told;
    // Collects every word the form passes to act, so the order of show, answer and close can be
    // checked.
    f->act = [&](TdbSearchForm &, const QString &w) { told << w; };
    DialogScript script;
    // The inspect callback runs while execSearch's dialog is open. It drives the form the way a
    // user would.
    script.inspect([&](QDialog &) {
        f->eSearch->setEditText("keller");
        f->btFilterClick();
        f->btOkClick();
    });
    QVERIFY(f->execSearch());
    QCOMPARE(f->res, QString("ok"));
    QCOMPARE(dbGetStr(ds.get(), "Name"), QString("Keller"));

    script.inspect([&](QDialog &) {
        f->eSearch->setEditText("nobody");
        f->btFilterClick();
        // The filter matches nothing, so there is no current record for OK.
        QVERIFY(ds->isEmpty());
        f->btOkClick();
    });
    // OK without a record ends with an empty result and false, and act gets an empty word instead
    // of "ok".
    QVERIFY(!f->execSearch());
    QVERIFY(f->res.isEmpty());
    QVERIFY(ds->filtered()); // the filter stays after the window closed
    QCOMPARE(told, (QStringList{"show", "ok", "close", "show", "", "close"}));
}

void TstTdbSearchForm::cancelAnswersCancel()
{
    auto ds = people();
    auto f = form(ds.get());
    DialogScript script;
    script.inspect([&](QDialog &) { f->btCancelClick(); });
    QVERIFY(!f->execSearch());
    // Cancel is told apart from a refused OK by its non-empty result.
    QCOMPARE(f->res, QString("cancel"));
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstTdbSearchForm)
#include "tst_tdbsearchform.moc"
