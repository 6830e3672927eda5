/*
 * Builds the invoice page directly on PageForm. It has a title bar with print buttons, a tool bar,
 * the invoice header bound to DBM->dbAuftrag, and the positions grid over DBM->aPos with an edit
 * strip above it bound to DBM->dbPos. Two drop panels hold further commands. Most buttons go
 * through wire(), which calls btClick or btNewClick by object name inside RunGuarded. The
 * constructor sends state changes of both sources to dsAuftragStateChange and changes of the
 * stored Total to eTotalChange. It also registers updaters, which the destructor removes again.
 */
#include "tformauftrag.h"

#include "dbcontrols.h"
#include "editrows.h"
#include "errors.h"
#include "numbers.h"
#include "panelcontrols.h"
#include "slidepanel.h"
#include "tbtdlg.h"
#include "tdbframe.h"
#include "tdbm.h"
#include "tkbutton.h"
#include "tkpanel.h"
#include "toolbar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFormAuftrag *FormAuftrag = nullptr;

namespace {
// The grid's columns, also used as its export field list.
const QString kPositionColumns = "Menge,Einheit,ArtikelNr,MwStC,Bezeichnung,Preis,Total";
// Seven rows of 26 plus 10 pixels gives 192.
constexpr int kHeaderHeight = 7 * kRowStep + 10;
constexpr int kStripRows = 44; // the labels and edits of the strip above the text

// SP_CustomBase works as a "no icon" marker here: with it the button shows text, and any other
// value shows that standard icon.
QToolButton *smallButton(QWidget *parent, const QString &name, const QString &hint, const QString &text,
                         QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(b->style()->standardIcon(icon));
    else
        b->setText(text);
    b->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    return b;
}

QLabel *stripLabel(QWidget *p, const QString &name, const QString &text, int x, int width)
{
    auto *l = new QLabel(text, p);
    l->setObjectName(name);
    // Strip labels sit at y = 2 and are 16 high, just above the edits at y = 18.
    l->setGeometry(x, 2, width, 16);
    return l;
}

TKButton *gradientButton(QWidget *bar, const QString &name, const QString &caption, const QString &hint = {})
{
    TKButton *b = AddToolButton(bar, name, caption);
    // The program says "Rechnung" where the captions say "Auftrag": room for the longer word.
    if (caption.contains("Auftrag"))
        b->setFixedWidth(b->getTextWidth(QString(caption).replace("Auftrag", "Rechnung")) + 24);
    // A hint, when given, serves as both the tooltip and the accessible name.
    if (!hint.isEmpty()) {
        b->setToolTip(hint);
        b->setAccessibleName(hint);
    }
    return b;
}
} // namespace

TFormAuftrag::TFormAuftrag(QWidget *parent) : PageForm(parent)
{
    setObjectName("TFormAuftrag");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The build order sets the widget order; the four parts are added to the layout only after all
    // of them exist.
    buildTop();
    buildToolBar();
    buildHeader();
    buildPositions();
    layout->addWidget(pTop);
    layout->addWidget(pTool);
    layout->addWidget(pAuftragFormx);
    layout->addWidget(pPos, 1);
    // A narrow window cuts the bars and the grid on the right rather than growing wider.
    for (QWidget *w : {pTop, pTool, pPos->findChild<QWidget *>("pPosTool"), static_cast<QWidget *>(fPos)})
        w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
    // The drop panels are children of the page but not of its layout, so they float over the other
    // parts.
    buildPanels();
    addFieldButtons();
    // Needs edArtNr and edAdrNr from buildHeader and buildPositionStrip, so it runs after them.
    watchTypedNumbers();
    connect(&DBM->dbAuftrag, &db::DataSource::stateChanged, this, [this] { dsAuftragStateChange(); });
    // Both data sources' state changes go to the one handler, which sees both datasets.
    connect(&DBM->dbPos, &db::DataSource::stateChanged, this, [this] { dsAuftragStateChange(); });
    // The total follows the stored amounts, which the rules change behind the edits' backs.
    connect(&DBM->dbAuftrag, &db::DataSource::dataChanged, this, [this](db::Field *field) {
        // A null field means the whole record changed, for example on scrolling, and is handled
        // like a change of Total.
        if (!field || field->name().compare("Total", Qt::CaseInsensitive) == 0)
            eTotalChange();
    });
    connect(&DBM->dbAuftrag, &db::DataSource::rowChanged, this, [this] { eTotalChange(); });
    connect(&DBM->dbAuftrag, &db::DataSource::layoutChanged, this, [this] { eTotalChange(); });
    // Called once at the start so the page matches the sources' current state.
    dsAuftragStateChange();
}

