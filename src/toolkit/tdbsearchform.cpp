// The search window's parts, showing and closing, OK and cancel.
#include "tdbsearchform.h"

#include "dialogdriver.h"
#include "errors.h"
#include "naviicons.h"
#include "tdbframe.h"
#include "tdbnavi.h"
#include "tooltabs.h"
#include "userstore.h"
#include "windowhelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The settings section shared by every search window; each window's history sits under its own
// entry "Sear_" plus its Name.
const QString kHistoryKey = QStringLiteral("#t\\Search");

// A click runs the work through the error handler.
template <typename Work>
void onClick(QAbstractButton *b, QObject *context, Work work)
{
    // The work is captured by copy. With the form as context, Qt drops the connection when the
    // form is destroyed.
    QObject::connect(b, &QAbstractButton::clicked, context, [work] { RunGuarded(work); });
}
} // namespace

// The grid is added last with stretch 1, so it takes every pixel of height the bars leave. Init
// runs last because it uses the grid frame and the quick filter chooser built above.
TdbSearchForm::TdbSearchForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("TdbSearchForm");
    setWindowTitle("Search");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(760, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(ToolBar);
    buildExtPanel();
    layout->addWidget(pSearchExt);
    buildConfirmBar();
    layout->addWidget(pConfirm);

    DBFrame = new TDBFrame(this);
    DBFrame->setObjectName("SearchGrid");
    layout->addWidget(DBFrame, 1);
    Init("loc");
}

QToolButton *TdbSearchForm::addToolButton(QWidget *bar, const QString &name, const QString &hint,
                                          const QString &icon, const QString &caption)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setToolTip(hint);
    // Without a hint, the caption serves screen readers as the button's name.
    b->setAccessibleName(hint.isEmpty() ? caption : hint);
    if (!icon.isEmpty())
        b->setIcon(NaviIcon(icon));
    if (!caption.isEmpty()) {
        b->setText(caption);
        // Without a caption the button keeps Qt's default icon-only style.
        b->setToolButtonStyle(icon.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    }
    b->setAutoRaise(true);
    bar->layout()->addWidget(b);
    return b;
}

void TdbSearchForm::buildToolBar()
{
    ToolBar = new QWidget(this);
    ToolBar->setObjectName("ToolBar");
    auto *bar = new QHBoxLayout(ToolBar);
    bar->setContentsMargins(6, 3, 6, 3);
    bar->setSpacing(3);
    auto *label = new QLabel("Suchen", ToolBar);
    bar->addWidget(label);
    eSearch = tooltabs::valueBox(ToolBar, "eSearch");
    eSearch->setMinimumWidth(180);
    // Enter never reaches the combo box: the event filter installed below takes Return on its line
    // edit first.
    eSearch->setInsertPolicy(QComboBox::NoInsert); // the history is ours, not Enter's
    eSearch->lineEdit()->installEventFilter(this);
    label->setBuddy(eSearch);
    bar->addWidget(eSearch, 1);
    sQFilter = new QComboBox(ToolBar);
    sQFilter->setObjectName("sQFilter");
    sQFilter->setMinimumWidth(112); // and as wide as its longest name ("offene Aufträge")
    sQFilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bar->addWidget(sQFilter);
    btSearch = addToolButton(ToolBar, "btSearch", "Lokal suchen", "search");
    btFilter = addToolButton(ToolBar, "btFilter", "Suchen / Filtern", "filter");
    btFilterDel = addToolButton(ToolBar, "btFilterDel", "Filter aufheben", "filterdel");
    btShowFilterExt = addToolButton(ToolBar, "btShowFilterExt", "Suche erweitern", {}, "Erweitert");
    btShowFilterExt->setCheckable(true);
    btSort = addToolButton(ToolBar, "btSort", "Sortieren", "sort");
    btExec = addToolButton(ToolBar, "btExec", "Ausführen", {}, "Ausführen");
    btCancel = addToolButton(ToolBar, "btCancel", "Abbruch", {}, "Abbruch");
    btOk = addToolButton(ToolBar, "btOk", "Auswahl übernehmen", {}, "Ok");
    btClose = addToolButton(ToolBar, "btClose", "Schliessen", {}, "Schliessen");
    // AddButton relies on this stretch staying the layout's last item, and inserts caller buttons
    // before it.
    bar->addStretch(0);
    for (QToolButton *b : {btSort, btExec, btCancel, btOk})
        b->hide(); // shown by function words

    onClick(btSearch, this, [this] { btSearchClick(); });
    onClick(btFilter, this, [this] { btFilterClick(); });
    onClick(btFilterDel, this, [this] { btFilterDelClick(); });
    // toggled also fires when setDb unchecks the button in code, so the extended panel's close
    // handler runs then too.
    connect(btShowFilterExt, &QToolButton::toggled, this,
            [this](bool on) { RunGuarded([&] { btShowFilterExtClick(on); }); });
    // Sorting goes through the grid navigator's own sort command rather than a dialog of this
    // form.
    onClick(btSort, this, [this] { DBFrame->DBNavi->Act("btSort"); });
    onClick(btExec, this, [this] { send("exec"); });
    onClick(btCancel, this, [this] { btCancelClick(); });
    onClick(btOk, this, [this] { btOkClick(); });
    onClick(btClose, this, [this] { close(); });
    // activated comes only from a user's choice, so filling the chooser in code applies no filter.
    connect(sQFilter, &QComboBox::activated, this, [this] { RunGuarded([this] { btFilterClick(); }); });
}

