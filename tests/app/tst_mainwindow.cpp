// Start-up, splash, about box and the main window in its closed state.
#include "dbact.h"
#include "dialogscript.h"
#include "fieldvalues.h"
#include "elidedlabel.h"
#include "files.h"
#include "globals.h"
#include "platformtexts.h"
#include "sandbox.h"
#include "settingsfile.h"
#include "startup.h"
#include "taboutbox.h"
#include "pageform.h"
#include "paths.h"
#include "scriptedprompter.h"
#include "tauftragmain.h"
#include "tdbm.h"
#include "tdbframe.h"
#include "tformsearch.h"
#include "tkbutton.h"
#include "tpathform.h"
#include "tstart.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

// Qt Test suite that drives the global main window AuftragMain, the database module DBM and the
// dialogs they own, checking only what a user would see. init gives each test a fresh Sandbox and
// then creates the windows, and cleanup destroys them before dropping the sandbox, so every test
// starts with the window closed and no database connected. Prompts are answered through
// ScriptedPrompter and dialogs through DialogScript, and both must be set up before the action
// that raises them. The tests then check titles, visibility, menus and the connection state.
// Several tests destroy and recreate the windows partway through, to see what start-up picks up
// from files or settings left in the sandbox.
class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void closedState();
    void captionsSayRechnung();
    void windowsExist();
    void invoiceSearchFromMenu();
    void pagesEnteredAndLeft();
    void openAndClose();
    void longPathShortened();
    void openFailsShowsClosed();
    // Supplies one row per top-level menu; Qt Test runs menuBar once for each row.
    void menuBar_data();
    void menuBar();
    void everyShownItemHasItsCommand();
    void accelerators();
    void keys();
    void headingNeverWidens();
    void hiddenItems();
    void tabs();
    void startButtons();
    void aboutBox();
    void dialogsCentred_data();
    void dialogsCentred();
    void helpLinks();
    void noBrowser_data();
    void noBrowser();
    void splashClosesWhenMainIsVisible();
    void automaticNumberingSetting();

private:
    // Owns the per-test sandbox; it is created in init and reset in cleanup, only after the
    // windows are gone.
    std::unique_ptr<Sandbox> m_box;
};

void TstMainWindow::init()
{
    // The closed-state caption that several tests compare against is this same name.
    QCoreApplication::setApplicationName("Kolvane");
    m_box = std::make_unique<Sandbox>();
    // The windows are created only after the sandbox exists; tests that write a file or setting
    // first and then call CreateWindows again rely on this order.
    CreateWindows();
}

void TstMainWindow::cleanup()
{
    // The windows are destroyed before the sandbox is released, so they never outlive it.
    DestroyWindows();
    m_box.reset();
}

// Before any open, only the closed panel is shown and the window is at its default 800 by 600
// size. Editing, output and extras are disabled, while the file and help menus stay usable.
void TstMainWindow::closedState()
{
    AuftragMain->show();
    QCOMPARE(AuftragMain->windowTitle(), QString("Kolvane"));
    QCOMPARE(AuftragMain->findChild<QLabel *>("lPgTitle")->text(), QString("Kolvane"));
    QCOMPARE(AuftragMain->size(), QSize(800, 600));
    QVERIFY(AuftragMain->findChild<QWidget *>("pClose")->isVisible());
    QVERIFY(!AuftragMain->findChild<QWidget *>("pOpen")->isVisible());
    QVERIFY(!AuftragMain->findChild<QTabWidget *>("PageControl1")->isVisible());
    QVERIFY(!AuftragMain->findChild<QWidget *>("btDf")->isVisible());
    for (const char *m : {"mnBearbeiten", "mnAusgabe", "mnExtras"})
        QVERIFY2(!AuftragMain->menu(m)->isEnabled(), m);
    QVERIFY(AuftragMain->menu("mnDatei")->isEnabled());
    QVERIFY(AuftragMain->menu("mnHilfe")->isEnabled());
    // Reorganising needs an open database, so this item stays disabled even though its File menu
    // is enabled.
    QVERIFY(!AuftragMain->action("mnReorg")->isEnabled());
}

