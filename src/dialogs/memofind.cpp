/*
 * Builds the search dialog in one of two modes: find only, or find with a replace field and
 * replace buttons. The buttons emit the dialog's signals, and the owner reads the current options
 * back through find and replacement. Dropping the replace parts in find mode leaves eReplace,
 * btReplace and btReplaceAll unset.
 */
#include "memofind.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

MemoFindDialog::MemoFindDialog(bool replace, QWidget *parent) : QDialog(parent)
{
    // The two modes get distinct object names, so a search for a child by name can tell them
    // apart.
    setObjectName(replace ? "ReplaceDialog1" : "FindDialog1");
    setWindowTitle(replace ? "Ersetzen" : "Suchen");
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel("Suchen &nach:"), 0, 0);
    eFind = new QLineEdit;
    eFind->setObjectName("eFind");
    eFind->setMinimumWidth(220);
    grid->addWidget(eFind, 0, 1);
    // The label was handed straight to the grid, so it is fetched back from cell 0,0 to take eFind
    // as its buddy.
    qobject_cast<QLabel *>(grid->itemAtPosition(0, 0)->widget())->setBuddy(eFind);
    if (replace) {
        auto *label = new QLabel("Ersetzen &durch:");
        eReplace = new QLineEdit;
        eReplace->setObjectName("eReplace");
        label->setBuddy(eReplace);
        grid->addWidget(label, 1, 0);
        grid->addWidget(eReplace, 1, 1);
    }
    left->addLayout(grid);
    auto *options = new QHBoxLayout;
    auto *checks = new QVBoxLayout;
    cbWord = new QCheckBox("Nur ganzes &Wort");
    cbWord->setObjectName("cbWord");
    cbCase = new QCheckBox("&Groß-/Kleinschreibung");
    cbCase->setObjectName("cbCase");
    checks->addWidget(cbWord);
    checks->addWidget(cbCase);
    options->addLayout(checks);
    auto *direction = new QGroupBox("Richtung");
    auto *dirLayout = new QHBoxLayout(direction);
    rbUp = new QRadioButton("&Aufwärts");
    rbUp->setObjectName("rbUp");
    rbDown = new QRadioButton("A&bwärts");
    rbDown->setObjectName("rbDown");
    // Searching goes downward unless the user picks Aufwärts.
    rbDown->setChecked(true);
    dirLayout->addWidget(rbUp);
    dirLayout->addWidget(rbDown);
    options->addWidget(direction);
    left->addLayout(options);
    left->addStretch();
    outer->addLayout(left);

    auto *buttons = new QVBoxLayout;
    btNext = new QPushButton("&Weitersuchen");
    btNext->setObjectName("btNext");
    // As the default button, Enter in either line edit triggers findNext.
    btNext->setDefault(true);
    buttons->addWidget(btNext);
    connect(btNext, &QPushButton::clicked, this, &MemoFindDialog::findNext);
    if (replace) {
        btReplace = new QPushButton("&Ersetzen");
        btReplace->setObjectName("btReplace");
        btReplaceAll = new QPushButton("&Alle ersetzen");
        btReplaceAll->setObjectName("btReplaceAll");
        buttons->addWidget(btReplace);
        buttons->addWidget(btReplaceAll);
        connect(btReplace, &QPushButton::clicked, this, &MemoFindDialog::replaceOne);
        connect(btReplaceAll, &QPushButton::clicked, this, &MemoFindDialog::replaceAll);
    }
    auto *cancel = new QPushButton("Abbrechen");
    cancel->setObjectName("btCancel");
    // Cancel rejects, which hides the dialog and leaves its fields as they are for the next show.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();
    outer->addLayout(buttons);
}

MemoFind MemoFindDialog::find() const
{
    MemoFind f;
    f.what = eFind->text();
    // The two radio buttons share one group box and are exclusive, so an unchecked rbDown means
    // upward.
    f.down = rbDown->isChecked();
    f.matchCase = cbCase->isChecked();
    f.wholeWord = cbWord->isChecked();
    return f;
}

QString MemoFindDialog::replacement() const
{
    // In find mode there is no replace field, and this returns a null string.
    return eReplace ? eReplace->text() : QString();
}

void MemoFindDialog::setFindText(const QString &text)
{
    eFind->setText(text);
}
