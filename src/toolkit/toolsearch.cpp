// The search tab and the field filter tab of the data tool window.
#include "tdbtool.h"
#include "tooltabs.h"

#include "filters.h"
#include "messages.h"
#include "texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace tooltabs;

namespace {
// The comparisons offered by the filter tab; fieldFilterWith puts the chosen one between the
// prefix and the value, so ">=" with "5" gives ">=5".
const QStringList kOperators{"=", "<", ">", "<=", ">=", "<>"};

// A two-column form grid whose value column takes the spare width, placed in the tab's layout.
QGridLayout *formGrid(QVBoxLayout *tabLayout)
{
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    tabLayout->addLayout(grid);
    return grid;
}
} // namespace

// Builds the search page and the field filter page; SearchFilter shows both at once, Search and
// FieldFilter one each.
void TdbTool::buildSearchTabs()
{
    QWidget *tab = page("tabSearch");
    auto *layout = new QVBoxLayout(tab);
    QGridLayout *grid = formGrid(layout);
    eSuchFeld = fieldChooser(tab, "eSuchFeld");
    eSuch = valueBox(tab, "eSuch");
    cbGenau = new QCheckBox("genaue Suche", tab);
    cbGenau->setObjectName("cbGenau");
    grid->addWidget(new QLabel("Feld:", tab), 0, 0);
    grid->addWidget(eSuchFeld, 0, 1);
    grid->addWidget(new QLabel("Wert:", tab), 1, 0);
    grid->addWidget(eSuch, 1, 1);
    grid->addWidget(cbGenau, 2, 1);
    layout->addStretch(1);
    QHBoxLayout *row = buttonRow(layout);
    // The three search buttons differ only in the direction passed to dbSearch: 0, -1 and 1.
    addButton(row, "Suchen", "btSuchen", [this] { searchFrom(0); })->setProperty("tabDefault", true);
    addButton(row, "Vorher suchen", "btVorher", [this] { searchFrom(-1); });
    addButton(row, "Nächster suchen", "btNaechster", [this] { searchFrom(1); });
    addButton(row, "Schließen", "btSuchEnde", [this] { reject(); });

    tab = page("tabFieldFilter");
    layout = new QVBoxLayout(tab);
    grid = formGrid(layout);
    edFField = fieldChooser(tab, "edFField");
    eVerg = choiceBox(tab, "eVerg", kOperators);
    eFilter = valueBox(tab, "eFilter");
    grid->addWidget(new QLabel("Feld:", tab), 0, 0);
    grid->addWidget(edFField, 0, 1);
    grid->addWidget(new QLabel("Vergleich:", tab), 1, 0);
    grid->addWidget(eVerg, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("Wert:", tab), 2, 0);
    grid->addWidget(eFilter, 2, 1);
    layout->addStretch(1);
    row = buttonRow(layout);
    addButton(row, "Filter setzen", "btFFSetzen", [this] { fieldFilterWith({}); });
    addButton(row, "Filter erweitern", "btFFErweitern", [this] { fieldFilterWith("+"); });
    // Removing the filter empties the filter text and turns filtering off, then closes the tab as
    // a success.
    addButton(row, "Filter aufheben", "btFFAufheben", [this] {
        m_dataset->setFilter({});
        m_dataset->setFiltered(false);
        Resu = true;
        accept();
    });
    addButton(row, "Abbrechen", "btFFAbbrechen", [this] { reject(); });
}

// Looks for the value without closing the tab, so the same search can be repeated with another
// direction; an empty value or no dataset does nothing. With field "Name" and value "Meier" the
// query is "Name=Meier"; with no field it is "*=Meier". Resu is set only when something is found.
void TdbTool::searchFrom(int direction)
{
    const QString value = eSuch->currentText();
    if (value.isEmpty() || !m_dataset)
        return;
    pushHistory(eSuch, value);
    const QString field = eSuchFeld->currentText();
    if (dbSearch(m_dataset, (field.isEmpty() ? "*" : field) + "=" + value, direction, cbGenau->isChecked()))
        Resu = true;
    else
        Msg(Tr("e_not_found", "Nicht gefunden") + " \"" + value + "\"", "e");
}

// An empty prefix sets the filter, "+" extends it. Extending with an empty value does nothing;
// setting with an empty value passes an empty input to dbFieldFilter. With "+", "<" and "10" the
// input is "+<10".
void TdbTool::fieldFilterWith(const QString &prefix)
{
    const QString value = eFilter->currentText().trimmed();
    if (!m_dataset || (value.isEmpty() && !prefix.isEmpty()))
        return;
    const QString field = edFField->currentText();
    // The value enters the history before the filter is tried, so a rejected value is kept too.
    pushHistory(eFilter, value);
    const QString input = value.isEmpty() ? QString() : prefix + eVerg->currentText() + value;
    if (!dbFieldFilter(m_dataset, field, input)) {
        Msg(Tr("TdbTool.e_filter", "Der Filter kann so nicht gesetzt werden:") + " [" + field + "] " +
                eVerg->currentText() + " " + value,
            "e");
        return;
    }
    Resu = true;
    accept();
}

// m_dataset is set only while the tab is shown, so the button handlers can reach the dataset; "*"
// heads the chooser, and memo fields ("m") can be searched but not filtered.
void TdbTool::Search(db::Dataset *dataset, const QString &Felder, const QString &Feld)
{
    if (!dataset || !dataset->active())
        return;
    m_dataset = dataset;
    fillFields(eSuchFeld, QStringList{"*"} + fieldsOfKinds(dataset, Felder, "s,n,b,d,m"), Feld);
    showTab(page("tabSearch"));
    m_dataset = nullptr;
}

bool TdbTool::FieldFilter(db::Dataset *dataset, const QString &Felder, const QString &Feld)
{
    if (!dataset || !dataset->active())
        return false;
    m_dataset = dataset;
    fillFields(edFField, fieldsOfKinds(dataset, Felder, "s,n,b,d"), Feld);
    eVerg->setCurrentIndex(0);
    eFilter->setCurrentText({});
    showTab(page("tabFieldFilter"));
    // Fields takes the chosen field after the tab closes, whether or not a filter was set.
    Fields = edFField->currentText();
    m_dataset = nullptr;
    return Resu;
}

bool TdbTool::SearchFilter(db::Dataset *dataset, const QString &Felder, const QString &value)
{
    if (!dataset || !dataset->active())
        return false;
    m_dataset = dataset;
    // The value is the preset for both choosers, matched against the field names.
    fillFields(eSuchFeld, QStringList{"*"} + fieldsOfKinds(dataset, Felder, "s,n,b,d,m"), value);
    fillFields(edFField, fieldsOfKinds(dataset, Felder, "s,n,b,d"), value);
    eVerg->setCurrentIndex(0);
    eFilter->setCurrentText({});
    showTab(page("tabSearch"), page("tabFieldFilter"));
    m_dataset = nullptr;
    return Resu;
}
