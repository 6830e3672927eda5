/*
 * Builds and runs the program's main window: a title label, a start panel of gradient buttons
 * shown while no database is open, and a tab control of pages shown once one is. Menu items and
 * start buttons are looked up by object name in one command table. Items with no command but a
 * page in tabOfItem bring that page to the front instead. Page forms are embedded into tabs by
 * setPageForm and are told when a database opens (opened), when their tab is entered while
 * connected (init) and when it is left (form_exit). Before the database closes, whether from the
 * menu, by opening another file or by closing the window, mayCloseDatabase lets the current page
 * finish and asks before dropping unsaved edits.
 */
#include "tauftragmain.h"
#include "tdbframe.h"

#include "commandtable.h"
#include "errors.h"
#include "files.h"
#include "globals.h"
#include "makerinfo.h"
#include "messages.h"
#include "numbers.h"
#include "paths.h"
#include "settingsfile.h"
#include "taboutbox.h"
#include "texts.h"
#include "templateeditor.h"
#include "dialogdriver.h"
#include "elidedlabel.h"
#include "tdateidlg.h"
#include "tdbm.h"
#include "pageform.h"
#include "tbtdlg.h"
#include "windowhelpers.h"
#include "tformres.h"
#include "tfpr.h"
#include "tfrep.h"
#include "tformsearch.h"
#include "tfoption.h"
#include "startimages.h"
#include "tkbtform.h"
#include "tkbutton.h"
#include "tskin.h"
#include "twebinfo.h"
#include "updatecheck.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TAuftragMain *AuftragMain = nullptr;

namespace {
// The "Bearbeiten" items that bring a page to the front.
QString tabOfItem(const QString &item)
{
    // Maps Bearbeiten item names to tab names. Any other name gives an empty string, which acExec
    // takes as "no page".
    static const QHash<QString, QString> tabs = {
        {"mnAuftrag", "tabAuftrag"}, {"mnArticle", "tabArticle"}, {"mnAdresse", "tabAdresse"},
        {"mnMwst", "tabMwst"},       {"mnFirma", "tabFirma"},     {"mnLayout", "tabLay"},
    };
    return tabs.value(item);
}
} // namespace

// The order matters: the actions, menus and tabs must exist before FormCreate looks them up by
// name to hide, rename and select them.
TAuftragMain::TAuftragMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName("TAuftragMain");
    buildClientArea();
    buildMenu();
    FormCreate();
}

void TAuftragMain::buildClientArea()
{
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    lPgTitle = new ElidedLabel(client); // a long path never widens the window
    lPgTitle->setObjectName("lPgTitle");
    QFont f = lPgTitle->font();
    f.setPointSize(14);
    f.setBold(true);
    lPgTitle->setFont(f);
    lPgTitle->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(lPgTitle);

    pClose = new QWidget(client);
    pClose->setObjectName("pClose");
    auto *closeLayout = new QHBoxLayout(pClose);
    closeLayout->setContentsMargins(20, 20, 20, 20);
    closeLayout->setSpacing(12);
    closeLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // pClose takes the stretch, so it fills the window while no database is open; ShowPanel hides
    // it once one is.
    layout->addWidget(pClose, 1);

    pOpen = new QWidget(client);
    pOpen->setObjectName("pOpen");
    new QHBoxLayout(pOpen);
    layout->addWidget(pOpen);

    // The template of the start buttons; never shown itself.
    ImageListX = MakeStartImages();
    // btDf is the template the start buttons are cloned from (kbtForm->BtClone in CreaButtons). It
    // stays hidden, and its 161 by 68 size becomes each clone's fixed size.
    btDf = new TKButton(client);
    btDf->setObjectName("btDf");
    btDf->resize(161, 68);
    btDf->setContentsMargins(6, 6, 6, 6);
    btDf->PicCenter = true;
    btDf->DownOnClick = 2;
    btDf->ButtonKind = TKButtonKind::kkRounded;
    btDf->RoundedWidth = btDf->RoundedHeight = 12;
    btDf->Color2[0] = QColor(255, 255, 255);
    btDf->Gradient[0] = btDf->Gradient[1] = btDf->Gradient[2] = TKGradient::kgBottomToTop;
    btDf->PenColor[0] = btDf->PenColor[1] = btDf->PenColor[2] = QColor(90, 110, 140);
    btDf->OnDefaultShow = false;
    btDf->OnFocusedShow = true;
    QFont startFont = btDf->font(); // the platform's own UI font
    // A pixel size rather than a point size keeps the button text the same height in pixels
    // whatever the screen resolution.
    startFont.setPixelSize(13);
    startFont.setBold(true);
    btDf->setButtonFont(startFont);
    btDf->hide();

    PageControl1 = new QTabWidget(client);
    PageControl1->setObjectName("PageControl1");
    PageControl1->tabBar()->setMouseTracking(true); // hot-tracking
    addTab("tabAuftrag", "Auftrag", "pAuftrag");
    addTab("tabArticle", "Artikel (Datenbank)", "pArticle");
    addTab("tabAdresse", "Adresse (Datenbank)", "pAdr");
    addTab("tabMwst", "MwSt", "pMwst");
    addTab("tabFirma", "Firma", "pFirma");
    addTab("tabLay", "Layout", "pLay");
    addTab("tabText", "Texte", "pText");
    addTab("tabSettings", "Einstellung", "pSettings");
    layout->addWidget(PageControl1, 1);
    // The previous tab is left before the new one is entered, and m_currentTab is updated in
    // between. Selecting the tab that is already current does not leave it first.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget *entered = PageControl1->widget(index);
        if (m_currentTab && m_currentTab != entered)
            RunGuarded([&] { tabExit(m_currentTab); });
        m_currentTab = entered;
        RunGuarded([&] { tabEnter(entered); });
    });

    setCentralWidget(client);
}

