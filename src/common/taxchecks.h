#pragma once
// Checks of a bank account number (IBAN) and a VAT identification number as the user types them.
// Each check answers with a German message for a value it refuses; an empty message means the
// value is fine (an empty field is fine too: whether a field is required is the page's matter).
// Nothing is corrected silently: the normalised form is handed back for the caller to store.

#include <QString>

// The IBAN in its electronic form: spaces removed, letters in upper case.
QString NormalizeIban(const QString &text);
// Country prefix, check digits, the length the country's IBANs have and the mod-97 check.
QString CheckIban(const QString &text);
// A Swiss or Liechtenstein IBAN whose institution id (positions 5 to 9) lies in 30000 to 31999:
// the account for payments with a QR reference. False for anything that fails CheckIban.
bool IsQrIban(const QString &text);
// CheckIban, and beyond it: the IBAN must be a QR-IBAN.
QString CheckQrIban(const QString &text);

struct VatIdCheck {
    QString normalized; // upper case without spaces, dots and hyphens: "DE123456789", "CHE123456789"
    QString display;    // the form to print: as normalized, but "CHE-123.456.789 MWST" for a Swiss UID
    QString message;    // empty when the number is fine
};
// The country prefix (EU member states, "EL" for Greece, "XI" for Northern Ireland, "CHE" for a
// Swiss UID) and the shape of the number that follows. The check digits some countries use are
// not computed: a wrong digit is caught by the tax office's own confirmation service.
VatIdCheck CheckVatId(const QString &text);
