// Data-aware controls: typing edits, leaving writes, bad values keep the text.
#include "dbact.h"
#include "dbcontrols.h"
#include "dberror.h"
#include "radiogroup.h"
#include "sandbox.h"
#include "scriptedprompter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace db;

namespace {
// Two records are made, with Nr i, Name "Artikel i", Preis i * 2.5, Modus 1 and MwStC "N"; Aktiv
// and Notiz are left unset. Name holds at most 20 characters and MwStC 3, and the cursor ends on
// record 1.
std::unique_ptr<Dataset> table()
{
    auto ds = std::make_unique<Dataset>("aArtikel");
    ds->setFieldDefs({fieldDef("Nr", FieldKind::Integer), fieldDef("Name", FieldKind::String, 20),
                      fieldDef("Preis", FieldKind::Float), fieldDef("Aktiv", FieldKind::Boolean),
                      fieldDef("Modus", FieldKind::Integer), fieldDef("Notiz", FieldKind::Memo),
                      fieldDef("MwStC", FieldKind::String, 3)});
    ds->open();
    for (int i = 1; i <= 2; ++i) {
        ds->append();
        ds->fieldByName("Nr")->setValue(i);
        ds->fieldByName("Name")->setValue(QString("Artikel %1").arg(i));
        ds->fieldByName("Preis")->setValue(i * 2.5);
        ds->fieldByName("Modus")->setValue(1);
        ds->fieldByName("MwStC")->setValue("N");
        ds->post();
    }
    ds->first();
    return ds;
}
// A shown, active window with a bound edit and a second edit to move the focus to.
struct EditForm : QWidget {
    QLineEdit *ed = new QLineEdit(this);
    QLineEdit *other = new QLineEdit(this);
    EditForm(DataSource *src, const char *field)
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(ed);
        layout->addWidget(other);
        // Only ed is bound; other exists so that ed can lose the focus, which is when the typed
        // text is written to the field.
        BindDbControl(ed, src, field);
        show();
        // Focus changes only reach widgets of the active window, so the tests wait for activation
        // before setting the focus.
        QApplication::setActiveWindow(this);
    }
};
} // namespace

class TstDbControls : public QObject {
    Q_OBJECT
private slots:
    // German formats: comma as decimal sign, point as grouping, which the number tests rely on.
    void init() { useGermanFormats(); }
    void lineEdit();
    void badValueKeepsText();
    void numberShownAsRead_data();
    void numberShownAsRead();
    void textFieldLimit();
    void postTakesPendingInput();
    void checkAndRadio();
    void memoAndLabel();
    void lookupCombo();
    void typedTextDecidesPostOrCancel_data();
    void typedTextDecidesPostOrCancel();
};

void TstDbControls::lineEdit()
{
    auto ds = table();
    DataSource src(ds.get());
    EditForm form(&src, "Name");
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit *ed = form.ed;
    QLineEdit *other = form.other;
    QCOMPARE(ed->text(), QString("Artikel 1"));
    ds->next();
    QCOMPARE(ed->text(), QString("Artikel 2")); // follows the cursor
    ed->setFocus();
    ed->selectAll();
    QTest::keyClicks(ed, "Neu");
    QCOMPARE(ds->state(), DatasetState::Edit); // typing edits
    // Typing has put the dataset into Edit, but the field keeps its old value until the control is
    // left.
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Artikel 2"));
    other->setFocus(); // leaving writes
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Neu"));
    ds->post();
    // valueAt takes a zero-based record and column, here the second record's Name, proving the
    // post stored the text.
    QCOMPARE(ds->valueAt(1, 1).toString(), QString("Neu"));
}

void TstDbControls::badValueKeepsText()
{
    auto ds = table();
    DataSource src(ds.get());
    EditForm form(&src, "Preis");
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit *ed = form.ed;
    QLineEdit *other = form.other;
    // Record 1's Preis is 1 * 2.5.
    QCOMPARE(ed->text(), QString("2,50")); // a unit price shows at least two decimals
    ScriptedPrompter script;
    script.ok();
    ed->setFocus();
    ed->selectAll();
    QTest::keyClicks(ed, "zwei");
    other->setFocus();
    QCOMPARE(script.asked().size(), 1);
    QVERIFY(script.texts().first().contains("zwei"));
    // The unreadable text stays in the control and the field keeps 2.5; a later post hands the
    // same text over again and is refused.
    QCOMPARE(ed->text(), QString("zwei")); // kept for correcting
    QCOMPARE(ds->fieldByName("Preis")->asFloat(), 2.5);
    QVERIFY_THROWS_EXCEPTION(DbError, ds->post()); // the pending text is still refused
    // Setting the text directly with a decimal comma is read as 3.75 when the post takes the
    // control's pending input.
    ed->setText("3,75");
    ds->post();
    QCOMPARE(ds->fieldByName("Preis")->asFloat(), 3.75);
}

