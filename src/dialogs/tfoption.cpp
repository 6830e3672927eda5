/*
 * Builds the options dialog with two check boxes, loads them and saves them. The address-book box
 * is read from the registry and ini entries "AdrDB"; numbering goes through BindIniToControl.
 * execute fills the boxes and runs the dialog. btOkClick writes the boxes back, calls the
 * callbacks and closes with accept.
 */
#include "tfoption.h"

#include "controlbinding.h"
#include "dialogdriver.h"
#include "errors.h"
#include "numbers.h"
#include "settingsfile.h"
#include "userstore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TfOption *fOption = nullptr;

TfOption::TfOption(QWidget *parent) : QDialog(parent)
{
    setObjectName("TfOption");
    setWindowTitle("Optionen");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(this);
    auto *boxes = new QVBoxLayout(frame);
    edAdrDB = new QCheckBox("Adressen aus dem externen Adressbuch verwenden", frame);
    edAdrDB->setObjectName("edAdrDB");
    edRechNr = new QCheckBox("autom. Rechnungsnummer", frame);
    edRechNr->setObjectName("edRechNr");
    boxes->addWidget(edAdrDB);
    boxes->addWidget(edRechNr);
    layout->addWidget(frame);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("btOk");
    ok->setDefault(true);
    buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole)->setObjectName("btCancel");
    layout->addWidget(buttons);
    // OK runs btOkClick through RunGuarded; should it fail before accept, the dialog stays open.
    connect(ok, &QPushButton::clicked, this, [this] { RunGuarded([this] { btOkClick(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfOption::execute()
{
    // The box can be used only when the registry names an address book; its tick comes from the
    // ini and is kept in m_adrDb to compare on OK.
    edAdrDB->setEnabled(!RegRead({}, "AdrDB").isEmpty());
    m_adrDb = IsYes(IniRead({}, "AdrDB"));
    edAdrDB->setChecked(m_adrDb);
    BindIniToControl(edRechNr, 0);
    RunDialog(*this);
}

void TfOption::btOkClick()
{
    IniWrite({}, "AdrDB", edAdrDB->isChecked() ? "-1" : "0");
    BindIniToControl(edRechNr, 2);
    // onNumberingChanged is called on every OK, changed or not; onAddressBookChanged is called
    // only when the tick differs from what execute loaded.
    if (onNumberingChanged)
        onNumberingChanged(edRechNr->isChecked());
    if (edAdrDB->isChecked() != m_adrDb && onAddressBookChanged)
        onAddressBookChanged();
    accept();
}