void TdbSearchForm::buildExtPanel()
{
    pSearchExt = new QWidget(this);
    pSearchExt->setObjectName("pSearchExt");
    auto *grid = new QGridLayout(pSearchExt);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setColumnStretch(3, 1);
    const QStringList ops{"=", "<", ">", "<=", ">=", "<>"};
    // Row 0 has no and/or chooser; eAndOr[i - 1] joins row i to the row above it, so two choosers
    // serve three rows.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        if (i > 0) {
            eAndOr[i - 1] = tooltabs::choiceBox(pSearchExt, "eAndOr" + n, {"or", "and"});
            grid->addWidget(eAndOr[i - 1], i, 0);
        }
        eField[i] = tooltabs::fieldChooser(pSearchExt, "eField" + n);
        eComp[i] = tooltabs::choiceBox(pSearchExt, "eComp" + n, ops);
        eVal[i] = tooltabs::valueBox(pSearchExt, "eVal" + n);
        grid->addWidget(eField[i], i, 1);
        grid->addWidget(eComp[i], i, 2);
        grid->addWidget(eVal[i], i, 3);
    }
    btFilterExt = new QToolButton(pSearchExt);
    btFilterExt->setObjectName("btFilterExt");
    btFilterExt->setText("Suchen");
    btFilterExt->setIcon(NaviIcon("filter"));
    btFilterExt->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The search button sits beside the last row. The condition label spans all five columns of
    // the row below it.
    grid->addWidget(btFilterExt, 2, 4);
    onClick(btFilterExt, this, [this] { btFilterExtClick(); });
    lFilter = new QLabel(pSearchExt);
    lFilter->setObjectName("lFilter");
    lFilter->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lFilter->setWordWrap(true);
    grid->addWidget(lFilter, 3, 0, 1, 5);
    pSearchExt->hide();
}

void TdbSearchForm::buildConfirmBar()
{
    pConfirm = new QWidget(this);
    pConfirm->setObjectName("pConfirm");
    auto *bar = new QHBoxLayout(pConfirm);
    bar->setContentsMargins(6, 2, 6, 2);
    bar->addStretch(1);
    auto button = [this, bar](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, pConfirm);
        b->setObjectName(name);
        // Not an auto-default button, so Return in the window does not press these; the search box
        // handles Return itself.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    btConfirmFilter = button("btConfirmFilter", "&Filtern");
    btConfirmFilter->hide();
    btConfirmOk = button("btConfirmOk", "&OK - übernehmen");
    btConfirmCancel = button("btConfirmCancel", "Abbrechen");
    onClick(btConfirmFilter, this, [this] { btFilterClick(); });
    onClick(btConfirmOk, this, [this] { btOkClick(); });
    onClick(btConfirmCancel, this, [this] { btCancelClick(); });
    pConfirm->hide();
}

// Returns the form to a blank state for a new use. act is dropped, so send reports nothing until
// an owner sets a listener again. The default setFilter turns "Mei*" into "Mei%". setDb(nullptr)
// comes last and empties the grid and both navigator field lists.
void TdbSearchForm::Init(const QString &func)
{
    Name.clear();
    SearFields.clear();
    Filter.clear();
    SQLDialect.clear();
    QFilter.clear();
    sQFilter->clear();
    act = nullptr;
    setFilter = [](TdbSearchForm &, const QString &c) { return QString(c).replace('*', '%'); };
    DBFrame->ReadOnly(true);
    setFunc(func);
    DBFrame->DBNavi->setAct("fil");
    setDb(nullptr, {});
}

void TdbSearchForm::setDb(db::Dataset *dataset, const QString &fields)
{
    DataSet = dataset;
    // Cleared before the frame gets the new dataset, so the field lists of a previous dataset are
    // not kept.
    DBFrame->DBNavi->ExportFelder.clear();
    DBFrame->DBNavi->ImportFelder.clear();
    DBFrame->exec(dataset, fields);
    // Unchecking emits toggled, which closes the extended panel for the new dataset.
    if (btShowFilterExt->isChecked())
        btShowFilterExt->setChecked(false);
}

