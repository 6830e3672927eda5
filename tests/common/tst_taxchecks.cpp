// The checks of tax and master data as users type them: IBAN, QR-IBAN, VAT ID, country, unit,
// VAT category. The IBANs' check digits were verified outside the program.
#include "countrycodes.h"
#include "taxchecks.h"
#include "unitcodes.h"
#include "vatcategories.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

// Every check returns an empty message for good input and a German message otherwise. The rows
// name only a fragment of each message, so wording may change around it.
class TstTaxChecks : public QObject {
    Q_OBJECT
private slots:
    void iban_data();
    void iban();
    void qrIban_data();
    void qrIban();
    void vatId_data();
    void vatId();
    void countryCodesAreTheAssignedOnes();
    void country_data();
    void country();
    void unit_data();
    void unit();
    void vatCategories();
};

// The valid rows show that CheckIban accepts lower case, spaces or no spaces, and countries with
// or without a fixed length. Empty text is accepted.
void TstTaxChecks::iban_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // a fragment of the message; empty: accepted
    const QString digits = "Prüfziffern der IBAN stimmen nicht";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("DE") << "DE89 3704 0044 0532 0130 00" << "";
    QTest::newRow("DE lower case, no spaces") << "de89370400440532013000" << "";
    QTest::newRow("GB") << "GB82 WEST 1234 5698 7654 32" << "";
    QTest::newRow("CH") << "CH93 0076 2011 6238 5295 7" << "";
    QTest::newRow("AT") << "AT61 1904 3002 3457 3201" << "";
    QTest::newRow("FR") << "FR14 2004 1010 0505 0001 3M02 606" << "";
    QTest::newRow("NL") << "NL91 ABNA 0417 1643 00" << "";
    QTest::newRow("BE") << "BE68 5390 0754 7034" << "";
    QTest::newRow("IT") << "IT60 X054 2811 1010 0000 0123 456" << "";
    QTest::newRow("ES") << "ES91 2100 0418 4502 0005 1332" << "";
    QTest::newRow("PL") << "PL61 1090 1014 0000 0712 1981 2874" << "";
    QTest::newRow("LU") << "LU28 0019 4006 4475 0000" << "";
    QTest::newRow("DK") << "DK50 0040 0440 1162 43" << "";
    QTest::newRow("SE") << "SE45 5000 0000 0583 9825 7466" << "";
    QTest::newRow("LI") << "LI21 0881 0000 2324 013A A" << "";
    QTest::newRow("NO, 15 long") << "NO93 8601 1117 947" << "";
    QTest::newRow("BR, country of no fixed length here") << "BR18 0036 0305 0000 1000 9795 493C 1" << "";
    // Changed digits, swapped neighbours, altered check digits and a changed letter must all be
    // caught by the check digits.
    QTest::newRow("DE one digit changed") << "DE89 3704 0044 0532 0130 01" << digits;
    QTest::newRow("DE two digits swapped") << "DE89 3704 0044 0532 0103 00" << digits;
    QTest::newRow("DE check digits changed") << "DE88 3704 0044 0532 0130 00" << digits;
    QTest::newRow("GB one digit changed") << "GB82 WEST 1234 5698 7654 33" << digits;
    QTest::newRow("CH one digit changed") << "CH93 0076 2011 6238 5295 8" << digits;
    QTest::newRow("AT one digit changed") << "AT61 1904 3002 3457 3202" << digits;
    QTest::newRow("BR one letter changed") << "BR18 0036 0305 0000 1000 9795 493C 2" << digits;
    // Without spaces this text has 21 characters, one fewer than the 22 required for DE, and the
    // message names both counts.
    QTest::newRow("DE one digit short") << "DE89 3704 0044 0532 0130 0" << "aus DE hat 22 Stellen, diese hat 21";
    QTest::newRow("AT one digit long") << "AT61 1904 3002 3457 3201 1" << "aus AT hat 20 Stellen, diese hat 21";
    // "BR18 0036 0305 00" has 4 + 4 + 4 + 2 = 14 characters, below the 15 to 34 allowed for a
    // country with no fixed length here.
    QTest::newRow("unknown country too short") << "BR18 0036 0305 00" << "15 bis 34 Stellen, diese hat 14";
    QTest::newRow("no country") << "8937 0400 4405 3201 3000" << "Ländercode";
    QTest::newRow("no check digits") << "DEXX 3704 0044 0532 0130 00" << "Prüfziffern, z. B.";
    // Spaces are dropped, but a hyphen is refused, and the message quotes it.
    QTest::newRow("hyphen") << "DE89-3704-0044-0532-0130-00" << "nicht „-“";
}