TFormAuftrag::~TFormAuftrag()
{
    // The data module outlives the pages; its data sources must not call into a page gone.
    if (DBM) {
        // These are the handles watchTypedNumbers stored.
        DBM->dbPos.removeUpdater(m_posUpdater);
        DBM->dbAuftrag.removeUpdater(m_auftragUpdater);
    }
}

void TFormAuftrag::watchTypedNumbers()
{
    // The address number's key events pass through this page's eventFilter.
    edAdrNr->installEventFilter(this);
    // textEdited is emitted only for user input, never for text set from the binding, so typed
    // marks real typing only.
    connect(edArtNr, &QLineEdit::textEdited, this, [this] { m_artNr.typed = true; });
    connect(edAdrNr, &QLineEdit::textEdited, this, [this] { m_adrNr.typed = true; });
    // Another record made current (the navigator's buttons leave the focus in the field) notes
    // its number, so leaving the field later copies nothing over that record.
    connect(&DBM->dbPos, &db::DataSource::dataChanged, this, [this](db::Field *field) {
        // A null field in Browse state is a change of record, not a field edit.
        if (!field && DBM->aPos.state() == db::DatasetState::Browse) {
            m_artNr.note(edArtNr->text());
        }
    });
    connect(&DBM->dbAuftrag, &db::DataSource::dataChanged, this, [this](db::Field *field) {
        if (!field && DBM->aAuftrag.state() == db::DatasetState::Browse) {
            m_adrNr.note(edAdrNr->text());
        }
    });
    // Run after the edits have written their input (their bindings were made first).
    m_posUpdater = DBM->dbPos.addUpdater([this] { takeOverTypedArticle(true); });
    m_auftragUpdater = DBM->dbAuftrag.addUpdater([this] { takeOverTypedAddress(true); });
}

void TFormAuftrag::wire(QObject *button, const QString &name)
{
    // name is captured by value, so each button keeps its own name for the dispatch.
    auto run = [this, name] {
        RunGuarded([this, name] {
            // The two new-invoice variants go to btNewClick together with their name; every other
            // name goes to btClick.
            if (name == "btNewLeer" || name == "btNewAdr")
                btNewClick(name);
            else
                btClick(name);
        });
    };
    // TKButton is checked first; any object that is neither a TKButton nor a QAbstractButton gets
    // no connection.
    if (auto *k = qobject_cast<TKButton *>(button))
        connect(k, &TKButton::clicked, this, run);
    else if (auto *a = qobject_cast<QAbstractButton *>(button))
        connect(a, &QAbstractButton::clicked, this, run);
}

void TFormAuftrag::buildTop()
{
    pTop = new QWidget(this);
    pTop->setObjectName("pTop");
    auto *l = new QHBoxLayout(pTop);
    l->setContentsMargins(8, 4, 8, 2);
    lTitle = new QLabel("Rechnung", pTop);
    lTitle->setObjectName("lTitle");
    QFont f = lTitle->font();
    // The title is 1.4 times the normal size and bold.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    lTitle->setFont(f);
    l->addWidget(lTitle);
    l->addStretch(1);
    const struct {
        QPushButton **button;
        const char *name, *caption;
    } buttons[] = {{&btPrintX, "btPrintX", "&Drucken"}, {&btPreviewX, "btPreviewX", "&Vorschau"},
                   {&btPDFX, "btPDFX", "&PDF erstellen"}};
    // Each entry creates a button through its pointer, names it, keeps it out of the tab order,
    // and wires it by that name.
    for (const auto &b : buttons) {
        *b.button = new QPushButton(QString::fromUtf8(b.caption), pTop);
        (*b.button)->setObjectName(b.name);
        (*b.button)->setFocusPolicy(Qt::ClickFocus);
        l->addWidget(*b.button);
        wire(*b.button, b.name);
    }
}

void TFormAuftrag::buildToolBar()
{
    pTool = MakeToolBar(this);
    btNew = gradientButton(pTool, "btNew", "Neuer Auftrag");
    btDel = gradientButton(pTool, "btDel", "Auftrag löschen");
    btTool = gradientButton(pTool, "btTool", "Drucken / Tools");
    btSearch = gradientButton(pTool, "btSearch", "Auftrag suchen");
    btRefresh = gradientButton(pTool, "btRefresh", "Aktualisieren", "Refresh");
    btExit = gradientButton(pTool, "btExit", "Schliessen", "Schliessen");
    // The buttons are wired by their object names, which btClick compares.
    for (TKButton *b : {btNew, btDel, btTool, btSearch, btRefresh, btExit})
        wire(b, b->objectName());
}

