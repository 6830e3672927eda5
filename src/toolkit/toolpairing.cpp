// The column pairing tab: which column of an input file goes into which field. Columns and
// fields of the same name (letter case aside) are paired as the tab opens; the user adds and
// undoes pairs by hand.
#include "tdbtool.h"
#include "tooltabs.h"

#include "fieldlists.h"
#include "textfields.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace tooltabs;

namespace {
const QString kPair = QStringLiteral("->");
constexpr int kColumnRole = Qt::UserRole;
constexpr int kTargetRole = Qt::UserRole + 1;

QListWidget *pairingList(QWidget *parent, const QString &name, const QString &hint)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(name);
    l->setAccessibleName(hint);
    l->setMinimumWidth(150);
    return l;
}

// Puts an item back into the list at its place in the first order (its number in role).
void putBack(QListWidget *list, const QString &text, int number)
{
    int row = 0;
    while (row < list->count() && list->item(row)->data(kColumnRole).toInt() < number)
        ++row;
    auto *item = new QListWidgetItem(text);
    item->setData(kColumnRole, number);
    list->insertItem(row, item);
}

void fill(QListWidget *list, const QStringList &texts)
{
    list->clear();
    for (int i = 0; i < texts.size(); ++i)
        putBack(list, texts[i], i);
}
} // namespace

void TdbTool::buildPairingTab()
{
    QWidget *tab = page("tabSelFields");
    auto *grid = new QGridLayout(tab);
    auto *hint = new QLabel("Jede Spalte der Quelle wird in das Feld geschrieben, dem sie zugeordnet ist; "
                            "Spalten ohne Zuordnung werden übergangen.",
                            tab);
    hint->setObjectName("lPairHint");
    hint->setWordWrap(true);
    grid->addWidget(hint, 0, 0, 1, 3);
    grid->addWidget(new QLabel("Quelle (Felder)", tab), 1, 0);
    grid->addWidget(new QLabel("Zuordnung", tab), 1, 1);
    grid->addWidget(new QLabel("Ziel (Felder)", tab), 1, 2);
    lbSource = pairingList(tab, "lbSource", "Spalten der Datei");
    lbPairs = pairingList(tab, "lbPairs", "Spalte -> Feld");
    lbTarget = pairingList(tab, "lbTarget", "Felder der Tabelle");
    grid->addWidget(lbSource, 2, 0);
    grid->addWidget(lbPairs, 2, 1);
    grid->addWidget(lbTarget, 2, 2);
    grid->setColumnStretch(1, 1);
    auto *pairRow = new QHBoxLayout;
    QPushButton *pair = addButton(pairRow, "--><--", "btPair", [this] { pairSelected(); });
    pair->setToolTip("Die gewählte Spalte dem gewählten Feld zuordnen");
    QPushButton *unpair = addButton(pairRow, "<-- | -->", "btUnpair", [this] { unpairSelected(); });
    unpair->setToolTip("Die gewählte Zuordnung aufheben");
    addButton(pairRow, "> auto <", "btAutoPair", [this] {
        pairByName();
    })->setToolTip("Alle Zuordnungen aufheben und jede Spalte dem Feld gleichen Namens zuordnen");
    pairRow->addStretch(1);
    grid->addLayout(pairRow, 3, 1);
    // The pair buttons only work with something chosen; a double click does the same.
    const auto enable = [this, pair, unpair] {
        pair->setEnabled(lbSource->currentItem() && lbTarget->currentItem());
        unpair->setEnabled(lbPairs->currentItem() != nullptr);
    };
    for (QListWidget *l : {lbSource, lbPairs, lbTarget})
        connect(l, &QListWidget::currentItemChanged, this, enable);
    connect(lbPairs, &QListWidget::itemDoubleClicked, this, [this] { unpairSelected(); });
    connect(lbTarget, &QListWidget::itemDoubleClicked, this, [this] { pairSelected(); });
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    grid->addLayout(row, 4, 0, 1, 3);
    addButton(row, "OK", "btSelFieldsOk", [this] { accept(); })->setProperty("tabDefault", true);
    addButton(row, "Abbrechen", "btSelFieldsAbbrechen", [this] { reject(); });
}

