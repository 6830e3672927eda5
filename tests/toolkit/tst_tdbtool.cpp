// The data tool window driven as a user would: values typed and buttons pressed in each tab,
// on tables in a SQLite file; what lands in the dataset, in the file and in written files.
#include "dberror.h"
#include "dialogscript.h"
#include "files.h"
#include "messages.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "tdbtool.h"
#include "testtables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace db;

namespace {
// Four rows whose Nr becomes 1 to 4 in insert order (Meier, Bernhard, O'Neil, Huber) with Menge 1,
// 2, 1, 3. Meier's Ort starts with "Bern" and O'Neil's is exactly "Bern", which the search, filter
// and replace tests rely on. Meier's Bemerkung holds a CR LF between its two words, the doubled
// quote stores O'Neil's apostrophe, and Bild stays NULL in every row.
const char *kSchema = R"(
CREATE TABLE Artikel (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(30), Ort VARCHAR(30),
  Menge FLOAT, Bemerkung MEMO TEXT, Bild GRAPHIC BLOB);
INSERT INTO Artikel (Name, Ort, Menge, Bemerkung) VALUES ('Meier', 'Bernstrasse Bern', 1, 'erste' || char(13, 10) || 'zweite'),
  ('Bernhard', 'Basel', 2, NULL), ('O''Neil', 'Bern', 1, NULL), ('Huber', 'Zug', 3, NULL);
)";

// Finds a descendant by object name and type. On a miss it warns with the name before returning
// null, so the log names the control even when a caller dereferences the result directly.
template <class T>
T *child(QWidget &w, const QString &name)
{
    T *c = w.findChild<T *>(name);
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}

// Presses a button by object name with a real mouse click. It insists that the button is visible
// and enabled, because a hidden or disabled control would otherwise pass silently. A failed check
// returns from this helper only, so the calling step goes on.
void click(QWidget &w, const QString &name)
{
    auto *b = child<QAbstractButton>(w, name);
    QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Clears an editable combo box and enters the text. Pure ASCII text goes in as key clicks, so the
// box reacts as it would to typing; anything else is inserted at once without key events.
void type(QWidget &w, const QString &name, const QString &text)
{
    auto *box = child<QComboBox>(w, name);
    QVERIFY(box && box->lineEdit());
    box->lineEdit()->clear();
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(box->lineEdit(), text);
    else
        box->lineEdit()->insert(text); // the test's key simulation knows no umlauts
}

// Selects an entry by its exact shown text and fails if no entry matches, so a renamed or missing
// field choice is caught here rather than by a later value check.
void choose(QWidget &w, const QString &name, const QString &text)
{
    auto *box = child<QComboBox>(w, name);
    QVERIFY(box);
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
}

// Item texts in index order. The history and field-list assertions compare against these lists.
QStringList itemsOf(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

// Collects column 1, Name in kSchema, in the dataset's current record order. A single comparison
// therefore checks the filter and the sort together.
QStringList names(const Dataset &ds)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out.append(ds.valueAt(i, 1).toString());
    return out;
}

// Encodes a 24x16 one-colour image into memory in the given format. picture() uses a blue JPEG
// next to the default red PNG so the two can be told apart.
QByteArray pictureBytes(const char *format, QColor colour = Qt::red)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
} // namespace

// Each private slot is one test function, and each _data slot supplies rows for the slot of the
// same name. Every function works on a fresh table and a fresh tool.
class TstTdbTool : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsOnlyTheRequestedTab_data();
    void showsOnlyTheRequestedTab();
    void search();
    void searchThenFilter();
    void fieldFilter_data();
    void fieldFilter();
    void filterRows();
    void filterRejected();
    void filterWithRefusedPostToldOnce_data();
    void filterWithRefusedPostToldOnce();
    void sort();
    void setValues();
    void setValuesPartlyRefused();
    void replaceValues();
    void document();
    void memo_data();
    void memo();
    void memoLoadedFromFile();
    void picture();
    void noPictureShownAsBinary();
    void binary();
    void fieldChoice();
    void columnPairing();

private:
    // The SQLite table with kSchema's rows, recreated for every test function.
    std::unique_ptr<SqliteTable> m_table;
    // The tool under test, created after the table and destroyed before it.
    std::unique_ptr<TdbTool> m_tool;
    // Points into m_table, so the pointer is only usable while that table exists.
    Dataset *ds() const { return &m_table->dataset(); }
};

// QtTest calls this before every test function and every data row, so edits, filters and histories
// never carry over between them.
void TstTdbTool::init()
{
    m_table = std::make_unique<SqliteTable>(kSchema, "Artikel");
    // German number formats are what the expected texts assume, for example "Size: 1.234 byte" for
    // 1234 bytes in binary().
    useGermanFormats();
    m_tool = std::make_unique<TdbTool>();
}

// Tears down in the reverse of the order init() builds things: the tool first, then the table.
void TstTdbTool::cleanup()
{
    m_tool.reset();
    m_table.reset();
}

using Call = std::function<void(TdbTool &, Dataset *)>;
// Lets a std::function be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(Call)

