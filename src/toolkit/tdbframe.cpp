// The grid frame: its parts, the columns, editing or row selection, the memo panel, and what a
// title click, a double click and the insert button do.
#include "tdbframe.h"

#include "datasetmodel.h"
#include "dbcontrols.h"
#include "errors.h"
#include "fieldlists.h"
#include "griddelegate.h"
#include "tdbtool.h"
#include "tkbutton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

// Starts as an invalid colour, which means no stripes.
QColor TDBFrame::OddRowColor;

TDBFrame::TDBFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName("DBFrame");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    DBNavi = new TDBNavi(this);
    layout->addWidget(DBNavi);
    PanelTop = new QWidget(this);
    PanelTop->setObjectName("PanelTop");
    PanelTop->setFixedHeight(22);
    PanelTop->hide();
    layout->addWidget(PanelTop);

    pDetail = new QWidget(this);
    pDetail->setObjectName("pDetail");
    auto *detail = new QHBoxLayout(pDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(0);
    PanelLeft = new QWidget(pDetail);
    PanelLeft->setObjectName("PanelLeft");
    PanelRight = new QWidget(pDetail);
    PanelRight->setObjectName("PanelRight");
    for (QWidget *side : {PanelLeft, PanelRight}) {
        side->setFixedWidth(20);
        side->hide();
    }
    // The grid sits above and the memo panel below; the panel stays hidden until ShowMemo.
    m_split = new QSplitter(Qt::Vertical, pDetail);
    m_split->setObjectName("Splitter1");
    DBGrid = new QTableView(m_split);
    DBGrid->setObjectName("DBGrid");
    DBGrid->setMinimumSize(20, 20);
    DBGrid->viewport()->setAttribute(Qt::WA_Hover, false); // the stripes show as they are
    MemoPanel = new QWidget(m_split);
    MemoPanel->setObjectName("MemoPanel");
    auto *memoLayout = new QVBoxLayout(MemoPanel);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    Memo = new QPlainTextEdit(MemoPanel);
    Memo->setObjectName("Memo");
    memoLayout->addWidget(Memo);
    MemoPanel->hide();
    detail->addWidget(PanelLeft);
    detail->addWidget(m_split, 1);
    detail->addWidget(PanelRight);
    layout->addWidget(pDetail, 1);
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName("PanelBottom");
    PanelBottom->hide();
    layout->addWidget(PanelBottom);

    // The model reads through the navigator's data source, so the model, the frame and the
    // navigator all follow whatever dataset setDataset gives it.
    m_model = new DatasetModel(dbx(), this);
    m_delegate = new GridDelegate(m_model, this);
    BindGridToModel(DBGrid, m_model);
    DBGrid->setItemDelegate(m_delegate);
    DBGrid->setShowGrid(true);
    DBGrid->setTabKeyNavigation(true);
    DBGrid->setWordWrap(false);
    DBGrid->setSortingEnabled(false);
    // Row heights are fixed and no column measures its contents: at 100 000 rows either
    // would cost seconds.
    QHeaderView *rows = DBGrid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are the font height plus 6: a 13-pixel font gives 19-pixel rows.
    rows->setDefaultSectionSize(DBGrid->fontMetrics().height() + 6);
    rows->hide();
    QHeaderView *titles = DBGrid->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setSectionsMovable(true);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    titles->setMinimumSectionSize(8);
    QFont titleFont("Tahoma");
    titleFont.setPointSize(8);
    titles->setFont(titleFont);
    // A finished column drag sends no click, so a click after a drag is a real one.
    connect(titles, &QHeaderView::sectionClicked, this, [this](int column) {
        RunGuarded([&] { titleClick(column); });
    });
    connect(DBGrid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        RunGuarded([&] { cellDoubleClick(index.row(), index.column()); });
    });
    // Grid resizes lead to gridSized, where layouts and width clamps wait until the grid has its
    // real width.
    DBGrid->installEventFilter(this);
    buildPopup();
    // An open or close of the dataset loads or saves the column layout.
    connect(dbx(), &db::DataSource::stateChanged, this, &TDBFrame::stateChanged);
    DBNavi->onInsert = [this] { insertFromButton(); };
    GridMut(true);
}

TDBFrame::~TDBFrame()
{
    // An editor still open commits while the children go; the frame must no longer hear of it.
    dbx()->disconnect(this);
    // The navigator is a child that outlives this body; clearing onInsert keeps a late click from
    // calling into a frame being destroyed.
    DBNavi->onInsert = nullptr;
}

void TDBFrame::exec(db::Dataset *table, const QString &fields)
{
    CloseMemo();
    dbx()->setDataset(table);
    // Seeded from the new table, so that the next stateChanged compares against that table's state
    // and not the previous one's.
    m_lastState = table ? table->state() : db::DatasetState::Inactive;
    initFld(fields);
}

void TDBFrame::initFld(const QString &fields)
{
    CloseMemo();
    cField = nullptr;
    // "#" keeps the present columns. "*" gives the same empty name list as an empty string.
    if (fields == "#")
        return;
    const QString list = fields == "*" ? QString() : fields;
    QStringList names;
    if (!list.isEmpty()) {
        if (dataset() && dataset()->active())
            names = dbFields(dataset(), list, "\n").split('\n', Qt::SkipEmptyParts);
        else
            names = list.split(',', Qt::SkipEmptyParts);
    }
    rebuildColumns(names, {});
    if (AutoPosx)
        LoadPos();
    setMaxWidth(0);
}