namespace {
// A stand-in page that counts what the main window tells it.
class CountingPage : public PageForm {
public:
    // Records init and form_exit calls in the order they arrive, so tests can compare the exact
    // sequence.
    QStringList calls;
    void init() override { calls << "init"; }
    void form_exit() override { calls << "exit"; }
};
} // namespace

// setPageForm gives a page to a tab. The page must end up embedded in that tab's panel, be
// initialised once when the database opens, and switching tabs must call form_exit on the page
// that is left and init on the page that is entered.
void TstMainWindow::pagesEnteredAndLeft()
{
    // Created without a parent; setPageForm reparents them into their panel, as the check below
    // shows, and Qt ownership then passes to that panel.
    auto *auftrag = new CountingPage;
    auto *artikel = new CountingPage;
    AuftragMain->setPageForm("tabAuftrag", auftrag);
    AuftragMain->setPageForm("tabArticle", artikel);
    QCOMPARE(auftrag->parentWidget()->objectName(), QString("pAuftrag")); // embedded into its panel
    AuftragMain->show();
    ScriptedPrompter script;
    // On a fresh sandbox DbOpen asks whether to create the database, and this scripted yes lets it
    // go on.
    script.yes();
    AuftragMain->DbOpen(); // every page is initialised after opening
    QCOMPARE(auftrag->calls, QStringList({"init"}));
    QCOMPARE(artikel->calls, QStringList({"init"}));
    AuftragMain->action("mnArticle")->trigger(); // leaving the invoice tab saves its edits
    QCOMPARE(auftrag->calls, QStringList({"init", "exit"}));
    // Bringing the article tab to the front calls init again, so that page now has two inits,
    // while the invoice page that was left gets exit.
    QCOMPARE(artikel->calls, QStringList({"init", "init"}));
}

// Each dialog form is a child of the main window and is found by its object name; the database
// module must exist as well.
void TstMainWindow::windowsExist()
{
    for (const char *name : {"TBtDlg", "TFormRes", "TAboutBox", "TTextList", "TfOption", "TItemWahl", "TPathForm",
                             "TdbKalForm", "TDateiDlg", "TSkin", "TkbtForm", "TdbTool", "TFormSearch"})
        QVERIFY2(AuftragMain->findChild<QObject *>(name), name);
    QVERIFY(DBM);
    // Every grid stripes its odd records once the main window exists.
    QCOMPARE(TDBFrame::OddRowColor, QColor(216, 241, 254));
}

// Another tab is in front before each step, so that the tab checks prove the search item, and
// later the search's OK, brought the invoice tab forward.
void TstMainWindow::invoiceSearchFromMenu()
{
    AuftragMain->show();
    ScriptedPrompter script;
    script.yes();
    AuftragMain->DbOpen();
    // The rows are inserted with plain SQL, bypassing the dataset, so refresh is needed before the
    // search can see them.
    DBM->exec("insert into Auftrag (Rechnung, Name) values (1, 'Meier'), (2, 'Huber')");
    dbAct(&DBM->aAuftrag, "refresh", 2);
    auto *tabs = AuftragMain->findChild<QTabWidget *>("PageControl1");
    AuftragMain->showPage("tabMwst");
    AuftragMain->action("mnSearch")->trigger();
    QCOMPARE(tabs->currentWidget(), AuftragMain->tab("tabAuftrag"));
    QVERIFY(FormSearch->isVisible());
    // The search is bound to the invoice dataset itself, not to a copy, so picking a record moves
    // the invoice page's record.
    QCOMPARE(FormSearch->DataSet, &DBM->aAuftrag);
    // An invoice taken in the search is the one the invoice page shows, in front.
    AuftragMain->showPage("tabMwst");
    // This places the cursor on the record the test expects btOkClick to take, the one named
    // Meier.
    DBM->aAuftrag.first();
    FormSearch->btOkClick();
    QVERIFY(!FormSearch->isVisible());
    QCOMPARE(tabs->currentWidget(), AuftragMain->tab("tabAuftrag"));
    QCOMPARE(dbGetStr(&DBM->aAuftrag, "Name"), QString("Meier"));
}