void TstTaxChecks::iban()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const QString said = CheckIban(text);
    // An empty expected message requires exactly no message, not merely one containing the empty
    // string.
    if (message.isEmpty())
        QCOMPARE(said, QString());
    else
        QVERIFY2(said.contains(message), qPrintable(said));
}

// A QR-IBAN is a valid Swiss IBAN whose digits after the check digits fall in a certain range.
// 31999 is accepted, while 04835 lies below the range.
void TstTaxChecks::qrIban_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isQr");
    QTest::newRow("QR-IBAN") << "CH44 3199 9123 0008 8901 2" << true;
    QTest::newRow("QR-IBAN without spaces") << "CH4431999123000889012" << true;
    QTest::newRow("ordinary Swiss IBAN") << "CH93 0076 2011 6238 5295 7" << false;
    QTest::newRow("ordinary Swiss IBAN, institution below the range") << "CH56 0483 5012 3456 7800 9" << false;
    // A QR-IBAN with a broken check digit is not accepted as one.
    QTest::newRow("QR-IBAN with a changed digit") << "CH44 3199 9123 0008 8901 3" << false;
    QTest::newRow("German IBAN") << "DE89 3704 0044 0532 0130 00" << false;
    QTest::newRow("empty") << "" << false;
}

void TstTaxChecks::qrIban()
{
    QFETCH(QString, text);
    QFETCH(bool, isQr);
    QCOMPARE(IsQrIban(text), isQr);
    const QString said = CheckQrIban(text);
    // CheckQrIban is silent only for a QR-IBAN and for empty text. Every other input gets a
    // message.
    QCOMPARE(said.isEmpty(), isQr || text.isEmpty());
    // Only a valid IBAN that is not a QR-IBAN must say "keine QR-IBAN". For an invalid one, any
    // message will do.
    if (CheckIban(text).isEmpty() && !isQr && !text.isEmpty())
        QVERIFY2(said.contains("keine QR-IBAN"), qPrintable(said));
}

