// The filter tab (three condition rows) and the sort tab of the data tool window.
#include "tdbtool.h"
#include "tooltabs.h"

#include "errors.h"
#include "filters.h"
#include "messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace tooltabs;

// Each condition row sits in grid row 2i+1 and its connector above it in row 2i. For example, i =
// 1 puts edAnd[0] in row 2 and the second condition in row 3.
void TdbTool::buildFilterTabs()
{
    QWidget *tab = page("tabFilter");
    auto *layout = new QVBoxLayout(tab);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel("Feld", tab), 0, 1);
    grid->addWidget(new QLabel("Vergleich", tab), 0, 2);
    grid->addWidget(new QLabel("Wert", tab), 0, 3);
    grid->setColumnStretch(3, 1);
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        if (i > 0) {
            // Only two connectors exist: edAnd[0] joins conditions 1 and 2, and edAnd[1] joins
            // conditions 2 and 3.
            edAnd[i - 1] = choiceBox(tab, "edAnd" + n, {"or", "and"});
            grid->addWidget(edAnd[i - 1], 2 * i, 1, Qt::AlignLeft);
            connect(edAnd[i - 1], &QComboBox::currentTextChanged, this, [this] { rebuildFilterText(); });
        }
        edFeld[i] = fieldChooser(tab, "edFeld" + n);
        edVer[i] = choiceBox(tab, "edVer" + n, {"=", "<", ">", "<=", ">=", "<>"});
        edWert[i] = valueBox(tab, "edWert" + n);
        grid->addWidget(new QLabel(n + ".", tab), 2 * i + 1, 0);
        grid->addWidget(edFeld[i], 2 * i + 1, 1);
        grid->addWidget(edVer[i], 2 * i + 1, 2);
        grid->addWidget(edWert[i], 2 * i + 1, 3);
        // Any change to a field, comparison or value rebuilds FilterStr, so the text shown always
        // matches the rows.
        for (QComboBox *box : {edFeld[i], edVer[i], edWert[i]})
            connect(box, &QComboBox::currentTextChanged, this, [this] { rebuildFilterText(); });
    }
    FilterStr = new QPlainTextEdit(tab);
    FilterStr->setObjectName("FilterStr");
    FilterStr->setReadOnly(true);
    FilterStr->setTabChangesFocus(true);
    // This makes room for four lines of text, enough for three conditions and their connectors,
    // plus a margin.
    FilterStr->setFixedHeight(FilterStr->fontMetrics().lineSpacing() * 4 + 12);
    layout->addWidget(FilterStr);
    layout->addStretch(1);
    QHBoxLayout *row = buttonRow(layout);
    addButton(row, "Filter setzen", "btFilterSetzen", [this] {
        // The text is rebuilt first, so what Filter applies matches the rows even if a signal was
        // missed.
        rebuildFilterText();
        // The three rows share one history; the texts shown stay as typed.
        const QStringList values{edWert[0]->currentText(), edWert[1]->currentText(), edWert[2]->currentText()};
        for (QComboBox *box : edWert) {
            // Blocking signals keeps each history push from calling rebuildFilterText while the
            // boxes are part-way through being updated.
            const QSignalBlocker quiet(box);
            for (const QString &value : values)
                pushHistory(box, value);
        }
        for (int i = 0; i < 3; ++i) {
            const QSignalBlocker quiet(edWert[i]);
            // Restoring each row's value with signals blocked leaves FilterStr exactly as it was
            // built at the start of this lambda.
            edWert[i]->setCurrentText(values[i]);
        }
        accept();
    })->setProperty("tabDefault", true);
    addButton(row, "Filter aufheben", "btFilterAufheben", [this] {
        // Setting the flag stops later change signals from refilling FilterStr. The dialog then
        // accepts an empty text, and Filter turns filtering off.
        m_filterCleared = true;
        FilterStr->clear();
        accept();
    });
    addButton(row, "Abbrechen", "btFilterAbbrechen", [this] { reject(); });

    tab = page("tabSort");
    layout = new QVBoxLayout(tab);
    grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    grid->addWidget(new QLabel("Sortieren nach:", tab), 0, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        lSort[i] = new QLabel(QString("%1.").arg(i + 1), tab);
        eSort[i] = fieldChooser(tab, QString("eSort%1").arg(i + 1));
        grid->addWidget(lSort[i], i + 1, 0);
        grid->addWidget(eSort[i], i + 1, 1);
    }
    layout->addStretch(1);
    row = buttonRow(layout);
    addButton(row, "OK", "btSortOk", [this] { accept(); })->setProperty("tabDefault", true);
    addButton(row, "Abbrechen", "btSortAbbrechen", [this] { reject(); });
}

