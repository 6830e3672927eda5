#pragma once
// The invoice search: the search window over the invoices, with a quick filter over company,
// last and first name that narrows the list with every typed character, the named quick filter
// "offene Aufträge", and a panel that shows the current invoice. It works on the invoice
// dataset itself: its filter is the invoice page's filter (and stays when the window closes),
// its current record the invoice the page shows.

#include "datasource.h"
#include "tdbsearchform.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormSearch : public TdbSearchForm {
    Q_OBJECT
public:
    explicit TFormSearch(QWidget *parent = nullptr);

    // What the invoice page sets when it makes the window: the invoices, their columns, the
    // searched fields and the quick filters.
    void configure(db::Dataset *invoices);
    // Shows the window beside the page without waiting.
    void showSearch();

    // The quick filter: "Firma like '%t%' or Name like '%t%' or Vorname like '%t%'" for the
    // text t of the box, off when it is empty. del empties the box first.
    void btQFilterClick(bool del = false);
    // The panel at the bottom follows the current invoice.
    void DataSource1DataChange();
    // The quick-filter chooser names what the list shows: a named filter the list no longer
    // shows (another filter was set, or none) goes back to "*".
    void followFilter();

    QWidget *pQFilter;
    QLineEdit *eQFilter;
    QToolButton *btQFilter, *btQFilDel;
    QWidget *pBottom;
    QLabel *lAdr, *lTitel, *lBetrag, *lDatum, *lDatErl, *lRechnung;
    QPushButton *btOkBottom;
    db::DataSource DataSource1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildQuickFilter();
    void buildBottom();
};

// The filter text of the quick filter (quotes in the text doubled).
QString QuickFilterText(const QString &typed);

extern TFormSearch *FormSearch;