void TdbTool::addPair(int column, int target)
{
    auto *item = new QListWidgetItem(m_sourceColumns[column] + kPair + m_targetFields[target]);
    item->setData(kColumnRole, column);
    item->setData(kTargetRole, target);
    int row = 0;
    while (row < lbPairs->count() && lbPairs->item(row)->data(kColumnRole).toInt() < column)
        ++row;
    lbPairs->insertItem(row, item);
}

void TdbTool::pairSelected()
{
    QListWidgetItem *column = lbSource->currentItem();
    QListWidgetItem *field = lbTarget->currentItem();
    if (!column || !field)
        return;
    addPair(column->data(kColumnRole).toInt(), field->data(kColumnRole).toInt());
    delete column;
    delete field;
}

void TdbTool::unpairSelected()
{
    QListWidgetItem *pair = lbPairs->currentItem();
    if (!pair)
        return;
    const int column = pair->data(kColumnRole).toInt();
    const int target = pair->data(kTargetRole).toInt();
    putBack(lbSource, m_sourceColumns[column], column);
    putBack(lbTarget, m_targetFields[target], target);
    delete pair;
}

void TdbTool::pairByName()
{
    lbPairs->clear();
    fill(lbSource, m_sourceColumns);
    fill(lbTarget, m_targetFields);
    // From the last column to the first: of two columns of the same name, the last one gets
    // the field.
    for (int c = lbSource->count() - 1; c >= 0; --c) {
        const QString column = lbSource->item(c)->text();
        for (int t = 0; t < lbTarget->count(); ++t) {
            const int target = lbTarget->item(t)->data(kColumnRole).toInt();
            if (column.compare(m_targetFields[target], Qt::CaseInsensitive) != 0
                && column.compare(m_targetTitles[target], Qt::CaseInsensitive) != 0)
                continue;
            addPair(lbSource->item(c)->data(kColumnRole).toInt(), target);
            delete lbSource->takeItem(c);
            delete lbTarget->takeItem(t);
            break;
        }
    }
}

bool TdbTool::selFields(const QString &sourceColumns, db::Dataset *target, const QString &targetList)
{
    const QString delimiter = DetectDelimiter(sourceColumns);
    m_sourceColumns.clear();
    for (const QString &c : sourceColumns.split(delimiter))
        m_sourceColumns.append(c.trimmed());
    // The targets are fields. An item "a->b" pairs a column title with a field: read as column
    // "->" field when b is a field (an import list), as field "->" title when only a is (an
    // export list, so that a file written with it is paired back). Items naming no field can
    // take no column and are left out.
    m_targetFields.clear();
    m_targetTitles.clear();
    const QStringList items = target ? dbFields(target, targetList, "\n").split('\n', Qt::SkipEmptyParts) : QStringList();
    for (const QString &item : items) {
        const QString left = item.section(kPair, 0, 0).trimmed();
        const QString right = item.contains(kPair) ? item.section(kPair, 1).trimmed() : left;
        const db::Field *f = target->findField(right);
        QString title = left;
        if (!f) {
            f = target->findField(left);
            title = right;
        }
        // A read-only field takes no column; the counter does, and keeps the numbers it can.
        if (!f || (f->readOnly() && f->kind() != db::FieldKind::AutoInc)
            || m_targetFields.contains(f->name(), Qt::CaseInsensitive))
            continue;
        m_targetFields.append(f->name());
        m_targetTitles.append(title);
    }
    pairByName();
    if (showTab(page("tabSelFields")) != QDialog::Accepted)
        return false;
    QStringList pairs(m_sourceColumns.size());
    for (int i = 0; i < lbPairs->count(); ++i) {
        const int column = lbPairs->item(i)->data(kColumnRole).toInt();
        pairs[column] = m_sourceColumns[column] + kPair + m_targetFields[lbPairs->item(i)->data(kTargetRole).toInt()];
    }
    Fields = pairs.join(delimiter);
    return true;
}