// Only conditions that are not empty are joined, each with the connector directly above it. For
// example, if rows 1 and 3 give "A=1" and "C>2" and row 2 gives none, the result is "A=1 and
// \nC>2" when edAnd[1] is "and"; edAnd[0] is ignored.
void TdbTool::rebuildFilterText()
{
    // This guard holds while Filter fills the rows and after "Filter aufheben".
    if (m_filterCleared)
        return;
    QString text;
    for (int i = 0; i < 3; ++i) {
        // m_dataset is set only while Filter's tab is open, which is when these conditions are
        // built.
        const QString c = dbCondition(m_dataset, edFeld[i]->currentText(), edVer[i]->currentText(),
                                      edWert[i]->currentText(), SQLDialect);
        if (i > 0 && !text.isEmpty() && !c.isEmpty())
            text += " " + edAnd[i - 1]->currentText() + " \n";
        text += c;
    }
    FilterStr->setPlainText(text);
}

QString TdbTool::filterText() const
{
    return FilterStr->toPlainText();
}

// Only fields of the kinds "s,n,b,d" are offered. With setFilter false, the dataset is left alone
// and the caller reads the text through filterText().
bool TdbTool::Filter(db::Dataset *dataset, const QString &Felder, const QString &dialect, bool setFilter)
{
    if (!dataset || !dataset->active())
        return false;
    m_dataset = dataset;
    SQLDialect = dialect;
    FilterOld = dataset->filtered() ? dataset->filter() : QString();
    const QStringList fields = fieldsOfKinds(dataset, Felder, "s,n,b,d");
    // Filling the rows emits change signals; the flag turns those rebuilds into no-ops until all
    // three rows are reset.
    m_filterCleared = true; // no rebuilding while the rows are filled
    for (int i = 0; i < 3; ++i) {
        fillFields(edFeld[i], fields, {}, true);
        edVer[i]->setCurrentIndex(0);
        edWert[i]->setCurrentText({});
    }
    for (QComboBox *box : edAnd)
        box->setCurrentIndex(0);
    m_filterCleared = false;
    rebuildFilterText();
    const bool accepted = showTab(page("tabFilter")) == QDialog::Accepted;
    // Clearing both values here leaves no dataset or cleared state behind for the next call.
    m_dataset = nullptr;
    m_filterCleared = false;
    if (!accepted)
        return false;
    if (setFilter) {
        // A blank text, as after "Filter aufheben", sets an empty filter and turns filtering off.
        const QString text = FilterStr->toPlainText().trimmed();
        try {
            dataset->setFilter(text);
            dataset->setFiltered(!text.isEmpty());
        } catch (const Error &e) {
            // The dataset keeps the filter it had; the user learns why the new one was refused
            // (a refused post of the record being edited has been told already).
            if (!dynamic_cast<const ReportedError *>(&e))
                Msg(e.message(), "e");
            // A refused filter returns false and Resu is not set.
            return false;
        }
    }
    Resu = true;
    return true;
}

// Only the first ct levels are shown, at least one. For example, ct = 2 shows levels 1 and 2 and
// hides level 3, and ct = 0 shows one level.
bool TdbTool::Sort(db::Dataset *dataset, const QString &Felder, int ct)
{
    if (!dataset || !dataset->active())
        return false;
    // The leading empty entry lets any level be left blank.
    const QStringList fields = QStringList{QString()} + fieldsOfKinds(dataset, Felder, "s,n,b,d");
    // An empty order splits into one empty name, so every level falls back to the blank entry.
    const QStringList current = dataset->indexFieldNames().split(';');
    for (int i = 0; i < 3; ++i) {
        fillFields(eSort[i], fields, current.value(i));
        if (current.value(i).isEmpty())
            eSort[i]->setCurrentIndex(0);
        const bool shown = i < qMax(ct, 1);
        lSort[i]->setVisible(shown);
        eSort[i]->setVisible(shown);
    }
    if (showTab(page("tabSort")) != QDialog::Accepted)
        return false;
    QStringList chosen;
    // Hidden and blank levels are skipped, which closes gaps. For example, "Name", blank, "Ort"
    // gives "Name;Ort".
    for (int i = 0; i < 3; ++i)
        if (!eSort[i]->isHidden() && !eSort[i]->currentText().isEmpty())
            chosen.append(eSort[i]->currentText());
    // Our datasets take their order as names separated by ";".
    SortStr = chosen.join(';');
    // An empty SortStr is passed on as well, which clears the order.
    dataset->setIndexFieldNames(SortStr);
    Resu = true;
    return true;
}
