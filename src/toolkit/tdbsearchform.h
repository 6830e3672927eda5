#pragma once
// The search window: one dataset in a grid frame with a search box that either jumps to the
// next matching record or filters the grid, a chooser of named quick filters, and an extended
// panel of three field/operator/value rows. It serves as a modal chooser (exec) or as a window
// of its own that an owner configures (setFunc, setDb, SearFields, QFilterAdd) and listens to
// (act). The search box's history is kept per user under the window's Name.

#include "dataset.h"

#include <QDialog>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QToolButton;
class TDBFrame;

class TdbSearchForm : public QDialog {
    Q_OBJECT
public:
    explicit TdbSearchForm(QWidget *parent = nullptr);

    QString res;        // "ok", "cancel" or empty: the answer of the last use
    db::Dataset *DataSet = nullptr;
    QString SearchStr;  // the text of the last local search: the same text searches on
    QString Name;       // key of the stored history and grid layout; empty: nothing stored
    QString SearFields; // the fields the search box filters on (a field list)
    QString Filter;     // the filter last applied
    QString SQLDialect;
    QList<QPair<QString, QString>> QFilter; // named quick filters: name, condition

    // Told "dbini", "show", "close", "ok", "cancel" (an OK without a record: an empty word).
    std::function<void(TdbSearchForm &, const QString &)> act;
    // The last change of a built condition before it is applied; by default "*" becomes "%".
    std::function<QString(TdbSearchForm &, const QString &)> setFilter;

    void Init(const QString &func);
    void setDb(db::Dataset *dataset, const QString &fields);
    QString setFields(const QString &fields, const QString &kinds);
    // Comma words: a capital letter shows, all lower case hides, "+"/"-" force; "nav..." hands
    // the rest of the string to the navigator.
    void setFunc(const QString &func);
    void QFilterAdd(const QString &name, const QString &condition);
    // Moves a tool button of the caller into the tool bar.
    void AddButton(QAbstractButton *button);
    // Shown modally (taken out of a window it is embedded in); true when a record was taken.
    bool execSearch();

    // The commands of the buttons; public so that owners and tests can run them.
    void btSearchClick();    // local search from the next record, or the first
    void btFilterClick();    // filter by the search box and the quick filter
    void btFilterExtClick(); // filter by the three rows of the extended panel
    void btFilterDelClick();
    void btShowFilterExtClick(bool open);
    void btOkClick();
    void btCancelClick();
    void searchReturn(); // Enter in the search box

    // The history of the search box, newest first.
    QStringList history() const;
    // The condition last built (shown below the extended panel).
    QString conditionShown() const;

    QWidget *ToolBar;
    QComboBox *eSearch, *sQFilter;
    QToolButton *btSearch, *btFilter, *btFilterDel, *btShowFilterExt, *btSort, *btExec, *btCancel,
        *btOk, *btClose;
    QWidget *pSearchExt;
    QComboBox *eField[3], *eComp[3], *eVal[3], *eAndOr[2];
    QToolButton *btFilterExt;
    QLabel *lFilter;
    QWidget *pConfirm;
    QAbstractButton *btConfirmFilter, *btConfirmOk, *btConfirmCancel;
    TDBFrame *DBFrame;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    // A flat tool button at the end of the bar's layout: a navigator picture (by command word)
    // and, when given, a caption beside it; the hint is its tool tip and accessible name.
    static QToolButton *addToolButton(QWidget *bar, const QString &name, const QString &hint,
                                      const QString &icon, const QString &caption = {});
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildExtPanel();
    void buildConfirmBar();
    void formShow();
    void formClose();
    void send(const QString &word);
    QString quickCondition() const;
    void applyCondition(const QString &condition);
    void pushHistory(const QString &text, int keep);
    QString historyKey() const { return "Sear_" + Name; }
    bool embedded() const { return !isWindow(); }
    void setImageMode(bool query);

    bool m_closing = false;
};