void TstDbControls::numberShownAsRead_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("amount"); // bound as the invoice page binds its price and total
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    // "0.335" and "1.234" both have three digits after the point, yet the first is read as 0.335
    // and the second as 1234. The shown value drops the grouping and keeps a price's third
    // decimal.
    QTest::newRow("price with point") << "Preis" << false << "19.90" << 19.9 << "19,90";
    QTest::newRow("price with three decimals") << "Preis" << true << "0.335" << 0.335 << "0,335";
    QTest::newRow("price grouped") << "Preis" << true << "1.234" << 1234.0 << "1234,00";
    QTest::newRow("whole number grouped") << "Modus" << false << "1.000" << 1000.0 << "1000";
}

// Leaving the edit stores what was read and shows it at once, so a misread is seen while
// typing, not on the printed invoice.
void TstDbControls::numberShownAsRead()
{
    QFETCH(QString, field);
    QFETCH(bool, amount);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    auto ds = table();
    DataSource src(ds.get());
    EditForm form(&src, field.toLatin1().constData());
    // The binding that BindDbControl attached is found as a child of the edit and switched to
    // amount display for this row.
    form.ed->findChild<DbControlBinding *>()->setAmount(amount);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.ed->setFocus();
    form.ed->selectAll();
    QTest::keyClicks(form.ed, typed);
    form.other->setFocus();
    QCOMPARE(ds->fieldByName(field)->asFloat(), stored);
    QCOMPARE(form.ed->text(), shown);
    ds->post();
    // Posting must not change the text already shown on leaving.
    QCOMPARE(form.ed->text(), shown);
}

// An edit of a text field stops at the field's size instead of the post cutting the text; a
// paste that must be cut is told.
void TstDbControls::textFieldLimit()
{
    auto ds = table();
    DataSource src(ds.get());
    EditForm form(&src, "Name");
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.ed->maxLength(), 20);
    form.ed->setFocus();
    form.ed->selectAll();
    QTest::keyClicks(form.ed, "Ein Artikelname mit mehr als zwanzig Zeichen");
    // Keys past the 20th character are refused, so the text is the first 20 characters, trailing
    // blank included.
    QCOMPARE(form.ed->text(), QString("Ein Artikelname mit "));
    ScriptedPrompter script;
    script.ok();
    form.ed->selectAll();
    // The clipboard text has 32 characters; the paste keeps the first 20, and the message arrives
    // later, hence QTRY_COMPARE.
    QGuiApplication::clipboard()->setText("Noch ein sehr langer Artikelname");
    QTest::keySequence(form.ed, QKeySequence::Paste);
    QCOMPARE(form.ed->text(), QString("Noch ein sehr langer"));
    QTRY_COMPARE(script.asked().size(), 1);
    QCOMPARE(script.texts().first(),
             QString("Der eingefügte Text hat 32 Zeichen, das Feld \"Name\" fasst nur 20. Eingefügt ist nur der Anfang."));
    QGuiApplication::clipboard()->setText("kurz");
    form.ed->selectAll();
    QTest::keySequence(form.ed, QKeySequence::Paste);
    // Gives a delayed message time to appear before checking that none came.
    QTest::qWait(20);
    QCOMPARE(script.asked().size(), 1); // a paste that fits is not told
    form.other->setFocus();
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("kurz"));
    // "Einfügen" of the edit's own menu is told as the key is.
    QGuiApplication::clipboard()->setText("Noch ein sehr langer Artikelname");
    form.ed->clear();
    script.ok();
    // The edit's context menu runs its own event loop. This zero timer, queued before the menu
    // event, fires while the menu is open: it triggers the menu's paste entry and closes the popup
    // so sendEvent returns.
    QTimer::singleShot(0, [] {
        QWidget *popup = QApplication::activePopupWidget();
        QAction *paste = popup ? EditMenuPasteAction(popup) : nullptr;
        if (paste)
            paste->trigger();
        if (popup)
            popup->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), form.ed->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form.ed, &menu);
    QCOMPARE(form.ed->text(), QString("Noch ein sehr langer"));
    QTRY_COMPARE(script.asked().size(), 2);
    // The menu paste gives the same message as the key paste.
    QCOMPARE(script.texts().last(), script.texts().first());
    // A number field has no such limit.
    EditForm price(&src, "Preis");
    // 32767 is QLineEdit's default, so a Float field sets no maximum length.
    QCOMPARE(price.ed->maxLength(), 32767);
}

void TstDbControls::postTakesPendingInput()
{
    auto ds = table();
    DataSource src(ds.get());
    QLineEdit ed;
    BindDbControl(&ed, &src, "Name");
    ed.show();
    // keyClicks types at the end of the shown "Artikel 1", and the control is never left before
    // the post.
    QTest::keyClicks(&ed, "X");
    ds->post(); // without leaving the control
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("Artikel 1X"));
}