void TstMainWindow::captionsSayRechnung()
{
    // Buttons added to the invoice tab before show get Auftrag replaced by Rechnung when the
    // window is shown. For example, Neuer Auftrag leer becomes Neue Rechnung leer, so the
    // adjective's ending changes as well.
    auto *neu = new TKButton(AuftragMain->tab("tabAuftrag"));
    neu->setCaption("Neuer Auftrag leer");
    auto *del = new TKButton(AuftragMain->tab("tabAuftrag"));
    del->setCaption("Auftrag löschen");
    AuftragMain->show();
    QCOMPARE(neu->Caption[0], QString("Neue Rechnung leer"));
    QCOMPARE(del->Caption[0], QString("Rechnung löschen"));
    auto *open = AuftragMain->findChild<TKButton *>("btOpen");
    QCOMPARE(open->ImageIndex, 1); // its picture from the main window's list
    QVERIFY(open->PicCenter);
}

// Opening uses the start button, closing uses both the menu item and the window close event, and a
// recreated window opens an existing file at its first show.
void TstMainWindow::openAndClose()
{
    AuftragMain->show();
    ScriptedPrompter script;
    script.yes();
    // There is no database file yet, so the click raises the create question, which the yes above
    // answers.
    QTest::mouseClick(AuftragMain->findChild<TKButton *>("btOpen"), Qt::LeftButton);
    // The question says where the file will be.
    QCOMPARE(script.texts(), QStringList({"Datenbank neu erstellen\n\n" + QDir::toNativeSeparators(DBM->FileName())}));
    QVERIFY(DBM->Connected());
    // ShortPath limits the path to 60 characters, and both the window title and the heading label
    // carry this same caption.
    const QString caption = "Kolvane [" + ShortPath(DBM->FileName(), 60) + "]";
    QCOMPARE(AuftragMain->windowTitle(), caption);
    QCOMPARE(AuftragMain->findChild<QLabel *>("lPgTitle")->text(), caption);
    QVERIFY(AuftragMain->findChild<QTabWidget *>("PageControl1")->isVisible());
    QVERIFY(!AuftragMain->findChild<QWidget *>("pClose")->isVisible());
    for (const char *m : {"mnBearbeiten", "mnAusgabe", "mnExtras"})
        QVERIFY2(AuftragMain->menu(m)->isEnabled(), m);
    QVERIFY(AuftragMain->action("mnReorg")->isEnabled());
    // A screenshot is saved only when the environment variable names a folder; otherwise nothing
    // is written.
    if (const QString shots = qEnvironmentVariable("KOLVANE_SHOTS"); !shots.isEmpty())
        AuftragMain->grab().save(shots + "/main_open.png");

    AuftragMain->action("acClose")->trigger();
    QVERIFY(!DBM->Connected());
    // The file now exists from the first open, so this open does not reach the create question.
    AuftragMain->DbOpen();
    QVERIFY(DBM->Connected());
    AuftragMain->close(); // closing the window closes the database
    QVERIFY(!DBM->Connected());
    // Shown again and closed through the menu, to confirm that the plain caption and the closed
    // panel come back.
    AuftragMain->show();
    AuftragMain->action("acClose")->trigger();
    QCOMPARE(AuftragMain->windowTitle(), QString("Kolvane"));
    QVERIFY(AuftragMain->findChild<QWidget *>("pClose")->isVisible());

    // A database that exists is opened when the window is first shown.
    DestroyWindows();
    CreateWindows();
    AuftragMain->show();
    QVERIFY(DBM->Connected());
    QCOMPARE(AuftragMain->windowTitle(), caption);
}

void TstMainWindow::longPathShortened()
{
    // The six subfolders alone take 72 characters, 12 each, before the sandbox root is even added,
    // so the full path cannot fit within 60.
    const QString deep = m_box->path("Documents/" + QString("Unterordner/").repeated(6) + "auftrag.auf");
    DBM->setFileName(deep);
    ScriptedPrompter script;
    script.yes();
    AuftragMain->DbOpen();
    QVERIFY(DBM->Connected());
    const QString title = AuftragMain->windowTitle();
    QVERIFY2(title.startsWith("Kolvane [/.../") && title.endsWith("auftrag.auf]"), qPrintable(title));
    // The bare caption with empty brackets has 10 characters, so the title may have at most 70,
    // with the leading folders replaced by /.../.
    QVERIFY(title.size() <= QString("Kolvane []").size() + 60);
}