int TDBFrame::defaultWidth(int column) const
{
    const db::Field *f = m_model->fieldAt(column);
    const QFontMetrics fm(DBGrid->font());
    const int chars = f ? f->displayWidth() : 10;
    const int title = f ? QFontMetrics(DBGrid->horizontalHeader()->font()).horizontalAdvance(f->displayLabel()) : 0;
    // Characters times the average width, or the title if wider, plus 12, kept within 30 to 400. A
    // field 20 characters wide at 7 pixels with a 60-pixel title gives 140 + 12 = 152. A column
    // without a field counts 10 characters.
    return std::clamp(std::max(chars * fm.averageCharWidth(), title) + 12, 30, 400);
}

void TDBFrame::rebuildColumns(const QStringList &names, const QList<int> &widths)
{
    // Updates are off so that the moves and resizes repaint the grid only once.
    DBGrid->setUpdatesEnabled(false);
    m_model->setFieldNames(names);
    QHeaderView *h = DBGrid->horizontalHeader();
    for (int i = 0; i < m_model->columnCount(); ++i) {
        // Any user drag is undone first, putting column i at visual place i. A width of 0, or a
        // missing one, falls back to defaultWidth.
        if (h->visualIndex(i) != i)
            h->moveSection(h->visualIndex(i), i);
        const int w = i < widths.size() ? widths[i] : 0;
        h->resizeSection(i, w > 0 ? w : defaultWidth(i));
    }
    DBGrid->setUpdatesEnabled(true);
}

void TDBFrame::ReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    DBNavi->ReadOnly(readOnly);
    Memo->setReadOnly(readOnly);
    // Read-only means row selection without editing; writable means cell editing.
    GridMut(!readOnly);
}

void TDBFrame::GridMut(bool editable)
{
    m_editable = editable;
    m_model->setEditable(editable);
    // When editable, single cells are selected and a double click, F2 or any key opens the editor;
    // otherwise whole rows are selected and nothing edits.
    DBGrid->setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    DBGrid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
    onShow();
}

void TDBFrame::AutoPos(bool on)
{
    AutoPosx = on;
    PosLoad.clear();
}

void TDBFrame::onShow()
{
    DBNavi->setRecNo();
    // The shared colour is read again on each show, so a change to OddRowColor reaches every grid
    // at its next show.
    m_delegate->stripe = OddRowColor;
    // The cell menu is offered only while cells, not rows, are selected.
    DBGrid->setContextMenuPolicy(m_editable ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

void TDBFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    onShow();
}

void TDBFrame::CloseMemo()
{
    MemoPanel->hide();
    // Deleting the binding detaches the memo from its field before the text is emptied.
    if (auto *binding = Memo->findChild<DbControlBinding *>())
        delete binding;
    Memo->clear();
}

void TDBFrame::ShowMemo(const QString &field)
{
    CloseMemo();
    // With no dataset or an unknown field, the panel stays hidden.
    if (!dataset() || !dataset()->findField(field))
        return;
    BindDbControl(Memo, dbx(), field);
    Memo->setReadOnly(m_readOnly);
    MemoPanel->show();
}

void TDBFrame::stateChanged()
{
    const db::DatasetState now = dataset() ? dataset()->state() : db::DatasetState::Inactive;
    const db::DatasetState before = m_lastState;
    m_lastState = now;
    // Only the passages from closed to open and from open to closed count. Going from browse to
    // edit changes nothing. Opening forgets the lines last applied, so the layout is loaded again.
    if (before == db::DatasetState::Inactive && now != db::DatasetState::Inactive) {
        PosLoad.clear();
        if (AutoPosx)
            LoadPos();
    } else if (now == db::DatasetState::Inactive && before != db::DatasetState::Inactive && AutoPosx) {
        SavePos();
    }
}

void TDBFrame::titleClick(int column)
{
    db::Dataset *ds = dataset();
    const db::Field *f = m_model->fieldAt(column);
    if (!ds || !ds->active() || !f)
        return;
    // With the filter button visible, a title click builds a filter on that column; when it
    // returns true, the navigator reapplies its base filter in front. Otherwise the click searches
    // that column.
    if (DBNavi->shows("btFilter")) {
        if (dbTool->SearchFilter(ds, DBNavi->ExportFelder, f->name()))
            DBNavi->reapplyBaseFilter();
    } else {
        dbTool->Search(ds, DBNavi->ExportFelder, f->name());
    }
}

void TDBFrame::cellDoubleClick(int row, int column)
{
    db::Dataset *ds = dataset();
    if (!ds || !ds->active())
        return;
    // The dataset first moves to the clicked row, so the tool works on that record.
    m_model->setCurrentRow(row);
    cField = m_model->fieldAt(column);
    if (!cField)
        return;
    const db::FieldKind k = cField->kind();
    // Other field kinds do nothing here; their cells are edited through the grid's edit triggers.
    if (k == db::FieldKind::Memo || k == db::FieldKind::FormattedMemo)
        dbTool->Memo(ds, cField->name(), m_readOnly);
    else if (k == db::FieldKind::Graphic)
        dbTool->Image(ds, cField->name());
    else if (k == db::FieldKind::Blob)
        dbTool->Blob(ds, cField->name());
}

void TDBFrame::insertFromButton()
{
    if (dataset() && dataset()->active() && DBGrid->hasFocus()) {
        // The new record is typed in the page's fields: the focus leaves a grid that cannot
        // take it, once for read-only and once more for row selection.
        if (m_readOnly)
            focusNextChild();
        if (!m_editable)
            focusNextChild();
        // The focus change is handled before the insert runs.
        QApplication::processEvents();
    }
    DBNavi->Act("insert");
}

bool TDBFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes that give a visible grid some width count.
    if (watched == DBGrid && event->type() == QEvent::Resize && DBGrid->isVisible() && DBGrid->width() > 0)
        gridSized();
    return QWidget::eventFilter(watched, event);
}
