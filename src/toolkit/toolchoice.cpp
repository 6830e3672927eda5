// The field choice tab (which fields, in which order) and the column pairing tab (which input
// column goes to which field).
#include "tdbtool.h"
#include "tooltabs.h"

#include "fieldlists.h"
#include "textfields.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tooltabs;

namespace {
const QString kPair = QStringLiteral("->");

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

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Puts the text back into the list at its place in the first order.
void putBack(QListWidget *list, const QString &text, const QStringList &order)
{
    int row = 0;
    while (row < list->count() && order.indexOf(list->item(row)->text()) < order.indexOf(text))
        ++row;
    list->insertItem(row, text);
}
} // namespace

void TdbTool::buildChoiceTabs()
{
    QWidget *tab = page("tabSelField");
    auto *grid = new QGridLayout(tab);
    grid->addWidget(new QLabel("Felder wählen", tab), 0, 0);
    lbSelField = listBox(tab, "lbSelField");
    lbSelField->setDragDropMode(QAbstractItemView::InternalMove);
    grid->addWidget(lbSelField, 1, 0);
    auto *side = new QVBoxLayout;
    QToolButton *up = arrowButton(tab, Qt::UpArrow, "btSelUp", "nach oben");
    QToolButton *down = arrowButton(tab, Qt::DownArrow, "btSelDown", "nach unten");
    connect(up, &QToolButton::clicked, this, [this] { moveChoice(-1); });
    connect(down, &QToolButton::clicked, this, [this] { moveChoice(1); });
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch(1);
    grid->addLayout(side, 1, 1);
    auto *row = new QHBoxLayout;
    grid->addLayout(row, 2, 0, 1, 2);
    auto tickAll = [this](Qt::CheckState state) {
        for (int i = 0; i < lbSelField->count(); ++i)
            lbSelField->item(i)->setCheckState(state);
    };
    addButton(row, "alle", "btSelAlle", [tickAll] { tickAll(Qt::Checked); });
    addButton(row, "keine", "btSelKeine", [tickAll] { tickAll(Qt::Unchecked); });
    row->addStretch(1);
    addButton(row, "OK", "btSelFieldOk", [this] { accept(); })->setProperty("tabDefault", true);
    addButton(row, "Abbrechen", "btSelFieldAbbrechen", [this] { reject(); });

    tab = page("tabSelFields");
    grid = new QGridLayout(tab);
    grid->addWidget(new QLabel("Quelle (Felder)", tab), 0, 0);
    grid->addWidget(new QLabel("Zuordnung", tab), 0, 1);
    grid->addWidget(new QLabel("Ziel (Felder)", tab), 0, 2);
    lbSource = listBox(tab, "lbSource");
    lbPairs = listBox(tab, "lbPairs");
    lbTarget = listBox(tab, "lbTarget");
    grid->addWidget(lbSource, 1, 0);
    grid->addWidget(lbPairs, 1, 1);
    grid->addWidget(lbTarget, 1, 2);
    grid->setColumnStretch(1, 1);
    auto *pairRow = new QHBoxLayout;
    addButton(pairRow, "--><--", "btPair", [this] { pairSelected(); });
    addButton(pairRow, "<-- | -->", "btUnpair", [this] { unpairSelected(); });
    addButton(pairRow, "> auto <", "btAutoPair", [this] { pairByName(); });
    pairRow->addStretch(1);
    grid->addLayout(pairRow, 2, 1);
    row = new QHBoxLayout;
    row->addStretch(1);
    grid->addLayout(row, 3, 0, 1, 3);
    addButton(row, "OK", "btSelFieldsOk", [this] { accept(); })->setProperty("tabDefault", true);
    addButton(row, "Abbrechen", "btSelFieldsAbbrechen", [this] { reject(); });
}

void TdbTool::moveChoice(int step)
{
    const int from = lbSelField->currentRow();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= lbSelField->count())
        return;
    QListWidgetItem *item = lbSelField->takeItem(from);
    lbSelField->insertItem(to, item);
    lbSelField->setCurrentRow(to);
}

bool TdbTool::selField(const QString &list, QString &result)
{
    lbSelField->clear();
    for (const QString &name : list.split(',', Qt::SkipEmptyParts)) {
        auto *item = new QListWidgetItem(name.trimmed(), lbSelField);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    lbSelField->setCurrentRow(0);
    if (showTab(page("tabSelField")) != QDialog::Accepted)
        return false;
    QStringList chosen;
    for (int i = 0; i < lbSelField->count(); ++i)
        if (lbSelField->item(i)->checkState() == Qt::Checked)
            chosen.append(lbSelField->item(i)->text());
    result = chosen.join(',');
    return true;
}

void TdbTool::sortPairs()
{
    QStringList pairs = texts(lbPairs);
    std::sort(pairs.begin(), pairs.end(), [this](const QString &a, const QString &b) {
        return m_sourceColumns.indexOf(a.section(kPair, 0, 0)) < m_sourceColumns.indexOf(b.section(kPair, 0, 0));
    });
    lbPairs->clear();
    lbPairs->addItems(pairs);
}

void TdbTool::pairSelected()
{
    QListWidgetItem *column = lbSource->currentItem();
    QListWidgetItem *field = lbTarget->currentItem();
    if (!column || !field)
        return;
    lbPairs->addItem(column->text() + kPair + field->text());
    delete column;
    delete field;
    sortPairs();
}

void TdbTool::unpairSelected()
{
    QListWidgetItem *pair = lbPairs->currentItem();
    if (!pair)
        return;
    putBack(lbSource, pair->text().section(kPair, 0, 0), m_sourceColumns);
    putBack(lbTarget, pair->text().section(kPair, 1), m_targetFields);
    delete pair;
}

void TdbTool::pairByName()
{
    lbPairs->clear();
    lbSource->clear();
    lbSource->addItems(m_sourceColumns);
    lbTarget->clear();
    lbTarget->addItems(m_targetFields);
    for (int c = lbSource->count() - 1; c >= 0; --c) {
        const QString column = lbSource->item(c)->text();
        const auto same = lbTarget->findItems(column, Qt::MatchFixedString);
        if (same.isEmpty())
            continue;
        lbPairs->addItem(column + kPair + same.first()->text());
        delete lbSource->takeItem(c);
        delete same.first();
    }
    sortPairs();
}

bool TdbTool::selFields(const QString &sourceColumns, db::Dataset *target, const QString &targetList)
{
    const QString delimiter = DetectDelimiter(sourceColumns);
    m_sourceColumns.clear();
    for (const QString &c : sourceColumns.split(delimiter))
        m_sourceColumns.append(c.trimmed());
    m_targetFields = target ? dbFields(target, targetList, "\n").split('\n', Qt::SkipEmptyParts) : QStringList();
    pairByName();
    if (showTab(page("tabSelFields")) != QDialog::Accepted)
        return false;
    const QStringList pairs = texts(lbPairs);
    QStringList items;
    for (const QString &column : m_sourceColumns) {
        QString item;
        for (const QString &p : pairs)
            if (p.section(kPair, 0, 0) == column)
                item = p;
        items.append(item);
    }
    Fields = items.join(delimiter);
    return true;
}