void TFormAuftrag::buildHeader()
{
    db::DataSource *src = &DBM->dbAuftrag;
    pAuftragFormx = new QWidget(this);
    QWidget *p = pAuftragFormx;
    p->setObjectName("pAuftragFormx");
    p->setFixedHeight(kHeaderHeight);
    const int lw = 150, x = 160;

    PlaceLabel(p, "lTitel", "Titel", 8, RowTop(0), lw);
    dbTitelCom1 = new QComboBox(p);
    dbTitelCom1->setObjectName("dbTitelCom1");
    dbTitelCom1->setGeometry(x, RowTop(0), 180, kRowHeight);
    // The title is chosen from aTitel's "Text" column.
    BindDbLookupCombo(dbTitelCom1, src, "Titel", &DBM->aTitel, "Text", "Text");
    btTitle = smallButton(p, "btTitle", "Titel", "...");
    btTitle->setGeometry(x + 184, RowTop(0), 26, kRowHeight);
    wire(btTitle, "btTitle");
    PlaceLabel(p, "lAuftrNr", "AuftrNr", x + 222, RowTop(0), 50);
    DBText2 = new QLabel(p);
    DBText2->setObjectName("DBText2");
    DBText2->setGeometry(x + 272, RowTop(0), 63, kRowHeight);
    DBText2->setFrameShape(QFrame::StyledPanel);
    DBText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The order number is shown right-aligned in a bound label, so it cannot be typed over.
    BindDbControl(DBText2, src, "AuftrNr");

    PlaceLabel(p, "lRech", "RgNr/ ZusatzNr/ Anrede", 8, RowTop(1), lw);
    // The rows end at x + 335 = 495; the number button at x + 309 ends there too.
    edRech = PlaceDbEdit(p, "edRech", src, "Rechnung", x, RowTop(1), 70);
    edAuftrZNr = PlaceDbEdit(p, "edAuftrZNr", src, "AuftrZNr", x + 74, RowTop(1), 80);
    edAnrede = PlaceDbEdit(p, "edAnrede", src, "Anrede", x + 158, RowTop(1), 119);
    btRechNr = smallButton(p, "btRechNr", "Rechnung Nr. einfügen", "Nr");
    btRechNr->setGeometry(x + 309, RowTop(1), 26, kRowHeight);
    wire(btRechNr, "btRechNr");

    PlaceLabel(p, "lAdrNr", "AdrNr/ Firma", 8, RowTop(2), lw);
    edAdrNr = PlaceDbEdit(p, "edAdrNr", src, "AdrNr", x, RowTop(2), 70);
    edFirma = PlaceDbEdit(p, "edFirma", src, "Firma", x + 74, RowTop(2), 203);
    btAdrToAufNr = smallButton(p, "btAdrToAufNr", "Adresse neu übertragen", {}, QStyle::SP_BrowserReload);
    btAdrToAufNr->setGeometry(x + 280, RowTop(2), 26, kRowHeight);
    // Connected directly to its own handler, not through wire().
    connect(btAdrToAufNr, &QToolButton::clicked, this, [this] { RunGuarded([this] { btAdrToAufNrClick(); }); });
    btAdrCopy = smallButton(p, "btAdrCopy", "Adresse in Zwischenablage", {}, QStyle::SP_FileDialogDetailedView);
    btAdrCopy->setGeometry(x + 309, RowTop(2), 26, kRowHeight);
    wire(btAdrCopy, "btAdrCopy");

    PlaceLabel(p, "lVorname", "Vorname/Name", 8, RowTop(3), lw);
    edVorname = PlaceDbEdit(p, "edVorname", src, "Vorname", x, RowTop(3), 140);
    edName = PlaceDbEdit(p, "edName", src, "Name", x + 144, RowTop(3), 191);
    PlaceLabel(p, "lZusatz", "Zusatz", 8, RowTop(4), lw);
    edZusatz = PlaceDbEdit(p, "edZusatz", src, "Zusatz", x, RowTop(4), 335);
    PlaceLabel(p, "lStrasse", "Strasse", 8, RowTop(5), lw);
    edStrasse = PlaceDbEdit(p, "edStrasse", src, "Strasse", x, RowTop(5), 335);
    PlaceLabel(p, "lLand", "Land/ PLZ/ Ort", 8, RowTop(6), lw);
    edLand = PlaceDbEdit(p, "edLand", src, "Land", x, RowTop(6), 50);
    edPLZ = PlaceDbEdit(p, "edPLZ", src, "PLZ", x + 54, RowTop(6), 66);
    edOrt = PlaceDbEdit(p, "edOrt", src, "Ort", x + 124, RowTop(6), 211);

    // The detail tabs: only "Datum/Text" is shown.
    const int rx = x + 347;
    pcDetail = new QTabWidget(p);
    pcDetail->setObjectName("pcDetail");
    pcDetail->setGeometry(rx, 2, 285, RowTop(5) - 2);
    auto *tab = new QWidget;
    tab->setObjectName("tabDatumText");
    pcDetail->addTab(tab, "Datum/Text");
    PlaceLabel(tab, "lDatum", "Datum", 6, 6, 60);
    eDatumRg = PlaceDbEdit(tab, "eDatumRg", src, "Datum", 92, 6, 100);
    PlaceLabel(tab, "lDatErl", "Erledigt", 6, RowTop(1), 60);
    eDatErlRg = PlaceDbEdit(tab, "eDatErlRg", src, "DatErl", 92, RowTop(1), 100);
    DBMemo1 = PlaceDbMemo(tab, "DBMemo1", src, "Text", QRect(6, RowTop(2), 269, 66));
    pcDetail->setCurrentIndex(0);

    PlaceLabel(p, "lTotalCaption", "Total", rx, RowTop(5) + 4, 45);
    // The total is shown in this label; the bound edit below stays hidden.
    lTotal = new QLabel(p);
    lTotal->setObjectName("lTotal");
    lTotal->setGeometry(rx + 48, RowTop(5) + 2, 150, kRowHeight + 4);
    lTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lTotal->setFrameShape(QFrame::StyledPanel);
    QFont tf = lTotal->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.2);
    lTotal->setFont(tf);
    eTotal = PlaceDbEdit(p, "eTotal", src, "Total", rx + 48, RowTop(5) + 2, 150);
    eTotal->hide();
    // Even hidden, the bound edit still reports changes of the stored Total through its text.
    connect(eTotal, &QLineEdit::textChanged, this, [this] { eTotalChange(); });
    btSumme = smallButton(p, "btSumme", "Neu berechnen", "=");
    btSumme->setGeometry(rx + 202, RowTop(5) + 4, 26, kRowHeight);
    wire(btSumme, "btSumme");

    auto *okBar = new QWidget(p);
    okBar->setObjectName("pOk");
    okBar->setGeometry(rx, RowTop(6) + 4, 285, 30);
    auto *okLayout = new QHBoxLayout(okBar);
    okLayout->setContentsMargins(0, 0, 0, 0);
    okLayout->addStretch(1);
    btOk = AddToolButton(okBar, "btOk", "Ok");
    btOk->setFixedWidth(90);
    btCancel = AddToolButton(okBar, "btCancel", "Abbrechen");
    btCancel->setFixedWidth(90);
    // The buttons stand right-aligned: the stretch AddToolButton keeps at the end moves left.
    delete okLayout->takeAt(okLayout->count() - 1);
    wire(btOk, "btOk");
    wire(btCancel, "btCancel");
}

