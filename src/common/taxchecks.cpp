// IBAN and VAT identification number checks.
#include "taxchecks.h"

#include <QRegularExpression>

namespace {

// One row of the IBAN length table: a two-letter country code and the exact length of that
// country's IBANs.
struct IbanLength {
    const char *country;
    int length;
};

// The lengths of the IBAN registry for Europe and the nearby countries whose accounts German
// firms meet most; another country's IBAN only has to lie within the general 15 to 34.
constexpr IbanLength kIbanLengths[] = {
    {"AD", 24}, {"AT", 20}, {"BA", 20}, {"BE", 16}, {"BG", 22}, {"CH", 21}, {"CY", 28}, {"CZ", 24},
    {"DE", 22}, {"DK", 18}, {"EE", 20}, {"ES", 24}, {"FI", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22},
    {"GI", 23}, {"GL", 18}, {"GR", 27}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IS", 26}, {"IT", 27},
    {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21}, {"MC", 27}, {"ME", 22}, {"MK", 19}, {"MT", 31},
    {"NL", 18}, {"NO", 15}, {"PL", 28}, {"PT", 25}, {"RO", 24}, {"RS", 22}, {"SE", 24}, {"SI", 19},
    {"SK", 24}, {"SM", 27}, {"TR", 26}, {"VA", 22},
};

// Returns 0 for a country not in the table, which CheckIban takes as the cue for the general 15 to
// 34 check.
int IbanLengthOf(const QString &country)
{
    for (const IbanLength &entry : kIbanLengths)
        if (country == QLatin1String(entry.country))
            return entry.length;
    return 0;
}

// Only ASCII A to Z and 0 to 9 count, whereas QChar's own letter and digit tests would also accept
// other scripts.
bool IsUpperLetter(QChar c) { return c >= u'A' && c <= u'Z'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// ISO 13616: the first four characters moved to the end, letters read as 10 to 35, the whole
// number taken modulo 97 one digit (or letter) at a time so that no intermediate value grows.
int IbanRemainder(const QString &iban)
{
    const QString rearranged = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (QChar c : rearranged) {
        // A digit shifts the remainder one decimal place and a letter two, since its value of 10
        // to 35 has two digits. For "DE89" at the end, D adds 13 and E adds 14. Each intermediate
        // value stays below 97 * 100 + 35, well within int.
        if (IsDigit(c))
            remainder = (remainder * 10 + (c.unicode() - u'0')) % 97;
        else
            remainder = (remainder * 100 + (c.unicode() - u'A' + 10)) % 97;
    }
    // A valid IBAN leaves 1.
    return remainder;
}

// A VAT number's country prefix, the regular expression that the rest after the prefix must match,
// and the German wording of that shape.
struct VatIdShape {
    const char *prefix;
    const char *pattern;
    const char *form; // how the message describes the shape
};

// VatIdShapeOf takes the first row whose prefix starts the number. There is no two-letter "CH"
// row, so "CHE..." only reaches the "CHE" row; a "CH" row placed before it would take those
// numbers.
constexpr VatIdShape kVatIdShapes[] = {
    {"AT", "U[0-9]{8}", "ATU und 8 Ziffern"},
    {"BE", "[01][0-9]{9}", "BE und 10 Ziffern, die erste 0 oder 1"},
    {"BG", "[0-9]{9,10}", "BG und 9 oder 10 Ziffern"},
    {"CY", "[0-9]{8}[A-Z]", "CY, 8 Ziffern und ein Buchstabe"},
    {"CZ", "[0-9]{8,10}", "CZ und 8 bis 10 Ziffern"},
    {"DE", "[0-9]{9}", "DE und 9 Ziffern"},
    {"DK", "[0-9]{8}", "DK und 8 Ziffern"},
    {"EE", "[0-9]{9}", "EE und 9 Ziffern"},
    {"EL", "[0-9]{9}", "EL und 9 Ziffern"},
    {"ES", "[0-9A-Z][0-9]{7}[0-9A-Z]", "ES, ein Buchstabe oder eine Ziffer, 7 Ziffern, ein Buchstabe oder eine Ziffer"},
    {"FI", "[0-9]{8}", "FI und 8 Ziffern"},
    {"FR", "[0-9A-Z]{2}[0-9]{9}", "FR, 2 Buchstaben oder Ziffern und 9 Ziffern"},
    {"HR", "[0-9]{11}", "HR und 11 Ziffern"},
    {"HU", "[0-9]{8}", "HU und 8 Ziffern"},
    {"IE", "[0-9]{7}[A-Z]{1,2}|[0-9][A-Z+*][0-9]{5}[A-Z]", "IE, 7 Ziffern und 1 oder 2 Buchstaben"},
    {"IT", "[0-9]{11}", "IT und 11 Ziffern"},
    {"LT", "[0-9]{9}|[0-9]{12}", "LT und 9 oder 12 Ziffern"},
    {"LU", "[0-9]{8}", "LU und 8 Ziffern"},
    {"LV", "[0-9]{11}", "LV und 11 Ziffern"},
    {"MT", "[0-9]{8}", "MT und 8 Ziffern"},
    {"NL", "[0-9]{9}B[0-9]{2}", "NL, 9 Ziffern, B und 2 Ziffern"},
    {"PL", "[0-9]{10}", "PL und 10 Ziffern"},
    {"PT", "[0-9]{9}", "PT und 9 Ziffern"},
    {"RO", "[1-9][0-9]{1,9}", "RO und 2 bis 10 Ziffern"},
    {"SE", "[0-9]{12}", "SE und 12 Ziffern"},
    {"SI", "[0-9]{8}", "SI und 8 Ziffern"},
    {"SK", "[0-9]{10}", "SK und 10 Ziffern"},
    {"XI", "[0-9]{9}|[0-9]{12}|GD[0-4][0-9]{2}|HA[5-9][0-9]{2}", "XI und 9 oder 12 Ziffern"},
    {"CHE", "[0-9]{9}(MWST|TVA|IVA)?", "CHE-123.456.789 und MWST, TVA oder IVA"},
};

const VatIdShape *VatIdShapeOf(const QString &normalized)
{
    for (const VatIdShape &shape : kVatIdShapes)
        if (normalized.startsWith(QLatin1String(shape.prefix)))
            return &shape;
    // nullptr means the prefix is not listed, and CheckVatId then chooses a hint for the prefix.
    return nullptr;
}

bool MatchesWhole(const char *pattern, const QString &text)
{
    // anchoredPattern wraps the pattern so that every alternative, as in the IE or XI rows, must
    // span the whole text. The expression is compiled again on each call.
    const QRegularExpression re(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
    return re.match(text).hasMatch();
}

// "CHE123456789MWST" as it is printed: "CHE-123.456.789 MWST".
QString SwissDisplay(const QString &normalized)
{
    // "CHE123456789MWST" gives "CHE-123.456.789" plus " MWST". CheckVatId calls this only after
    // the CHE pattern matched, so at least 12 characters are there.
    QString display = QString("CHE-%1.%2.%3").arg(normalized.mid(3, 3), normalized.mid(6, 3), normalized.mid(9, 3));
    if (normalized.size() > 12)
        display += u' ' + normalized.mid(12);
    return display;
}

} // namespace

QString NormalizeIban(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // Only whitespace is removed; any other character stays so that CheckIban can name it.
    for (QChar c : text)
        if (!c.isSpace())
            result += c.toUpper();
    return result;
}

QString CheckIban(const QString &text)
{
    const QString iban = NormalizeIban(text);
    // An empty field passes with an empty message.
    if (iban.isEmpty())
        return {};
    // The message names the first offending character only.
    for (QChar c : iban)
        if (!IsUpperLetter(c) && !IsDigit(c))
            return QString("Die IBAN darf nur Buchstaben, Ziffern und Leerzeichen enthalten, nicht „%1“.").arg(c);
    if (iban.size() < 4 || !IsUpperLetter(iban[0]) || !IsUpperLetter(iban[1]) || !IsDigit(iban[2]) || !IsDigit(iban[3]))
        return QString("Eine IBAN beginnt mit dem Ländercode (zwei Buchstaben) und zwei Prüfziffern, z. B. „DE89 3704 …“.");
    const QString country = iban.left(2);
    // A length of 0 means the country is unlisted, so only the general range applies.
    if (const int length = IbanLengthOf(country)) {
        if (iban.size() != length)
            return QString("Eine IBAN aus %1 hat %2 Stellen, diese hat %3.").arg(country).arg(length).arg(iban.size());
    } else if (iban.size() < 15 || iban.size() > 34) {
        return QString("Eine IBAN hat 15 bis 34 Stellen, diese hat %1.").arg(iban.size());
    }
    // ISO 13616 requires a remainder of 1 for a valid IBAN.
    if (IbanRemainder(iban) != 1)
        return QString("Die Prüfziffern der IBAN stimmen nicht: bitte die Eingabe auf Tippfehler prüfen.");
    return {};
}

bool IsQrIban(const QString &text)
{
    const QString iban = NormalizeIban(text);
    // CheckIban runs first, so an IBAN that fails it is never a QR-IBAN.
    if (iban.isEmpty() || !CheckIban(iban).isEmpty())
        return false;
    if (!iban.startsWith(u"CH") && !iban.startsWith(u"LI"))
        return false;
    // These are characters 5 to 9 of the electronic form. If they are not all digits, toInt gives
    // 0, which lies outside the range.
    const int institution = iban.mid(4, 5).toInt();
    return institution >= 30000 && institution <= 31999;
}

QString CheckQrIban(const QString &text)
{
    const QString message = CheckIban(text);
    // An IBAN error is passed on unchanged, and an empty field gets no message, as in CheckIban.
    if (!message.isEmpty() || NormalizeIban(text).isEmpty() || IsQrIban(text))
        return message;
    return QString("Das ist keine QR-IBAN: eine QR-IBAN ist eine Schweizer oder Liechtensteiner IBAN mit einer "
                   "Institutskennung von 30000 bis 31999 an den Stellen 5 bis 9.");
}

VatIdCheck CheckVatId(const QString &text)
{
    VatIdCheck result;
    // Spaces, dots and hyphens are dropped: "CHE-123.456.789 MWST" becomes "CHE123456789MWST".
    for (QChar c : text)
        if (!c.isSpace() && c != u'.' && c != u'-')
            result.normalized += c.toUpper();
    // display is set before any check, so a refused number still comes back with its normalised
    // form.
    result.display = result.normalized;
    const QString &id = result.normalized;
    if (id.isEmpty())
        return result;
    // A number shorter than two characters, or not starting with two ASCII capitals after
    // upper-casing, cannot carry a prefix.
    if (id.size() < 2 || !IsUpperLetter(id[0]) || !IsUpperLetter(id[1])) {
        result.message = QString("Eine USt-IdNr. beginnt mit dem Länderpräfix, z. B. „DE123456789“.");
        return result;
    }
    const VatIdShape *shape = VatIdShapeOf(id);
    if (!shape) {
        // GR, GB and CH each get a dedicated hint; any other unlisted prefix gets the general
        // list.
        const QString prefix = id.left(2);
        if (prefix == u"GR")
            result.message = QString("Griechische USt-IdNr. beginnen mit „EL“, nicht mit „GR“.");
        else if (prefix == u"GB")
            result.message = QString("USt-IdNr. mit „GB“ gibt es nicht mehr; Nordirland hat „XI“.");
        else if (prefix == u"CH")
            result.message = QString("Eine Schweizer UID hat die Form „CHE-123.456.789 MWST“.");
        else
            result.message = QString("„%1“ ist kein Länderpräfix einer USt-IdNr. (EU-Mitgliedstaaten, „EL“ für "
                                     "Griechenland, „XI“ für Nordirland, „CHE“ für die Schweiz).").arg(prefix);
        return result;
    }
    const QString prefix = QLatin1String(shape->prefix);
    // The pattern is matched against the text after the prefix, so "DE123456789" tests "123456789"
    // against the DE row.
    if (!MatchesWhole(shape->pattern, id.mid(prefix.size()))) {
        result.message = QString("Eine USt-IdNr. mit „%1“ hat die Form %2; „%3“ hat sie nicht.")
                             .arg(prefix, QString::fromUtf8(shape->form), text.trimmed());
        return result;
    }
    // Only a Swiss UID gets a display form that differs from normalized.
    if (prefix == u"CHE")
        result.display = SwissDisplay(id);
    return result;
}