// normalized is the text upper-cased, with blanks, dots and hyphens removed. display equals
// normalized except for an accepted Swiss number, which is written as "CHE-123.456.789" followed
// by its suffix.
void TstTaxChecks::vatId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("message"); // a fragment; empty: accepted
    QTest::newRow("empty") << "" << "" << "" << "";
    QTest::newRow("DE") << "DE123456789" << "DE123456789" << "DE123456789" << "";
    QTest::newRow("DE with spaces, lower case") << "de 123 456 789" << "DE123456789" << "DE123456789" << "";
    QTest::newRow("AT") << "ATU12345678" << "ATU12345678" << "ATU12345678" << "";
    QTest::newRow("FR digits") << "FR 12 345678901" << "FR12345678901" << "FR12345678901" << "";
    QTest::newRow("FR letters") << "FRXX345678901" << "FRXX345678901" << "FRXX345678901" << "";
    QTest::newRow("NL") << "NL123456789B01" << "NL123456789B01" << "NL123456789B01" << "";
    QTest::newRow("IT") << "IT12345678901" << "IT12345678901" << "IT12345678901" << "";
    QTest::newRow("ES letter first") << "ESX1234567X" << "ESX1234567X" << "ESX1234567X" << "";
    QTest::newRow("ES digits") << "ES12345678Z" << "ES12345678Z" << "ES12345678Z" << "";
    QTest::newRow("BE with dots") << "BE 0123.456.789" << "BE0123456789" << "BE0123456789" << "";
    QTest::newRow("BE starting 1") << "BE1123456789" << "BE1123456789" << "BE1123456789" << "";
    QTest::newRow("EL") << "EL123456789" << "EL123456789" << "EL123456789" << "";
    QTest::newRow("PL with hyphens") << "PL 123-456-78-90" << "PL1234567890" << "PL1234567890" << "";
    QTest::newRow("SE") << "SE123456789701" << "SE123456789701" << "SE123456789701" << "";
    QTest::newRow("IE") << "IE1234567WA" << "IE1234567WA" << "IE1234567WA" << "";
    QTest::newRow("CY") << "CY12345678X" << "CY12345678X" << "CY12345678X" << "";
    QTest::newRow("XI") << "XI123456789" << "XI123456789" << "XI123456789" << "";
    QTest::newRow("CH") << "CHE-123.456.789 MWST" << "CHE123456789MWST" << "CHE-123.456.789 MWST" << "";
    QTest::newRow("CH typed plainly") << "che123456789tva" << "CHE123456789TVA" << "CHE-123.456.789 TVA" << "";
    QTest::newRow("CH without suffix") << "CHE123456789" << "CHE123456789" << "CHE-123.456.789" << "";
    QTest::newRow("DE eight digits") << "DE12345678" << "DE12345678" << "DE12345678" << "DE und 9 Ziffern";
    QTest::newRow("DE with a letter") << "DE12345678X" << "DE12345678X" << "DE12345678X" << "DE und 9 Ziffern";
    QTest::newRow("AT without U") << "AT12345678" << "AT12345678" << "AT12345678" << "ATU und 8 Ziffern";
    QTest::newRow("NL without B") << "NL123456789001" << "NL123456789001" << "NL123456789001" << "9 Ziffern, B";
    QTest::newRow("IT ten digits") << "IT1234567890" << "IT1234567890" << "IT1234567890" << "IT und 11 Ziffern";
    // A letter inside the digit part of a Spanish number is refused, even though letters are
    // allowed at both ends.
    QTest::newRow("ES only digits in the middle wrong") << "ESX12345X7X" << "ESX12345X7X" << "ESX12345X7X" << "ES, ein";
    QTest::newRow("FR too short") << "FR1234567890" << "FR1234567890" << "FR1234567890" << "FR, 2";
    QTest::newRow("BE starting 2") << "BE2123456789" << "BE2123456789" << "BE2123456789" << "erste 0 oder 1";
    // Greek numbers must use the EL prefix, and GB is refused with a hint to XI, which the rows
    // above accept.
    QTest::newRow("GR instead of EL") << "GR123456789" << "GR123456789" << "GR123456789" << "mit „EL“";
    QTest::newRow("GB") << "GB123456789" << "GB123456789" << "GB123456789" << "Nordirland hat „XI“";
    QTest::newRow("CH without E") << "CH123456789" << "CH123456789" << "CH123456789" << "CHE-123.456.789 MWST";
    // A rejected Swiss number keeps its normalized form for display instead of the formatted one.
    QTest::newRow("CH wrong suffix") << "CHE-123.456.789 VAT" << "CHE123456789VAT" << "CHE123456789VAT" << "MWST, TVA oder IVA";
    QTest::newRow("unknown prefix") << "US123456789" << "US123456789" << "US123456789" << "„US“ ist kein Länderpräfix";
    QTest::newRow("no prefix") << "123456789" << "123456789" << "123456789" << "beginnt mit dem Länderpräfix";
}

void TstTaxChecks::vatId()
{
    QFETCH(QString, text);
    QFETCH(QString, normalized);
    QFETCH(QString, display);
    QFETCH(QString, message);
    const VatIdCheck check = CheckVatId(text);
    // normalized and display are checked even when the number is refused.
    QCOMPARE(check.normalized, normalized);
    QCOMPARE(check.display, display);
    if (message.isEmpty())
        QCOMPARE(check.message, QString());
    else
        QVERIFY2(check.message.contains(message), qPrintable(check.message));
}

// Every pair of letters is a code exactly when the Debian iso-codes list assigns it.
void TstTaxChecks::countryCodesAreTheAssignedOnes()
{
    // The list is read from a fixed system path, so the test is skipped where it is not installed.
    QFile file("/usr/share/iso-codes/json/iso_3166-1.json");
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("the iso-codes list is not installed");
    QSet<QString> assigned;
    for (const QJsonValue &country : QJsonDocument::fromJson(file.readAll()).object().value("3166-1").toArray())
        assigned.insert(country.toObject().value("alpha_2").toString());
    // The list must have 249 entries, so a cut-off or different file fails before the codes are
    // compared.
    QCOMPARE(assigned.size(), 249);
    // All 26 x 26 = 676 letter pairs are tried. The failure message names the pair in question.
    for (char first = 'A'; first <= 'Z'; ++first)
        for (char second = 'A'; second <= 'Z'; ++second) {
            const QString code = QString(QChar(first)) + QChar(second);
            QVERIFY2(IsCountryCode(code) == assigned.contains(code), qPrintable(code));
        }
    // IsCountryCode wants exactly two upper-case letters, unlike CountryCodeFor below, which also
    // takes lower case.
    QVERIFY(!IsCountryCode("de"));
    QVERIFY(!IsCountryCode("DEU"));
}