void TstDbControls::checkAndRadio()
{
    auto ds = table();
    DataSource src(ds.get());
    QCheckBox cb;
    RadioGroup rg;
    rg.setItems({"Firma", "zuzüglich", "inklusive"});
    BindDbControl(&cb, &src, "Aktiv");
    BindDbControl(&rg, &src, "Modus");
    cb.show();
    rg.show();
    QVERIFY(!cb.isChecked());
    // Modus is stored as 1, so the second item is selected; Aktiv is unset, so the box is
    // unchecked.
    QCOMPARE(rg.itemIndex(), 1);
    QTest::mouseClick(&cb, Qt::LeftButton);
    QCOMPARE(ds->state(), DatasetState::Edit);
    QVERIFY(ds->fieldByName("Aktiv")->asBoolean());
    rg.setItemIndex(2);
    QCOMPARE(ds->fieldByName("Modus")->asInteger(), 2LL);
    // Cancelling restores the stored values, and both controls must follow without user action.
    ds->cancel();
    QVERIFY(!cb.isChecked()); // back to the stored values
    QCOMPARE(rg.itemIndex(), 1);
}

void TstDbControls::memoAndLabel()
{
    auto ds = table();
    DataSource src(ds.get());
    QPlainTextEdit memo;
    QLabel label;
    BindDbControl(&memo, &src, "Notiz");
    BindDbControl(&label, &src, "Preis");
    // A label shows the bare number "2,5", unlike an edit's "2,50".
    QCOMPARE(label.text(), QString("2,5"));
    memo.setPlainText("Zeile 1\nZeile 2");
    QCOMPARE(ds->state(), DatasetState::Edit);
    ds->post();
    // The memo's line break is stored as CR LF.
    QCOMPARE(ds->fieldByName("Notiz")->asString(), QString("Zeile 1\r\nZeile 2"));
    ds->next();
    QCOMPARE(label.text(), QString("5"));
    // Record 2 has no Notiz, so the memo must be emptied rather than keep record 1's text.
    QCOMPARE(memo.toPlainText(), QString());
}

void TstDbControls::lookupCombo()
{
    auto ds = table();
    auto mwst = std::make_unique<Dataset>("aMwst");
    mwst->setFieldDefs({fieldDef("MwStC", FieldKind::String), fieldDef("MwStText", FieldKind::String)});
    mwst->open();
    for (const auto &[c, t] : QList<QPair<QString, QString>>{{"N", "Normal"}, {"R", "Reduziert"}}) {
        mwst->append();
        mwst->fieldByName("MwStC")->setValue(c);
        mwst->fieldByName("MwStText")->setValue(t);
        mwst->post();
    }
    DataSource src(ds.get());
    QComboBox combo;
    // The combo lists the MwStText values of aMwst and writes the chosen row's MwStC key into the
    // bound field.
    BindDbLookupCombo(&combo, &src, "MwStC", mwst.get(), "MwStC", "MwStText");
    combo.show();
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.currentText(), QString("Normal"));
    combo.setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which only user choices raise, so the test emits it
    // to act as the user.
    emit combo.activated(1);
    QCOMPARE(ds->fieldByName("MwStC")->asString(), QString("R"));
    ds->post();
    // Record 0, column 6 is MwStC.
    QCOMPARE(ds->valueAt(0, 6).toString(), QString("R"));
}

void TstDbControls::typedTextDecidesPostOrCancel_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("typed");
    QTest::newRow("first, typed") << "first" << "Neu";
    QTest::newRow("last, typed") << "last" << "Neu";
    QTest::newRow("postx, typed") << "postx" << "Neu";
    QTest::newRow("first, nothing typed") << "first" << "";
}

void TstDbControls::typedTextDecidesPostOrCancel()
{
    QFETCH(QString, command);
    QFETCH(QString, typed);
    auto ds = table();
    DataSource src(ds.get());
    EditForm form(&src, "Name");
    // The "app" command must succeed; the expected counts below (3 after a post, 2 after a drop)
    // show it starts a new record.
    QVERIFY(dbAct(ds.get(), "app", 0));
    form.ed->setFocus();
    QTest::keyClicks(form.ed, typed);
    // The typed text has not yet reached the field, so the dataset does not count as modified.
    QCOMPARE(ds->modified(), false); // the text is still in the control
    // A command word from the keyboard or from code: the control hands its text over first,
    // so an insert with typed text is posted, and only an untouched one is dropped.
    dbAct(ds.get(), command, 0);
    QCOMPARE(ds->state(), DatasetState::Browse);
    // Typed text is posted as a third record; an untouched new record is dropped, leaving two.
    QCOMPARE(ds->recordCount(), typed.isEmpty() ? 2 : 3);
    QCOMPARE(ds->locate("Name", {"Neu"}), !typed.isEmpty());
}

QTEST_MAIN(TstDbControls)
#include "tst_dbcontrols.moc"