void TFormAuftrag::buildPositions()
{
    pPos = new QWidget(this);
    pPos->setObjectName("pPos");
    auto *outer = new QVBoxLayout(pPos);
    outer->setContentsMargins(4, 0, 4, 4);
    outer->setSpacing(2);

    auto *bar = MakeToolBar(pPos);
    bar->setObjectName("pPosTool");
    lPositionen = new QLabel("Positionen", bar);
    lPositionen->setObjectName("lPositionen");
    QFont f = lPositionen->font();
    f.setBold(true);
    lPositionen->setFont(f);
    // The bar's layout is cast to QHBoxLayout; inserting at 0 and 1 puts the caption and a
    // 12-pixel gap before the buttons.
    static_cast<QHBoxLayout *>(bar->layout())->insertWidget(0, lPositionen);
    static_cast<QHBoxLayout *>(bar->layout())->insertSpacing(1, 12);
    btPosNew = AddToolButton(bar, "btPosNew", "Neue Position");
    btPosArt = AddToolButton(bar, "btPosArt", "Neu von Artikel");
    // The painted buttons show no mnemonic: Alt+N and Alt+V press them.
    for (const auto &[button, key] : {std::pair{btPosNew, Qt::Key_N}, std::pair{btPosArt, Qt::Key_V}}) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | key), this);
        connect(shortcut, &QShortcut::activated, button, &TKButton::Click);
        // The tooltip adds the key, for example " (Alt+N)", after the caption.
        button->setToolTip(button->Caption[0] + " (Alt+" + QKeySequence(key).toString() + ")");
    }
    btPosChg = AddToolButton(bar, "btPosChg", "Position verschieben");
    btPosToArt = AddToolButton(bar, "btPosToArt", "Position -> Artikel");
    for (TKButton *b : {btPosNew, btPosArt, btPosChg, btPosToArt})
        wire(b, b->objectName());
    outer->addWidget(bar);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(2);
    // Both arrow columns, one on each side of the grid, call the same btUpClick and btDownClick.
    auto arrows = [this](QToolButton *&up, QToolButton *&down, const QString &suffix) {
        auto *column = new QVBoxLayout;
        up = smallButton(pPos, "btUp" + suffix, "Auf", {}, QStyle::SP_ArrowUp);
        down = smallButton(pPos, "btDown" + suffix, "Ab", {}, QStyle::SP_ArrowDown);
        for (QToolButton *b : {up, down}) {
            b->setFixedSize(24, 40);
            column->addWidget(b);
        }
        column->addStretch(1);
        connect(up, &QToolButton::clicked, this, [this] { RunGuarded([this] { btUpClick(); }); });
        connect(down, &QToolButton::clicked, this, [this] { RunGuarded([this] { btDownClick(); }); });
        return column;
    };
    middle->addLayout(arrows(btUp, btDown, {}));
    fPos = new TDBFrame(pPos);
    fPos->setObjectName("PosGrid");
    fPos->exec(&DBM->aPos, kPositionColumns);
    fPos->ReadOnly(false);
    fPos->GridMut(false); // edited in the strip above the grid, never in place
    // Export is limited to the columns the grid shows.
    fPos->DBNavi->ExportFelder = kPositionColumns;
    fPos->DBNavi->setAct("r,fil,Dup,Delx,Post,Can");
    fPos->LoadPos();
    middle->addWidget(fPos, 1);
    middle->addLayout(arrows(btUp1, btDown1, "1"));
    outer->addLayout(middle, 1);
    // Needs fPos, because the strip is placed in fPos->PanelTop.
    buildPositionStrip();
}

