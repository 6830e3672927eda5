#pragma once
// The checks of the company's bank and tax data: a typed IBAN, QR-IBAN, VAT ID or country is
// refused with a German message (the edit keeps the text, nothing is written) or stored in its
// normalised form: the IBAN without spaces, the VAT ID without separators, the country as its
// ISO code.

namespace db {
class Dataset;
}

// Puts the checks on the fields of the company record; again after the fields were made anew.
void InstallCompanyChecks(db::Dataset &firma);
