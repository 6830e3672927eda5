#pragma once
// The data tool window: one window that serves as a set of small modal dialogs on the dataset
// of a grid. Each dialog is one tab; a call shows that tab alone and waits until it is closed.

#include "dataset.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QTabWidget;

class TdbTool : public QDialog {
    Q_OBJECT
public:
    explicit TdbTool(QWidget *parent = nullptr);

    // Searching, filtering and sorting.
    bool Filter(db::Dataset *dataset, const QString &Felder, const QString &dialect = {},
                bool setFilter = true);
    bool FieldFilter(db::Dataset *dataset, const QString &Felder, const QString &Feld);
    void Search(db::Dataset *dataset, const QString &Felder, const QString &Feld);
    bool SearchFilter(db::Dataset *dataset, const QString &Felder, const QString &value);
    bool Sort(db::Dataset *dataset, const QString &Felder, int ct); // result in SortStr

    // Setting and replacing values in every record shown.
    bool setValue(db::Dataset *dataset, const QString &Felder);
    bool chgValue(db::Dataset *dataset, const QString &Felder);

    // The document view: a listing of records (typ "l"), or the given lines.
    bool Dok(db::Dataset *dataset, const QString &typ, const QString &Felder);
    bool Dok(const QStringList &lines);

    // Editors of one field of the current record.
    bool Memo(db::Dataset *dataset, const QString &field, bool readOnly);
    bool Image(db::Dataset *dataset, const QString &field, const QString &fileName = {});
    bool Blob(db::Dataset *dataset, const QString &field, const QString &fileName = {});

    // Field choice (comma list in, the chosen ones in their order out) and column pairing
    // (the pairing lands in Fields).
    bool selField(const QString &list, QString &result);
    bool selFields(const QString &sourceColumns, db::Dataset *target, const QString &targetList);

    QString Fields;
    QString FileName;
    QString FileExt;
    QString FilterOld;
    QString SortStr;
    QString SQLDialect;
    qint64 Size = 0;
    bool Resu = false;
    bool Ok = false;

    QTabWidget *pages() const { return m_pages; }
    QWidget *page(const QString &objectName) const;

protected:
    // Shows the tab (and the extra one, if given) alone, modally; the dialog's result.
    int showTab(QWidget *tab, QWidget *besides = nullptr);

private:
    QWidget *addPage(const QString &objectName, const QString &caption);
    QTabWidget *m_pages;
};

extern TdbTool *dbTool;
