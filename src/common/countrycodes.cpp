// Country codes, car codes and country names.
#include "countrycodes.h"

namespace {

// The officially assigned ISO 3166-1 alpha-2 codes, two letters each, in order.
constexpr char kCountryCodes[] =
    "ADAEAFAGAIALAMAOAQARASATAUAWAXAZBABBBDBE"
    "BFBGBHBIBJBLBMBNBOBQBRBSBTBVBWBYBZCACCCD"
    "CFCGCHCICKCLCMCNCOCRCUCVCWCXCYCZDEDJDKDM"
    "DODZECEEEGEHERESETFIFJFKFMFOFRGAGBGDGEGF"
    "GGGHGIGLGMGNGPGQGRGSGTGUGWGYHKHMHNHRHTHU"
    "IDIEILIMINIOIQIRISITJEJMJOJPKEKGKHKIKMKN"
    "KPKRKWKYKZLALBLCLILKLRLSLTLULVLYMAMCMDME"
    "MFMGMHMKMLMMMNMOMPMQMRMSMTMUMVMWMXMYMZNA"
    "NCNENFNGNINLNONPNRNUNZOMPAPEPFPGPHPKPLPM"
    "PNPRPSPTPWPYQARERORSRURWSASBSCSDSESGSHSI"
    "SJSKSLSMSNSOSRSSSTSVSXSYSZTCTDTFTGTHTJTK"
    "TLTMTNTOTRTTTVTWTZUAUGUMUSUYUZVAVCVEVGVI"
    "VNVUWFWSYEYTZAZMZW"
    ;

// One lookup entry: FindAlias compares only the key text, and the code is returned as it stands.
struct Alias {
    const char *text; // as the lookup key compares: lower case, umlauts written out
    const char *code;
};

// International car codes where they differ from the country's ISO code ("CH", "NL", "PL" and
// the like coincide with it and are found as codes).
constexpr Alias kCarCodes[] = {
    {"d", "DE"},   {"a", "AT"},    {"fl", "LI"},  {"f", "FR"},   {"i", "IT"},   {"b", "BE"},
    {"l", "LU"},   {"irl", "IE"},  {"e", "ES"},   {"p", "PT"},   {"s", "SE"},   {"n", "NO"},
    {"fin", "FI"}, {"h", "HU"},    {"slo", "SI"}, {"m", "MT"},   {"est", "EE"}, {"rsm", "SM"},
    {"v", "VA"},   {"and", "AD"},  {"srb", "RS"}, {"mne", "ME"}, {"bih", "BA"}, {"nmk", "MK"},
    {"rus", "RU"}, {"gbz", "GI"},  {"usa", "US"}, {"cdn", "CA"}, {"mex", "MX"}, {"ra", "AR"},
    {"j", "JP"},   {"rok", "KR"},  {"ind", "IN"}, {"sgp", "SG"}, {"aus", "AU"}, {"rch", "CL"},
};

// German and English names of the European countries and of the largest trading partners.
constexpr Alias kCountryNames[] = {
    {"deutschland", "DE"}, {"germany", "DE"}, {"bundesrepublik deutschland", "DE"}, {"brd", "DE"},
    {"oesterreich", "AT"}, {"austria", "AT"},
    {"schweiz", "CH"}, {"switzerland", "CH"}, {"suisse", "CH"}, {"svizzera", "CH"},
    {"liechtenstein", "LI"},
    {"frankreich", "FR"}, {"france", "FR"},
    {"italien", "IT"}, {"italy", "IT"}, {"italia", "IT"},
    {"niederlande", "NL"}, {"holland", "NL"}, {"netherlands", "NL"}, {"the netherlands", "NL"},
    {"nederland", "NL"},
    {"belgien", "BE"}, {"belgium", "BE"},
    {"luxemburg", "LU"}, {"luxembourg", "LU"},
    {"vereinigtes koenigreich", "GB"}, {"grossbritannien", "GB"}, {"england", "GB"},
    {"schottland", "GB"}, {"wales", "GB"}, {"nordirland", "GB"}, {"united kingdom", "GB"},
    {"great britain", "GB"}, {"scotland", "GB"}, {"northern ireland", "GB"}, {"uk", "GB"},
    {"irland", "IE"}, {"ireland", "IE"},
    {"spanien", "ES"}, {"spain", "ES"}, {"espana", "ES"},
    {"portugal", "PT"},
    {"daenemark", "DK"}, {"denmark", "DK"},
    {"schweden", "SE"}, {"sweden", "SE"},
    {"norwegen", "NO"}, {"norway", "NO"},
    {"finnland", "FI"}, {"finland", "FI"},
    {"island", "IS"}, {"iceland", "IS"},
    {"polen", "PL"}, {"poland", "PL"},
    {"tschechien", "CZ"}, {"tschechische republik", "CZ"}, {"czechia", "CZ"}, {"czech republic", "CZ"},
    {"slowakei", "SK"}, {"slowakische republik", "SK"}, {"slovakia", "SK"},
    {"ungarn", "HU"}, {"hungary", "HU"},
    {"slowenien", "SI"}, {"slovenia", "SI"},
    {"kroatien", "HR"}, {"croatia", "HR"},
    {"rumaenien", "RO"}, {"romania", "RO"},
    {"bulgarien", "BG"}, {"bulgaria", "BG"},
    {"griechenland", "GR"}, {"greece", "GR"},
    {"zypern", "CY"}, {"cyprus", "CY"},
    {"malta", "MT"},
    {"estland", "EE"}, {"estonia", "EE"},
    {"lettland", "LV"}, {"latvia", "LV"},
    {"litauen", "LT"}, {"lithuania", "LT"},
    {"monaco", "MC"}, {"san marino", "SM"}, {"andorra", "AD"},
    {"vatikanstadt", "VA"}, {"vatikan", "VA"}, {"vatican city", "VA"}, {"holy see", "VA"},
    {"serbien", "RS"}, {"serbia", "RS"},
    {"montenegro", "ME"},
    {"bosnien und herzegowina", "BA"}, {"bosnien herzegowina", "BA"}, {"bosnia and herzegovina", "BA"},
    {"nordmazedonien", "MK"}, {"mazedonien", "MK"}, {"north macedonia", "MK"},
    {"albanien", "AL"}, {"albania", "AL"},
    {"moldau", "MD"}, {"moldawien", "MD"}, {"moldova", "MD"},
    {"ukraine", "UA"},
    {"belarus", "BY"}, {"weissrussland", "BY"},
    {"russland", "RU"}, {"russia", "RU"}, {"russische foederation", "RU"}, {"russian federation", "RU"},
    {"tuerkei", "TR"}, {"turkey", "TR"}, {"tuerkiye", "TR"},
    {"gibraltar", "GI"},
    {"faeroeer", "FO"}, {"faroe islands", "FO"},
    {"groenland", "GL"}, {"greenland", "GL"},
    {"vereinigte staaten", "US"}, {"vereinigte staaten von amerika", "US"}, {"amerika", "US"},
    {"united states", "US"}, {"united states of america", "US"},
    {"kanada", "CA"}, {"canada", "CA"},
    {"mexiko", "MX"}, {"mexico", "MX"},
    {"brasilien", "BR"}, {"brazil", "BR"},
    {"argentinien", "AR"}, {"argentina", "AR"},
    {"chile", "CL"},
    {"china", "CN"}, {"volksrepublik china", "CN"},
    {"japan", "JP"},
    {"suedkorea", "KR"}, {"korea", "KR"}, {"republik korea", "KR"}, {"south korea", "KR"},
    {"indien", "IN"}, {"india", "IN"},
    {"singapur", "SG"}, {"singapore", "SG"},
    {"hongkong", "HK"}, {"hong kong", "HK"},
    {"taiwan", "TW"},
    {"thailand", "TH"}, {"vietnam", "VN"}, {"viet nam", "VN"},
    {"malaysia", "MY"}, {"indonesien", "ID"}, {"indonesia", "ID"},
    {"philippinen", "PH"}, {"philippines", "PH"},
    {"australien", "AU"}, {"australia", "AU"},
    {"neuseeland", "NZ"}, {"new zealand", "NZ"},
    {"suedafrika", "ZA"}, {"south africa", "ZA"},
    {"israel", "IL"},
    {"vereinigte arabische emirate", "AE"}, {"united arab emirates", "AE"},
    {"saudi arabien", "SA"}, {"saudi arabia", "SA"},
    {"aegypten", "EG"}, {"egypt", "EG"},
    {"marokko", "MA"}, {"morocco", "MA"},
    {"tunesien", "TN"}, {"tunisia", "TN"},
};

// Lower case, umlauts and ß written out, other accents dropped, dots removed, hyphens read as
// spaces, runs of spaces as one: "Saudi-Arabien", "Österreich" and "U.S.A." meet their keys.
QString LookupKey(const QString &text)
{
    // The German letters are spelled out before the decomposition below; after it, ä would split
    // into a and a combining mark that is dropped, giving "osterreich" instead of the key
    // "oesterreich".
    QString spelled;
    for (QChar c : text.toLower()) {
        // toLower has already run, so Ä and Ö arrive here as ä and ö; hyphens become spaces and
        // dots vanish, so "Saudi-Arabien" gives "saudi arabien" and "U.S.A." gives "usa".
        if (c == u'ä')
            spelled += u"ae";
        else if (c == u'ö')
            spelled += u"oe";
        else if (c == u'ü')
            spelled += u"ue";
        else if (c == u'ß')
            spelled += u"ss";
        else if (c == u'-')
            spelled += u' ';
        else if (c != u'.')
            spelled += c;
    }
    QString key;
    // NFD splits an accented letter into its base and a non-spacing mark, and the mark is dropped:
    // "España" becomes "espana".
    for (QChar c : spelled.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            key += c;
    // simplified trims both ends and turns each run of whitespace into one space, so "  new
    // zealand " gives "new zealand"; a blank or all-dots text gives an empty key.
    return key.simplified();
}

template <std::size_t N>
QString FindAlias(const Alias (&aliases)[N], const QString &key)
{
    // Linear scan with exact comparison; the first match wins, and an unknown key gives an empty
    // code.
    for (const Alias &alias : aliases)
        if (key == QLatin1String(alias.text))
            return QLatin1String(alias.code);
    return {};
}

} // namespace

bool IsCountryCode(const QString &code)
{
    // The match is case-sensitive: "de" is false here, although CountryCodeFor accepts it by
    // upper-casing first.
    if (code.size() != 2)
        return false;
    const QLatin1String codes(kCountryCodes);
    // The table is read two characters at a time from even offsets, so no match can span a pair
    // boundary; i + 1 < size stops before a lone last character.
    for (qsizetype i = 0; i + 1 < codes.size(); i += 2)
        if (codes.at(i) == code[0] && codes.at(i + 1) == code[1])
            return true;
    return false;
}

CountryLookup CountryCodeFor(const QString &text)
{
    CountryLookup result;
    // An empty key (blank, or only dots) returns with both code and message empty, so an empty
    // field is not reported as an unknown country.
    const QString key = LookupKey(text);
    if (key.isEmpty())
        return result;
    // A key that is an assigned code wins first, so "ch" gives CH; only otherwise are car codes
    // tried, where "d" gives DE and "fin" gives FI.
    if (IsCountryCode(key.toUpper()))
        result.code = key.toUpper();
    else
        result.code = FindAlias(kCarCodes, key);
    // Names come last: "Österreich" becomes "oesterreich" and finds AT.
    if (result.code.isEmpty())
        result.code = FindAlias(kCountryNames, key);
    // The message quotes the user's trimmed text, not the key, so it shows what was typed.
    if (result.code.isEmpty())
        result.message = QString("„%1“ ist kein bekanntes Land: bitte den Namen oder den Ländercode nach ISO 3166 "
                                 "eingeben, z. B. „DE“ für Deutschland.").arg(text.trimmed());
    return result;
}
