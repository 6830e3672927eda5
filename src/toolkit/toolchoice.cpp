// The field choice tab: which fields, in which order.
#include "tdbtool.h"
#include "tooltabs.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tooltabs;

namespace {
// The hint text serves as both tooltip and accessible name, so a button that shows only an arrow
// still has readable text.
QToolButton *arrowButton(QWidget *parent, Qt::ArrowType arrow, const QString &name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
}

QListWidget *listBox(QWidget *parent, const QString &name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(name);
    return l;
}
} // namespace

void TdbTool::buildChoiceTabs()
{
    QWidget *tab = page("tabSelField");
    auto *grid = new QGridLayout(tab);
    grid->addWidget(new QLabel("Felder wählen", tab), 0, 0);
    lbSelField = listBox(tab, "lbSelField");
    // InternalMove lets the user reorder fields by dragging as well as with the arrow buttons;
    // selField reads the rows back in whatever order they end up in.
    lbSelField->setDragDropMode(QAbstractItemView::InternalMove);
    grid->addWidget(lbSelField, 1, 0);
    auto *side = new QVBoxLayout;
    QToolButton *up = arrowButton(tab, Qt::UpArrow, "btSelUp", "nach oben");
    QToolButton *down = arrowButton(tab, Qt::DownArrow, "btSelDown", "nach unten");
    // A step of -1 moves the current field one row up and +1 one row down; moveChoice ignores a
    // step past either end.
    connect(up, &QToolButton::clicked, this, [this] { moveChoice(-1); });
    connect(down, &QToolButton::clicked, this, [this] { moveChoice(1); });
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch(1);
    grid->addLayout(side, 1, 1);
    auto *row = new QHBoxLayout;
    grid->addLayout(row, 2, 0, 1, 2);
    // The lambda captures this, so it reads lbSelField when a button is clicked and ticks whatever
    // rows the list holds at that moment.
    auto tickAll = [this](Qt::CheckState state) {
        for (int i = 0; i < lbSelField->count(); ++i)
            lbSelField->item(i)->setCheckState(state);
    };
    addButton(row, "alle", "btSelAlle", [tickAll] { tickAll(Qt::Checked); });
    addButton(row, "keine", "btSelKeine", [tickAll] { tickAll(Qt::Unchecked); });
    row->addStretch(1);
    addButton(row, "OK", "btSelFieldOk", [this] { accept(); })->setProperty("tabDefault", true);
    addButton(row, "Abbrechen", "btSelFieldAbbrechen", [this] { reject(); });
    buildPairingTab();
}

// The item is taken out and put back one place further. With 5 rows, current row 4 and step 1
// gives to = 5 ≥ count, so nothing moves. With no current row, from is -1 and nothing moves
// either.
void TdbTool::moveChoice(int step)
{
    const int from = lbSelField->currentRow();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= lbSelField->count())
        return;
    QListWidgetItem *item = lbSelField->takeItem(from);
    lbSelField->insertItem(to, item);
    // Keeping the moved item current lets repeated clicks carry the same field further.
    lbSelField->setCurrentRow(to);
}

// Every name starts ticked. With "a, b,,c", if the user unticks b and moves c to the top, result
// becomes "c,a". On cancel, result is left untouched and false is returned.
bool TdbTool::selField(const QString &list, QString &result)
{
    lbSelField->clear();
    for (const QString &name : list.split(',', Qt::SkipEmptyParts)) {
        auto *item = new QListWidgetItem(name.trimmed(), lbSelField);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // Making row 0 current lets the arrow buttons work at once. On an empty list no row becomes
    // current, and moveChoice then does nothing.
    lbSelField->setCurrentRow(0);
    if (showTab(page("tabSelField")) != QDialog::Accepted)
        return false;
    QStringList chosen;
    for (int i = 0; i < lbSelField->count(); ++i)
        if (lbSelField->item(i)->checkState() == Qt::Checked)
            chosen.append(lbSelField->item(i)->text());
    // If no field is ticked, result is empty and true is still returned. DBExport checks for this
    // case.
    result = chosen.join(',');
    return true;
}
