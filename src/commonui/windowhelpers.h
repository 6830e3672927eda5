#pragma once
// Small window chores: finding a component by name, docking a panel or a whole form into
// another window, feeding keystrokes to a control, recent-entry combo boxes and moving list
// items by drag and drop.

#include <QPoint>
#include <QString>

class QComboBox;
class QListWidget;
class QMimeData;
class QObject;
class QWidget;

// The root when its name matches, otherwise the first match depth-first among what it owns;
// without a root every top-level window is searched.
QObject *FindComponentDeep(QObject *root, const QString &name);
void DockPanel(QWidget *panel, QWidget *container);
void EmbedForm(QWidget *form, QWidget *container);
void SendText(QWidget *window, const QString &text, int delayMs = 0);
void SendTab(QWidget *window);
void ComboAddRecent(QComboBox *combo, const QString &file, int position, int max);
// The first local file of dropped data, or empty.
QString DroppedLocalFile(const QMimeData *mime);
void ListBoxDropMove(QListWidget *target, QListWidget *source, const QPoint &dropPoint);
void ListBoxDropReorder(QListWidget *list, QObject *dragSource, const QPoint &dropPoint);
