// The VAT categories.
#include "vatcategories.h"

namespace {

// Each entry holds the code, the German name, whether an exemption reason must be printed and
// whether the buyer's VAT ID must be printed; only "AE" and "K" need both.
constexpr VatCategory kVatCategories[] = {
    {"S", "Normalsatz", false, false},
    {"Z", "Nullsatz", false, false},
    {"E", "Steuerbefreit", true, false},
    {"AE", "Umkehr der Steuerschuld", true, true},
    {"K", "Innergemeinschaftliche Lieferung", true, true},
    {"G", "Ausfuhr", true, false},
    {"O", "Nicht steuerbar", true, false},
};

} // namespace

std::span<const VatCategory> VatCategories() { return kVatCategories; }

const VatCategory *FindVatCategory(const QString &code)
{
    // This is a linear search with an exact, case-sensitive match, so "s" or " S" is not found.
    for (const VatCategory &category : kVatCategories)
        if (code == QLatin1String(category.code))
            return &category;
    return nullptr;
}