void TstMainWindow::openFailsShowsClosed()
{
    // 4000 bytes of the letter x form a file that exists but cannot be opened as a database.
    m_box->writeFile("Documents/Kolvane/auftrag.auf", QByteArray(4000, 'x'));
    AuftragMain->show(); // the failing start-up open is reported, the window stays closed
    ScriptedPrompter script;
    script.ok();
    AuftragMain->action("acOpen")->trigger();
    // Only one message is recorded after the script was set up: the failure of the explicit open,
    // which ok dismisses.
    QCOMPARE(script.asked().size(), 1);
    QVERIFY(script.texts().first().contains("kann nicht geöffnet werden"));
    QVERIFY(!DBM->Connected());
    QVERIFY(AuftragMain->findChild<QWidget *>("pClose")->isVisible());
}

void TstMainWindow::menuBar_data()
{
    QTest::addColumn<QString>("menu");
    // The ampersand in a text marks its accelerator letter.
    QTest::addColumn<QStringList>("items"); // visible items in order, "-" a separator
    QTest::newRow("Datei") << "mnDatei"
                           << QStringList{"&Öffnen...", "DB &schliessen", "Bac&kup Datenbank...",
                                          "&Restore Datenbank...", "Datenbank reor&ganisieren", "-",
                                          "&Farbe wählen...", "&Portable Version erstellen",
                                          "&Drucker einrichten...", "-", "&Beenden"};
    QTest::newRow("Bearbeiten") << "mnBearbeiten"
                                << QStringList{"&Rechnung", "Rechnung &suchen", "&Artikel", "A&dresse",
                                               "&MwSt", "&Firma", "&Layout"};
    QTest::newRow("Ausgabe") << "mnAusgabe"
                             << QStringList{"Rechnung &Vorschau", "Rechnung &drucken", "&PDF erstellen"};
    QTest::newRow("Extras") << "mnExtras" << QStringList{"&Einstellung..."};
    QTest::newRow("Hilfe") << "mnHilfe"
                           << QStringList{"Home&page", "&Support", "&Update überprüfen...", "&Info..."};
}

void TstMainWindow::menuBar()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    QStringList shown;
    // Hidden actions are skipped and separators become "-", so the list compares directly with the
    // row's expected list.
    for (QAction *a : AuftragMain->menu(menu)->actions())
        if (a->isVisible())
            shown.append(a->isSeparator() ? QString("-") : a->text());
    QCOMPARE(shown, items);
    QStringList titles;
    for (QAction *a : AuftragMain->menuBar()->actions())
        titles.append(a->text());
    // The menu bar titles are the same for every row and are checked on each run.
    QCOMPARE(titles, QStringList({"&Datei", "&Bearbeiten", "&Ausgabe", "&Extras", "&Hilfe"}));
}

void TstMainWindow::everyShownItemHasItsCommand()
{
    // The command table is the list of known names: none lost, none added, none in two rows.
    QStringList expected = {"acExit", "btExit", "acOpen", "btOpen", "acClose", "mnBackup", "mnRestore",
                            "mnReorg", "mnPortable", "mnOptions", "mnColor", "mnPrinterSetup", "mnPreview",
                            "mnPrint", "mnPdf", "mnUpdate", "mnInfo", "btInfo", "mnHomepage", "mnSupport",
                            "mnSearch"};
    // Sorting both lists makes the comparison ignore order but still catch duplicates, because a
    // repeated name leaves an extra entry that breaks equality.
    QStringList words = TAuftragMain::commandWords();
    expected.sort();
    words.sort();
    QCOMPARE(words, expected);
    // Every item the menu shows has a command, or brings its page to the front.
    const QStringList pages = {"mnAuftrag", "mnArticle", "mnAdresse", "mnMwst", "mnFirma", "mnLayout"};
    int items = 0;
    for (const char *menu : {"mnDatei", "mnBearbeiten", "mnAusgabe", "mnExtras", "mnHilfe"})
        for (QAction *a : AuftragMain->menu(menu)->actions())
            if (a->isVisible() && !a->isSeparator()) {
                // The != acts as exclusive or: each shown item must be either a command word or a
                // page item, never both and never neither.
                QVERIFY2(words.contains(a->objectName()) != pages.contains(a->objectName()),
                         qPrintable(a->objectName()));
                ++items;
            }
    // Visible non-separator items are 9 in File, 7 in Edit, 3 in Output, 1 in Extras and 4 in
    // Help, which gives 24.
    QCOMPARE(items, 24);
}

