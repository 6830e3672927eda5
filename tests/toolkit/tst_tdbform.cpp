// The record window: opening on a key, answers after OK and cancel, the grid writable again
// after a choice, closing refused while a record cannot be posted, a value picked for an edit
// box, and the caller's filter given back.
#include "dbcontrols.h"
#include "dialogscript.h"
#include "fieldvalues.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "tdbform.h"
#include "tdbframe.h"
#include "tdbtool.h"
#include "userstore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace db;

// In init, each test gets a new sandbox, a host widget, and global dbTool and DBForm owned by that
// host.
class TstTDBForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wahlOpensOnKey_data();
    void wahlOpensOnKey();
    void wahlFalseOnEmptyTable();
    void returnTakesRecord();
    void selectLeavesGridWritable();
    void closeRefusedWhilePostFails();
    void cancelDiscardsEdit();
    void dbEditWritesChosenValue();
    void callersFilterGivenBack_data();
    void callersFilterGivenBack();
    void execShowsWithoutWaiting();
    void leavingWindowPosts();
    void layoutKeptUnderCaptionAndVersion();

private:
    // Makes an open dataset with four address fields and one record per pair, its cursor on the
    // first record; Name is the field that must have a value.
    std::unique_ptr<Dataset> addresses(const QList<QPair<int, QString>> &rows);
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<QWidget> m_host;
};

void TstTDBForm::init()
{
    m_box = std::make_unique<Sandbox>();
    m_host = std::make_unique<QWidget>();
    dbTool = new TdbTool(m_host.get());
    DBForm = new TDBForm(m_host.get());
}

void TstTDBForm::cleanup()
{
    // Deleting the host deletes dbTool and DBForm as its children; the global pointers are cleared
    // after that, and the sandbox last.
    m_host.reset();
    DBForm = nullptr;
    dbTool = nullptr;
    m_box.reset();
}

std::unique_ptr<Dataset> TstTDBForm::addresses(const QList<QPair<int, QString>> &rows)
{
    auto ds = std::make_unique<Dataset>("aAdresse");
    ds->setFieldDefs({fieldDef("AdrNr", FieldKind::Integer), fieldDef("Firma", FieldKind::String, 40),
                      fieldDef("Name", FieldKind::String, 30, true), fieldDef("Ort", FieldKind::String, 30)});
    ds->open();
    for (const auto &[nr, name] : rows) {
        ds->append();
        ds->fieldByName("AdrNr")->setValue(nr);
        ds->fieldByName("Name")->setValue(name);
        // Odd numbers are in Bern and even ones in Basel: 1 and 3 Bern, 2 Basel, as the filter
        // test counts.
        ds->fieldByName("Ort")->setValue(nr % 2 ? "Bern" : "Basel");
        ds->post();
    }
    ds->first();
    return ds;
}

void TstTDBForm::wahlOpensOnKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("openedOn");
    // The key is an AdrNr or a field=value pair, with letter case ignored (HUBER finds 1042 before
    // 1050); a key that finds nothing, or no key, leaves the caller's record, 1007.
    QTest::newRow("number") << "1042" << 1042;
    QTest::newRow("no match stays") << "9999" << 1007;
    QTest::newRow("field and value") << "Name=HUBER" << 1042;
    QTest::newRow("no key") << "" << 1007;
}

void TstTDBForm::wahlOpensOnKey()
{
    QFETCH(QString, key);
    QFETCH(int, openedOn);
    auto ds = addresses({{1001, "Meier"}, {1007, "Keller"}, {1042, "Huber"}, {1050, "Huber"}});
    // Record number 2 is 1007, the record kept when the key finds nothing.
    ds->setRecNo(2); // the record the caller stands on
    DialogScript script;
    int shownOn = 0;
    // The record is read while the window is open, so the test sees where the window opened, not
    // only where it closed.
    script.inspect([&](QDialog &d) {
        shownOn = int(dbGetInt(ds.get(), "AdrNr"));
        QVERIFY(d.findChild<QWidget *>("pWahl")->isVisible());
        QTest::mouseClick(findButton(d, "OK - übernehmen"), Qt::LeftButton);
    });
    QVERIFY(DBForm->wahl("Adresse", ds.get(), "AdrNr,Firma,Name", true, key));
    QCOMPARE(shownOn, openedOn);
    QCOMPARE(dbGetInt(ds.get(), "AdrNr"), openedOn);
    // The caption of the recorded dialog is the title given to wahl.
    QCOMPARE(script.seen().first().caption, QString("Adresse"));
    QVERIFY(DBForm->SearchStr.isEmpty()); // emptied on closing
}

void TstTDBForm::wahlFalseOnEmptyTable()
{
    // An empty table makes wahl return false even when OK is pressed; the window still opens once.
    auto ds = addresses({});
    DialogScript script;
    script.press("OK - übernehmen");
    QVERIFY(!DBForm->wahl("Adresse", ds.get(), "AdrNr,Name", true, "5"));
    QCOMPARE(script.seen().size(), 1);

    auto full = addresses({{1, "Meier"}});
    // On a table with records, Cancel also gives false.
    script.press("Abbrechen");
    QVERIFY(!DBForm->wahl("Adresse", full.get(), "AdrNr,Name", true));
}

