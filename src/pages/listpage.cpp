/*
 * Builds and drives a list page. buildList stores the data source, grid columns and navigator
 * actions, then stacks a tool bar, the grid frame and a fixed-height edit panel in a vertical
 * layout. showTable binds the grid to a dataset using those stored settings. init rebinds the grid
 * when the source's dataset has changed, and refreshes it unless opened() has just read the table.
 * The new and delete buttons and postOnExit all act on dataset(), and the button actions run
 * inside RunGuarded.
 */
#include "listpage.h"

#include "dbact.h"
#include "errors.h"
#include "tdbframe.h"
#include "tdbnavi.h"
#include "tkbutton.h"
#include "toolbar.h"

#include <QScopedValueRollback>
#include <QVBoxLayout>

ListPage::ListPage(const QString &name, QWidget *parent) : PageForm(parent)
{
    setObjectName(name);
}

void ListPage::buildList(db::DataSource *source, const QString &columns, const QString &naviActions,
                         const QString &newCaption, const QString &delCaption, int panelHeight)
{
    // These must be stored before showTable is called below, because it reads m_columns and
    // m_naviActions.
    m_source = source;
    m_naviActions = naviActions;
    m_columns = columns;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pTool = MakeToolBar(this);
    btNew = AddToolButton(pTool, "btNew", newCaption);
    btDel = AddToolButton(pTool, "btDel", delCaption);
    connect(btNew, &TKButton::clicked, this, [this] { RunGuarded([this] { btNewClick(); }); });
    connect(btDel, &TKButton::clicked, this, [this] { RunGuarded([this] { btDelClick(); }); });
    layout->addWidget(pTool);

    // The frame keeps its column layout per user under its own name.
    DBFrame = new TDBFrame(this);
    // mid(5) drops the first five characters of the page name: "TFormAdr" gives "AdrGrid" and
    // "TFormArticle" gives "ArticleGrid".
    DBFrame->setObjectName(objectName().mid(5) + "Grid");
    showTable(source->dataset());
    layout->addWidget(DBFrame, 1);

    pEdit = new QWidget(this);
    pEdit->setObjectName("pEdit");
    pEdit->setFixedHeight(panelHeight);
    layout->addWidget(pEdit);
}

void ListPage::showTable(db::Dataset *table)
{
    DBFrame->AutoPos(true);
    DBFrame->exec(table, m_columns);
    DBFrame->ReadOnly(false);
    // The grid stays writable as a dataset but takes no edits in its cells.
    DBFrame->GridMut(false); // edited in the panel below, not in the grid
    DBFrame->DBNavi->ExportFelder = "*";
    DBFrame->DBNavi->setAct(m_naviActions);
}

void ListPage::opened()
{
    // Reading the address or article table a second time would double what opening costs.
    const QScopedValueRollback fresh(m_readJustNow, true);
    // m_readJustNow is true only for the duration of this init() call; the rollback restores the
    // earlier value when fresh goes out of scope, so a later init() refreshes again.
    init();
}

void ListPage::init()
{
    // Rebinding through showTable also hands the navigator the page's actions again.
    if (DBFrame->dataset() != dataset()) // the address source may have changed its table
        showTable(dataset());
    if (!m_readJustNow)
        dbAct(dataset(), "refresh", OnErrorShow);
    DBFrame->DBNavi->setRecNo();
}

void ListPage::btNewClick()
{
    // firstEdit() is dereferenced without a check, so each subclass must return a control that has
    // already been built.
    QWidget *edit = firstEdit();
    edit->setFocus();
    dbAct(dataset(), "new", OnErrorRaise);
    edit->setFocus();
}

void ListPage::btDelClick()
{
    dbAct(dataset(), "del", OnErrorRaise);
}

void ListPage::postOnExit(bool cancelOnError)
{
    if (cancelOnError) {
        // This branch runs outside RunGuarded, while the other passes dbPostIf's two flags the
        // other way round inside it.
        dbPostIf(dataset(), true, false);
        return;
    }
    RunGuarded([this] { dbPostIf(dataset(), false, true); });
}