void TstTdbTool::showsOnlyTheRequestedTab_data()
{
    // Each row holds a call that opens one tab, the object names of the tabs that should be
    // visible (the first must be the current one) and the texts of every button on them.
    QTest::addColumn<Call>("call");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("buttons");
    // Captured by copy into a mutable lambda, because selField writes back through its second
    // argument, as fieldChoice() shows.
    QString r;
    QTest::newRow("search") << Call([](TdbTool &t, Dataset *d) { t.Search(d, "*", "Name"); })
                            << QStringList{"tabSearch"}
                            << QStringList{"genaue Suche", "Suchen", "Vorher suchen", "Nächster suchen", "Schließen"};
    // The only row with two visible tabs, and so the only one where the tab bar must show.
    QTest::newRow("search and filter")
        << Call([](TdbTool &t, Dataset *d) { t.SearchFilter(d, "*", "Ort"); })
        << QStringList{"tabSearch", "tabFieldFilter"}
        << QStringList{"genaue Suche", "Suchen", "Vorher suchen", "Nächster suchen", "Schließen"};
    QTest::newRow("field filter") << Call([](TdbTool &t, Dataset *d) { t.FieldFilter(d, "*", "Ort"); })
                                  << QStringList{"tabFieldFilter"}
                                  << QStringList{"Filter setzen", "Filter erweitern", "Filter aufheben", "Abbrechen"};
    QTest::newRow("filter") << Call([](TdbTool &t, Dataset *d) { t.Filter(d, "*"); }) << QStringList{"tabFilter"}
                            << QStringList{"Filter setzen", "Filter aufheben", "Abbrechen"};
    QTest::newRow("sort") << Call([](TdbTool &t, Dataset *d) { t.Sort(d, "*", 3); }) << QStringList{"tabSort"}
                          << QStringList{"OK", "Abbrechen"};
    QTest::newRow("set") << Call([](TdbTool &t, Dataset *d) { t.setValue(d, "*"); }) << QStringList{"tabSetValue"}
                         << QStringList{"OK", "Abbrechen"};
    QTest::newRow("replace") << Call([](TdbTool &t, Dataset *d) { t.chgValue(d, "*"); })
                             << QStringList{"tabChgValue"}
                             << QStringList{"ganzer Text (volltext)", "ein Teil (substring)", "OK", "Abbrechen"};
    QTest::newRow("document") << Call([](TdbTool &t, Dataset *d) { t.Dok(d, "l", "*"); }) << QStringList{"tabDok"}
                              << QStringList{"Drucken", "Copy", "Speichern..", "Abbrechen"};
    QTest::newRow("memo") << Call([](TdbTool &t, Dataset *d) { t.Memo(d, "Bemerkung", false); })
                          << QStringList{"tabMemo"}
                          << QStringList{"Drucken", "Laden..", "Löschen", "Speichern..", "OK", "Abbrechen"};
    QTest::newRow("image") << Call([](TdbTool &t, Dataset *d) { t.Image(d, "Bild"); }) << QStringList{"tabImage"}
                           << QStringList{"Zoom / Page", "Convert -> jpg", "Laden..", "Löschen", "Speichern..", "OK",
                                          "Abbrechen"};
    QTest::newRow("blob") << Call([](TdbTool &t, Dataset *d) { t.Blob(d, "Bild"); }) << QStringList{"tabBlob"}
                          << QStringList{"x", "Laden..", "Löschen", "Speichern..", "OK", "Abbrechen"};
    QTest::newRow("field choice") << Call([r](TdbTool &t, Dataset *) mutable { t.selField("Name,Ort", r); })
                                  << QStringList{"tabSelField"} << QStringList{"alle", "keine", "OK", "Abbrechen"};
    QTest::newRow("column pairing") << Call([](TdbTool &t, Dataset *d) { t.selFields("Name;Ort", d, ""); })
                                    << QStringList{"tabSelFields"}
                                    << QStringList{"--><--", "<-- | -->", "> auto <", "OK", "Abbrechen"};
}

// The step given to inspect runs while the dialog opened by the following call is showing. The
// values it records are checked once that call has returned.
void TstTdbTool::showsOnlyTheRequestedTab()
{
    QFETCH(Call, call);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, buttons);
    DialogScript script;
    QStringList shownTabs;
    bool tabBarShown = false;
    QSize size;
    script.inspect([&](QDialog &d) {
        auto &tool = static_cast<TdbTool &>(d);
        // Records visible tabs in page order, which is the order the row lists them in.
        for (int i = 0; i < tool.pages()->count(); ++i)
            if (tool.pages()->isTabVisible(i))
                shownTabs.append(tool.pages()->widget(i)->objectName());
        tabBarShown = tool.pages()->tabBar()->isVisible();
        QCOMPARE(tool.pages()->currentWidget()->objectName(), tabs.first());
        size = d.size();
    });
    call(*m_tool, ds());
    QCOMPARE(shownTabs, tabs);
    // One visible tab means no tab bar: here only the search-and-filter row expects it.
    QCOMPARE(tabBarShown, tabs.size() > 1);
    // Exactly one dialog per call, so no call opens a second window or a message box.
    QCOMPARE(script.seen().size(), 1);
    const SeenDialog &seen = script.seen().first();
    QCOMPARE(seen.caption, AppTitle());
    QStringList shownButtons = seen.buttons;
    shownButtons.removeAll(QString()); // the arrow buttons
    shownButtons.sort();
    buttons.sort();
    QCOMPARE(shownButtons, buttons);
    // Broad bounds on the dialog size, so a tab that is far too small or far too large fails the
    // test.
    const QString sizeText = QString("%1x%2").arg(size.width()).arg(size.height());
    QVERIFY2(size.width() >= 300 && size.width() <= 900, qPrintable(sizeText));
    QVERIFY2(size.height() >= 100 && size.height() <= 700, qPrintable(sizeText));
}