void TstTDBForm::returnTakesRecord()
{
    auto ds = addresses({{1, "Meier"}, {2, "Huber"}});
    DialogScript script;
    script.inspect([&](QDialog &) {
        // Down moves from Meier to Huber, and Return in the grid takes that record.
        QTest::keyClick(DBForm->DBFrame->DBGrid, Qt::Key_Down);
        QTest::keyClick(DBForm->DBFrame->DBGrid, Qt::Key_Return);
    });
    QVERIFY(DBForm->wahl("Adresse", ds.get(), "AdrNr,Name", true));
    QCOMPARE(dbGetStr(ds.get(), "Name"), QString("Huber"));
    QVERIFY(!DBForm->btOk->isDefault());
}

void TstTDBForm::selectLeavesGridWritable()
{
    auto ds = addresses({{1, "Meier"}});
    DialogScript script;
    bool readOnlyWhileOpen = false;
    // No step presses a button here, so handle rejects the window after the check.
    script.inspect([&](QDialog &) { readOnlyWhileOpen = DBForm->gridReadOnly(); });
    DBForm->execModal("Titel", ds.get(), "*", true); // read-only before
    QVERIFY(readOnlyWhileOpen);
    readOnlyWhileOpen = false;
    script.inspect([&](QDialog &d) {
        readOnlyWhileOpen = DBForm->gridReadOnly();
        QTest::mouseClick(findButton(d, "OK - übernehmen"), Qt::LeftButton);
    });
    // select returns true through OK; the grid is read-only while open, writable again afterwards,
    // and the choice panel is hidden.
    QVERIFY(DBForm->select("Titel", ds.get(), "Name"));
    QVERIFY(readOnlyWhileOpen);
    QVERIFY(!DBForm->gridReadOnly());
    QVERIFY(DBForm->pWahl->isHidden());
}

void TstTDBForm::closeRefusedWhilePostFails()
{
    auto ds = addresses({{1, "Meier"}});
    // exec shows the window without waiting, so the test can edit the dataset while the window is
    // open.
    DBForm->exec("Adressen", ds.get(), "*", false);
    QVERIFY(DBForm->isVisible());
    ds->edit();
    // A null Name cannot be posted; the single message names the field and is answered with OK.
    ds->fieldByName("Name")->setValue(QVariant()); // required
    ScriptedPrompter prompts;
    prompts.ok();
    // close is refused and the dataset stays in edit state until Name gets a value.
    QVERIFY(!DBForm->close());
    QVERIFY(DBForm->isVisible());
    QCOMPARE(prompts.asked().size(), 1);
    QVERIFY(prompts.texts().first().contains("Name"));
    QCOMPARE(ds->state(), DatasetState::Edit);
    ds->fieldByName("Name")->setValue("Meyer");
    QVERIFY(DBForm->close());
    QVERIFY(!DBForm->isVisible());
    QCOMPARE(dbGetStr(ds.get(), "Name"), QString("Meyer"));
}

void TstTDBForm::cancelDiscardsEdit()
{
    auto ds = addresses({{1, "Meier"}});
    DialogScript script;
    script.inspect([&](QDialog &d) {
        // The edit is made while the window is open, as a user would make it.
        ds->edit();
        ds->fieldByName("Name")->setValue("Falsch");
        QTest::mouseClick(findButton(d, "Abbrechen"), Qt::LeftButton);
    });
    // Cancel makes wahl return false, cancels the edit and leaves Meier unchanged.
    QVERIFY(!DBForm->wahl("Adresse", ds.get(), "Name", false));
    QCOMPARE(ds->state(), DatasetState::Browse);
    QCOMPARE(dbGetStr(ds.get(), "Name"), QString("Meier"));
}

void TstTDBForm::dbEditWritesChosenValue()
{
    // Two names differ only in letter case: MEIER is number 2 and Meier number 3.
    auto ds = addresses({{1, "Huber"}, {2, "MEIER"}, {3, "Meier"}, {4, "Keller"}});
    auto customer = addresses({{70, "Meier"}});
    db::DataSource source(customer.get());
    QWidget host;
    auto *edit = new QLineEdit(&host);
    // The edit box is bound to Name of the customer dataset, so it shows Meier before the choice.
    BindDbControl(edit, &source, "Name");
    host.show();
    QCOMPARE(edit->text(), QString("Meier"));
    DialogScript script;
    int openedOn = 0;
    script.inspect([&](QDialog &d) {
        openedOn = int(dbGetInt(ds.get(), "AdrNr"));
        // Moving to the last record, Keller, before OK makes Keller the choice.
        ds->last();
        QTest::mouseClick(findButton(d, "OK - übernehmen"), Qt::LeftButton);
    });
    QVERIFY(DBForm->DBedit("Name", ds.get(), "Name,AdrNr", {}, edit, true));
    // The window opens on the first record equal to the edit's text with letter case ignored:
    // MEIER, number 2, before Meier, number 3.
    QCOMPARE(openedOn, 2); // letter case ignored
    // The choice goes into the edit box as if typed and puts the bound dataset in edit state; the
    // value is stored by post.
    QCOMPARE(edit->text(), QString("Keller"));
    QVERIFY(edit->isModified());
    QCOMPARE(customer->state(), DatasetState::Edit);
    customer->post();
    QCOMPARE(dbGetStr(customer.get(), "Name"), QString("Keller"));
}