void TstMainWindow::accelerators()
{
    // Every menu and every item, hidden ones too, has a letter of its own within its menu.
    auto lettersOf = [](const QList<QAction *> &actions) {
        QStringList letters;
        for (QAction *a : actions)
            if (!a->isSeparator()) {
                const QString letter = QKeySequence::mnemonic(a->text()).toString();
                QVERIFY2(!letter.isEmpty(), qPrintable(a->text()));
                QVERIFY2(!letters.contains(letter), qPrintable(a->text()));
                letters.append(letter);
            }
    };
    // The menu titles form one list, and then each menu's actions, hidden ones included, are
    // checked as a list of their own.
    lettersOf(AuftragMain->menuBar()->actions());
    for (QAction *m : AuftragMain->menuBar()->actions())
        lettersOf(m->menu()->actions());
}

void TstMainWindow::keys()
{
    AuftragMain->show();
    // Key clicks reach the window's shortcuts only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(AuftragMain));
    ScriptedPrompter script;
    // Answering no leaves the database closed; only the question's text is checked.
    script.no();
    QTest::keyClick(AuftragMain, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(script.texts().size(), 1); // Ctrl+O opens
    QVERIFY(script.texts().first().startsWith("Datenbank neu erstellen"));

    DialogScript about;
    about.press("OK");
    QTest::keyClick(AuftragMain, Qt::Key_F1);
    QCOMPARE(about.seen().size(), 1); // F1: who made the program, and its version
    QCOMPARE(about.seen()[0].objectName, QString("TAboutBox"));

    // The about box took the focus, so the main window has to be reactivated before Ctrl+Q can
    // reach it.
    AuftragMain->activateWindow(); // back from the about box
    QVERIFY(QTest::qWaitForWindowActive(AuftragMain));
    QTest::keyClick(AuftragMain, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!AuftragMain->isVisible()); // Ctrl+Q ends
}

// A long heading must never force the window wider. The label elides its text with an ellipsis,
// keeps the full caption in fullText and shows the whole native path as its tooltip.
void TstMainWindow::headingNeverWidens()
{
    const QString deep = m_box->path("Documents/" + QString("Buchhaltung und Rechnungen/").repeated(4) + "auftrag.auf");
    DBM->setFileName(deep);
    AuftragMain->show();
    ScriptedPrompter script;
    script.yes();
    AuftragMain->DbOpen();
    QVERIFY(DBM->Connected());
    QCoreApplication::processEvents(); // the layout takes in the new heading
    // The window keeps its default width even though the full heading would need more room.
    QCOMPARE(AuftragMain->width(), 800);
    AuftragMain->resize(420, 600); // a narrow window, or a small screen
    QCoreApplication::processEvents();
    QCOMPARE(AuftragMain->width(), 420);
    auto *heading = AuftragMain->findChild<ElidedLabel *>("lPgTitle");
    QCOMPARE(heading->fullText(), AuftragMain->windowTitle());
    QVERIFY2(heading->text().contains(QChar(0x2026)), qPrintable(heading->text())); // shortened
    // The drawn text is measured against the label's real contents rectangle, so the elision has
    // to fit the space actually available.
    QVERIFY(heading->fontMetrics().horizontalAdvance(heading->text()) <= heading->contentsRect().width());
    QCOMPARE(heading->toolTip(), QDir::toNativeSeparators(deep)); // the whole path
    AuftragMain->action("acClose")->trigger();
    // Closing puts back the short caption and clears the tooltip.
    QCOMPARE(heading->text(), QString("Kolvane"));
    QCOMPARE(heading->toolTip(), QString());
}

// These actions exist but are not visible, so menuBar never lists them, while accelerators still
// checks their letters.
void TstMainWindow::hiddenItems()
{
    for (const char *hidden : {"mnAuftragsliste", "mnDebitoren", "mnAllePos", "mnStatJahr",
                               "mnStatMonat", "acNew", "mnParameter", "mnIni", "mnEditSettings",
                               "mnTexte"})
        QVERIFY2(!AuftragMain->action(hidden)->isVisible(), hidden);
    // A hidden item still keeps its text and accelerator.
    QCOMPARE(AuftragMain->action("mnAuftragsliste")->text(), QString("Auftrags&liste (gefiltert)"));
}

void TstMainWindow::tabs()
{
    auto *pages = AuftragMain->findChild<QTabWidget *>("PageControl1");
    QStringList visible;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            visible.append(pages->tabText(i));
    QCOMPARE(visible, QStringList({"Rechnung", "Artikel (Datenbank)", "Adresse (Datenbank)",
                                   "MwSt", "Firma", "Layout"}));
    QCOMPARE(pages->currentWidget(), AuftragMain->tab("tabAuftrag"));
    // Each panel exists, including pText, whose tab is hidden.
    for (const char *panel : {"pAuftrag", "pArticle", "pAdr", "pMwst", "pFirma", "pLay", "pText"})
        QVERIFY2(AuftragMain->findChild<QWidget *>(panel), panel);
    QVERIFY(!pages->isTabVisible(pages->indexOf(AuftragMain->tab("tabText"))));
    QVERIFY(!pages->isTabVisible(pages->indexOf(AuftragMain->tab("tabSettings"))));
}

// The closed panel carries the open, info and exit buttons in this order. Info shows the about
// box, and Exit hides the main window.
void TstMainWindow::startButtons()
{
    AuftragMain->show();
    auto *pClose = AuftragMain->findChild<QWidget *>("pClose");
    QStringList captions;
    for (const char *name : {"btOpen", "btInfo", "btExit"}) {
        auto *b = pClose->findChild<TKButton *>(name);
        QVERIFY2(b && b->isVisible(), name);
        captions.append(b->Caption[0]);
    }
    QCOMPARE(captions, QStringList({"Datenbank öffnen", "Info", "Beenden"}));

    DialogScript script;
    script.press("OK");
    QTest::mouseClick(pClose->findChild<TKButton *>("btInfo"), Qt::LeftButton);
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen()[0].objectName, QString("TAboutBox"));

    QTest::mouseClick(pClose->findChild<TKButton *>("btExit"), Qt::LeftButton);
    QVERIFY(!AuftragMain->isVisible());
}

