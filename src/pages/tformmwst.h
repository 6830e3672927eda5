#pragma once
// The VAT codes page: the codes in a grid and code, text and rate below.

#include "listpage.h"

class QLineEdit;

class TFormMwSt : public ListPage {
    Q_OBJECT
public:
    explicit TFormMwSt(QWidget *parent = nullptr);

    // A pending code that cannot be posted is dropped without a word.
    void form_exit() override;
    // Before the database closes it is told and kept instead, for the user to keep or drop.
    void leaveBeforeClosing() override;

    QLineEdit *eMwstC, *DBEdit3, *DBEdit6;

protected:
    QWidget *firstEdit() const override;
};

extern TFormMwSt *FormMwSt;