void TstTDBForm::callersFilterGivenBack_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("shownWhileOpen");
    QTest::addColumn<int>("countAfter");
    // The window's base filter AdrNr<>3 goes in front. Off: records 1 and 2 are shown, 3 remain
    // after. On: Bern is 1 and 3, less 3 leaves 1 shown, and 2 remain after.
    QTest::newRow("set but off") << false << 2 << 3;
    QTest::newRow("on") << true << 1 << 2; // Bern, and not number 3
}

void TstTDBForm::callersFilterGivenBack()
{
    QFETCH(bool, on);
    QFETCH(int, shownWhileOpen);
    QFETCH(int, countAfter);
    auto ds = addresses({{1, "Meier"}, {2, "Huber"}, {3, "Keller"}});
    ds->setFilter("Ort='Bern'");
    ds->setFiltered(on);
    // The base filter applies to the next call only; wahl empties it.
    DBForm->Filter = "AdrNr<>3";
    DialogScript script;
    int shown = 0;
    QString filterWhileOpen;
    script.inspect([&](QDialog &d) {
        shown = ds->recordCount();
        filterWhileOpen = ds->filter();
        QTest::mouseClick(findButton(d, "OK - übernehmen"), Qt::LeftButton);
    });
    QVERIFY(DBForm->wahl("Adresse", ds.get(), "Name", true));
    QCOMPARE(shown, shownWhileOpen); // the base filter in front of the one in force
    QVERIFY(filterWhileOpen.startsWith("AdrNr<>3"));
    // Afterwards, the caller's filter text and its on/off state are back as they were.
    QCOMPARE(ds->filter(), QString("Ort='Bern'"));
    QCOMPARE(ds->filtered(), on);
    QCOMPARE(ds->recordCount(), countAfter);
    QVERIFY(DBForm->Filter.isEmpty());
}

void TstTDBForm::execShowsWithoutWaiting()
{
    auto ds = addresses({{1, "Meier"}, {2, "Huber"}});
    int shows = 0;
    // Counting the "show" events proves that exec showed the window exactly once.
    DBForm->act = [&](TDBForm &, const QString &event) { shows += event == "show"; };
    DBForm->exec("Alle Adressen", ds.get(), "AdrNr,Name", true);
    QVERIFY(DBForm->isVisible());
    QVERIFY(DBForm->pWahl->isHidden());
    QCOMPARE(DBForm->lTitle->text(), QString("Alle Adressen"));
    QCOMPARE(shows, 1);
    // The columns follow the field list AdrNr,Name and the rows the two records.
    QCOMPARE(DBForm->DBFrame->DBGrid->model()->columnCount(), 2);
    QCOMPARE(DBForm->DBFrame->DBGrid->model()->rowCount(), 2);
    QVERIFY(DBForm->close());
}

void TstTDBForm::leavingWindowPosts()
{
    auto ds = addresses({{1, "Meier"}});
    DBForm->exec("Adressen", ds.get(), "*", false);
    ScriptedPrompter prompts; // leaving never asks
    ds->edit();
    ds->fieldByName("Name")->setValue(QVariant()); // cannot be posted
    // The window losing activation posts a pending edit without asking anything.
    QEvent leave(QEvent::ActivationChange);
    QCoreApplication::sendEvent(DBForm, &leave);
    // A record that cannot be posted stays in edit state; any box would have been recorded by the
    // prompter, and none was.
    QCOMPARE(ds->state(), DatasetState::Edit); // stays in edit state, silently
    ds->fieldByName("Name")->setValue("Meyer");
    QCoreApplication::sendEvent(DBForm, &leave);
    QCOMPARE(ds->state(), DatasetState::Browse);
    QCOMPARE(prompts.asked().size(), 0);
    QVERIFY(DBForm->close());
}

void TstTDBForm::layoutKeptUnderCaptionAndVersion()
{
    auto ds = addresses({{1, "Meier"}});
    // The version is added after the caption in the stored key: Adresse with Adr gives
    // DBFrame_AdresseAdr.
    DBForm->LoadPosVers = "Adr";
    DialogScript script;
    // The width of the first column, AdrNr, is changed while the window is open; it is stored when
    // the window closes.
    script.inspect([&](QDialog &) { DBForm->DBFrame->DBGrid->setColumnWidth(0, 77); });
    DBForm->execModal("Adresse", ds.get(), "AdrNr,Name", true);
    QVERIFY(RegRead("#t\\Grid", "DBFrame_AdresseAdr").startsWith("AdrNr:77,"));
    // The version is used for one window only and is then emptied.
    QVERIFY(DBForm->LoadPosVers.isEmpty());
}

QTEST_MAIN(TstTDBForm)
#include "tst_tdbform.moc"
