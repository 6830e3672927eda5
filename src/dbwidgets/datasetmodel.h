#pragma once
// A table model over a data source for grids: columns from a field list, rows from the
// dataset's filtered and ordered view (no copy of the data), the current row kept in step with
// the dataset's cursor in both directions.

#include "datasource.h"

#include <QAbstractTableModel>
#include <QStringList>

class QTableView;

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(db::DataSource *source, QObject *parent = nullptr);

    // The columns by field name; empty means every visible field.
    void setFieldNames(const QStringList &names);
    db::Field *fieldAt(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int currentRow() const; // the dataset's cursor, -1 when empty
    // Moves the dataset's cursor to the record shown in that row (which may post a pending
    // edit or cancel an empty insert first); false when that failed.
    bool setCurrentRow(int row);

    // The text a grid shows for a value of the field.
    static QString cellText(const db::Field &field, const QVariant &value);

    // True while rows appear or go: a current row the views move meanwhile is no user's move.
    bool changingRows() const { return m_changingRows; }

signals:
    void currentRowChanged(int row);

private:
    db::Dataset *dataset() const { return m_source->dataset(); }
    void reset();
    db::DataSource *m_source;
    QStringList m_names;
    bool m_changingRows = false;
    QList<int> m_columns; // field indexes
    int m_rows = 0;       // the row count the views know
    int m_lastCurrent = -1;
};

// Keeps a table view's current row and the dataset's cursor together; a move that fails (an
// implied post refused) puts the grid back and shows the error.
void BindGridToModel(QTableView *view, DatasetModel *model);