// Search starts from the last record (Huber), with Ort preselected from the third argument. The
// field list offers "*" and every field except the picture.
void TstTdbTool::search()
{
    ScriptedPrompter boxes;
    // Scripted answers are used in the order the boxes appear; here there is one, for the failed
    // search.
    boxes.ok();
    DialogScript script;
    QStringList found;
    bool stillOpen = false;
    script.inspect([&](QDialog &d) {
        QCOMPARE(child<QComboBox>(d, "eSuchFeld")->currentText(), "Ort");
        QCOMPARE(itemsOf(child<QComboBox>(d, "eSuchFeld")),
                 QStringList({"*", "Nr", "Name", "Ort", "Menge", "Bemerkung"}));
        type(d, "eSuch", "bern");
        // Return in the search box acts like Suchen and lands on Meier, whose Ort begins "Bern…".
        // Next then moves to O'Neil and Previous moves back to Meier.
        QTest::keyClick(child<QComboBox>(d, "eSuch")->lineEdit(), Qt::Key_Return); // Suchen
        found << ds()->fieldByName("Name")->asString();
        click(d, "btNaechster");
        found << ds()->fieldByName("Name")->asString();
        click(d, "btVorher");
        found << ds()->fieldByName("Name")->asString();
        // With exact matching switched on, "bern" skips Meier's longer Ort and lands on O'Neil's
        // "Bern". The match therefore still ignores case.
        child<QCheckBox>(d, "cbGenau")->setChecked(true);
        click(d, "btSuchen");
        found << ds()->fieldByName("Name")->asString();
        type(d, "eSuch", "Luzern");
        click(d, "btNaechster"); // a miss: the box tells, the record stays
        found << ds()->fieldByName("Name")->asString();
        stillOpen = d.isVisible();
        // History is newest first and keeps "bern" only once, although it was searched several
        // times.
        QCOMPARE(itemsOf(child<QComboBox>(d, "eSuch")), QStringList({"Luzern", "bern"}));
    });
    ds()->last();
    m_tool->Search(ds(), "*", "Ort");
    QCOMPARE(found, QStringList({"Meier", "O'Neil", "Meier", "O'Neil", "O'Neil"}));
    QVERIFY(stillOpen);
    QCOMPARE(boxes.texts(), QStringList({"Nicht gefunden \"Luzern\""}));
    QCOMPARE(boxes.asked().first().type, DlgType::Error);
    QCOMPARE(boxes.unexpected(), 0);
}

// Switching to the field-filter tab keeps the field chosen for the search. Setzen then filters by
// prefix, which leaves Meier and O'Neil.
void TstTdbTool::searchThenFilter()
{
    DialogScript script;
    script.inspect([&](QDialog &d) {
        auto &tool = static_cast<TdbTool &>(d);
        QCOMPARE(child<QComboBox>(d, "eSuchFeld")->currentText(), "Ort");
        tool.pages()->setCurrentWidget(tool.page("tabFieldFilter"));
        QCOMPARE(child<QComboBox>(d, "edFField")->currentText(), "Ort");
        type(d, "eFilter", "Bern");
        click(d, "btFFSetzen");
    });
    QVERIFY(m_tool->SearchFilter(ds(), "*", "Ort"));
    QCOMPARE(ds()->filter(), "[Ort] like 'Bern%'");
    QCOMPARE(names(*ds()), QStringList({"Meier", "O'Neil"}));
    // Nothing to work on: nothing is shown.
    Dataset closed;
    // A closed dataset or a null pointer makes the call return false before any dialog opens; the
    // single dialog seen is the first call's.
    QVERIFY(!m_tool->SearchFilter(&closed, "*", "Ort"));
    QVERIFY(!m_tool->setValue(nullptr, "*"));
    QCOMPARE(script.seen().size(), 1);
}

// Every row starts from the filter [Menge] > 1 (Bernhard and Huber). The rows check how Setzen,
// Erweitern, Aufheben and Abbrechen treat that existing filter.
void TstTdbTool::fieldFilter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("shown");
    const QStringList all{"Meier", "Bernhard", "O'Neil", "Huber"};
    // "=" with "Me" matches by beginning and replaces the old filter, so only Meier is left.
    QTest::newRow("beginning") << "Name" << "=" << "Me" << "btFFSetzen" << true << QStringList{"Meier"};
    QTest::newRow("greater") << "Menge" << ">" << "1" << "btFFSetzen" << true << QStringList{"Bernhard", "Huber"};
    // Erweitern combines with the existing [Menge] > 1, so Menge < 3 leaves only Bernhard (Menge
    // 2).
    QTest::newRow("extended") << "Menge" << "<" << "3" << "btFFErweitern" << true << QStringList{"Bernhard"};
    QTest::newRow("off") << "Name" << "=" << "Me" << "btFFAufheben" << true << all;
    // Cancelling answers false and keeps the previous filter in force.
    QTest::newRow("cancel") << "Name" << "=" << "Me" << "btFFAbbrechen" << false
                            << QStringList{"Bernhard", "Huber"};
}

void TstTdbTool::fieldFilter()
{
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, button);
    QFETCH(bool, answer);
    QFETCH(QStringList, shown);
    ds()->setFilter("[Menge] > 1");
    ds()->setFiltered(true);
    DialogScript script;
    script.inspect([&](QDialog &d) {
        choose(d, "edFField", field);
        choose(d, "eVerg", op);
        type(d, "eFilter", value);
        click(d, button);
    });
    // The third argument only preselects a field; each row chooses its own.
    QCOMPARE(m_tool->FieldFilter(ds(), "*", "Ort"), answer);
    QCOMPARE(names(*ds()), shown);
    // The chosen field is kept in Fields even when the dialog is cancelled.
    QCOMPARE(m_tool->Fields, field);
}

