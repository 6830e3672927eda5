/*
 * Builds the layout page: a tool bar that switches between the integrated-report panel and the
 * report-file panel and opens the preview and the letterhead, and below it a scrolled body that
 * holds both panels. The position spin boxes and the second-page choice write straight into
 * DBM->VarForm and check m_loading, so filling them in loadParams does not write the values back.
 * The column editors are bound through m_layout to the parameter model's aLayout dataset and
 * follow its current row. Button and font handlers run through RunGuarded. The constructor ends by
 * loading the parameters and showing the chosen panel, so the page is complete before init runs.
 */
#include "tformlay.h"

#include "colorbox.h"
#include "datasource.h"
#include "dbcontrols.h"
#include "errors.h"
#include "radiogroup.h"
#include "tdbm.h"
#include "tkbutton.h"
#include "toolbar.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

// Starts null; nothing in this file assigns it.
TFormLay *FormLay = nullptr;

namespace {
// The position groups: title, parameter prefix, whether width and height belong to it.
struct PositionGroup {
    // The prefix, joined with X, Y, L or H, gives both the spin box's object name ("eAdrPosX") and
    // the parameter name that its edit writes.
    const char *title, *prefix;
    // Sized groups get width and height as well, so the four groups give 2 + 2 + 4 + 4 = 12 edits,
    // the twelve in positionEdits.
    bool sized;
};
// The order matters: buildPositions appends edits to positionEdits in this order, and loadParams
// pairs them by index with TVarForm::positionNames(), so reordering here would put each loaded
// value into the wrong box.
constexpr PositionGroup kGroups[] = {{"Adresse (Empfänger)", "AdrPos", false},
                                     {"Ort, Datum", "OrtPos", false},
                                     {"Kopfzeile (Absender)", "AbsPos", true},
                                     {"Firmenlogo", "LogoPos", true}};

// A named, right-aligned spin box from 0 to 300 with a " mm" suffix, used for the positions and
// for the column position and length.
QSpinBox *millimetres(QWidget *parent, const QString &name)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, 300);
    s->setSuffix(" mm");
    s->setAlignment(Qt::AlignRight);
    s->setMaximumWidth(s->fontMetrics().horizontalAdvance("300 mm") + 50); // a number, not a line
    return s;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The fonts offered: the three the reports draw with their metric twins first, then the
// machine's.
QStringList fontNames()
{
    QStringList names = {"Arial", "Courier New", "Times New Roman"};
    // Families that are already listed are skipped without regard to case, so a system "arial"
    // does not appear a second time; private families are left out.
    for (const QString &family : QFontDatabase::families())
        if (!names.contains(family, Qt::CaseInsensitive) && !QFontDatabase::isPrivateFamily(family))
            names << family;
    return names;
}
} // namespace

// m_layout wraps the parameter model's aLayout dataset, with this page as its parent; the column
// editors in buildColumns bind to it.
TFormLay::TFormLay(QWidget *parent) : PageForm(parent), m_layout(new db::DataSource(&DBM->VarForm.aLayout, this))
{
    setObjectName("TFormLay");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget *bar = MakeToolBar(this);
    btRepInt = AddToolButton(bar, "btRepInt", "Integrierter Report");
    btRepExt = AddToolButton(bar, "btRepExt", "Externer Report");
    btPreview = AddToolButton(bar, "btPreview", "Vorschau");
    btKopf = AddToolButton(bar, "btKopf", "Kopfzeile");
    btKopf->setToolTip("Briefkopf bearbeiten");
    // Each tool button is paired with a member handler, and the loop below connects every click to
    // that handler, run through RunGuarded.
    const QList<QPair<TKButton *, void (TFormLay::*)()>> tools = {{btRepInt, &TFormLay::btRepIntClick},
                                                                  {btRepExt, &TFormLay::btRepExtClick},
                                                                  {btPreview, &TFormLay::btPreviewClick},
                                                                  {btKopf, &TFormLay::btKopfClick}};
    for (const auto &[b, handler] : tools)
        connect(b, &TKButton::clicked, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    // A narrow window cuts the bar on the right rather than growing wider.
    bar->setSizePolicy(QSizePolicy::Ignored, bar->sizePolicy().verticalPolicy());
    layout->addWidget(bar);

    // A small window scrolls the page rather than cutting it.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName("sbLay");
    // A resizable widget lets the body widen with the viewport and scroll only when its minimum
    // size is larger.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(10, 8, 10, 8);
    // Both panels are built without a parent and reparented to the body here; showPanel later
    // hides one of them.
    pRepInt = buildRepInt();
    pRepExt = buildRepExt();
    for (QWidget *panel : {pRepInt, pRepExt}) {
        panel->setParent(body);
        bodyLayout->addWidget(panel);
    }
    // The stretch keeps the panels at the top when the window is taller than they are.
    bodyLayout->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);

    // The parameters are loaded first, because showChosenPanel reads ReportIndex from them and
    // btRepIntClick shows VarForm.Font again.
    loadParams();
    showChosenPanel();
}

