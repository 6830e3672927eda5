#pragma once
// The pattern of the pages that keep a list (articles, addresses, VAT codes): a tool bar with a
// "new" and a "delete" button, the table in a grid, and an edit panel bound to the same
// dataset at the bottom.

#include "datasource.h"
#include "pageform.h"

class TDBFrame;
class TKButton;

class ListPage : public PageForm {
    Q_OBJECT
public:
    // The page's dataset is the one its data source shows (the address source may switch to
    // the external address book).
    db::Dataset *dataset() const { return m_source ? m_source->dataset() : nullptr; }
    db::DataSource *source() const { return m_source; }

    // Appends a record and puts the focus into the first edit of the panel.
    void btNewClick();
    // Deletes the current record after asking.
    void btDelClick();

    void init() override;
    void opened() override;

    QWidget *pTool = nullptr;
    QWidget *pEdit = nullptr;
    TKButton *btNew = nullptr;
    TKButton *btDel = nullptr;
    TDBFrame *DBFrame = nullptr;

protected:
    ListPage(const QString &name, QWidget *parent);
    // Builds tool bar, grid and an edit panel of that height; the page fills pEdit.
    void buildList(db::DataSource *source, const QString &columns, const QString &naviActions,
                   const QString &newCaption, const QString &delCaption, int panelHeight);
    virtual QWidget *firstEdit() const = 0;
    // Shows the table in the grid and gives the navigator the page's actions.
    void showTable(db::Dataset *table);
    // Posts a pending edit when the page is left; a failure is shown and the edit kept, or,
    // with cancelOnError, the edit is dropped without a word.
    void postOnExit(bool cancelOnError);

private:
    db::DataSource *m_source = nullptr;
    bool m_readJustNow = false; // the table was read by the open that runs opened()
    QString m_columns;
    QString m_naviActions;
};