// Three showings of the filter tab in turn: set two conditions, cancel, then lift the filter.
void TstTdbTool::filterRows()
{
    DialogScript script;
    QString live;
    // The first condition is joined to the second with "or". The quote in O'Neil is doubled in the
    // SQL text, and the preview text is read before Setzen is pressed.
    script.inspect([&](QDialog &d) {
        choose(d, "edFeld1", "Name");
        type(d, "edWert1", "O'Neil");
        choose(d, "edFeld2", "Menge");
        choose(d, "edVer2", ">");
        type(d, "edWert2", "2");
        live = child<QPlainTextEdit>(d, "FilterStr")->toPlainText();
        click(d, "btFilterSetzen");
    });
    // The chosen fields stay for the next call; its values start empty with their history.
    script.inspect([&](QDialog &d) {
        // The value boxes share one history, newest first: edWert3 lists the values typed into
        // edWert1 and edWert2.
        QCOMPARE(child<QComboBox>(d, "edFeld1")->currentText(), "Name");
        QCOMPARE(child<QComboBox>(d, "edFeld2")->currentText(), "Menge");
        QCOMPARE(child<QComboBox>(d, "edWert1")->currentText(), "");
        QCOMPARE(itemsOf(child<QComboBox>(d, "edWert3")), QStringList({"2", "O'Neil"}));
        type(d, "edWert1", "Zz");
        click(d, "btFilterAbbrechen");
    });
    script.inspect([&](QDialog &d) { click(d, "btFilterAufheben"); });
    QVERIFY(m_tool->Filter(ds(), "*"));
    // The preview ends with a blank, while FilterOld holds the same text without it.
    QCOMPARE(live, "[Name] = 'O''Neil'  or \n[Menge] > 2 ");
    QCOMPARE(names(*ds()), QStringList({"O'Neil", "Huber"}));
    // Cancel returns false and leaves the filter set by the previous call in force.
    QVERIFY(!m_tool->Filter(ds(), "*"));
    QCOMPARE(names(*ds()), QStringList({"O'Neil", "Huber"}));
    QCOMPARE(m_tool->FilterOld, "[Name] = 'O''Neil'  or \n[Menge] > 2");
    // Aufheben counts as a success and switches filtering off, so all four rows are visible again.
    QVERIFY(m_tool->Filter(ds(), "*"));
    QVERIFY(!ds()->filtered());
    QCOMPARE(ds()->recordCount(), 4);
}

// A condition the dataset refuses: one box starting "Ungültiger Filter" appears, and the earlier
// filter text, its filtered state and the visible row (Bernhard) all stay unchanged.
void TstTdbTool::filterRejected()
{
    ds()->setFilter("[Menge] = 2");
    ds()->setFiltered(true);
    ScriptedPrompter boxes;
    boxes.ok();
    DialogScript script;
    script.inspect([&](QDialog &d) {
        choose(d, "edFeld1", "Menge");
        choose(d, "edVer1", "<");
        type(d, "edWert1", "1e999");
        click(d, "btFilterSetzen");
    });
    QVERIFY(!m_tool->Filter(ds(), "*"));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.texts().first().startsWith("Ungültiger Filter"), qPrintable(boxes.texts().first()));
    QCOMPARE(ds()->filter(), "[Menge] = 2");
    QVERIFY(ds()->filtered());
    QCOMPARE(names(*ds()), QStringList({"Bernhard"}));
}

using Step = std::function<void(QDialog &)>;
// Like Call, these let the data rows carry the call and the step to run inside the dialog.
Q_DECLARE_METATYPE(Step)
using Filtering = std::function<bool(TdbTool &, Dataset *)>;
Q_DECLARE_METATYPE(Filtering)

void TstTdbTool::filterWithRefusedPostToldOnce_data()
{
    // The same refused post is driven through both filter dialogs.
    QTest::addColumn<Filtering>("call");
    QTest::addColumn<Step>("step");
    QTest::newRow("filter") << Filtering([](TdbTool &t, Dataset *d) { return t.Filter(d, "*"); })
                            << Step([](QDialog &d) {
                                   choose(d, "edFeld1", "Name");
                                   type(d, "edWert1", "Huber");
                                   click(d, "btFilterSetzen");
                               });
    QTest::newRow("field filter") << Filtering([](TdbTool &t, Dataset *d) { return t.FieldFilter(d, "*", "Name"); })
                                  << Step([](QDialog &d) {
                                         type(d, "eFilter", "Huber");
                                         click(d, "btFFSetzen");
                                         // Closes the dialog after the refused Setzen, so
                                         // FieldFilter returns and its answer can be checked.
                                         d.reject();
                                     });
}

void TstTdbTool::filterWithRefusedPostToldOnce()
{
    // The record being edited cannot be posted, and the data module has told the user why: the
    // filter dialogs answer failure without another box, and the typed value stays.
    QFETCH(Filtering, call);
    QFETCH(Step, step);
    ds()->setFilter("Ort = 'Bern'"); // kept, though not switched on
    ds()->edit();
    ds()->fieldByName("Ort")->setAsString("Olten");
    int posts = 0;
    // Counts the post attempts and refuses each one. A ReportedError must not lead to a second
    // box, which the empty prompter confirms.
    ds()->beforePost = [&posts](Dataset &) {
        ++posts;
        throw ReportedError("gesperrt");
    };
    ScriptedPrompter boxes;
    DialogScript script;
    script.inspect(step);
    // Exactly one post attempt, no box, the filter not switched on, and the record still in Edit
    // with "Olten" typed in it.
    QVERIFY(!call(*m_tool, ds()));
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(posts, 1);
    QVERIFY(!ds()->filtered());
    QCOMPARE(ds()->filter(), "Ort = 'Bern'");
    QCOMPARE(ds()->state(), DatasetState::Edit);
    QCOMPARE(ds()->fieldByName("Ort")->asString(), "Olten");
    // The hook captures the local counter by reference, so it is removed before this function
    // returns. Cancel then drops the pending edit.
    ds()->beforePost = nullptr;
    ds()->cancel();
}

