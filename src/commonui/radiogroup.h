#pragma once
// A group box of radio buttons with an item index, as option dialogs and bindings use it.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);
    void setItems(const QStringList &items);
    QStringList items() const;
    // -1 when no item is chosen.
    int itemIndex() const;
    void setItemIndex(int index);

signals:
    void itemIndexChanged(int index);

private:
    QButtonGroup *m_group;
    QVBoxLayout *m_layout;
};
