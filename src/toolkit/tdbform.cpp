/*
 * Builds and runs the record window: a title label, a hidden choice bar, the grid frame and a
 * status bar. Every entry point (exec, execModal, select, wahl, DBedit) first closes a window that
 * is still showing, then prepare binds the dataset and field list to the frame and sets read-only.
 * runChoice shows the choice bar around a modal run. showEvent saves the dataset's filter, puts
 * Filter in front of it, loads the grid layout and runs SearchStr. done posts any edit, saves the
 * layout, gives the filter back and detaches the dataset, so Filter and SearchStr must be set
 * before showing and hold only for that one showing.
 */
#include "tdbform.h"

#include "dbact.h"
#include "dbcontrols.h"
#include "dialogdriver.h"
#include "errors.h"
#include "fieldlists.h"
#include "fieldvalues.h"
#include "filters.h"
#include "tdbframe.h"
#include "tdbnavi.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

TDBForm *DBForm = nullptr;

TDBForm::TDBForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("TDBForm");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(640, 460);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    lTitle = new QLabel(this);
    lTitle->setObjectName("lTitle");
    QFont f = lTitle->font();
    f.setPointSize(19);
    f.setBold(true);
    lTitle->setFont(f);
    lTitle->setContentsMargins(10, 4, 10, 4);
    layout->addWidget(lTitle);

    pWahl = new QWidget(this);
    pWahl->setObjectName("pWahl");
    auto *bar = new QHBoxLayout(pWahl);
    bar->setContentsMargins(8, 2, 8, 4);
    // Every choice-bar button has auto-default off, so Return in the grid triggers none of them;
    // only btOk becomes default, and only during runChoice.
    auto button = [this, bar](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, pWahl);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    btSearch = button("btSearch", "&Suchen");
    btFilter = button("btFilter", "&Filtern");
    bar->addStretch(1);
    btOk = button("btOk", "&OK - übernehmen");
    btCancel = button("btCancel", "Abbrechen");
    pWahl->hide();
    layout->addWidget(pWahl);

    DBFrame = new TDBFrame(this);
    DBFrame->setObjectName("DBFrame");
    DBFrame->DBNavi->setBtnPos();
    layout->addWidget(DBFrame, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    layout->addWidget(StatusBar);

    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel silently drops the pending edit before rejecting; OK only accepts, and done then
    // posts.
    connect(btCancel, &QPushButton::clicked, this, [this] { RunGuarded([this] { btCancelClick(); }); });
    // The choice bar's search and filter run the navigator's commands of the same name.
    connect(btSearch, &QPushButton::clicked, this, [this] { DBFrame->DBNavi->Click("btSearch"); });
    connect(btFilter, &QPushButton::clicked, this, [this] { DBFrame->DBNavi->Click("btFilter"); });
    Init();
}

// The parameter is ignored.
void TDBForm::Init(const QString &)
{
    SearchStr.clear();
    Filter.clear();
    act = nullptr;
}

db::Dataset *TDBForm::dataset() const
{
    return DBFrame->dataset();
}

void TDBForm::prepare(const QString &Titel, db::Dataset *ds, const QString &Felder, bool ReadOnly)
{
    setWindowTitle(Titel);
    DBFrame->exec(ds, Felder);
    DBFrame->ReadOnly(ReadOnly);
    // The same list goes to the navigator's export fields, and a title click searches over those
    // fields.
    DBFrame->DBNavi->ExportFelder = Felder;
    DBFrame->DBNavi->ImportFelder.clear();
}

bool TDBForm::gridReadOnly() const
{
    return !DBFrame->gridEditable();
}

void TDBForm::exec(const QString &Titel, db::Dataset *ds, const QString &Felder, bool ReadOnly)
{
    if (isVisible()) {
        // A refused close (done keeps the window open when a record cannot be posted) drops the
        // new request.
        if (!close())
            return;
    }
    pWahl->hide();
    prepare(Titel, ds, Felder, ReadOnly);
    setModal(false);
    show();
    raise();
    activateWindow();
}

int TDBForm::runModal()
{
    return RunDialog(*this);
}

bool TDBForm::runChoice()
{
    pWahl->show();
    btOk->setDefault(true); // Return takes the record the grid stands on
    const bool ok = runModal() == QDialog::Accepted;
    btOk->setDefault(false);
    pWahl->hide();
    return ok;
}

void TDBForm::execModal(const QString &Titel, db::Dataset *ds, const QString &Felder, bool ReadOnly)
{
    if (isVisible() && !close())
        return;
    pWahl->hide();
    prepare(Titel, ds, Felder, ReadOnly);
    runModal();
}

bool TDBForm::select(const QString &Titel, db::Dataset *ds, const QString &Felder)
{
    if (isVisible() && !close())
        return false;
    prepare(Titel, ds, Felder, true);
    const bool ok = runChoice();
    // prepare made the grid read-only with row selection; this gives the grid its cell editing
    // back, whether or not a record was taken.
    DBFrame->GridMut(true);
    return ok;
}