// With 2 as the last argument only two sort boxes are shown. The first call sorts; the second
// shows the order in force and is cancelled.
void TstTdbTool::sort()
{
    DialogScript script;
    bool thirdShown = true;
    script.inspect([&](QDialog &d) {
        thirdShown = child<QComboBox>(d, "eSort3")->isVisible();
        // An empty entry comes first for "no field", and the memo and picture fields cannot be
        // chosen.
        QCOMPARE(itemsOf(child<QComboBox>(d, "eSort1")), QStringList({"", "Nr", "Name", "Ort", "Menge"}));
        choose(d, "eSort1", "Menge");
        choose(d, "eSort2", "Name");
        click(d, "btSortOk");
    });
    script.inspect([&](QDialog &d) {
        QCOMPARE(child<QComboBox>(d, "eSort1")->currentText(), "Menge"); // the order in force
        choose(d, "eSort1", "Ort");
        click(d, "btSortAbbrechen");
    });
    QVERIFY(m_tool->Sort(ds(), "*", 2));
    QVERIFY(!thirdShown);
    QCOMPARE(m_tool->SortStr, "Menge;Name");
    // Menge then Name: Meier and O'Neil (Menge 1, M before O), then Bernhard (2), then Huber (3).
    QCOMPARE(names(*ds()), QStringList({"Meier", "O'Neil", "Bernhard", "Huber"}));
    // Cancelling returns false and leaves both SortStr and the index fields as the first call set
    // them.
    QVERIFY(!m_tool->Sort(ds(), "*", 2));
    QCOMPARE(m_tool->SortStr, "Menge;Name");
    QCOMPARE(ds()->indexFieldNames(), "Menge;Name");
}

void TstTdbTool::setValues()
{
    // Every record of a filtered, sorted table, although each leaves the filter when posted.
    ds()->setIndexFieldNames("Name");
    // Only Meier and O'Neil match. Setting Menge to 0 removes each from the filter as it is
    // posted, which is what the test is about.
    ds()->setFilter("[Menge] = 1");
    ds()->setFiltered(true);
    ScriptedPrompter boxes;
    // Both confirmation boxes belong to the second call: the first OK is answered no, the second
    // yes.
    boxes.no().yes();
    DialogScript script;
    auto fill = [&](QDialog &d) {
        // Only plain fields are offered here, with no "*", memo or picture.
        QCOMPARE(itemsOf(child<QComboBox>(d, "eFieldSetV")), QStringList({"Nr", "Name", "Ort", "Menge"}));
        choose(d, "eFieldSetV", "Menge");
        type(d, "eValueSetV", "0");
    };
    script.inspect([&](QDialog &d) {
        fill(d);
        click(d, "btSetVAbbrechen");
    });
    script.inspect([&](QDialog &d) {
        fill(d);
        click(d, "btSetVOk"); // answered no: nothing changes, the tab stays open
        QVERIFY(d.isVisible());
        click(d, "btSetVOk");
    });
    // Cancelled: false, and the table is untouched.
    QVERIFY(!m_tool->setValue(ds(), "*"));
    QCOMPARE(m_table->column("SELECT Menge FROM Artikel ORDER BY Nr"), QStringList({"1", "2", "1", "3"}));
    QVERIFY(m_tool->setValue(ds(), "*"));
    QCOMPARE(boxes.texts(), QStringList(2, "Werte für alle gefilterte Datensätze setzen?"));
    QCOMPARE(m_table->column("SELECT Menge FROM Artikel ORDER BY Nr"), QStringList({"0", "2", "0", "3"}));
    // Nr 1 and 3 now hold 0, so no row matches [Menge] = 1 any more.
    QCOMPARE(ds()->recordCount(), 0);
}

void TstTdbTool::setValuesPartlyRefused()
{
    // Refuses to post Huber's row only, so the other three are changed and Huber's is not.
    ds()->beforePost = [](Dataset &d) {
        if (d.fieldByName("Name")->asString() == "Huber")
            throw DbError("Huber ist gesperrt");
    };
    ScriptedPrompter boxes;
    // Yes confirms the change; OK closes the summary box.
    boxes.yes().ok();
    DialogScript script;
    script.inspect([&](QDialog &d) {
        choose(d, "eFieldSetV", "Ort");
        type(d, "eValueSetV", "Thun");
        click(d, "btSetVOk");
    });
    QVERIFY(m_tool->setValue(ds(), "*"));
    // The summary counts the changed and the unsaved records and appends the refusal's message.
    QCOMPARE(boxes.texts().last(), "3 Datensätze geändert, 1 nicht gespeichert:\nHuber ist gesperrt");
    QCOMPARE(m_table->column("SELECT Ort FROM Artikel ORDER BY Nr"), QStringList({"Thun", "Thun", "Thun", "Zug"}));
    // The refused record is not left being edited.
    QCOMPARE(ds()->state(), DatasetState::Browse);
}

// Substring replacement changes only the matching part of each Ort.
void TstTdbTool::replaceValues()
{
    ScriptedPrompter boxes;
    // OK answers the error about the empty part; yes confirms the replacement.
    boxes.ok().yes();
    DialogScript script;
    script.inspect([&](QDialog &d) {
        choose(d, "eFieldChgV", "Ort");
        child<QRadioButton>(d, "rbTeil")->setChecked(true);
        // An empty text to replace raises an error box and does nothing else.
        click(d, "btChgVOk"); // an empty part is refused, the tab stays open
        QVERIFY(d.isVisible());
        type(d, "eValueChgOld", "Bern");
        type(d, "eValueChgNew", "Zürich");
        click(d, "btChgVOk");
    });
    QVERIFY(m_tool->chgValue(ds(), "*"));
    QCOMPARE(boxes.asked().first().type, DlgType::Error);
    // "Bernstrasse Bern" becomes "Zürichstrasse Bern": only the first "Bern" in a value is
    // replaced. "Bern" becomes "Zürich", and Basel and Zug have no match.
    QCOMPARE(m_table->column("SELECT Ort FROM Artikel ORDER BY Nr"),
             QStringList({"Zürichstrasse Bern", "Basel", "Zürich", "Zug"}));
    QCOMPARE(boxes.unexpected(), 0);
}

