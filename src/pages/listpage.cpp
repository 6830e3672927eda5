#include "listpage.h"

#include "datasetmodel.h"
#include "dbact.h"
#include "errors.h"
#include "tkbutton.h"
#include "toolbar.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

ListPage::ListPage(const QString &name, QWidget *parent) : PageForm(parent)
{
    setObjectName(name);
}

void ListPage::buildList(db::DataSource *source, const QString &columns, const QString &naviActions,
                         const QString &newCaption, const QString &delCaption, int panelHeight)
{
    m_source = source;
    m_naviActions = naviActions;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pTool = MakeToolBar(this);
    btNew = AddToolButton(pTool, "btNew", newCaption);
    btDel = AddToolButton(pTool, "btDel", delCaption);
    connect(btNew, &TKButton::clicked, this, [this] { RunGuarded([this] { btNewClick(); }); });
    connect(btDel, &TKButton::clicked, this, [this] { RunGuarded([this] { btDelClick(); }); });
    layout->addWidget(pTool);

    DBGrid = new QTableView(this);
    DBGrid->setObjectName("DBGrid");
    m_model = new DatasetModel(source, DBGrid);
    m_model->setFieldNames(columns.isEmpty() ? QStringList() : columns.split(','));
    DBGrid->setModel(m_model);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->verticalHeader()->setDefaultSectionSize(20);
    DBGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    BindGridToModel(DBGrid, m_model);
    layout->addWidget(DBGrid, 1);

    pEdit = new QWidget(this);
    pEdit->setObjectName("pEdit");
    pEdit->setFixedHeight(panelHeight);
    layout->addWidget(pEdit);
}

void ListPage::init()
{
    dbAct(dataset(), "refresh", 1);
}

void ListPage::btNewClick()
{
    QWidget *edit = firstEdit();
    edit->setFocus();
    dbAct(dataset(), "new", 2);
    edit->setFocus();
}

void ListPage::btDelClick()
{
    dbAct(dataset(), "del", 2);
}

void ListPage::postOnExit(bool cancelOnError)
{
    if (cancelOnError) {
        dbPostIf(dataset(), true, false);
        return;
    }
    RunGuarded([this] { dbPostIf(dataset(), false, true); });
}
