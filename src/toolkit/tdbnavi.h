#pragma once
// The navigator bar above every grid: record movement, editing, search, filter, sort and a
// tools menu, all driving the dataset of its data source. Each button and menu item is named
// after its command ("btFilterDel" runs filterdel); which ones a page shows is set with one
// short visibility list (setAct: "w+", "r,fil,Dup,Delx").

#include "dataset.h"
#include "datasource.h"

#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class TKButton;
class TKPanel;

class TDBNavi : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavi(QWidget *parent = nullptr);

    db::DataSource *dbx;
    db::Dataset *dataset() const { return dbx->dataset(); }
    bool tableOpen() const { return dataset() && dataset()->active(); }

    QString ExportFelder; // fields of search, filter, copy, export
    QString ImportFelder; // fields of paste, set, replace, import; empty: ExportFelder
    QString Filter;       // base filter, re-applied after every filter change
    QString SortStr;      // the order last chosen in the sort dialog
    db::Dataset::BookmarkPtr Bookmark;
    QString NaviBtn; // the button names in creation order, each followed by a comma
    bool BtnPos = true;

    TKPanel *ToolBar;
    QMenu *mnTool;
    TKButton *button(const QString &name) const;
    QAction *menuItem(const QString &name) const; // items and separators by object name
    QList<TKButton *> buttons() const;
    // Shown as far as the bar is concerned (also while the bar itself is not on screen).
    bool shows(const QString &name) const;

    void setAct(const QString &list, int noRestack = 0);
    void ReadOnly(bool readOnly, int noRestack = 0);
    void setBtnPos();

    // Runs the command of a button or menu item ("btNext", "mnDelAll", "next"; any case); errors
    // of the commands that raise (post, insert, update, delete) are raised.
    void Act(const QString &name);
    // The words Act knows, without "bt" or "mn", in lower case.
    static QStringList commandWords();
    // What a click does: Act through the error handler.
    void Click(const QString &name);
    // Replaces what the insert button does (the grid frame moves the focus out first).
    std::function<void()> onInsert;

    void setRecNo();
    void actRecNo();
    void actCopy();
    void actCopyAll();
    void actPaste();
    void actBackup();
    void actRestore();

    QString fieldsToImport() const { return ImportFelder.isEmpty() ? ExportFelder : ImportFelder; }
    // The base filter put back after a filter change.
    void reapplyBaseFilter();
    // The order chosen in the sort dialog ("Name,Ort") becomes the dataset's ordering.
    void applySortOrder(const QString &order);

protected:
    void changeEvent(QEvent *event) override;

private:
    TKButton *addButton(const QString &name, const QString &hint, bool shown, int width = 23);
    QAction *addItem(const QString &name, const QString &caption, bool shown);
    void addSeparator(const QString &name);
    void setShown(const QString &name, bool on);
    void copyLines(int count);
    void tidySeparators();
};
