/*
 * Buttons join a button group with their position in the item list as id, so the group's checked
 * id serves as the item index. Each button is added to the box's vertical layout.
 */
#include "radiogroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // idToggled also fires for the button being unchecked; only the newly checked one emits,
        // so a change of item emits once.
        if (checked)
            emit itemIndexChanged(id);
    });
}

void RadioGroup::setItems(const QStringList &items)
{
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        m_group->addButton(b, i);
        m_layout->addWidget(b);
    }
}

QStringList RadioGroup::items() const
{
    QStringList out;
    for (QAbstractButton *b : m_group->buttons())
        out.append(b->text());
    return out;
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // Any index with no button, such as -1 or one past the end, unchecks every button instead.
    if (QAbstractButton *b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // No item chosen: exclusive groups cannot uncheck directly.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}