void TFormAuftrag::buildPositionStrip()
{
    db::DataSource *src = &DBM->dbPos;
    pAufPos = new QWidget(fPos->PanelTop);
    QWidget *p = pAufPos;
    p->setObjectName("pAufPos");
    // The edits sit at y = 18, below the labels at y = 2.
    const int y = 18;
    const struct {
        QLineEdit **edit;
        const char *name, *field, *label;
        int x, w;
    } edits[] = {{&edMenge, "edMenge", "Menge", "Menge", 4, 50},
                 {&edEinheit, "edEinheit", "Einheit", "Einheit", 58, 50},
                 {&edArtNr, "edArtNr", "ArtikelNr", "ArtikelNr", 112, 85},
                 {&edBez, "edBez", "Bezeichnung", "Bezeichnung", 265, 200},
                 {&edPreis, "edPreis", "Preis", "Preis", 469, 75},
                 {&edRabatt, "edRabatt", "Rabatt", "Rabatt%", 548, 50},
                 {&edTotal, "edTotal", "Total", "Total", 602, 80}};
    for (const auto &e : edits) {
        stripLabel(p, QString("l") + e.field, e.label, e.x, e.w);
        *e.edit = PlaceDbEdit(p, e.name, src, e.field, e.x, y, e.w);
    }
    for (QLineEdit *num : {edMenge, edPreis, edRabatt, edTotal})
        num->setAlignment(Qt::AlignRight);
    // The VAT combo at 201 fills the gap between ArtikelNr (ends at 197) and Bezeichnung (starts
    // at 265).
    stripLabel(p, "lMwStC", "MwStC", 201, 60);
    edMwSt = new QComboBox(p);
    edMwSt->setObjectName("edMwSt");
    edMwSt->setGeometry(201, y, 60, kRowHeight);
    // The popup is 200 wide against the box's 60, so the code, rate and text fit.
    edMwSt->view()->setMinimumWidth(200);
    edMwSt->installEventFilter(this);
    BindDbLookupCombo(edMwSt, src, "MwstC", &DBM->aMwst, "MwStC", "MwStC;Satz;MwStText");
    edArtNr->installEventFilter(this);

    llText = new QLabel("<a href=\"#\">Text</a>", p);
    llText->setObjectName("llText");
    llText->setGeometry(4, kStripRows + 2, 50, 16);
    llText->setToolTip("Text bearbeiten");
    connect(llText, &QLabel::linkActivated, this, [this] { RunGuarded([this] { llTextClick(); }); });
    ePosText1 = PlaceDbMemo(p, "ePosText1", src, "Text", QRect(58, kStripRows, 407, 3 * kExtraStep - 2));

    pField = new QWidget(p);
    pField->setObjectName("pField");
    // pField stays hidden and empty; the extra fields are placed on the strip itself.
    pField->hide();
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        // Field i is at kStripRows + i * kExtraStep, beside the memo; each label sits 3 pixels
        // higher than its edit.
        lFeld[i] = PlaceLabel(p, "lFeld" + n, "Feld" + n, 469, kStripRows + i * kExtraStep - 3, 70);
        eFeld[i] = PlaceDbEdit(p, "eFeld" + n, src, "Feld" + n, 541, kStripRows + i * kExtraStep, 141);
    }
    // At a fixed place, not in a layout: a narrow window cuts the strip rather than widening.
    p->setGeometry(0, 0, 686, kStripRows + 3 * kExtraStep + 2);
    // The strip's width of 686 reaches the right edge of edTotal (602 + 80) plus 4; PanelTop takes
    // the strip's height.
    fPos->PanelTop->setFixedHeight(p->height());
    fPos->PanelTop->show();
}

