// The tabs that set or replace a value in every record shown.
#include "tdbtool.h"
#include "tooltabs.h"

#include "dbact.h"
#include "messages.h"
#include "texts.h"
#include "valuesetting.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tooltabs;

namespace {
// Records that could not be saved are told, with the reasons the error log got since logged.
void reportFailures(int changed, int logged)
{
    // Only the log entries added since the index logged count. Of seven new reasons the first five
    // are shown, followed by "...".
    const QStringList reasons = dbErrorLog().mid(logged);
    if (reasons.isEmpty())
        return;
    QStringList shown = reasons.mid(0, 5);
    if (reasons.size() > shown.size())
        shown.append("...");
    Msg(QString::number(changed) + " " + Tr("TdbTool.w_changed", "Datensätze geändert,") + " " +
            QString::number(reasons.size()) + " " + Tr("TdbTool.w_not_saved", "nicht gespeichert:") + "/n" +
            shown.join("/n"),
        "w");
}
} // namespace

void TdbTool::buildValueTabs()
{
    QWidget *tab = page("tabSetValue");
    auto *layout = new QVBoxLayout(tab);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    eFieldSetV = fieldChooser(tab, "eFieldSetV");
    eValueSetV = valueBox(tab, "eValueSetV");
    grid->addWidget(new QLabel("Feld:", tab), 0, 0);
    grid->addWidget(eFieldSetV, 0, 1);
    grid->addWidget(new QLabel("Wert:", tab), 1, 0);
    grid->addWidget(eValueSetV, 1, 1);
    layout->addStretch(1);
    QHBoxLayout *row = buttonRow(layout);
    addButton(row, "OK", "btSetVOk", [this] {
        if (!confirmValues(eFieldSetV))
            return;
        const QString value = eValueSetV->currentText();
        // The log size is taken before the run, so reportFailures shows only the reasons this run
        // added.
        const int logged = int(dbErrorLog().size());
        // The query is field "=" value, e.g. "Preis=10"; the returned count is the number of
        // changed records.
        const int changed = dbSetValues(m_dataset, eFieldSetV->currentText() + "=" + value, 0, true);
        reportFailures(changed, logged);
        // The run counts as done even when some records failed; the value enters the history only
        // after the run.
        Resu = true;
        pushHistory(eValueSetV, value);
        accept();
    })->setProperty("tabDefault", true);
    addButton(row, "Abbrechen", "btSetVAbbrechen", [this] { reject(); });

    tab = page("tabChgValue");
    layout = new QVBoxLayout(tab);
    grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    eFieldChgV = fieldChooser(tab, "eFieldChgV");
    eValueChgOld = valueBox(tab, "eValueChgOld");
    eValueChgNew = valueBox(tab, "eValueChgNew");
    rbVolltext = new QRadioButton("ganzer Text (volltext)", tab);
    rbVolltext->setObjectName("rbVolltext");
    rbTeil = new QRadioButton("ein Teil (substring)", tab);
    rbTeil->setObjectName("rbTeil");
    rbVolltext->setChecked(true);
    grid->addWidget(new QLabel("Feld:", tab), 0, 0);
    grid->addWidget(eFieldChgV, 0, 1);
    grid->addWidget(new QLabel("alter Wert:", tab), 1, 0);
    grid->addWidget(eValueChgOld, 1, 1);
    grid->addWidget(new QLabel("neuer Wert:", tab), 2, 0);
    grid->addWidget(eValueChgNew, 2, 1);
    grid->addWidget(rbVolltext, 3, 1);
    grid->addWidget(rbTeil, 4, 1);
    layout->addStretch(1);
    row = buttonRow(layout);
    // The old value is checked before the confirmation, so the user is not asked about a run that
    // cannot start.
    addButton(row, "OK", "btChgVOk", [this] {
        const QString oldText = eValueChgOld->currentText();
        const QString newText = eValueChgNew->currentText();
        // Only substring mode refuses an empty old value; full-text mode passes it on to
        // dbReplaceValue.
        if (rbTeil->isChecked() && oldText.isEmpty()) {
            Msg(Tr("TdbTool.e_empty_part", "Bitte den alten Wert angeben: ein leerer Teil kann nicht ersetzt werden."),
                "e");
            return;
        }
        if (!confirmValues(eFieldChgV))
            return;
        const int logged = int(dbErrorLog().size());
        // The substring choice goes to dbReplaceValue as a flag, with the old and new values as
        // typed.
        const int changed =
            dbReplaceValue(m_dataset, eFieldChgV->currentText(), oldText, 0, rbTeil->isChecked(), newText);
        reportFailures(changed, logged);
        Resu = true;
        pushHistory(eValueChgOld, oldText);
        pushHistory(eValueChgNew, newText);
        accept();
    })->setProperty("tabDefault", true);
    addButton(row, "Abbrechen", "btChgVAbbrechen", [this] { reject(); });
}

// A field is chosen and the user agrees to change every record shown.
bool TdbTool::confirmValues(QComboBox *field)
{
    // The question is asked only when a dataset and a field are present, since && stops at the
    // first false operand.
    return m_dataset && !field->currentText().isEmpty() &&
           Msg(Tr("TdbTool.q_set_val_rec", "Werte für alle gefilterte Datensätze setzen?"), "q");
}

bool TdbTool::setValue(db::Dataset *dataset, const QString &Felder)
{
    // Only a dataset that can be modified is offered; the chooser then starts on the first field
    // of the kinds s, n, b and d.
    if (!dataset || !dataset->canModify())
        return false;
    m_dataset = dataset;
    fillFields(eFieldSetV, fieldsOfKinds(dataset, Felder, "s,n,b,d"), {});
    // The value box is emptied on every opening while its history stays.
    eValueSetV->setCurrentText({});
    showTab(page("tabSetValue"));
    m_dataset = nullptr;
    return Resu;
}

bool TdbTool::chgValue(db::Dataset *dataset, const QString &Felder)
{
    if (!dataset || !dataset->canModify())
        return false;
    m_dataset = dataset;
    fillFields(eFieldChgV, fieldsOfKinds(dataset, Felder, "s,n,b,d"), {});
    eValueChgOld->setCurrentText({});
    eValueChgNew->setCurrentText({});
    // Each opening starts again in full-text mode with both values empty.
    rbVolltext->setChecked(true);
    showTab(page("tabChgValue"));
    m_dataset = nullptr;
    return Resu;
}