// Lists Name and Bemerkung for every record, then copies, saves and prints the list before
// closing.
void TstTdbTool::document()
{
    ScriptedPrompter boxes;
    const QString file = m_table->path("liste.txt");
    // In order: OK to "Kopiert", the file name for Speichern, OK to the saved message, and no to
    // the print question.
    boxes.ok().chooseFile(file).ok().no();
    QApplication::clipboard()->clear();
    DialogScript script;
    QString shown;
    script.inspect([&](QDialog &d) {
        shown = child<QPlainTextEdit>(d, "lbDok")->toPlainText();
        click(d, "btDokCopy");
        click(d, "btDokSpeichern");
        click(d, "btDokDrucken");
        click(d, "btDokAbbrechen");
    });
    QVERIFY(m_tool->Dok(ds(), "l", "Name,Bemerkung"));
    // A line of 90 dashes comes before each record and after the last one.
    const QString sep(90, '-');
    // Labels are padded so values line up, and the memo's CR LF splits it over two lines. Records
    // whose Bemerkung is NULL get no Bemerkung line, giving 5 separators, 4 names and 2 memo
    // lines: 11 lines.
    const QStringList lines{sep,
                            "Name:" + QString(8, ' ') + "Meier",
                            "Bemerkung:   erste",
                            QString(14, ' ') + "zweite",
                            sep,
                            "Name:" + QString(8, ' ') + "Bernhard",
                            sep,
                            "Name:" + QString(8, ' ') + "O'Neil",
                            sep,
                            "Name:" + QString(8, ' ') + "Huber",
                            sep};
    QCOMPARE(shown, lines.join('\n'));
    QCOMPARE(QApplication::clipboard()->text(), lines.join('\n'));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file is UTF-8 with CR LF after every line, the last one included, while the screen and
    // the clipboard use plain newlines.
    QCOMPARE(QString::fromUtf8(saved.readAll()), lines.join("\r\n") + "\r\n");
    QCOMPARE(boxes.texts(), QStringList({"Kopiert", "\"" + file + "\" gesichert", "11 Zeilen drucken?"}));
    // The filter text pairs a description with a pattern, separated by "|".
    QCOMPARE(boxes.filesAsked().first().filter, "Textdatei (*.txt)|*.txt|alle Dateien (*.*)|*.*");
    QCOMPARE(boxes.unexpected(), 0);

    // The error log shown as given lines.
    script.escape();
    // This overload shows the given lines as they are, one per line, and the text is still in
    // lbDok after the call returns.
    m_tool->Dok(QStringList{"Zeile 1", "Zeile 2"});
    QCOMPARE(m_tool->findChild<QPlainTextEdit *>("lbDok")->toPlainText(), "Zeile 1\nZeile 2");
}

// The rows cover typing, deleting through Löschen and closing with OK or Abbrechen; each gives the
// expected answer and the value stored in Nr 1.
void TstTdbTool::memo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("stored");
    // Meier's memo as stored, with the CR LF from kSchema.
    const QString before = "erste\r\nzweite";
    QTest::newRow("typed, OK") << " dritte" << false << "btMemoOk" << true << "erste\r\nzweite dritte";
    QTest::newRow("typed, cancel") << " dritte" << false << "btMemoAbbrechen" << false << before;
    QTest::newRow("deleted, cancel") << "" << true << "btMemoAbbrechen" << false << before;
    QTest::newRow("deleted, OK") << "" << true << "btMemoOk" << true << "";
    // Text of blanks only counts as empty and stores "".
    QTest::newRow("blanks only") << "   " << true << "btMemoOk" << true << "";
    // OK without a change answers false and leaves the record in Browse.
    QTest::newRow("untouched, OK") << "" << false << "btMemoOk" << false << before;
}

void TstTdbTool::memo()
{
    QFETCH(QString, typed);
    QFETCH(bool, deleted);
    QFETCH(QString, button);
    QFETCH(bool, answer);
    QFETCH(QString, stored);
    // Löschen asks first, so only the rows that delete need a yes.
    ScriptedPrompter boxes;
    if (deleted)
        boxes.yes();
    DialogScript script;
    script.inspect([&](QDialog &d) {
        auto *memo = child<QPlainTextEdit>(d, "eMemo");
        // The CR LF in the field is shown as a single newline.
        QCOMPARE(memo->toPlainText(), "erste\nzweite");
        if (deleted)
            click(d, "btMemoLoeschen");
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, typed);
        // Typing only changes the editor; the field is written when OK is pressed.
        QCOMPARE(ds()->state(), DatasetState::Browse); // nothing reaches the field yet
        click(d, button);
    });
    QCOMPARE(m_tool->Memo(ds(), "Bemerkung", false), answer);
    // A true answer leaves the record in Edit and posting is up to the caller; a false answer
    // leaves it in Browse.
    QCOMPARE(ds()->state(), answer ? DatasetState::Edit : DatasetState::Browse);
    QCOMPARE(ds()->fieldByName("Bemerkung")->asString(), stored);
    ds()->post();
    // IFNULL lets an emptied memo compare equal to "" whether the database holds NULL or an empty
    // string.
    QCOMPARE(m_table->column("SELECT IFNULL(Bemerkung, '') FROM Artikel WHERE Nr = 1"), QStringList{stored});
}