void TstMainWindow::aboutBox()
{
    DialogScript script;
    script.press("OK");
    AuftragMain->action("mnInfo")->trigger();
    QCOMPARE(script.seen().size(), 1);
    const SeenDialog &about = script.seen()[0];
    QCOMPARE(about.caption, QString("Info"));
    // The caption line joins the application name with FileVersion, which must be four
    // dot-separated numbers.
    QVERIFY(about.labels.contains("Kolvane " + FileVersion()));
    QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(FileVersion()).hasMatch());
    bool hasBuildDate = false, hasLink = false;
    for (const QString &l : about.labels) {
        // A label has to contain a date written as two digits, a dot, two digits, a dot and four
        // digits.
        hasBuildDate |= QRegularExpression("\\d\\d\\.\\d\\d\\.\\d{4}").match(l).hasMatch();
        hasLink |= l.contains("href=\"https://www.kolvane.example/\"");
    }
    QVERIFY(hasBuildDate);
    QVERIFY(hasLink);
}

void TstMainWindow::dialogsCentred_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("folder chooser") << "TPathForm";
    QTest::newRow("about box") << "TAboutBox";
}

void TstMainWindow::dialogsCentred()
{
    QFETCH(QString, dialog);
    AuftragMain->show();
    // Starts far off centre, so the check fails if the inspect callback never runs.
    QPoint offset(999, 999);
    DialogScript script;
    script.inspect([&](QDialog &d) { offset = d.geometry().center() - AuftragMain->geometry().center(); });
    if (dialog == "TPathForm") {
        QString folder;
        // The folder starts empty; only the dialog's position is examined.
        PathForm->exec("Ziel für Portable wählen", folder);
    } else {
        AuftragMain->action("mnInfo")->trigger();
    }
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen()[0].objectName, dialog);
    // A total offset of up to 2 pixels is allowed for rounding when a centre falls between pixels.
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString("%1, %2").arg(offset.x()).arg(offset.y())));
}