// CountryCodeFor takes a code in any case with blanks around it, and country names in German or
// English with umlauts or their transcriptions. It also takes car plate letters, with or without a
// trailing dot, and names with doubled inner blanks. The reserved "EU" is not a country.
void TstTaxChecks::country_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("spaces only") << "  " << "";
    QTest::newRow("code") << "DE" << "DE";
    QTest::newRow("code lower case") << "at" << "AT";
    QTest::newRow("code with spaces") << " ch " << "CH";
    QTest::newRow("code of a far country") << "NZ" << "NZ";
    QTest::newRow("Deutschland") << "Deutschland" << "DE";
    QTest::newRow("Germany") << "Germany" << "DE";
    QTest::newRow("DEUTSCHLAND") << "DEUTSCHLAND" << "DE";
    QTest::newRow("Österreich") << "Österreich" << "AT";
    QTest::newRow("Oesterreich") << "Oesterreich" << "AT";
    QTest::newRow("ÖSTERREICH") << "ÖSTERREICH" << "AT";
    QTest::newRow("Schweiz") << "Schweiz" << "CH";
    QTest::newRow("Frankreich") << "Frankreich" << "FR";
    QTest::newRow("Italien") << "Italien" << "IT";
    QTest::newRow("Niederlande") << "Niederlande" << "NL";
    QTest::newRow("Holland") << "Holland" << "NL";
    QTest::newRow("Vereinigtes Königreich") << "Vereinigtes Königreich" << "GB";
    QTest::newRow("Vereinigtes Koenigreich") << "Vereinigtes Koenigreich" << "GB";
    QTest::newRow("Großbritannien") << "Großbritannien" << "GB";
    QTest::newRow("Grossbritannien") << "Grossbritannien" << "GB";
    // "UK" is mapped to GB.
    QTest::newRow("UK") << "UK" << "GB";
    QTest::newRow("USA") << "USA" << "US";
    QTest::newRow("U.S.A.") << "U.S.A." << "US";
    QTest::newRow("Vereinigte Staaten") << "Vereinigte Staaten" << "US";
    QTest::newRow("Dänemark") << "Dänemark" << "DK";
    QTest::newRow("Türkei") << "Türkei" << "TR";
    QTest::newRow("Saudi-Arabien") << "Saudi-Arabien" << "SA";
    QTest::newRow("España") << "España" << "ES";
    QTest::newRow("Espana") << "Espana" << "ES";
    QTest::newRow("double space") << "Vereinigte  Staaten" << "US";
    QTest::newRow("car D") << "D" << "DE";
    QTest::newRow("car d") << "d" << "DE";
    QTest::newRow("car A") << "A" << "AT";
    QTest::newRow("car CH") << "CH" << "CH";
    QTest::newRow("car F") << "F" << "FR";
    QTest::newRow("car I") << "I" << "IT";
    QTest::newRow("car NL") << "NL" << "NL";
    QTest::newRow("car B") << "B" << "BE";
    QTest::newRow("car L") << "L" << "LU";
    QTest::newRow("car FL") << "FL" << "LI";
    QTest::newRow("car GB") << "GB" << "GB";
    QTest::newRow("car E") << "E" << "ES";
    QTest::newRow("car P") << "P" << "PT";
    QTest::newRow("car DK") << "DK" << "DK";
    QTest::newRow("car S") << "S" << "SE";
    QTest::newRow("car N") << "N" << "NO";
    QTest::newRow("car PL") << "PL" << "PL";
    QTest::newRow("car CZ") << "CZ" << "CZ";
    QTest::newRow("car H") << "H" << "HU";
    QTest::newRow("car SLO") << "SLO" << "SI";
    QTest::newRow("car IRL") << "IRL" << "IE";
    QTest::newRow("car FIN") << "FIN" << "FI";
    QTest::newRow("car D.") << "D." << "DE";
    QTest::newRow("unknown") << "Narnia" << "";
    QTest::newRow("unknown letter") << "X" << "";
    QTest::newRow("reserved code") << "EU" << "";
}

void TstTaxChecks::country()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    const CountryLookup lookup = CountryCodeFor(text);
    QCOMPARE(lookup.code, code);
    // Blank input and found countries carry no message. Otherwise the message quotes the trimmed
    // input and says the country is unknown.
    if (!code.isEmpty() || text.trimmed().isEmpty()) {
        QCOMPARE(lookup.message, QString());
    } else {
        QVERIFY2(lookup.message.contains(QString("„%1“").arg(text.trimmed())), qPrintable(lookup.message));
        QVERIFY2(lookup.message.contains("kein bekanntes Land"), qPrintable(lookup.message));
    }
}

