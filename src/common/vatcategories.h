#pragma once
// The VAT categories a VAT code belongs to (the codes of the UN/CEFACT duty/tax category list
// that electronic invoices carry) and what an invoice with such a line must say besides.

#include <QString>

#include <span>

struct VatCategory {
    const char *code;          // "S", "Z", "E", "AE", "K", "G", "O"
    const char *name;          // German, UTF-8
    bool needsExemptionReason; // the invoice prints why no or no German VAT is charged
    bool needsBuyerVatId;      // the invoice prints the buyer's VAT ID
};

std::span<const VatCategory> VatCategories();
// The category of that code, or nullptr for an unknown code.
const VatCategory *FindVatCategory(const QString &code);
