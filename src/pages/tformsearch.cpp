/*
 * Builds the invoice search window on the search form base and keeps three things in step with the
 * invoice dataset: the quick-filter box, the named-filter chooser and the panel below the list.
 * configure must run before the window is used, because it hands the dataset to the base and binds
 * the panel labels to DataSource1. Typing, the filter buttons, OK and a double click on the grid
 * all run through RunGuarded.
 */
#include "tformsearch.h"

#include "dbcontrols.h"
#include "errors.h"
#include "fieldvalues.h"
#include "numbers.h"
#include "tdbframe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TFormSearch *FormSearch = nullptr;

namespace {
const QString kColumns = QStringLiteral(
    "AuftrNr,Rechnung,AuftrZNr,AdrNr,Titel,Firma,Name,Vorname,Strasse,Land,PLZ,Ort,Datum,DatErl,Total");
} // namespace

// An empty text gives an empty filter, which btQFilterClick reads as filter off.
QString QuickFilterText(const QString &typed)
{
    if (typed.isEmpty())
        return {};
    // Quotes are doubled so the typed text stays inside each quoted like pattern: O'Neil becomes
    // O''Neil.
    const QString t = QString(typed).replace('\'', "''");
    return "Firma like '%" + t + "%' or Name like '%" + t + "%' or Vorname like '%" + t + "%'";
}

TFormSearch::TFormSearch(QWidget *parent) : TdbSearchForm(parent)
{
    setObjectName("TFormSearch");
    setWindowTitle("Rechnung suchen");
    resize(900, 560);
    buildQuickFilter();
    buildBottom();
    // Changes made through the bound controls also refresh the address and amount, because those
    // two labels are bound to no field.
    DataSource1.onDataChange = [this](db::Field *) { DataSource1DataChange(); };
    // The current invoice read again (its total recomputed from its positions) changes no
    // field through the controls, but the panel shows it.
    connect(&DataSource1, &db::DataSource::rowChanged, this, [this] { DataSource1DataChange(); });
    connect(&DataSource1, &db::DataSource::layoutChanged, this, [this] { followFilter(); });
    connect(DBFrame->DBGrid, &QTableView::doubleClicked, this, [this] { RunGuarded([this] { btOkClick(); }); });
}

void TFormSearch::buildQuickFilter()
{
    pQFilter = new QWidget(this);
    pQFilter->setObjectName("pQFilter");
    auto *bar = new QHBoxLayout(pQFilter);
    bar->setContentsMargins(6, 4, 6, 2);
    bar->setSpacing(3);
    auto *label = new QLabel("QuickFilter (Firma/Vorname/Name)", pQFilter);
    bar->addWidget(label);
    eQFilter = new QLineEdit(pQFilter);
    eQFilter->setObjectName("eQFilter");
    eQFilter->setClearButtonEnabled(false);
    label->setBuddy(eQFilter);
    bar->addWidget(eQFilter, 1);
    btQFilter = addToolButton(pQFilter, "btQFilter", "QuickFilter", "filter");
    btQFilDel = addToolButton(pQFilter, "btQFilDel", "Filter löschen", "filterdel");
    connect(eQFilter, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { btQFilterClick(); }); });
    connect(btQFilter, &QToolButton::clicked, this, [this] { RunGuarded([this] { btQFilterClick(); }); });
    connect(btQFilDel, &QToolButton::clicked, this, [this] { RunGuarded([this] { btQFilterClick(true); }); });
    // Goes in at index 0 so the quick filter sits above whatever the base placed; the cast needs
    // the base layout to be a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, pQFilter);
}

