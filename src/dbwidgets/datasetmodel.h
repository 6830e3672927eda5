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

    // In-place editing, off until a grid asks for it: a cell of a field that takes typed text
    // is editable; its edit text is the field's plain text, and a value set goes through the
    // field's own conversion (a value it cannot take shows the field's error and changes
    // nothing).
    void setEditable(bool on) { m_editable = on; }
    bool editable() const { return m_editable; }
    bool cellEditable(const db::Field &field) const;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    int currentRow() const; // the dataset's cursor, -1 when empty
    bool rowsChanging() const { return m_rowsChanging; }
    // Moves the dataset's cursor to the record shown in that row (which may post a pending
    // edit or cancel an empty insert first); false when that failed.
    bool setCurrentRow(int row);

    // The text a grid shows for a value of the field; amounts and unit prices as numberstyle.h
    // says.
    static QString cellText(const db::Field &field, const QVariant &value);
    // Further fields (by name, any case) whose numbers are amounts: shown with two decimals and
    // thousands separators whatever their stored kind (a unit price keeps its own decimals).
    void setAmountFields(const QStringList &names) { m_amountFields = names; }

signals:
    void currentRowChanged(int row);

private:
    db::Dataset *dataset() const { return m_source->dataset(); }
    void reset();
    db::DataSource *m_source;
    QStringList m_names;
    QStringList m_amountFields;
    QList<int> m_columns; // field indexes
    int m_rows = 0;       // the row count the views know
    int m_lastCurrent = -1;
    bool m_editable = false;
    bool m_rowsChanging = false; // between a row's about-to and done signals
};

// Keeps a table view's current row and the dataset's cursor together; a move that fails (an
// implied post refused) puts the grid back and shows the error.
void BindGridToModel(QTableView *view, DatasetModel *model);
