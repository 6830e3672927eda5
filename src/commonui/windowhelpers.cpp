/*
 * Small helpers that work through Qt's object tree and layouts: a depth-first search by object
 * name, moving a widget into a container's layout or back out as a free window, sending key
 * events, rebuilding a combo box's entries through AddRecent, and moving list items to a drop
 * point.
 */
#include "windowhelpers.h"

#include "files.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QListWidget>
#include <QMimeData>
#include <QThread>
#include <QVBoxLayout>

namespace {
// Pre-order: a parent is checked before its children, and the first child subtree holding a match
// wins.
QObject *findIn(QObject *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QObject *child : root->children())
        if (QObject *found = findIn(child, name))
            return found;
    return nullptr;
}

// Puts the widget into the container so that it fills it, and lays the container out at once
// so that the widget arranges its own children for its new size.
void fillContainer(QWidget *widget, QWidget *container)
{
    QLayout *layout = container->layout();
    // A container without a layout gets a vertical one with no margins or spacing, so one widget
    // covers it entirely. An existing layout is reused and the widget is appended to it.
    if (!layout) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    widget->setParent(container);
    layout->addWidget(widget);
    widget->show();
    layout->activate();
}

int rowAt(QListWidget *list, const QPoint &point)
{
    const QListWidgetItem *item = list->itemAt(point);
    // A point on empty space below the items gives count, meaning after the last item.
    return item ? list->row(item) : list->count();
}
} // namespace

QObject *FindComponentDeep(QObject *root, const QString &name)
{
    if (root)
        return findIn(root, name);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (QObject *found = findIn(w, name))
            return found;
    return nullptr;
}

void DockPanel(QWidget *panel, QWidget *container)
{
    if (!panel)
        return;
    if (container) {
        fillContainer(panel, container);
        return;
    }
    // With no container the panel is hidden, taken out of its parent's layout and parent, and left
    // as a top-level widget that is not shown.
    panel->hide();
    if (QWidget *parent = panel->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(panel);
    panel->setParent(nullptr);
}

void EmbedForm(QWidget *form, QWidget *container)
{
    if (!form)
        return;
    if (container) {
        form->setWindowFlags(Qt::Widget);
        fillContainer(form, container);
        return;
    }
    if (form->isVisible())
        form->close();
    if (QWidget *parent = form->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(form);
    // The old top window is read before the form loses its parent, so the freed form can be
    // centred over it. A form that was already its own window is not moved.
    QWidget *mainWindow = form->window() != form ? form->window() : nullptr;
    form->setParent(nullptr);
    form->setWindowFlags(Qt::Window); // sizeable border again
    if (mainWindow)
        form->move(mainWindow->geometry().center() - form->rect().center());
}

void SendText(QWidget *window, const QString &text, int delayMs)
{
    if (!window)
        return;
    for (const QChar c : text) {
        if (delayMs > 0)
            QThread::msleep(delayMs);
        // Key code 0, with the character as text. sendEvent delivers at once, so a delay blocks
        // the calling thread for delayMs per character.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &release);
    }
}

void SendTab(QWidget *window)
{
    if (!window)
        return;
    // Posted rather than sent, so the tab is handled once control returns to the event loop; Qt
    // takes ownership of the events.
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
}

void ComboAddRecent(QComboBox *combo, const QString &file, int position, int max)
{
    if (!combo)
        return;
    // The typed text is kept, because clear would reset it.
    const QString text = combo->currentText();
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    AddRecent(text, items, file, max, position);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentText(text);
}

void ListBoxDropMove(QListWidget *target, QListWidget *source, const QPoint &dropPoint)
{
    if (!target || !source || target == source)
        return;
    QListWidgetItem *item = source->currentItem();
    if (!item || !item->isSelected())
        return;
    const int row = rowAt(target, dropPoint);
    target->insertItem(row, source->takeItem(source->row(item)));
}

void ListBoxDropReorder(QListWidget *list, QObject *dragSource, const QPoint &dropPoint)
{
    if (!list || dragSource != list)
        return;
    QListWidgetItem *item = list->currentItem();
    if (!item || !item->isSelected())
        return;
    const int from = list->row(item);
    int to = rowAt(list, dropPoint);
    // A drop past the last item moves it to the end. After takeItem the list is one shorter, so
    // count - 1 is the slot after the last item.
    if (to >= list->count())
        to = list->count() - 1;
    QListWidgetItem *taken = list->takeItem(from);
    list->insertItem(to, taken);
    list->setCurrentItem(taken);
}

QString DroppedLocalFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}
