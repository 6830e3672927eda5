#pragma once
// The company page: the single company record (place, currency, rounding, how VAT is shown,
// footers, letterhead and logo; the seller's address, tax numbers, contact and bank) and the invoice number format kept in its parameters. The
// invoice rules read rounding and VAT mode from here, so that an unsaved change counts.

#include "pageform.h"

#include <QHash>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class RadioGroup;
class QVBoxLayout;
class TKButton;

class TFormFirma : public PageForm {
    Q_OBJECT
public:
    explicit TFormFirma(QWidget *parent = nullptr);
    ~TFormFirma() override;

    // Reloads the company record and shows its parameters.
    void init() override;
    // Saves the parameters and posts the company record.
    void form_exit() override;
    // The letterhead in the rich-text editor; the record is posted afterwards.
    void btKopfClick();
    // The logo in the picture editor of the data tool; the record is posted afterwards.
    void btLogoClick();

    bool round05() const;
    int vatMode() const; // 1 net, 2 gross, 0 when none is chosen

    QLineEdit *eOrt, *eWaehrung, *eRgNrDisp;
    QCheckBox *eRund05;
    RadioGroup *eMwstArt;
    QPlainTextEdit *eFussL, *eFussM, *eFussR;
    QGroupBox *gZFeld;
    QTabWidget *tFirma; // the seller's data, beside the settings
    // The edit of a column of the seller's data ("Strasse", "IBAN"); null for another name.
    QLineEdit *companyEdit(const QString &field) const { return m_companyEdits.value(field); }
    QLineEdit *eZFeld[3];
    TKButton *btKopf, *btLogo;

private:
    void buildParams(QWidget *parent, QVBoxLayout *column);
    QTabWidget *buildCompanyData(QWidget *parent);
    QLineEdit *companyField(QWidget *parent, const QString &field, int width, int typedLimit = 0);
    void loadParams();
    QList<QPair<QLineEdit *, QString>> paramEdits() const;

    QHash<QString, QLineEdit *> m_companyEdits;
};

extern TFormFirma *FormFirma;
