#pragma once
// The options dialog: the external address book and automatic invoice numbering.

#include <QDialog>

class QCheckBox;

class TfOption : public QDialog {
    Q_OBJECT
public:
    explicit TfOption(QWidget *parent = nullptr);

    // Loads the settings into the boxes and shows the dialog modally.
    void execute();
    void btOkClick();

    // Called with the new state of automatic numbering, and when the address book changed.
    std::function<void(bool)> onNumberingChanged;
    std::function<void()> onAddressBookChanged;

    QCheckBox *edAdrDB;
    QCheckBox *edRechNr;

private:
    bool m_adrDb = false;
};

extern TfOption *fOption;
