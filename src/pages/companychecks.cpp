/*
 * Installs text-entry hooks on four fields of the company dataset. checkOnTyping replaces a
 * field's onSetText with a handler that trims the text and stores null for an empty one. Any other
 * text runs the field's check: a non-empty message is thrown as Error and nothing is written,
 * otherwise the normalised value is stored.
 */
#include "companychecks.h"

#include "countrycodes.h"
#include "dataset.h"
#include "errors.h"
#include "taxchecks.h"

#include <functional>

namespace {
// The stored form of a typed text, or a German message that refuses it.
struct Checked {
    QString value;
    QString message;
};

void checkOnTyping(db::Dataset &ds, const QString &fieldName, std::function<Checked(const QString &)> check)
{
    db::Field *field = ds.findField(fieldName);
    // A field the dataset does not have is skipped without an error.
    if (!field)
        return;
    field->onSetText = [check](db::Field &f, const QString &text) {
        const QString typed = text.trimmed();
        // Blank input clears the field without running the check, so a field can always be
        // emptied.
        if (typed.isEmpty()) {
            f.setValue(QVariant());
            return;
        }
        const Checked c = check(typed);
        if (!c.message.isEmpty())
            throw Error(c.message);
        f.setValue(c.value);
    };
}
} // namespace

void InstallCompanyChecks(db::Dataset &firma)
{
    // The checks receive the trimmed text as typed; only the normalised form is stored.
    checkOnTyping(firma, "IBAN", [](const QString &t) { return Checked{NormalizeIban(t), CheckIban(t)}; });
    checkOnTyping(firma, "QRIBAN", [](const QString &t) { return Checked{NormalizeIban(t), CheckQrIban(t)}; });
    checkOnTyping(firma, "UStId", [](const QString &t) {
        const VatIdCheck v = CheckVatId(t);
        return Checked{v.normalized, v.message};
    });
    checkOnTyping(firma, "LandISO", [](const QString &t) {
        const CountryLookup c = CountryCodeFor(t);
        return Checked{c.code, c.message};
    });
}
