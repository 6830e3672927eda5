/*
 * Asks for a folder in a modal dialog with a title, a line edit and a browse button. exec fills
 * the title and the edit, runs the dialog and hands back the edited folder only when OK was
 * pressed. The browse button opens the folder picker through AskFile and puts its choice into the
 * edit. m_ok is reset on each exec and set only by the OK button.
 */
#include "tpathform.h"

#include "dialogdriver.h"
#include "errors.h"
#include "folders.h"
#include "messages.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TPathForm *PathForm = nullptr;

TPathForm::TPathForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("TPathForm");
    setWindowTitle("Ordner");
    auto *layout = new QVBoxLayout(this);
    lTitel = new QLabel(this);
    lTitel->setObjectName("lTitel");
    layout->addWidget(lTitel);
    auto *row = new QHBoxLayout;
    edPath = new QLineEdit(this);
    edPath->setObjectName("edPath");
    edPath->setMinimumWidth(360);
    btPath = new QToolButton(this);
    btPath->setObjectName("btPath");
    btPath->setText("...");
    row->addWidget(edPath);
    row->addWidget(btPath);
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    layout->addWidget(buttons);
    connect(btPath, &QToolButton::clicked, this, [this] { RunGuarded([this] { btPathClick(); }); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // m_ok tells exec that OK closed the dialog; Cancel or closing the window leaves it false.
        m_ok = true;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TPathForm::exec(const QString &t, QString &Ordner)
{
    lTitel->setText(t);
    edPath->setText(Ordner);
    m_ok = false;
    RunDialog(*this); // centred on its parent when shown, at the size its layout gives it
    // The text is trimmed, so a folder of blanks counts as empty and gives false; Ordner is
    // written only on success and otherwise keeps the caller's text.
    const QString chosen = edPath->text().trimmed();
    if (!m_ok || chosen.isEmpty())
        return false;
    Ordner = WithTrailingSep(NativeSeparators(chosen));
    return true;
}

void TPathForm::btPathClick()
{
    FileRequest r;
    r.kind = FileRequest::Kind::Folder;
    // The picker opens with the dialog's title and the folder typed so far; an empty answer from
    // the picker leaves the edit as it was.
    r.caption = lTitel->text();
    r.fileName = edPath->text();
    const QString chosen = AskFile(r);
    if (!chosen.isEmpty())
        edPath->setText(chosen);
}
