#pragma once
// How the grid frame paints and edits cells: records 1, 3, 5, ... on the stripe colour unless
// selected or focused (by record, not by row of the screen), and one editor per field kind.

#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>

class DatasetModel;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(DatasetModel *model, QObject *parent);

    QColor stripe; // invalid: no stripes

    // The background a cell of that row gets, or an invalid colour for the default one.
    QColor stripeFor(int row, QStyle::State state) const;

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The editor open in the grid, if any.
    QWidget *openEditor() const { return m_editor; }

private:
    DatasetModel *m_model;
    mutable QPointer<QWidget> m_editor;
};