QWidget *TFormLay::buildRepInt()
{
    auto *p = new QWidget;
    p->setObjectName("pRepInt");
    auto *grid = new QGridLayout(p);
    grid->setContentsMargins(0, 0, 0, 0);
    // The positions span both columns of row 0; row 1 holds the second-page choice and the font
    // side by side, and row 2 the column table.
    grid->addWidget(buildPositions(p), 0, 0, 1, 2);

    eShowSeite2 = new RadioGroup(p);
    eShowSeite2->setObjectName("eShowSeite2");
    eShowSeite2->setTitle("ab 2. Seite");
    eShowSeite2->setItems({"Kopfzeile komplett", "Adresse, Titel, Text ausblenden"});
    connect(eShowSeite2, &RadioGroup::itemIndexChanged, this, [this](int i) {
        // An index below zero leaves ShowSeite2 unchanged, and m_loading stops loadParams'
        // setItemIndex from writing the value back.
        if (!m_loading && i >= 0)
            DBM->VarForm.ShowSeite2 = i;
    });
    grid->addWidget(eShowSeite2, 1, 0);

    auto *gFont = new QGroupBox("Schriftart", p);
    gFont->setObjectName("gFont");
    auto *fontLayout = new QVBoxLayout(gFont);
    lFont = new QLabel(gFont);
    lFont->setObjectName("lFont");
    lFont->setMinimumHeight(28);
    edFont = new QComboBox(gFont);
    edFont->setObjectName("edFont");
    // With NoInsert a typed name can become the font through textActivated or takeTypedFont, but
    // it is never added to the list.
    edFont->setEditable(true);
    edFont->setInsertPolicy(QComboBox::NoInsert);
    edFont->addItems(fontNames());
    edFont->setMaxVisibleItems(20);
    // Only the user's choice changes the font: showing the current one must not.
    connect(edFont, &QComboBox::textActivated, this,
            [this](const QString &family) { RunGuarded([this, family] { edFontChange(family); }); });
    // A name typed and left without Enter counts as chosen too.
    connect(edFont->lineEdit(), &QLineEdit::editingFinished, this, [this] { RunGuarded([this] { takeTypedFont(); }); });
    fontLayout->addWidget(lFont);
    fontLayout->addWidget(edFont);
    grid->addWidget(gFont, 1, 1);

    grid->addWidget(buildColumns(p), 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return p;
}

// The spin edits come in the order of the model's position names: AdrPos, OrtPos, AbsPos,
// LogoPos, each X, Y (and L, H).
QWidget *TFormLay::buildPositions(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    for (const PositionGroup &g : kGroups) {
        // The titles contain umlauts in a plain char array, so they are read as UTF-8.
        auto *box = new QGroupBox(QString::fromUtf8(g.title), w);
        box->setObjectName(QString("g") + g.prefix);
        auto *form = new QFormLayout(box);
        QStringList parts = {"X", "Y"};
        QStringList labels = {"von links", "von oben"};
        // For "Kopfzeile (Absender)" this gives eAbsPosX, eAbsPosY, eAbsPosL and eAbsPosH,
        // labelled left, top, width and height.
        if (g.sized) {
            parts << "L" << "H";
            labels << "Breite" << "Höhe";
        }
        for (int i = 0; i < parts.size(); ++i) {
            const QString name = g.prefix + parts[i];
            QSpinBox *s = millimetres(box, "e" + name);
            form->addRow(labels[i], s);
            positionEdits << s;
            connect(s, &QSpinBox::valueChanged, this, [this, name](int v) {
                // Each edit stores its value as text under its parameter name, e.g. 25 in eOrtPosY
                // gives setValue("OrtPosY", "25").
                if (!m_loading)
                    DBM->VarForm.setValue(name, QString::number(v));
            });
        }
        // Only the logo box gets the note that 0 means automatic.
        if (QString(g.prefix) == "LogoPos")
            form->addRow(new QLabel("0 = automatisch", box));
        row->addWidget(box, 0, Qt::AlignTop);
    }
    row->addStretch(1);
    return w;
}

QWidget *TFormLay::buildColumns(QWidget *parent)
{
    auto *box = new QGroupBox("Layout (Spalten)", parent);
    box->setObjectName("gLayout");
    auto *row = new QHBoxLayout(box);

    LayoutList = new QListWidget(box);
    LayoutList->setObjectName("LayoutList");
    // selectColumn locates these texts in the Name field of aLayout, so each must match a Name
    // there exactly.
    LayoutList->addItems({"Menge", "Einheit", "ArtNr", "Bezeichnung", "MwStC", "Preis", "Rabatt", "Total"});
    LayoutList->setFixedWidth(130);
    // The height fits all eight rows plus the frame on both sides and 4 pixels, so the list shows
    // every column without scrolling.
    LayoutList->setFixedHeight(LayoutList->sizeHintForRow(0) * LayoutList->count() + 2 * LayoutList->frameWidth() + 4);
    connect(LayoutList, &QListWidget::itemClicked, this, [this] { RunGuarded([this] { LayoutListClick(); }); });
    row->addWidget(LayoutList, 0, Qt::AlignTop);

    auto *editors = new QVBoxLayout;
    auto *form = new QFormLayout;
    lSpName = new QLabel(box);
    lSpName->setObjectName("lSpName");
    QFont bold = lSpName->font();
    bold.setBold(true);
    lSpName->setFont(bold);
    // This label and the editors below show and edit the current aLayout row; moving that row with
    // selectColumn changes what they show.
    BindDbControl(lSpName, m_layout, "Name");
    form->addRow("Spalte", lSpName);
    eSpText = new QLineEdit(box);
    eSpText->setObjectName("eSpText");
    eSpText->setMaxLength(30);
    // Room for about 32 average characters, enough for the 30-character limit.
    eSpText->setMaximumWidth(eSpText->fontMetrics().averageCharWidth() * 32);
    BindDbControl(eSpText, m_layout, "Text");
    form->addRow("Text", eSpText);
    eSpPos = millimetres(box, "eSpPos");
    BindDbControl(eSpPos, m_layout, "Pos");
    form->addRow("Position", eSpPos);
    eSpLen = millimetres(box, "eSpLen");
    BindDbControl(eSpLen, m_layout, "Len");
    form->addRow("Länge (0=auto.)", eSpLen);
    editors->addLayout(form);
    auto *radios = new QHBoxLayout;
    eSpOrient = new RadioGroup(box);
    eSpOrient->setObjectName("eSpOrient");
    eSpOrient->setTitle("Ausrichtung");
    eSpOrient->setItems({"links", "zentriert", "rechts"});
    // The stored values differ from the item order: links stores "1", zentriert "0", rechts "-1".
    BindDbControl(eSpOrient, m_layout, "Orient")->setItemValues({"1", "0", "-1"});
    eSpVis = new RadioGroup(box);
    eSpVis->setObjectName("eSpVis");
    eSpVis->setTitle("Sichtbar");
    eSpVis->setItems({"sichtbar", "unsichtbar", "automatisch"});
    // sichtbar stores "1", unsichtbar "-1", automatisch "0".
    BindDbControl(eSpVis, m_layout, "Vis")->setItemValues({"1", "-1", "0"});
    radios->addWidget(eSpOrient, 0, Qt::AlignTop);
    radios->addWidget(eSpVis, 0, Qt::AlignTop);
    radios->addStretch(1);
    editors->addLayout(radios);
    editors->addStretch(1);
    row->addLayout(editors, 1);

    auto *right = new QVBoxLayout;
    auto *colourLabel = new QLabel("Spaltentitel\nHintergrund-Farbe:", box);
    right->addWidget(colourLabel);
    eTitleColorHg = new ColorBox(box);
    eTitleColorHg->setObjectName("eTitleColorHg");
    colourLabel->setBuddy(eTitleColorHg);
    // The chosen colour is stored as an int in TitleColorHg directly, with no m_loading check.
    connect(eTitleColorHg, &ColorBox::colorChosen, this, [](int value) { DBM->VarForm.TitleColorHg = value; });
    right->addWidget(eTitleColorHg);
    right->addStretch(1);
    btDefault = button(box, "btDefault", "Vorgabe laden");
    connect(btDefault, &QPushButton::clicked, this, [this] { RunGuarded([this] { btDefaultClick(); }); });
    right->addWidget(btDefault);
    row->addLayout(right);
    return box;
}

QWidget *TFormLay::buildRepExt()
{
    auto *p = new QWidget;
    p->setObjectName("pRepExt");
    auto *layout = new QVBoxLayout(p);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QGroupBox("Report Datei (*.fr3)", p);
    box->setObjectName("gReport");
    auto *boxLayout = new QVBoxLayout(box);
    auto *fileRow = new QHBoxLayout;
    eReport = new QLineEdit(box);
    eReport->setObjectName("eReport");
    // textEdited fires only when the user types, not on setText, so loadParams does not write the
    // value back; btSelReportClick stores its choice itself.
    connect(eReport, &QLineEdit::textEdited, this, [](const QString &text) { DBM->VarForm.setValue("Report", text); });
    fileRow->addWidget(eReport, 1);
    btSelReport = button(box, "btSelReport", "...");
    btSelReport->setToolTip("Report-Datei wählen");
    btSelReport->setFixedWidth(btSelReport->fontMetrics().horizontalAdvance("...") + 24);
    fileRow->addWidget(btSelReport);
    boxLayout->addLayout(fileRow);
    auto *buttons = new QHBoxLayout;
    btUpdateReport = button(box, "btUpdateReport", "Bearbeiten");
    btUndoReport = button(box, "btUndoReport", "Wiederherstellen");
    btUndoReport->setToolTip("Die mitgelieferte Vorlage Auftrag1.fr3 wieder in den Report-Ordner schreiben");
    buttons->addWidget(btUpdateReport);
    buttons->addWidget(btUndoReport);
    buttons->addStretch(1);
    boxLayout->addLayout(buttons);
    const QList<QPair<QPushButton *, void (TFormLay::*)()>> actions = {{btSelReport, &TFormLay::btSelReportClick},
                                                                     {btUpdateReport, &TFormLay::btUpdateReportClick},
                                                                     {btUndoReport, &TFormLay::btUndoReportClick}};
    // Same pattern as the tool bar: each button runs its member handler through RunGuarded.
    for (const auto &[b, handler] : actions)
        connect(b, &QPushButton::clicked, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    layout->addWidget(box);
    return p;
}
