/*
 * Paints the grid's cells and builds their editors. initStyleOption asks stripeFor for a
 * background, so records 1, 3, 5 and so on get the stripe colour. createEditor picks a widget from
 * the kind of the column's field in the model. setEditorData and setModelData then move text
 * between that widget and the cell. The last editor built is remembered for openEditor.
 */
#include "griddelegate.h"

#include "datasetmodel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

GridDelegate::GridDelegate(DatasetModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

QColor GridDelegate::stripeFor(int row, QStyle::State state) const
{
    // Rows count from 0 and records from 1: row 0 is record 1 and gets the stripe, while row 1 is
    // record 2 and keeps the default background.
    const int recNo = row + 1;
    if (!stripe.isValid() || recNo < 1 || recNo % 2 == 0)
        return {};
    // A selected or focused cell keeps the style's own highlight instead of the stripe.
    if (state & (QStyle::State_Selected | QStyle::State_HasFocus))
        return {};
    return stripe;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only a valid colour replaces the brush the base class set; an invalid one leaves the
    // default.
    if (const QColor c = stripeFor(index.row(), option->state); c.isValid())
        option->backgroundBrush = c;
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const db::Field *f = m_model->fieldAt(index.column());
    // A column with no field behind it gets no editor, so the cell cannot be edited.
    if (!f)
        return nullptr;
    QWidget *editor;
    if (f->kind() == db::FieldKind::Boolean) {
        auto *box = new QComboBox(parent);
        // The order matters: setEditorData selects index 0, "Ja", only for the stored text "True".
        box->addItems({"Ja", "Nein"});
        editor = box;
    } else {
        auto *line = new QLineEdit(parent);
        // A size of 0 or less leaves QLineEdit's default maximum length.
        if (f->kind() == db::FieldKind::String && f->size() > 0)
            line->setMaxLength(f->size());
        if (db::isNumberKind(f->kind()))
            line->setAlignment(Qt::AlignRight);
        line->setFrame(false);
        editor = line;
    }
    Q_UNUSED(option);
    // m_editor is a QPointer, so openEditor returns null once the view has deleted this editor.
    m_editor = editor;
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *box = qobject_cast<QComboBox *>(editor))
        box->setCurrentIndex(text == "True" ? 0 : 1);
    else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // A longer value stored before stays whole; only what is typed stops at the size.
        line->setMaxLength(std::max(line->maxLength(), int(text.size())));
        line->setText(text);
    }
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        model->setData(index, box->currentText());
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, line->text());
}