QString TdbSearchForm::setFields(const QString &fields, const QString &kinds)
{
    // "*" stands for all six kinds. All three field choosers get the same names, and the caller
    // gets them one per line, e.g. "Name\nOrt".
    const QStringList names = tooltabs::fieldsOfKinds(DataSet, fields, kinds == "*" ? "s,n,b,d,x,m" : kinds);
    for (QComboBox *box : eField)
        tooltabs::fillFields(box, names, {});
    return names.join('\n');
}

void TdbSearchForm::QFilterAdd(const QString &name, const QString &condition)
{
    // QFilter and the chooser stay index for index in step, because only this method adds to them
    // and Init clears both.
    QFilter.append({name, condition});
    sQFilter->addItem(name);
}

void TdbSearchForm::AddButton(QAbstractButton *button)
{
    if (!button)
        return;
    // The tool bar becomes the button's parent and owns it from here on. A null button is ignored.
    button->setParent(ToolBar);
    auto *bar = static_cast<QHBoxLayout *>(ToolBar->layout());
    bar->insertWidget(bar->count() - 1, button); // before the closing stretch
    button->show();
}

bool TdbSearchForm::execSearch()
{
    if (embedded()) // a free-standing window of its own, centred on the main window
        EmbedForm(this, nullptr);
    RunDialog(*this);
    // Only btOkClick sets "ok", and only when a record was current.
    return res == "ok";
}

void TdbSearchForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Reset on each showing so formClose runs once per showing.
    m_closing = false;
    RunGuarded([this] { formShow(); });
}

void TdbSearchForm::formShow()
{
    // Cleared so an answer of the previous use cannot be read as this one's.
    res.clear();
    eSearch->setToolTip(SearFields);
    eSearch->lineEdit()->setPlaceholderText(SearFields);
    // The grid is given the dataset again only when it shows another one.
    if (DataSet && DBFrame->dataset() != DataSet)
        DBFrame->exec(DataSet, {});
    // "dbini" lets the owner open a dataset that is not yet active before the window is used.
    if (DataSet && !DataSet->active())
        send("dbini");
    sQFilter->setVisible(!QFilter.isEmpty());
    if (!Name.isEmpty()) {
        const QString stored = RegRead(kHistoryKey, historyKey());
        eSearch->clear();
        // The history is stored as one comma list, so "Meier,Schulz" becomes two entries. Index -1
        // leaves the box itself empty.
        if (!stored.isEmpty())
            eSearch->addItems(stored.split(','));
        eSearch->setCurrentIndex(-1);
        DBFrame->LoadPos(historyKey());
    }
    // Focus goes to the search box only while the tool bar is visible.
    if (!ToolBar->isHidden())
        eSearch->setFocus();
    send("show");
}

void TdbSearchForm::formClose()
{
    // done can be reached more than once in one showing. The guard saves the history and sends
    // "close" only once.
    if (m_closing)
        return;
    m_closing = true;
    if (!Name.isEmpty()) {
        // When the write fails, the error is raised. The grid layout is then not saved and "close"
        // is not sent, but done still finishes the dialog because it runs this through RunGuarded.
        if (!RegWrite(kHistoryKey, historyKey(), history().join(',')))
            throw IoError("Der Suchverlauf kann nicht gespeichert werden: " + UserStoreLocation());
        DBFrame->SavePos(historyKey());
    }
    send("close");
}

void TdbSearchForm::done(int result)
{
    RunGuarded([this] { formClose(); });
    // An embedded form is never ended as a dialog; its history is saved anyway.
    if (embedded())
        return; // the page it lives on stays
    QDialog::done(result);
}

void TdbSearchForm::send(const QString &word)
{
    // Without a listener every word is dropped.
    if (act)
        act(*this, word);
}

void TdbSearchForm::btOkClick()
{
    // OK counts only with an active dataset that has records. Otherwise the answer is empty, the
    // empty word is sent and the dialog is rejected, so execSearch returns false.
    const bool current = DataSet && DataSet->active() && !DataSet->isEmpty();
    res = current ? "ok" : QString();
    send(res);
    done(current ? Accepted : Rejected);
}

void TdbSearchForm::btCancelClick()
{
    res = "cancel";
    send(res);
    done(Rejected);
}

bool TdbSearchForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only Return and Enter in the search box's line edit are taken; returning true keeps them
    // from the combo box and the dialog. Every other key passes on.
    if (watched == eSearch->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunGuarded([this] { searchReturn(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
