#pragma once
// The main window: title line, start panel while no database is open, the page tabs, and the
// menu. Menu items and actions are dispatched by acExec.

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>

class ElidedLabel;
class QAction;
class QMenu;
class QPushButton;
class TKButton;
class PageForm;
class QTabWidget;
class QWidget;
template <typename Handler>
class CommandTable;

class TAuftragMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TAuftragMain(QWidget *parent = nullptr);

    void FormCreate();
    void FormShow();
    void ShowPanel();
    void CreaButtons();
    void DbOpen();
    bool isConnected() const;
    void PrinterSetup();

    // The menu command behind an action, by the action's name.
    void acExec(QAction *sender);
    // The names of the menu items and start buttons with a command (besides the items that
    // bring a page to the front).
    static QStringList commandWords();
    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;
    QWidget *tab(const QString &name) const;
    // Brings the page of that tab to the front.
    void showPage(const QString &tabName);

    // Embeds a page form into the panel of a tab; it is then told when its tab is entered and
    // left, and initialised after a database was opened.
    void setPageForm(const QString &tabName, PageForm *form);
    PageForm *pageForm(const QString &tabName) const;
    void tabEnter(QWidget *tab);
    void tabExit(QWidget *tab);
    // What the page shown holds is stored as on leaving it, before the database is closed
    // (closing the program or the file, backup, restore, reorganisation). False when a record
    // still holds values that could not be written: closing now would drop them.
    bool leaveCurrentPage();
    // Before the database is closed (closing the program or the file): the page is left, and
    // when typed values could not be written the user is asked whether to drop them. False
    // when they are kept: the database then stays open with them.
    bool mayCloseDatabase();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildClientArea();
    void buildMenu();
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                     bool enabled = true, const QKeySequence &key = {});
    QWidget *addTab(const QString &tabName, const QString &caption, const QString &panelName);
    void btClick(const QString &buttonName);
    using Command = void (*)(TAuftragMain &);
    static const CommandTable<Command> &commands();

    ElidedLabel *lPgTitle = nullptr;
    QWidget *pClose = nullptr;
    QWidget *pOpen = nullptr;
    TKButton *btDf = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QList<QPixmap> ImageListX;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QWidget *> m_tabs;
    QHash<QWidget *, PageForm *> m_pages; // by tab
    QWidget *m_currentTab = nullptr;
    bool m_shownOnce = false;
};
