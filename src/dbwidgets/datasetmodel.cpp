/*
 * Shows the dataset behind a data source as a table model and keeps a grid's current row in step
 * with the dataset's cursor. The model holds only the column map (field indexes) and the row count
 * the views were told; every cell is read from the dataset when asked, through valueAt. Layout and
 * dataset changes rebuild everything through reset, while single-row insert and remove signals are
 * wrapped in Qt's begin/end calls, so m_rows changes only between them. BindGridToModel links both
 * directions: the model's currentRowChanged moves the view, and the view's current-row change
 * moves the cursor through setCurrentRow, with a shared guard stopping the echo.
 */
#include "datasetmodel.h"

#include "errors.h"
#include "numbers.h"
#include "numberstyle.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>

DatasetModel::DatasetModel(db::DataSource *source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source)
{
    // A new layout or another dataset changes which fields exist, so the column map and row count
    // are rebuilt rather than patched.
    connect(source, &db::DataSource::layoutChanged, this, &DatasetModel::reset);
    connect(source, &db::DataSource::datasetReplaced, this, &DatasetModel::reset);
    // The dataset tells before and after it changes its view, so the views see a consistent
    // model at every step.
    connect(source, &db::DataSource::rowAboutToBeInserted, this, [this](int row) {
        // m_rowsChanging stays true until the matching done signal, so the grid binding ignores
        // the current-row shifts the view makes while the row is being inserted.
        m_rowsChanging = true;
        beginInsertRows({}, row, row);
    });
    connect(source, &db::DataSource::rowInserted, this, [this](int) {
        // m_rows changes only here, between begin and end, so rowCount and the views agree at
        // every step.
        ++m_rows;
        endInsertRows();
        m_rowsChanging = false;
    });
    connect(source, &db::DataSource::rowAboutToBeRemoved, this, [this](int row) {
        m_rowsChanging = true;
        beginRemoveRows({}, row, row);
    });
    connect(source, &db::DataSource::rowRemoved, this, [this](int) {
        --m_rows;
        endRemoveRows();
        m_rowsChanging = false;
    });
    connect(source, &db::DataSource::rowChanged, this, [this](int row) {
        // A row at or past m_rows is one the views do not know yet, and with no columns there is
        // no index range to report.
        if (row < m_rows && !m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    connect(source, &db::DataSource::dataChanged, this, [this](db::Field *) {
        // A field change concerns the record under the cursor, so that row is repainted; the same
        // signal is used to notice a cursor move and tell the grid once per new row.
        const int row = currentRow();
        if (row >= 0 && row < m_rows && !m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
        if (row != m_lastCurrent) {
            m_lastCurrent = row;
            emit currentRowChanged(row);
        }
    });
    // Builds the first column map and row count from whatever dataset the source holds now.
    reset();
}

void DatasetModel::setFieldNames(const QStringList &names)
{
    m_names = names;
    // Another name list means other columns, so a full reset follows.
    reset();
}

void DatasetModel::reset()
{
    // Columns are rebuilt inside begin/end reset, so no view sees the new column list with the old
    // indexes.
    beginResetModel();
    m_columns.clear();
    db::Dataset *ds = dataset();
    if (ds) {
        // Without names the columns follow the dataset's field order, skipping hidden fields; with
        // names, their order is used and names the dataset lacks are dropped, e.g. names A, X, B
        // with no field X give two columns.
        if (m_names.isEmpty()) {
            for (const db::Field *f : ds->fields())
                if (f->visible())
                    m_columns.append(f->index());
        } else {
            for (const QString &n : m_names)
                if (const db::Field *f = ds->findField(n))
                    m_columns.append(f->index());
        }
    }
    // A dataset that exists but is not active keeps its columns and shows no rows.
    m_rows = ds && ds->active() ? ds->recordCount() : 0;
    endResetModel();
    // m_lastCurrent is set anew, so the dataChanged handler compares against the position after
    // the reset; the signal goes out even when the row did not change, so listeners find the
    // cursor again.
    m_lastCurrent = currentRow();
    emit currentRowChanged(m_lastCurrent);
}

db::Field *DatasetModel::fieldAt(int column) const
{
    // Null for a column out of range or when there is no dataset; data, headerData, flags and
    // setData all take null as an empty, non-editable cell.
    return dataset() && column >= 0 && column < m_columns.size() ? dataset()->field(m_columns[column]) : nullptr;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString DatasetModel::cellText(const db::Field &field, const QVariant &value)
{
    // Null and invalid values show as an empty cell for every kind.
    if (!value.isValid() || value.isNull())
        return {};
    // A number style chosen by the field's name comes before the kind's own formatting, but only
    // for number kinds.
    if (const NumberStyle style = numberStyleOf(field.name()); style != NumberStyle::Plain && db::isNumberKind(field.kind()))
        return styledNumberText(style, value.toDouble(), false);
    switch (field.kind()) {
    case db::FieldKind::Float: return FloatText(value.toDouble());
    case db::FieldKind::Currency: return AmountText(value.toDouble());
    case db::FieldKind::Boolean: return value.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    case db::FieldKind::Memo:
    // A memo shows only its first line, with any carriage return removed, so CRLF text ends
    // cleanly.
    case db::FieldKind::FormattedMemo: return value.toString().section('\n', 0, 0).remove('\r');
    case db::FieldKind::Graphic: return QStringLiteral("(GRAPHIC)");
    case db::FieldKind::Blob: return QStringLiteral("(BLOB)");
    default: return db::Field::toText(value, field.kind());
    }
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    const db::Field *f = fieldAt(index.column());
    // A row the dataset may already hold but the views were not told of yet shows nothing.
    if (!f || index.row() >= m_rows)
        return {};
    if (role == Qt::DisplayRole) {
        const QVariant value = dataset()->valueAt(index.row(), f->index());
        // Fields named through setAmountFields get amount text only when their name has no number
        // style of its own; a styled name goes on to cellText.
        if (db::isNumberKind(f->kind()) && !value.isNull() && numberStyleOf(f->name()) == NumberStyle::Plain &&
            m_amountFields.contains(f->name(), Qt::CaseInsensitive))
            return AmountText(value.toDouble());
        return cellText(*f, value);
    }
    if (role == Qt::EditRole)
        return db::Field::toText(dataset()->valueAt(index.row(), f->index()), f->kind());
    if (role == Qt::TextAlignmentRole && db::isNumberKind(f->kind()))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count records from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    const db::Field *f = fieldAt(section);
    return f ? f->displayLabel() : QVariant();
}

bool DatasetModel::cellEditable(const db::Field &field) const
{
    const db::FieldKind k = field.kind();
    // Needs setEditable(true) and a dataset that can be modified; auto-increment, binary and memo
    // fields are never edited in a cell.
    return m_editable && dataset()->canModify() && !field.readOnly() && k != db::FieldKind::AutoInc &&
           !db::isBinaryKind(k) && k != db::FieldKind::Memo && k != db::FieldKind::FormattedMemo;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (const db::Field *field = fieldAt(index.column()); field && cellEditable(*field))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    db::Field *f = fieldAt(index.column());
    // The cursor must be on the edited row first, as the field is written through the current
    // record; a failed move refuses the edit.
    if (role != Qt::EditRole || !f || !cellEditable(*f) || !setCurrentRow(index.row()))
        return false;
    db::Dataset *ds = dataset();
    const QString text = value.toString();
    // Unchanged text reports success without putting the dataset into edit, so leaving an editor
    // untouched makes no pending change.
    if (text == db::Field::toText(f->value(), f->kind()))
        return true;
    // Taken before edit, so the cancel below undoes only an edit started here.
    const bool browsing = ds->state() == db::DatasetState::Browse;
    // RunGuarded's result is the result for the view, so a value the field refuses gives false.
    return RunGuarded([&] {
        if (browsing)
            ds->edit();
        try {
            f->setAsString(text);
        } catch (const Error &) {
            // A refused value leaves no record in edit state that nobody changed (it would be
            // written when the cursor moves on).
            if (browsing)
                ds->cancel();
            // Rethrown after the cancel so the error still reaches RunGuarded.
            throw;
        }
    });
}

int DatasetModel::currentRow() const
{
    const db::Dataset *ds = dataset();
    // recNo counts from 1, rows from 0.
    return ds && ds->active() ? ds->recNo() - 1 : -1;
}

bool DatasetModel::setCurrentRow(int row)
{
    db::Dataset *ds = dataset();
    if (!ds || !ds->active() || row < 0 || row >= ds->recordCount())
        return false;
    // Already there: no move, so no implied post or cancel.
    if (row == currentRow())
        return true;
    // The record is taken before the move: an implied post or cancel may shift the rows.
    const db::Dataset::BookmarkPtr clicked = ds->bookmarkAt(row);
    bool moved = false;
    // moved stays false when gotoBookmark raises inside RunGuarded.
    RunGuarded([&] { moved = ds->gotoBookmark(clicked); });
    return moved;
}

void BindGridToModel(QTableView *view, DatasetModel *model)
{
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Shared by the closures below: true while follow sets the view's index, so the view's own
    // current-row signal from that call is not turned back into a cursor move.
    auto guard = std::make_shared<bool>(false);
    auto follow = [view, model, guard](int row) {
        if (*guard)
            return;
        *guard = true;
        // Keeps the view's current column when changing rows; column 0 when the view has none
        // (column -1).
        const QModelIndex target = model->index(row, std::max(0, view->currentIndex().column()));
        // A row of -1 leaves the view's index as it is.
        if (row >= 0)
            view->setCurrentIndex(target);
        *guard = false;
    };
    QObject::connect(model, &DatasetModel::currentRowChanged, view, follow);
    QObject::connect(model, &QAbstractItemModel::modelReset, view, [view, model, follow] {
        // The scroll range is laid out for the new row count first, or the current row would be
        // scrolled to within the old one (after a filter is removed, far from the record).
        view->doItemsLayout();
        follow(model->currentRow());
        if (view->currentIndex().isValid())
            view->scrollTo(view->currentIndex());
    });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [model, guard, follow](const QModelIndex &current) {
                         // A view that shifts its current row while the dataset inserts or
                         // removes one must not move the cursor in the middle of that change
                         // (it would post or cancel the very record being changed); the
                         // dataset tells where its cursor went afterwards.
                         if (*guard || !current.isValid() || model->rowsChanging())
                             return;
                         // A failed move puts the grid back on the cursor; a move after an
                         // implied step may find the record in another row.
                         if (!model->setCurrentRow(current.row()) || model->currentRow() != current.row())
                             follow(model->currentRow());
                     });
    // Puts the view on the cursor at once, without waiting for a first change.
    follow(model->currentRow());
}