void TFormSearch::buildBottom()
{
    pBottom = new QWidget(this);
    pBottom->setObjectName("pBottom");
    auto *grid = new QGridLayout(pBottom);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setHorizontalSpacing(8);
    auto label = [this](const QString &name, const QString &text = {}) {
        auto *l = new QLabel(text, pBottom);
        l->setObjectName(name);
        return l;
    };
    lAdr = label("lAdr");
    lAdr->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lAdr->setMinimumWidth(220);
    lAdr->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lTitel = label("lTitel");
    QFont bold = lTitel->font();
    bold.setBold(true);
    lTitel->setFont(bold);
    lBetrag = label("lBetrag", "0.00");
    lBetrag->setFont(bold);
    lDatum = label("Datum");
    lDatErl = label("DatErl");
    lRechnung = label("Rechnung");
    // The address spans rows 0 to 4 of column 0; the title takes row 0, and the four caption and
    // value pairs take rows 1 to 4.
    grid->addWidget(lAdr, 0, 0, 5, 1);
    grid->addWidget(lTitel, 0, 1, 1, 2);
    const QList<QPair<QString, QLabel *>> rows{
        {"Betrag: ", lBetrag}, {"Datum:", lDatum}, {"Erledigt:", lDatErl}, {"Rechnung:", lRechnung}};
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(label({}, rows[i].first), i + 1, 1);
        grid->addWidget(rows[i].second, i + 1, 2);
    }
    grid->setColumnStretch(3, 1);
    btOkBottom = new QPushButton("&OK", pBottom);
    btOkBottom->setObjectName("btOkBottom");
    btOkBottom->setAutoDefault(false);
    grid->addWidget(btOkBottom, 4, 4, Qt::AlignRight | Qt::AlignBottom);
    connect(btOkBottom, &QPushButton::clicked, this, [this] { RunGuarded([this] { btOkClick(); }); });
    layout()->addWidget(pBottom);
}

void TFormSearch::configure(db::Dataset *invoices)
{
    setFunc("Filext,Del");
    Name = "Auftrag";
    setDb(invoices, kColumns);
    SearFields = "Firma,Name,Vorname";
    // The "*" entry has no condition, so followFilter falls back to it.
    QFilterAdd("*", {});
    QFilterAdd("offene Aufträge", "DatErl is Null");
    DataSource1.setDataset(invoices);
    BindDbControl(lTitel, &DataSource1, "Titel");
    BindDbControl(lDatum, &DataSource1, "Datum");
    BindDbControl(lDatErl, &DataSource1, "DatErl");
    BindDbControl(lRechnung, &DataSource1, "Rechnung");
    // Fills address and amount once for the current record, because no data change has arrived
    // yet.
    DataSource1DataChange();
}

void TFormSearch::showSearch()
{
    show();
    raise();
    activateWindow();
}

void TFormSearch::showEvent(QShowEvent *event)
{
    TdbSearchForm::showEvent(event);
    eQFilter->setFocus(); // the quick filter is what the user came for
}

void TFormSearch::btQFilterClick(bool del)
{
    // Clearing a non-empty box fires textChanged, which calls this again with del false and an
    // empty text, so the filter is switched off on that call.
    if (del && !eQFilter->text().isEmpty()) {
        eQFilter->clear(); // a change of the box itself: it switches the filter off
        return;
    }
    if (!DataSet || !DataSet->active())
        return;
    const QString filter = QuickFilterText(eQFilter->text());
    if (filter.isEmpty()) {
        DataSet->setFiltered(false);
        return;
    }
    DataSet->setFilter(filter); // a text the dataset refuses raises; its filter stays
    DataSet->setFiltered(true);
}

void TFormSearch::followFilter()
{
    const int chosen = sQFilter->currentIndex();
    // With no selection, an index out of range, a chosen entry without a condition, or no dataset,
    // the chooser is left as it is.
    if (chosen < 0 || chosen >= QFilter.size() || QFilter[chosen].second.isEmpty() || !DataSet)
        return;
    // What the chooser applies: its condition alone, or in front of a search ("q and (...)").
    const QString condition = setFilter ? setFilter(*this, QFilter[chosen].second) : QFilter[chosen].second;
    const QString shown = DataSet->filter();
    // The condition still counts as shown when the filtered text equals it or extends it with "
    // and (", as when a later search was added behind it.
    if (DataSet->filtered() && (shown == condition || shown.startsWith(condition + " and (")))
        return;
    // Otherwise the chooser moves to the first entry with no condition, the "*" from configure; if
    // there is none, it stays.
    for (int i = 0; i < QFilter.size(); ++i)
        if (QFilter[i].second.isEmpty()) {
            sQFilter->setCurrentIndex(i);
            return;
        }
}

void TFormSearch::DataSource1DataChange()
{
    const db::Dataset *ds = DataSource1.dataset();
    // A record counts as current only if the dataset exists, is open and has rows; otherwise the
    // address is blank and the amount is AmountText of 0.
    const bool current = ds && ds->active() && !ds->isEmpty();
    lAdr->setText(current ? dbAddress(ds, true).replace("\r\n", "\n") : QString());
    lBetrag->setText(AmountText(current ? dbGetFloat(ds, "Total") : 0.0));
}