QWidget *TAuftragMain::addTab(const QString &tabName, const QString &caption,
                              const QString &panelName)
{
    // Each tab holds one panel that fills it without margins. setPageForm later finds that panel
    // as the tab's first direct child widget and embeds the page form there.
    auto *tab = new QWidget(PageControl1);
    tab->setObjectName(tabName);
    auto *tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(tab);
    panel->setObjectName(panelName);
    tabLayout->addWidget(panel);
    PageControl1->addTab(tab, caption);
    m_tabs.insert(tabName, tab);
    return tab;
}

QAction *TAuftragMain::addItem(QMenu *menu, const QString &name, const QString &caption,
                               bool enabled, const QKeySequence &key)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    a->setEnabled(enabled);
    a->setShortcut(key);
    // Every action runs through acExec with itself as sender, so the action's object name alone
    // decides what it does.
    connect(a, &QAction::triggered, this, [this, a] { RunGuarded([&] { acExec(a); }); });
    menu->addAction(a);
    // QHash::insert replaces an earlier entry with the same name; each name used in buildMenu is
    // distinct.
    m_actions.insert(name, a);
    return a;
}

void TAuftragMain::buildMenu()
{
    // Menus are registered by object name like items, so ShowPanel can enable and disable them.
    auto addMenu = [this](const QString &name, const QString &caption) {
        QMenu *m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        m_menus.insert(name, m);
        return m;
    };
    // Items whose work is not in the program yet stay disabled. Every menu and item has its
    // own letter within its menu, hidden items included.
    QMenu *datei = addMenu("mnDatei", "&Datei");
    addItem(datei, "acNew", "&Neu...", false);
    addItem(datei, "acOpen", "&Öffnen...", true, QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(datei, "acClose", "DB &schliessen");
    addItem(datei, "mnBackup", "Bac&kup Datenbank...");
    addItem(datei, "mnRestore", "&Restore Datenbank...");
    addItem(datei, "mnReorg", "Datenbank reor&ganisieren");
    datei->addSeparator();
    addItem(datei, "mnColor", "&Farbe wählen...");
    addItem(datei, "mnPortable", "&Portable Version erstellen");
    addItem(datei, "mnPrinterSetup", "&Drucker einrichten...");
    datei->addSeparator();
    addItem(datei, "acExit", "&Beenden", true, QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *edit = addMenu("mnBearbeiten", "&Bearbeiten");
    addItem(edit, "mnAuftrag", "A&uftrag");
    addItem(edit, "mnSearch", "Auftrag &suchen");
    addItem(edit, "mnArticle", "&Artikel");
    addItem(edit, "mnAdresse", "A&dresse");
    addItem(edit, "mnMwst", "&MwSt");
    addItem(edit, "mnFirma", "&Firma");
    addItem(edit, "mnLayout", "&Layout");
    addItem(edit, "mnParameter", "&Parameter", false);
    addItem(edit, "mnIni", "&Ini", false);
    addItem(edit, "mnEditSettings", "&Einstellung", false);
    addItem(edit, "mnTexte", "&Texte", false);

    QMenu *output = addMenu("mnAusgabe", "&Ausgabe");
    addItem(output, "mnPreview", "Auftrag &Vorschau", false);
    addItem(output, "mnPrint", "Auftrag &drucken", false);
    addItem(output, "mnPdf", "&PDF erstellen", false);
    addItem(output, "mnAuftragsliste", "Auftrags&liste (gefiltert)", false);
    addItem(output, "mnDebitoren", "D&ebitorenliste", false);
    addItem(output, "mnAllePos", "alle P&ositionen", false);
    addItem(output, "mnStatJahr", "Statistik (&Jahr)...", false);
    addItem(output, "mnStatMonat", "Statistik (Jahr, &Monat)...", false);

    QMenu *extras = addMenu("mnExtras", "&Extras");
    addItem(extras, "mnOptions", "&Einstellung...");

    QMenu *help = addMenu("mnHilfe", "&Hilfe");
    addItem(help, "mnHomepage", "Home&page");
    addItem(help, "mnSupport", "&Support");
    addItem(help, "mnUpdate", "&Update überprüfen...");
    addItem(help, "mnInfo", "&Info...", true, QKeySequence(Qt::Key_F1));
}

void TAuftragMain::FormCreate()
{
    resize(800, 600);
    // Every grid of the program stripes records 1, 3, 5, ... in this light blue.
    TDBFrame::OddRowColor = QColor(216, 241, 254);
    // Centres the window on the primary screen's free area by adding the offset between the two
    // centres to the current position. Without a screen the window stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());

    // Automatic invoice numbering; the data module takes it over when it opens a database.
    setProperty("RechNr", IsYes(IniRead({}, "RechNr", "0")));

    setWindowTitle(AppTitle());
    // The title label shows the program title until ShowPanel adds the database path.
    lPgTitle->setFullText(windowTitle());

    // ShowPanel only changes whether items are enabled, never whether they are visible, so these
    // stay hidden.
    for (const char *hidden : {"mnAuftragsliste", "mnDebitoren", "mnAllePos", "mnStatJahr",
                               "mnStatMonat", "acNew", "mnParameter", "mnIni", "mnEditSettings",
                               "mnTexte"})
        m_actions.value(hidden)->setVisible(false);
    // Hiding a tab removes only its button from the bar; the page keeps its index in the tab
    // control.
    PageControl1->setTabVisible(PageControl1->indexOf(m_tabs.value("tabSettings")), false);
    PageControl1->setTabVisible(PageControl1->indexOf(m_tabs.value("tabText")), false);

    // Object names keep the order words (mnAuftrag, tabAuftrag), so lookups by name are unchanged;
    // only the visible texts say Rechnung. The new letter R is unused elsewhere in Bearbeiten.
    m_actions.value("mnAuftrag")->setText("&Rechnung");
    m_actions.value("mnSearch")->setText("Rechnung &suchen");
    m_actions.value("mnPreview")->setText("Rechnung &Vorschau");
    m_actions.value("mnPrint")->setText("Rechnung &drucken");
    PageControl1->setTabText(PageControl1->indexOf(m_tabs.value("tabAuftrag")), "Rechnung");
    // The tab control opens on the invoice page; later switches go through the currentChanged
    // handler, which leaves and enters pages.
    PageControl1->setCurrentWidget(m_tabs.value("tabAuftrag"));
}

void TAuftragMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs on the first show event only; later show events repeat nothing.
    if (!m_shownOnce) {
        m_shownOnce = true;
        RunGuarded([this] { FormShow(); });
    }
}

void TAuftragMain::closeEvent(QCloseEvent *event)
{
    // An edited template is asked about first; cancelling there keeps the program open.
    if (!CloseTemplateEditors()) {
        event->ignore();
        return;
    }
    // What was typed and could not be written is dropped only when the user says so.
    if (!mayCloseDatabase()) {
        event->ignore();
        return;
    }
    // FormClose: the field buttons' registrations go, the database is closed.
    RunGuarded([] {
        if (BtDlg)
            BtDlg->Clear();
        if (DBM)
            DBM->CloseDB();
    });
    QMainWindow::closeEvent(event);
}

void TAuftragMain::FormShow()
{
    if (Skin)
        Skin->Ini(15780518); // sky blue unless the user chose another colour
    if (DateiDlg) {
        DateiDlg->df = ".auf";
        DateiDlg->filter = "Auftrag (*.auf)|*.auf";
    }
    // The user gets an editable copy of the invoice layout once; it is never overwritten.
    if (FPr)
        FPr->SaveAllRep({}, 0, "Auftrag1.fr3");
    // The panel is set before the buttons are made, then set again after the automatic open. The
    // window shows the start panel first and the pages once the data module's file opens.
    ShowPanel();
    CreaButtons();
    if (!WebInfo)
        WebInfo = new TWebInfo(this);
    WebInfo->exec(this, 0); // attached below, reloading every 6 minutes
    // Only an existing file is opened automatically; otherwise the start panel stays for the user
    // to open one.
    if (DBM && QFileInfo::exists(DBM->FileName())) {
        RunGuarded([] { DBM->SetActive(); });
        ShowPanel();
    }
}

void TAuftragMain::CreaButtons()
{
    // Makes repeated calls harmless: once btOpen is in the start panel, the buttons already exist.
    if (pClose->findChild<TKButton *>("btOpen"))
        return;
    kbtForm->BtClone = btDf;
    kbtForm->MonoColor = QColor(128, 0, 0);
    kbtForm->MonoToleranz = 60;
    kbtForm->ImgList = &ImageListX;
    kbtForm->onBtClick = [this](TKButton *b) { RunGuarded([&] { btClick(b->objectName()); }); };
    struct StartButton {
        const char *name;
        const char *caption;
        int image;
    };
    // The image numbers index ImageListX: 1 is the folder, 3 the info sign, 6 the exit sign.
    for (const StartButton &b : {StartButton{"btOpen", "Datenbank öffnen", 1}, StartButton{"btInfo", "Info", 3},
                                 StartButton{"btExit", "Beenden", 6}}) {
        TKButton *button = kbtForm->Add(b.name, QString::fromUtf8(b.caption), pClose, b.image);
        // Each clone takes the template's size as a fixed size, so the layout cannot stretch it.
        button->setFixedSize(btDf->size());
        pClose->layout()->addWidget(button);
        button->show();
    }
    // Every gradient button of the program speaks of invoices ("Rechnung"), not of orders.
    kbtForm->getButtons(nullptr, [](TKButton *b, const QString &) {
        QString caption = b->Caption[0];
        if (!caption.contains("Auftrag"))
            return;
        caption.replace("Neuer Auftrag", "Neue Rechnung").replace("Auftrag", "Rechnung");
        b->setCaption(caption);
    });
}

void TAuftragMain::btClick(const QString &buttonName)
{
    // A button name missing from the command table does nothing.
    if (const Command *run = commands().find(buttonName))
        (*run)(*this);
}

void TAuftragMain::DbOpen()
{
    // The panel shows the state that results, also when opening failed.
    if (!mayCloseDatabase()) // opening closes the file open now
        return;
    // The guard calls ShowPanel when DbOpen returns, also when SetActive throws, so the panel
    // matches whatever state was left.
    const auto show = qScopeGuard([this] { ShowPanel(); });
    DBM->SetActive();
}

bool TAuftragMain::isConnected() const
{
    return DBM && DBM->Connected();
}

void TAuftragMain::ShowPanel()
{
    const bool connected = isConnected();
    pClose->setVisible(!connected);
    pOpen->setVisible(connected);
    PageControl1->setVisible(connected);
    QString caption = AppTitle();
    if (connected)
        caption += " [" + ShortPath(QDir::toNativeSeparators(DBM->FileName()), 60) + "]";
    // Pages are told in tab order, each through its own RunGuarded call.
    if (connected) // every page in the order of the tabs, after a database was opened
        for (int i = 0; i < PageControl1->count(); ++i)
            if (PageForm *page = m_pages.value(PageControl1->widget(i)))
                RunGuarded([page] { page->opened(); });
    setWindowTitle(caption);
    lPgTitle->setFullText(caption);
    // The tooltip carries the full native path, which the title may shorten.
    lPgTitle->setToolTip(connected ? QDir::toNativeSeparators(DBM->FileName()) : QString());
    // Without a database only Datei and Hilfe stay usable; within Datei, Reorg and the output
    // items depend on the connection.
    for (const char *name : {"mnBearbeiten", "mnAusgabe", "mnExtras"})
        m_menus.value(name)->setEnabled(connected);
    for (const char *name : {"mnReorg", "mnPreview", "mnPrint", "mnPdf"})
        m_actions.value(name)->setEnabled(connected);
}

void TAuftragMain::PrinterSetup()
{
    // What is set up here is the printer every report prints on.
    if (!FPr->setPrinter())
        return;
    QPageSetupDialog dialog(&FPr->printer(), this);
    RunDialog(dialog);
}

const CommandTable<TAuftragMain::Command> &TAuftragMain::commands()
{
    using Main = TAuftragMain;
    // The start panel's buttons beside the menu items that do the same.
    static const CommandTable<Command> table = {
        {{"acExit", "btExit"}, [](Main &m) { m.close(); }},
        {{"acOpen", "btOpen"}, [](Main &m) { m.DbOpen(); }},
        {{"acClose"},
         [](Main &m) {
             // Closing asks first, as closing the window does; a refusal keeps the database open.
             if (!m.mayCloseDatabase())
                 return;
             DBM->CloseDB();
             m.ShowPanel();
         }},
        {{"mnBackup"}, [](Main &) { FormRes->DBBackup(); }},
        {{"mnRestore"}, [](Main &) { FormRes->DbRestore(); }},
        {{"mnReorg"}, [](Main &) { FormRes->DbReorg(); }},
        {{"mnPortable"}, [](Main &) { FormRes->PortableCopy(); }},
        {{"mnOptions"}, [](Main &) { fOption->execute(); }},
        {{"mnColor"}, [](Main &) { Skin->execute(); }},
        {{"mnPrinterSetup"}, [](Main &m) { m.PrinterSetup(); }},
        {{"mnPreview"}, [](Main &) { fRep->Pr("v"); }},
        {{"mnPrint"}, [](Main &) { fRep->Pr("p"); }},
        {{"mnPdf"}, [](Main &) { fRep->Pr("e"); }},
        {{"mnUpdate"}, [](Main &) { CheckForUpdate(); }},
        {{"mnInfo", "btInfo"}, [](Main &) { AboutBox->execute(); }},
        {{"mnHomepage"}, [](Main &) { OpenAddress(MakerHomePage()); }},
        {{"mnSupport"}, [](Main &) { OpenAddress(MakerSupportPage()); }},
        {{"mnSearch"},
         [](Main &m) {
             // The search window acts on the invoice page, so that page is brought to the front
             // before the search is shown.
             m.showPage("tabAuftrag");
             if (FormSearch)
                 FormSearch->showSearch();
         }},
    };
    return table;
}

QStringList TAuftragMain::commandWords()
{
    return commands().words();
}

void TAuftragMain::acExec(QAction *sender)
{
    const QString name = sender->objectName();
    // Commands come before tabs: a name found in both would run its command.
    if (const Command *run = commands().find(name))
        (*run)(*this);
    else if (const QString tabName = tabOfItem(name); !tabName.isEmpty())
        showPage(tabName);
}

void TAuftragMain::showPage(const QString &tabName)
{
    if (QWidget *tab = m_tabs.value(tabName))
        PageControl1->setCurrentWidget(tab);
}

void TAuftragMain::setPageForm(const QString &tabName, PageForm *form)
{
    QWidget *tab = m_tabs.value(tabName);
    if (!tab || !form)
        return;
    // The form goes into the tab's panel, its first direct child widget, made in addTab.
    EmbedForm(form, tab->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    m_pages.insert(tab, form);
    // The first embedded form records the current tab if no tab change has set it yet.
    if (!m_currentTab)
        m_currentTab = PageControl1->currentWidget();
}

PageForm *TAuftragMain::pageForm(const QString &tabName) const
{
    // Gives null when the tab is unknown or has no form.
    return m_pages.value(m_tabs.value(tabName));
}

void TAuftragMain::tabEnter(QWidget *tab)
{
    // init runs only while a database is connected; without one, entering a tab does nothing.
    if (PageForm *page = m_pages.value(tab); page && isConnected())
        page->init();
}

void TAuftragMain::tabExit(QWidget *tab)
{
    // form_exit runs whether or not a database is open.
    if (PageForm *page = m_pages.value(tab))
        page->form_exit();
}

bool TAuftragMain::leaveCurrentPage()
{
    // Without a database nothing can be unsaved, so closing may go on.
    if (!DBM || !DBM->Connected())
        return true;
    if (PageForm *page = m_pages.value(m_currentTab))
        RunGuarded([page] { page->leaveBeforeClosing(); });
    return !DBM->HasUnsavedEdits();
}

bool TAuftragMain::mayCloseDatabase()
{
    if (leaveCurrentPage())
        return true;
    const QString question = Tr("main.q_discard", "Eine Eingabe ist nicht gespeichert: sie konnte nicht in die "
                                                  "Datenbank geschrieben werden. Mit dem Schliessen geht sie "
                                                  "verloren.\n\nEingabe verwerfen?");
    // An answer equal to DlgEscape() keeps the edits and the database open. Any other answer
    // cancels the edits and lets closing go on.
    if (DlgBox(question, "t:" + AppTitle() + ";bt:dis,can") == DlgEscape())
        return false;
    DBM->CancelEdits();
    return true;
}

// action, menu and tab give null for an unknown name.
QAction *TAuftragMain::action(const QString &name) const
{
    return m_actions.value(name);
}

QMenu *TAuftragMain::menu(const QString &name) const
{
    return m_menus.value(name);
}

QWidget *TAuftragMain::tab(const QString &name) const
{
    return m_tabs.value(name);
}
