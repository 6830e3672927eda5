// The navigator bar: its buttons and tools menu, their placing, and the record counter.
#include "tdbnavi.h"

#include "errors.h"
#include "naviicons.h"
#include "tkbutton.h"
#include "tkpanel.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace {
// A name's command word: "btFilterDel" gives filterdel, "mnDelAll" delall.
QString commandOf(QString name)
{
    // Only "bt" and "mn" are stripped; any other name is just lower-cased, so "Exit" gives "exit".
    if (name.startsWith("bt"))
        name.remove(0, 2);
    else if (name.startsWith("mn"))
        name.remove(0, 2);
    return name.toLower();
}
} // namespace

TDBNavi::TDBNavi(QWidget *parent) : QWidget(parent)
{
    setObjectName("DBNavi");
    // The navigator owns the data source, which starts with no dataset; the frame and its model
    // read through it.
    dbx = new db::DataSource(nullptr, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar = new TKPanel(this);
    ToolBar->setObjectName("ToolBar");
    ToolBar->Gradient = TKPanelGradient::grTopToBottom;
    ToolBar->Color1 = QColor(250, 250, 252);
    ToolBar->Color2 = QColor(214, 222, 236);
    ToolBar->Border = false;
    ToolBar->setFixedHeight(25);
    layout->addWidget(ToolBar);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // The counter starts 16 pixels wide; setRecNo widens it to fit its text.
    TKButton *rec = addButton("btRec", {}, true, 16);
    rec->setToolTip("Datensatz Nr. / Anzahl");
    rec->setAccessibleName("Datensatz Nr. / Anzahl");
    // Width-1 buttons are dividers: they get a grey pen and no click handler.
    addButton("btTNav", {}, true, 1);
    addButton("btFirst", "Erster Datensatz", true);
    addButton("btPrior", "Vorheriger Datensatz", true);
    addButton("btNext", "Nächster Datensatz", true);
    addButton("btLast", "Letzter Datensatz", true);
    addButton("btSearch", "Suchen", true);
    addButton("btFilter", "Filtern", true);
    addButton("btFilterDel", "Filter aufheben", true);
    addButton("btSort", "Sortieren", false);
    addButton("btRefresh", "Aktualisieren", true);
    addButton("btTMut", {}, true, 1);
    addButton("btInsert", "Neuer Datensatz", true);
    addButton("btUpdate", "Datensatz ändern", true);
    addButton("btDelete", "Datensatz löschen", true);
    addButton("btTool", "Tools", true);
    addButton("btCancel", "Rückgängig", true);
    addButton("btPost", "Speichern", true);
    addButton("btPrint", "Datensätze drucken", false);
    addButton("btCut", "Ausschneiden", false);
    addButton("btCopy", "Kopieren", false);
    addButton("btPaste", "Einfügen", false);
    addButton("btNew", "Neu", false);
    addButton("btOpen", "Öffnen", false);
    addButton("btClose", "Schliessen", false);
    addButton("btSave", "Speichern", false);
    addButton("btHelp", "Hilfe", false);
    addButton("btUp", "Auf", false);
    addButton("btDown", "Ab", false);
    addButton("btExit", "Schliessen", false);
    TKButton *df = addButton("btDf", {}, false, 16);
    df->setCaption("x");

    mnTool = new QMenu(this);
    mnTool->setObjectName("mnTool");
    addItem("mnDuplicate", "Datensatz duplizieren", true);
    addSeparator("N1");
    addItem("mnSet", "Werte setzen", false);
    addItem("mnChg", "Werte ersetzen", false);
    addItem("mnDelAll", "Alle Datensätze löschen", false);
    addSeparator("N2");
    addItem("mnSetBook", "Set Bookmark", true);
    addItem("mnGoBook", "Goto Bookmark", true);
    addSeparator("N3");
    addItem("mnExport", "Export...", true);
    addItem("mnExcel", "Export Excel", true);
    addItem("mnImport", "Import", true);
    addSeparator("N4");
    addItem("mnCopy", "Kopieren", true);
    addItem("mnCopyAll", "Alle kopieren", true);
    addItem("mnPaste", "Einfügen", true);
    addSeparator("N5");
    addItem("mnBackup", "Tab. Backup", false);
    addItem("mnRestore", "Tab. Restore", false);
    addSeparator("N6");
    addItem("mnPrint", "Drucken", false);
    addItem("mnReorg", "Reorganisieren", false);
    // The tools button opens mnTool.
    button("btTool")->PopupMenu = mnTool;
    tidySeparators();

    // Direct children come in creation order, so NaviBtn lists every button left to right with a
    // trailing comma ("btRec,btTNav,...,"), and setBtnPos places them in that order.
    for (TKButton *b : buttons())
        NaviBtn += b->objectName() + ",";
    // The counter is refreshed on data changes, state changes, inserts and removals.
    auto refresh = [this] { setRecNo(); };
    connect(dbx, &db::DataSource::dataChanged, this, refresh);
    connect(dbx, &db::DataSource::stateChanged, this, refresh);
    connect(dbx, &db::DataSource::rowInserted, this, refresh);
    connect(dbx, &db::DataSource::rowRemoved, this, refresh);
    setBtnPos();
    setRecNo();
}

TKButton *TDBNavi::addButton(const QString &name, const QString &hint, bool shown, int width)
{
    auto *b = new TKButton(ToolBar);
    b->setObjectName(name);
    b->resize(width, 23);
    b->move(0, 1);
    b->ButtonKind = TKButtonKind::kkRounded;
    b->RoundedWidth = b->RoundedHeight = 4;
    b->PenColor[0] = width > 1 ? QColor(170, 180, 200) : QColor(150, 150, 150);
    b->PicCenter = true;
    b->setPicture(NaviIcon(commandOf(name)));
    if (!hint.isEmpty()) {
        b->setToolTip(hint);
        b->setAccessibleName(hint);
    }
    b->setFocusPolicy(Qt::NoFocus);
    b->setVisible(shown);
    if (width > 1)
        connect(b, &TKButton::clicked, this, [this, name] {
            // Insert goes to the frame's onInsert when one is set; every other button, and insert
            // without one, runs its own name through Click.
            if (name == "btInsert" && onInsert)
                RunGuarded(onInsert);
            else
                Click(name);
        });
    return b;
}

QAction *TDBNavi::addItem(const QString &name, const QString &caption, bool shown)
{
    QAction *a = mnTool->addAction(caption);
    a->setObjectName(name);
    a->setVisible(shown);
    connect(a, &QAction::triggered, this, [this, name] { Click(name); });
    return a;
}

void TDBNavi::addSeparator(const QString &name)
{
    mnTool->addSeparator()->setObjectName(name);
}

TKButton *TDBNavi::button(const QString &name) const
{
    // Only direct children of the toolbar are searched; an unknown name gives null.
    return ToolBar->findChild<TKButton *>(name, Qt::FindDirectChildrenOnly);
}

QAction *TDBNavi::menuItem(const QString &name) const
{
    // A linear search by object name; separators have names too, so "N1" finds its separator.
    for (QAction *a : mnTool->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QList<TKButton *> TDBNavi::buttons() const
{
    return ToolBar->findChildren<TKButton *>(Qt::FindDirectChildrenOnly);
}

bool TDBNavi::shows(const QString &name) const
{
    // Buttons are looked up first, then menu items. isHidden reads the button's own flag, so the
    // answer is right even before the bar is on screen.
    if (const TKButton *b = button(name))
        return !b->isHidden();
    const QAction *a = menuItem(name);
    return a && a->isVisible();
}

void TDBNavi::setShown(const QString &name, bool on)
{
    if (TKButton *b = button(name))
        b->setVisible(on);
    else if (QAction *a = menuItem(name))
        a->setVisible(on);
}

void TDBNavi::ReadOnly(bool readOnly, int noRestack)
{
    // Read-only maps to the command words "r" and "w".
    setAct(readOnly ? "r" : "w", noRestack);
}

void TDBNavi::setBtnPos()
{
    int left = 2;
    // Hidden and unknown buttons are skipped, so no gaps are left: a 40-pixel counter at 2 puts
    // the next button at 44.
    for (const QString &name : NaviBtn.split(',', Qt::SkipEmptyParts)) {
        TKButton *b = button(name);
        if (!b || b->isHidden())
            continue;
        b->move(left, 1);
        left += b->width() + 2;
    }
    ToolBar->update();
}

void TDBNavi::setRecNo()
{
    TKButton *rec = button("btRec");
    if (!rec || rec->isHidden())
        return;
    const db::Dataset *ds = dataset();
    QString text;
    // A closed dataset shows "0". While controls are disabled, the old text stays.
    if (!ds || !ds->active())
        text = "0";
    else if (ds->controlsDisabled())
        return;
    else
        text = " " + QString::number(ds->recNo()) + "/" + QString::number(ds->recordCount());
    // Unchanged text costs no repaint and no new layout.
    if (rec->Caption[0] == text)
        return;
    rec->setCaption(text);
    // The text width plus 8, at least 16; a new width moves the other buttons only when BtnPos is
    // set.
    const int width = std::max(16, rec->getTextWidth(text) + 8);
    if (width != rec->width()) {
        rec->resize(width, rec->height());
        if (BtnPos)
            setBtnPos();
    }
}

void TDBNavi::Click(const QString &name)
{
    RunGuarded([&] { Act(name); });
}

void TDBNavi::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new font changes the text width, so the counter is measured again.
    if (event->type() == QEvent::FontChange)
        setRecNo();
}