void TFormAuftrag::buildPanels()
{
    pNewPanel = MakeDropPanel(this, "pNewPanel");
    btNewLeer = AddDropButton(pNewPanel, "btNewLeer", "Neuer Auftrag leer");
    btNewAdr = AddDropButton(pNewPanel, "btNewAdr", "Neuer Auftrag von Adresse");
    pTools = MakeDropPanel(this, "pTools");
    btPreview = AddDropButton(pTools, "btPreview", "Vorschau");
    btPDF = AddDropButton(pTools, "btPDF", "PDF erstellen");
    btPrint = AddDropButton(pTools, "btPrint", "Drucken");
    btCalc = AddDropButton(pTools, "btCalc", "Rechner");
    btAufToAdr = AddDropButton(pTools, "btAufToAdr", "Auftrag -> Adresse", "In Adress DB übertragen");
    btAdrToAuf = AddDropButton(pTools, "btAdrToAuf", "Adresse -> Auftrag", "Adresse neu zuweisen");
    btPrSetup = AddDropButton(pTools, "btPrSetup", "Drucker einrichten");
    btVCard = AddDropButton(pTools, "btVCard", "Adresse VCard");
    // Every button of both panels is wired by its object name.
    for (TKPanel *panel : {pNewPanel, pTools})
        for (TKButton *b : panel->findChildren<TKButton *>())
            wire(b, b->objectName());
}

void TFormAuftrag::addFieldButtons()
{
    // The buttons belong to the one option dialog of the program; a page made again must not
    // add a second set.
    if (!BtDlg || BtDlg->rData("eDatumRg"))
        return;
    BtDlg->Add(eDatumRg, "cal;l");
    BtDlg->Add(eDatErlRg, "cal;l");
}

QStringList TFormAuftrag::shownExtraFields() const
{
    // Uses isHidden, which is true only for explicitly hidden widgets, so the answer holds while
    // the page itself is not shown; for example, with Feld1 and Feld3 shown it gives "Feld1",
    // "Feld3".
    QStringList shown;
    for (int i = 0; i < 3; ++i)
        if (!eFeld[i]->isHidden())
            shown << "Feld" + QString::number(i + 1);
    return shown;
}

void TFormAuftrag::eTotalChange()
{
    const db::Dataset &ds = DBM->aAuftrag;
    // With no open table or no invoice, the label is emptied instead of showing an amount.
    const bool shown = ds.active() && !ds.isEmpty();
    // Read from the field, not from the edit's text: the number itself, whatever its format.
    lTotal->setText(shown ? AmountText(ds.fieldByName("Total")->asFloat()) : QString());
}
