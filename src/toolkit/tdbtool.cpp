/*
 * Builds the data tool window's tabs and runs one of them as a modal dialog. The constructor
 * creates twelve pages in a fixed order and lets the build functions of each tab group fill them,
 * then records which pages get a resizable window and their first size. showTab hides every page
 * except the requested one (and an optional companion), sizes the window to fit them and runs it.
 * addEditorButtons and startEditing are shared by the field editor tabs.
 */
#include "tdbtool.h"

#include "dbact.h"
#include "dialogdriver.h"
#include "messages.h"
#include "texts.h"
#include "tooltabs.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// The shared tool window; starts null.
TdbTool *dbTool = nullptr;

TdbTool::TdbTool(QWidget *parent) : QDialog(parent)
{
    setObjectName("TdbTool");
    setWindowTitle(AppTitle());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("PageControl");
    layout->addWidget(m_pages);
    addPage("tabSearch", "Suchen");
    addPage("tabFieldFilter", "Feld filtern");
    addPage("tabFilter", "Filtern");
    addPage("tabSort", "Sortieren");
    addPage("tabSetValue", "Werte setzen");
    addPage("tabChgValue", "Werte ersetzen");
    addPage("tabDok", "Dokument");
    addPage("tabMemo", "Memo");
    addPage("tabImage", "Image");
    addPage("tabBlob", "Blob");
    addPage("tabSelField", "Felder");
    addPage("tabSelFields", "Felder");
    buildSearchTabs();
    buildFilterTabs();
    buildValueTabs();
    buildDokTab();
    buildMemoTab();
    buildImageTabs();
    buildChoiceTabs();
    // Pages in m_sizeable get a size grip and a starting size. A height of 0 adds no height
    // minimum, because expandedTo keeps the larger value of each side.
    for (const char *name : {"tabDok", "tabMemo", "tabImage"})
        m_sizeable.insert(page(name), QSize(560, 420));
    for (const char *name : {"tabBlob", "tabSelField", "tabSelFields"})
        m_sizeable.insert(page(name), QSize(360, 0));
}

QWidget *TdbTool::addPage(const QString &objectName, const QString &caption)
{
    auto *tab = new QWidget(m_pages);
    tab->setObjectName(objectName);
    m_pages->addTab(tab, caption);
    return tab;
}

QWidget *TdbTool::page(const QString &objectName) const
{
    // findChild searches all descendants, so a page's object name must not also be used by a
    // control inside the tabs.
    return m_pages->findChild<QWidget *>(objectName);
}

std::pair<QWidget *, QWidget *> TdbTool::addEditorButtons(QHBoxLayout *row, const QString &prefix,
                                                          const std::function<void()> &load,
                                                          const std::function<void()> &clear,
                                                          const std::function<void()> &save)
{
    using tooltabs::addButton;
    QWidget *loadButton = addButton(row, "&Laden..", "bt" + prefix + "Laden", load);
    // Answering no to the question changes nothing. Otherwise the file name and extension are
    // dropped and the value is marked changed before the tab's own clear runs.
    QWidget *deleteButton = addButton(row, "&Löschen", "bt" + prefix + "Loeschen", [this, clear] {
        if (!Msg(Tr("q_delete", "Löschen?"), "q"))
            return;
        FileName.clear();
        FileExt.clear();
        m_changed = true;
        clear();
    });
    addButton(row, "&Speichern..", "bt" + prefix + "Speichern", save);
    // Ok is set before accept, so the caller sees it once the dialog returns; showTab resets it
    // for the next call.
    addButton(row, "OK", "bt" + prefix + "Ok", [this] {
        Ok = true;
        accept();
    });
    addButton(row, "Abbrechen", "bt" + prefix + "Abbrechen", [this] { reject(); });
    return {loadButton, deleteButton};
}

bool TdbTool::startEditing(db::Dataset *dataset)
{
    // Any other result than success ends in the message and false, so a caller opens its editor
    // only on a dataset it can write to.
    if (dbAct(dataset, "editadd", OnErrorRaise))
        return true;
    Msg(Tr("TdbTool.e_read_only", "Der Datensatz kann nicht geändert werden."), "e");
    return false;
}

int TdbTool::showTab(QWidget *tab, QWidget *besides)
{
    setWindowTitle(AppTitle());
    // Only the tabs shown count for the window's size.
    for (int i = 0; i < m_pages->count(); ++i) {
        QWidget *w = m_pages->widget(i);
        const bool shown = w == tab || w == besides;
        m_pages->setTabVisible(i, shown);
        // Hidden pages get the Ignored policy so their size does not enter the tab widget's size
        // hint.
        w->setSizePolicy(shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                         shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    // The tab bar shows only when a companion tab lets the user switch between two pages.
    m_pages->tabBar()->setVisible(besides != nullptr);
    m_pages->setCurrentWidget(tab);
    Resu = false;
    Ok = false;

    // Limits left by an earlier fixed-size call are lifted, and the layout is recomputed, so
    // sizeHint reflects only the pages now shown.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_pages->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    const QSize hint = sizeHint();
    const bool sizeable = m_sizeable.contains(tab);
    setSizeGripEnabled(sizeable);
    if (sizeable) {
        setMinimumSize(minimumSizeHint());
        // The window grows to at least the registered size; a hint of 500x300 on the document tab
        // (560x420) gives 560x420.
        resize(hint.expandedTo(m_sizeable.value(tab)));
    } else {
        // Fixed windows are at least 360 wide; a hint of 300x200 gives a fixed 360x200.
        setFixedSize(hint.expandedTo(QSize(360, 0)));
    }
    // Return presses the shown tab's main button.
    for (QPushButton *b : tab->findChildren<QPushButton *>())
        if (b->property("tabDefault").toBool())
            b->setDefault(true);
    // The focus starts in the tab's first control.
    for (QWidget *w : tab->findChildren<QWidget *>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()) {
            w->setFocus();
            break;
        }
    return RunDialog(*this);
}
