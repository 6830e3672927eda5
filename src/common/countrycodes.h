#pragma once
// Countries as ISO 3166-1 alpha-2 codes, and what users type in a "Land" field read as one.

#include <QString>

// One of the officially assigned codes, in upper case ("DE", not "de", not the reserved "UK").
bool IsCountryCode(const QString &code);

struct CountryLookup {
    QString code;    // empty for an empty text and for a text that names no known country
    QString message; // German, naming the text, when it names no known country
};
// The code itself in any case, an international car code ("D", "CH", "FL") or a German or
// English country name ("Österreich", "Oesterreich", "Holland", "USA"): case, umlauts written
// out, dots and hyphens make no difference.
CountryLookup CountryCodeFor(const QString &text);
