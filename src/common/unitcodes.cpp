// Unit texts and their UN/ECE Recommendation 20 codes.
#include "unitcodes.h"

namespace {

// One accepted spelling and its code; several spellings share a code.
struct UnitSpelling {
    const char *text; // lower case, without a final dot
    const char *code;
};

constexpr UnitSpelling kUnitSpellings[] = {
    {"stk", "H87"},     {"stück", "H87"},    {"stueck", "H87"},  {"st", "H87"},
    {"h", "HUR"},       {"std", "HUR"},      {"stunde", "HUR"},  {"stunden", "HUR"},
    {"min", "MIN"},     {"minute", "MIN"},   {"minuten", "MIN"},
    {"tag", "DAY"},     {"tage", "DAY"},     {"woche", "WEE"},   {"wochen", "WEE"},
    {"monat", "MON"},   {"monate", "MON"},   {"jahr", "ANN"},    {"jahre", "ANN"},
    {"mm", "MMT"},      {"cm", "CMT"},       {"m", "MTR"},       {"km", "KMT"},
    {"m²", "MTK"},      {"m2", "MTK"},       {"qm", "MTK"},
    {"m³", "MTQ"},      {"m3", "MTQ"},       {"cbm", "MTQ"},
    {"g", "GRM"},       {"kg", "KGM"},       {"t", "TNE"},
    {"ml", "MLT"},      {"l", "LTR"},        {"liter", "LTR"},
    {"kwh", "KWH"},
    {"psch", "LS"},     {"pauschal", "LS"},
    {"paar", "PR"},     {"satz", "SET"},
};

// Common codes that pass through when typed as such.
constexpr const char *kCommonCodes[] = {
    "C62", "H87", "EA",  "XPP", "LS",  "SET", "PR",  "HUR", "MIN", "SEC", "DAY", "WEE", "MON", "ANN", "MMT",
    "CMT", "MTR", "KMT", "MTK", "MTQ", "GRM", "KGM", "TNE", "MLT", "LTR", "KWH", "E48", "P1",
};

} // namespace

QString UnitCodeFor(const QString &text)
{
    // Trimming, lower case and dropping one final dot make "Std." and "std" the same spelling.
    QString spelling = text.trimmed().toLower();
    if (spelling.endsWith(u'.'))
        spelling.chop(1);
    for (const UnitSpelling &unit : kUnitSpellings)
        if (spelling == QString::fromUtf8(unit.text))
            return QLatin1String(unit.code);
    // A typed code is compared in upper case, so "kgm" passes as "KGM". Only codes listed in
    // kCommonCodes pass; any other text falls through to C62.
    const QString code = spelling.toUpper();
    for (const char *common : kCommonCodes)
        if (code == QLatin1String(common))
            return code;
    return QStringLiteral("C62");
}