void TstTdbTool::memoLoadedFromFile()
{
    // The old table is destroyed before a new one is built from the same schema.
    m_table.reset();
    m_table = std::make_unique<SqliteTable>(kSchema, "Artikel");
    const QString file = m_table->path("text.txt");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Two lines, each ending in CR LF.
        f.write("Zeile eins\r\nZeile zwei\r\n");
    }
    ScriptedPrompter boxes;
    boxes.chooseFile(file);
    DialogScript script;
    script.inspect([&](QDialog &d) {
        click(d, "btMemoLaden");
        click(d, "btMemoOk");
    });
    ds()->last();
    // Works on the last record, Nr 4 (Huber).
    QVERIFY(m_tool->Memo(ds(), "Bemerkung", false));
    QCOMPARE(m_tool->FileName, file);
    // The extension is kept without its dot.
    QCOMPARE(m_tool->FileExt, "txt");
    ds()->post();
    // The trailing CR LF of the file is dropped, while the one between the lines stays.
    QCOMPARE(m_table->column("SELECT Bemerkung FROM Artikel WHERE Nr = 4"), QStringList{"Zeile eins\r\nZeile zwei"});

    // Read-only: nothing can be loaded or deleted, and nothing is written.
    script.inspect([&](QDialog &d) {
        // With the read-only argument set, Laden and Löschen are disabled and the editor cannot be
        // typed into.
        QVERIFY(!child<QAbstractButton>(d, "btMemoLaden")->isEnabled());
        QVERIFY(!child<QAbstractButton>(d, "btMemoLoeschen")->isEnabled());
        QVERIFY(child<QPlainTextEdit>(d, "eMemo")->isReadOnly());
        click(d, "btMemoOk");
    });
    // Even OK answers false, and no edit is started.
    QVERIFY(!m_tool->Memo(ds(), "Bemerkung", true));
    QCOMPARE(ds()->state(), DatasetState::Browse);

    // A dataset that cannot be changed: the user is told, nothing is written.
    ds()->setReadOnly(true);
    // With the dataset itself read-only, OK after typing leads to one message box.
    boxes.ok();
    script.inspect([&](QDialog &d) {
        QTest::keyClicks(child<QPlainTextEdit>(d, "eMemo"), "neu");
        click(d, "btMemoOk");
    });
    QVERIFY(!m_tool->Memo(ds(), "Bemerkung", false));
    // The box explains the refusal, the call returns false, and the field keeps the text loaded
    // earlier.
    QCOMPARE(boxes.texts().last(), "Der Datensatz kann nicht geändert werden.");
    QCOMPARE(ds()->fieldByName("Bemerkung")->asString(), "Zeile eins\r\nZeile zwei");
    QCOMPARE(boxes.unexpected(), 0);
}

// Starts from a red PNG stored in Meier's Bild and a blue JPEG on disk.
void TstTdbTool::picture()
{
    const QString png = m_table->path("bild.png");
    const QString jpg = m_table->path("foto.jpg");
    {
        QFile f(jpg);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pictureBytes("JPG", Qt::blue));
    }
    ds()->edit();
    // Posted, so the first dialog opens on a picture that is already stored.
    ds()->fieldByName("Bild")->setValue(pictureBytes("PNG"));
    ds()->post();

    ScriptedPrompter boxes;
    // In order: the JPEG for Laden, yes to Löschen, the PNG name for Speichern, and OK to the
    // saved message.
    boxes.chooseFile(jpg).yes().chooseFile(png).ok();
    DialogScript script;
    QString label;
    // Loading and then deleting, closed with Abbrechen: the field keeps its picture.
    script.inspect([&](QDialog &d) {
        // Before anything is loaded, the label names the kind of the stored data ("png"); after
        // Laden it shows the file path.
        label = child<QLabel>(d, "lImageFile")->text();
        QVERIFY(!child<QLabel>(d, "lImage")->pixmap().isNull());
        click(d, "btImageLaden");
        QCOMPARE(child<QLabel>(d, "lImageFile")->text(), jpg);
        click(d, "btImageLoeschen");
        QVERIFY(child<QLabel>(d, "lImage")->pixmap().isNull());
        click(d, "btImageAbbrechen");
    });
    QVERIFY(!m_tool->Image(ds(), "Bild"));
    // Loading and deleting only changed the dialog, so Abbrechen leaves the stored PNG and the
    // record in Browse.
    QCOMPARE(label, "png");
    QCOMPARE(ds()->state(), DatasetState::Browse);
    QCOMPARE(FileKindOf(ds()->fieldByName("Bild")->value().toByteArray()), "png");

    // Saved as JPEG, then converted to JPEG and stored.
    script.inspect([&](QDialog &d) {
        child<QCheckBox>(d, "cbZoom")->setChecked(true);
        click(d, "btImageSpeichern");
        child<QCheckBox>(d, "cbConvertJpg")->setChecked(true);
        click(d, "btImageOk");
    });
    // The checked conversion box makes OK store the picture as JPEG and answer true.
    QVERIFY(m_tool->Image(ds(), "Bild"));
    QCOMPARE(FileKindOf(ds()->fieldByName("Bild")->value().toByteArray()), "jpg");
    ds()->post();
    // FFD8 is the JPEG start-of-image marker, which shows that the stored bytes are really JPEG.
    QCOMPARE(m_table->column("SELECT hex(substr(Bild, 1, 2)) FROM Artikel WHERE Nr = 1"), QStringList{"FFD8"});
    QFile saved(png); // written in the format its name asks for
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(FileKindOf(saved.read(12)), "png");
    QCOMPARE(boxes.unexpected(), 0);
}

// Data that is not a picture makes Image open the binary tab instead, showing the data's kind and
// size.
void TstTdbTool::noPictureShownAsBinary()
{
    ds()->edit();
    // 32 bytes in all, as the size label below expects.
    ds()->fieldByName("Bild")->setValue(QByteArray("%PDF-1.4 nicht ganz ein Dokument"));
    ds()->post();
    DialogScript script;
    QString kind, size;
    script.inspect([&](QDialog &d) {
        QCOMPARE(static_cast<TdbTool &>(d).pages()->currentWidget()->objectName(), "tabBlob");
        kind = child<QLabel>(d, "lBlobKind")->text();
        size = child<QLabel>(d, "lBlobSize")->text();
    });
    // No button is pressed, so the call answers false.
    QVERIFY(!m_tool->Image(ds(), "Bild"));
    QCOMPARE(kind, "pdf");
    QCOMPARE(size, "Size: 32 byte");
}