// UnitCodeFor maps German unit names and abbreviations, ignoring case and surrounding blanks, to
// codes. Codes it knows pass through upper-cased. Anything else, including empty text, falls back
// to C62.
void TstTaxChecks::unit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::newRow("Stk") << "Stk" << "H87";
    QTest::newRow("Stk.") << "Stk." << "H87";
    QTest::newRow("Stück") << "Stück" << "H87";
    QTest::newRow("St.") << "St." << "H87";
    QTest::newRow("h") << "h" << "HUR";
    QTest::newRow("Std") << "Std" << "HUR";
    QTest::newRow("Std.") << "Std." << "HUR";
    QTest::newRow("Stunde") << "Stunde" << "HUR";
    QTest::newRow("Stunden") << "Stunden" << "HUR";
    QTest::newRow("m") << "m" << "MTR";
    QTest::newRow("m²") << "m²" << "MTK";
    QTest::newRow("m2") << "m2" << "MTK";
    QTest::newRow("qm") << "qm" << "MTK";
    QTest::newRow("m³") << "m³" << "MTQ";
    QTest::newRow("m3") << "m3" << "MTQ";
    QTest::newRow("cbm") << "cbm" << "MTQ";
    QTest::newRow("kg") << "kg" << "KGM";
    QTest::newRow("g") << "g" << "GRM";
    QTest::newRow("t") << "t" << "TNE";
    QTest::newRow("l") << "l" << "LTR";
    QTest::newRow("Liter") << "Liter" << "LTR";
    QTest::newRow("psch") << "psch" << "LS";
    QTest::newRow("pauschal") << "Pauschal" << "LS";
    QTest::newRow("Tag") << "Tag" << "DAY";
    QTest::newRow("Tage") << "Tage" << "DAY";
    QTest::newRow("Monat") << "Monat" << "MON";
    QTest::newRow("Monate") << "Monate" << "MON";
    QTest::newRow("km") << "km" << "KMT";
    QTest::newRow("min") << "min" << "MIN";
    QTest::newRow("Paar") << "Paar" << "PR";
    QTest::newRow("Satz") << "Satz" << "SET";
    QTest::newRow("spaces around") << "  Stk  " << "H87";
    QTest::newRow("code KGM") << "KGM" << "KGM";
    QTest::newRow("code H87") << "H87" << "H87";
    QTest::newRow("code C62") << "C62" << "C62";
    QTest::newRow("code lower case") << "hur" << "HUR";
    QTest::newRow("unknown") << "Karton" << "C62";
    QTest::newRow("unknown code-like") << "XYZ" << "C62";
    QTest::newRow("empty") << "" << "C62";
}

void TstTaxChecks::unit()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(UnitCodeFor(text), code);
}

// The expected table lists the name of each category and whether it needs an exemption reason or
// the buyer's VAT ID.
void TstTaxChecks::vatCategories()
{
    struct Expected {
        const char *code;
        const char *name;
        bool reason;
        bool buyerVatId;
    };
    const Expected expected[] = {
        {"S", "Normalsatz", false, false},
        {"Z", "Nullsatz", false, false},
        {"E", "Steuerbefreit", true, false},
        {"AE", "Umkehr der Steuerschuld", true, true},
        {"K", "Innergemeinschaftliche Lieferung", true, true},
        {"G", "Ausfuhr", true, false},
        {"O", "Nicht steuerbar", true, false},
    };
    // The count must match, so adding a category also means adding it here.
    QCOMPARE(VatCategories().size(), std::size(expected));
    for (const Expected &e : expected) {
        const VatCategory *category = FindVatCategory(e.code);
        // A missing category fails with its code as the message instead of dereferencing null
        // below.
        QVERIFY2(category, e.code);
        QCOMPARE(QString::fromUtf8(category->name), QString::fromUtf8(e.name));
        QCOMPARE(category->needsExemptionReason, e.reason);
        QCOMPARE(category->needsBuyerVatId, e.buyerVatId);
    }
    QVERIFY(!FindVatCategory("X"));
    // The lookup is case-sensitive, and empty text finds nothing.
    QVERIFY(!FindVatCategory("s"));
    QVERIFY(!FindVatCategory(""));
}

QTEST_MAIN(TstTaxChecks)
#include "tst_taxchecks.moc"