bool TDBForm::wahl(const QString &Titel, db::Dataset *ds, const QString &Felder, bool ReadOnly,
                   const QString &Key)
{
    if (isVisible() && !close())
        return false;
    prepare(Titel, ds, Felder, ReadOnly);
    if (!Key.isEmpty()) {
        // A "field=value" key is used as it is. A bare value gets the first listed field in front:
        // with Felder "Nr,Name" and Key "42", SearchStr becomes "Nr=42".
        if (Key.contains('=')) {
            SearchStr = Key;
        } else {
            const QString first = dbFields(ds, Felder, "\n").section('\n', 0, 0);
            SearchStr = first + "=" + Key;
        }
    }
    const bool ok = runChoice();
    // An OK on a closed or empty dataset still returns false.
    return ok && ds && ds->active() && !ds->isEmpty();
}

bool TDBForm::DBedit(const QString &Titel, db::Dataset *ds, const QString &Felder, QString Feld,
                     QLineEdit *edit, bool ReadOnly)
{
    if (!edit)
        return false;
    // Without a field name, the name comes from the box's own data binding, looked for among its
    // direct children; without one, Feld stays empty.
    if (Feld.isEmpty())
        if (const auto *binding = edit->findChild<DbControlBinding *>(QString(), Qt::FindDirectChildrenOnly))
            Feld = binding->fieldName();
    // The window starts on the record whose Feld matches the box's current text.
    if (!wahl(Titel, ds, Felder, ReadOnly, Feld + "=" + edit->text()))
        return false;
    if (edit->isEnabled()) {
        edit->setFocus();
        // A typed blank puts the box's own dataset into edit state, as the user's typing would.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QCoreApplication::sendEvent(edit, &press);
    }
    edit->setText(dbGetStr(ds, Feld));
    // The box is marked modified so that the written value counts as a change.
    edit->setModified(true);
    return true;
}

void TDBForm::btCancelClick()
{
    dbAct(dataset(), "cancel", OnErrorSilent);
    reject();
}

void TDBForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events, such as the window being restored from minimised, skip the setup,
    // so the filter is saved and extended only once for each showing.
    if (event->spontaneous())
        return;
    db::Dataset *ds = dataset();
    m_filterTaken = false;
    if (ds && ds->active()) {
        m_oldFilter = ds->filter();
        m_oldFiltered = ds->filtered();
        // Set only for an open dataset; restoreFilter gives back only what was saved here.
        m_filterTaken = true;
        if (!Filter.isEmpty()) {
            DBFrame->DBNavi->Filter = Filter;
            dbAddFilter(ds, Filter);
        }
        if (!LoadPosVers.isEmpty())
            DBFrame->LoadPos(windowTitle() + LoadPosVers);
        if (!SearchStr.isEmpty())
            dbSearch(ds, SearchStr, 0, true);
    }
    // The navigator's close button only where no choice is asked for.
    DBFrame->DBNavi->setAct(pWahl->isHidden() ? "Exi" : "exi");
    DBFrame->onShow();
    raise();
    activateWindow();
    DBFrame->DBGrid->setFocus();
    lTitle->setText(windowTitle());
    // act hears "show" last, so it sees the filtered and positioned dataset.
    if (act)
        act(*this, "show");
}

void TDBForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Leaving the window posts what was typed; a refused post stays in edit state.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && !m_closing)
        dbAct(dataset(), "post", OnErrorSilent);
}

void TDBForm::done(int result)
{
    // Guards against done running again while it is still posting.
    if (m_closing)
        return;
    m_closing = true;
    // A record that cannot be posted keeps the window open; the error box says why.
    const bool posted = !dataset() || !dataset()->active() || dbAct(dataset(), "post", OnErrorShow);
    m_closing = false;
    if (!posted)
        return;
    Filter.clear();
    DBFrame->DBNavi->Filter.clear();
    SearchStr.clear();
    if (!LoadPosVers.isEmpty())
        DBFrame->SavePos(windowTitle() + LoadPosVers);
    LoadPosVers.clear();
    // This must come before the dataset is detached, because restoreFilter finds the dataset
    // through the frame.
    restoreFilter();
    DBFrame->dbx()->setDataset(nullptr); // a closed window holds on to no table of its caller
    QDialog::done(result);
}

void TDBForm::restoreFilter()
{
    db::Dataset *ds = dataset();
    if (!m_filterTaken || !ds || !ds->active())
        return;
    m_filterTaken = false;
    // The caller's dataset gets back the filter it had before the window was shown.
    try {
        // Each part is compared first, so an unchanged filter is not set again.
        if (ds->filter() != m_oldFilter)
            ds->setFilter(m_oldFilter);
        if (ds->filtered() != m_oldFiltered)
            ds->setFiltered(m_oldFiltered);
    } catch (const Error &) {
    }
}