void TstMainWindow::helpLinks()
{
    // Writes the support address into the sandbox settings; the Support item has to open this
    // address rather than its built-in one.
    IniWrite("Maker", "Support", "https://support.example/kolvane");
    QStringList opened;
    // The handler records each address instead of starting a browser, and it is reset to empty
    // right after the three triggers.
    setShellOpenHandler([&](const QString &t) {
        opened.append(t);
        return true;
    });
    AuftragMain->action("mnHomepage")->trigger();
    AuftragMain->action("mnSupport")->trigger();
    AuftragMain->action("mnUpdate")->trigger();
    setShellOpenHandler({});
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened.mid(0, 2), QStringList({"https://www.kolvane.example/", "https://support.example/kolvane"}));
    // Only the prefix is compared, because the query ends with the program version.
    QVERIFY2(opened[2].startsWith("https://www.kolvane.example/ver.php?id=KVN&e=kolvane&v="), qPrintable(opened[2]));
}

void TstMainWindow::noBrowser_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("address");
    QTest::newRow("Homepage") << "mnHomepage" << "https://www.kolvane.example/";
    // No Support entry is written to the settings in this test, so the item opens the address
    // given in this row.
    QTest::newRow("Support") << "mnSupport" << "https://www.kolvane.example/support/";
    QTest::newRow("Update") << "mnUpdate" << "https://www.kolvane.example/ver.php?id=KVN&e=kolvane&v=";
}

void TstMainWindow::noBrowser()
{
    QFETCH(QString, item);
    QFETCH(QString, address);
    // Returning false makes every open attempt fail.
    setShellOpenHandler([](const QString &) { return false; }); // no browser can be started
    ScriptedPrompter script;
    script.ok();
    AuftragMain->action(item)->trigger();
    setShellOpenHandler({});
    QCOMPARE(script.asked().size(), 1);
    QCOMPARE(script.asked()[0].type, DlgType::Warning);
    const QString text = script.texts()[0];
    // startsWith is used because the update address continues with the version. The message gives
    // the address so the user can open it by hand.
    QVERIFY2(text.startsWith("Es konnte kein Webbrowser gestartet werden.\nBitte öffnen Sie diese Adresse "
                             "selbst:\n\n" + address),
             qPrintable(text));
}

void TstMainWindow::splashClosesWhenMainIsVisible()
{
    Start = new TStart();
    Start->show();
    QCOMPARE(Start->windowTitle(), QString(" Please wait..."));
    // The splash checks every 100 milliseconds.
    QCOMPARE(Start->timer()->interval(), 100);
    // Called directly, so one step happens without waiting for the timer.
    Start->Timer1Timer();
    QCOMPARE(Start->progressBar()->value(), 5); // steps by 5 while the main window is hidden
    QVERIFY(Start->isVisible());
    AuftragMain->show();
    // QTRY_VERIFY keeps processing events, so the timer fires with the main window visible; the
    // check passes only once that path sets the global Start back to null.
    QTRY_VERIFY(Start == nullptr); // closed and released by its timer
}

void TstMainWindow::automaticNumberingSetting()
{
    // Automatic numbering is off by default, both on the window property and on the database
    // module.
    QCOMPARE(AuftragMain->property("RechNr").toBool(), false);
    QVERIFY(!DBM->autoNumber);
    // The setting takes effect through CreateWindows, so the windows are rebuilt after it is
    // written.
    DestroyWindows();
    // The entry is written with an empty section and the value 1, which the recreated window reads
    // as true.
    IniWrite({}, "RechNr", "1");
    CreateWindows();
    QCOMPARE(AuftragMain->property("RechNr").toBool(), true);
    QVERIFY(DBM->autoNumber);
}

// Generates main, which runs each private slot in order, with init before and cleanup after every
// test and every data row.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
