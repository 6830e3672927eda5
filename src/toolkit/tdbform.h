#pragma once
// The record window: one table in a grid outside its own page, to browse it or to let the user
// pick a record (an address or an article for an invoice, a value for an edit box). The caller
// hands it a title, a dataset and a field list for each use. One instance serves the program.

#include "dataset.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TDBFrame;

class TDBForm : public QDialog {
    Q_OBJECT
public:
    explicit TDBForm(QWidget *parent = nullptr);

    using QDialog::exec;
    // Shows the table without waiting; the choice bar is hidden.
    void exec(const QString &Titel, db::Dataset *ds, const QString &Felder, bool ReadOnly);
    // The same, waiting until the window is closed.
    void execModal(const QString &Titel, db::Dataset *ds, const QString &Felder, bool ReadOnly);
    // Lets the user pick a record in a read-only grid; the grid is writable again afterwards.
    bool select(const QString &Titel, db::Dataset *ds, const QString &Felder);
    // Lets the user pick a record, starting on the one whose first listed field is Key (or
    // that matches Key when it is "field=value"). True when the user took a record with OK.
    bool wahl(const QString &Titel, db::Dataset *ds, const QString &Felder, bool ReadOnly,
              const QString &Key = {});
    // Picks a value for a data-aware edit box: starts on the record whose Feld equals the box's
    // text and, on OK, writes that field of the chosen record into the box.
    bool DBedit(const QString &Titel, db::Dataset *ds, const QString &Felder, QString Feld,
                QLineEdit *edit, bool ReadOnly);
    void Init(const QString &para = {});

    QString LoadPosVers; // the grid layout is kept under caption + this; emptied on closing
    QString Filter;      // base condition put in front of the dataset's filter while shown
    QString SearchStr;   // search run from the first record when shown
    std::function<void(TDBForm &, const QString &)> act;

    QLabel *lTitle;
    QWidget *pWahl;
    QPushButton *btSearch, *btFilter, *btOk, *btCancel;
    QStatusBar *StatusBar;
    TDBFrame *DBFrame;

    db::Dataset *dataset() const;
    bool gridReadOnly() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void prepare(const QString &Titel, db::Dataset *ds, const QString &Felder, bool ReadOnly);
    int runModal();
    bool runChoice(); // modal with the choice bar; true after OK
    void btCancelClick();
    void restoreFilter();

    // The filter the dataset had before the window put its base condition in front.
    QString m_oldFilter;
    bool m_oldFiltered = false;
    bool m_filterTaken = false;
    bool m_closing = false;
};

extern TDBForm *DBForm;