void TstTdbTool::binary()
{
    const QString in = m_table->path("daten.bin");
    const QString out = m_table->path("kopie.bin");
    // 1234 bytes, so the German format shows the size with a thousands separator.
    const QByteArray bytes = QByteArray(1234, 'x');
    {
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ScriptedPrompter boxes;
    // In order: the file for Laden, the file for Speichern, and OK to the saved message.
    boxes.chooseFile(in).chooseFile(out).ok();
    DialogScript script;
    QString size, kind;
    script.inspect([&](QDialog &d) {
        // Bild is NULL in kSchema, so the size shown is 0.
        QCOMPARE(child<QLabel>(d, "lBlobSize")->text(), "Size: 0 byte");
        click(d, "btBlobLaden");
        size = child<QLabel>(d, "lBlobSize")->text();
        kind = child<QLabel>(d, "lBlobKind")->text();
        click(d, "btBlobSpeichern");
        click(d, "btBlobOk");
    });
    QVERIFY(m_tool->Blob(ds(), "Bild"));
    QCOMPARE(size, "Size: 1.234 byte");
    // The kind shown for loaded data matches the extension of the file it came from.
    QCOMPARE(kind, "bin");
    QCOMPARE(m_tool->FileExt, "bin");
    ds()->post();
    QCOMPARE(m_table->column("SELECT length(Bild) FROM Artikel WHERE Nr = 1"), QStringList{"1234"});
    QFile copy(out);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);

    // Deleted and closed with OK: the field is emptied.
    boxes.yes();
    // Löschen is confirmed by the queued yes; OK then stores NULL.
    script.inspect([&](QDialog &d) {
        click(d, "btBlobLoeschen");
        click(d, "btBlobOk");
    });
    QVERIFY(m_tool->Blob(ds(), "Bild"));
    ds()->post();
    QCOMPARE(m_table->column("SELECT Bild IS NULL FROM Artikel WHERE Nr = 1"), QStringList{"1"});
    QCOMPARE(boxes.unexpected(), 0);
}

// Three showings: reorder and uncheck, check one only, then cancel.
void TstTdbTool::fieldChoice()
{
    DialogScript script;
    script.inspect([&](QDialog &d) {
        auto *list = child<QListWidget>(d, "lbSelField");
        // Unchecks Ort. Menge (row 2) then moves up twice to the top.
        list->item(1)->setCheckState(Qt::Unchecked);
        list->setCurrentRow(2);
        click(d, "btSelUp");
        click(d, "btSelUp");
        click(d, "btSelFieldOk");
    });
    script.inspect([&](QDialog &d) {
        // Keine clears every check, and only the first field is checked again.
        click(d, "btSelKeine");
        child<QListWidget>(d, "lbSelField")->item(0)->setCheckState(Qt::Checked);
        click(d, "btSelFieldOk");
    });
    script.inspect([&](QDialog &d) {
        click(d, "btSelKeine");
        click(d, "btSelAlle");
        click(d, "btSelFieldAbbrechen");
    });
    QString result = "vorher";
    QVERIFY(m_tool->selField("Name,Ort,Menge,Bemerkung", result));
    // Only checked fields count, in list order: Menge, Name, Bemerkung. Ort is left out, and
    // "vorher" is replaced completely.
    QCOMPARE(result, "Menge,Name,Bemerkung");
    QVERIFY(m_tool->selField("Name,Ort", result));
    QCOMPARE(result, "Name");
    // Abbrechen answers false and leaves the previous result untouched, even after Keine and Alle.
    QVERIFY(!m_tool->selField("Name,Ort", result));
    QCOMPARE(result, "Name");
}

// Source columns are paired with target fields as they come in; one pairing is undone and redone
// by hand.
void TstTdbTool::columnPairing()
{
    DialogScript script;
    QStringList pairsAtOpen, sourceLeft, targetLeft;
    script.inspect([&](QDialog &d) {
        auto texts = [](QListWidget *l) {
            QStringList out;
            for (int i = 0; i < l->count(); ++i)
                out.append(l->item(i)->text());
            return out;
        };
        auto *source = child<QListWidget>(d, "lbSource");
        auto *pairs = child<QListWidget>(d, "lbPairs");
        auto *target = child<QListWidget>(d, "lbTarget");
        pairsAtOpen = texts(pairs);
        sourceLeft = texts(source);
        targetLeft = texts(target);
        // Undo "ORT->Ort" and pair "Stadt" with "Ort" by hand.
        pairs->setCurrentRow(1);
        // The unpaired ORT goes back to the source list, ahead of Stadt.
        click(d, "btUnpair");
        QCOMPARE(texts(source), QStringList({"ORT", "Stadt"}));
        source->setCurrentRow(1);
        // Selects the target row whose text is exactly "Ort".
        target->setCurrentRow(target->findItems("Ort", Qt::MatchExactly).first()->listWidget()->row(
            target->findItems("Ort", Qt::MatchExactly).first()));
        click(d, "btPair");
        click(d, "btSelFieldsOk");
    });
    script.inspect([&](QDialog &d) { click(d, "btSelFieldsAbbrechen"); });
    // Source names are split at ";" and a leading blank is dropped. Target names are split at ",".
    QVERIFY(m_tool->selFields("name; ORT;Stadt;Menge", ds(), "Name,Ort,Menge,Bemerkung"));
    // Automatic pairing ignores case: name->Name, ORT->Ort, Menge->Menge. Stadt and Bemerkung stay
    // unpaired.
    QCOMPARE(pairsAtOpen, QStringList({"name->Name", "ORT->Ort", "Menge->Menge"}));
    QCOMPARE(sourceLeft, QStringList({"Stadt"}));
    QCOMPARE(targetLeft, QStringList({"Bemerkung"}));
    // One entry for each source column in source order. ORT is left unpaired and so gives the
    // empty entry between the two ";".
    QCOMPARE(m_tool->Fields, "name->Name;;Stadt->Ort;Menge->Menge");
    // Cancelled: false, and Fields keeps what the previous call stored.
    QVERIFY(!m_tool->selFields("a,b", ds(), ""));
    QCOMPARE(m_tool->Fields, "name->Name;;Stadt->Ort;Menge->Menge");
}

// Creates the application object that the widgets and the clipboard need, then runs every test
// slot. The .moc include supplies the meta-object code for the class declared in this file.
QTEST_MAIN(TstTdbTool)
#include "tst_tdbtool.moc"
