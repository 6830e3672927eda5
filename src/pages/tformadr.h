#pragma once
// The address book page: the addresses in a grid (the internal table, or the external address
// book when one is in use), the address block and the contact, notes and code tabs below.

#include "listpage.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TKButton;

class TFormAdr : public ListPage {
    Q_OBJECT
public:
    explicit TFormAdr(QWidget *parent = nullptr);

    void form_exit() override;
    // The current address without its salutation, as text on the clipboard.
    void btAdrCopyClick();
    // The current address (or all) as vCards, or vCards as new addresses.
    void btVCardClick();
    // The notes in the plain-text editor.
    void bZoomClick();

    QLabel *DBText1;
    QPushButton *btAdrCopy;
    QLineEdit *eAnrede, *eFirma, *eName, *eVorname, *eZusatz, *eStrasse, *eLand, *ePLZ, *DBEdit15,
        *eDate, *eKontakt;
    QTabWidget *PageControl1;
    QLineEdit *eTelP, *eTelG, *eMobile, *eFax, *eEMail, *eURL, *DBEdit24, *eUST, *DBEdit10;
    QPlainTextEdit *eAdrNotiz;
    QPushButton *bZoom;
    QGroupBox *gFlags, *gCode;
    TKButton *btVCard;

protected:
    QWidget *firstEdit() const override;

private:
    void buildAddressBlock();
    void buildContactTab();
    void buildNotesTab();
    void buildCodeTab();
    void addFieldButtons();
};

extern TFormAdr *FormAdr;
