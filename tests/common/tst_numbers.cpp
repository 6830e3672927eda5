// Reading and writing numbers, amounts, yes/no values and colours.
#include "numbers.h"
#include "sandbox.h"
#include "userformats.h"

#include <QTest>

// Each private slot is a test that Qt Test runs in declaration order, and each _data slot fills
// the rows for the slot of the same name. The user formats are global state shared by all tests,
// so tests that format or read by them set the formats first and leave them changed for the tests
// that follow.
class TstNumbers : public QObject {
    Q_OBJECT
private slots:
    void parseInt_data();
    void parseInt();
    void parseFloat_data();
    void parseFloat();
    void parseFloatLocal();
    void decimalMark_data();
    void decimalMark();
    void priceText_data();
    void priceText();
    void amountText_data();
    void amountText();
    void moneyDot_data();
    void moneyDot();
    void roundStep_data();
    void roundStep();
    void roundAway();
    void isYes_data();
    void isYes();
    void boolText();
    void colours();
    void floatText();
};

// These rows show that ParseInt reads a leading integer and stops at the first character it cannot
// use. It skips leading blanks, takes an optional sign, and accepts three hexadecimal prefixes.
// Text with no digits gives 0 rather than an error.
void TstNumbers::parseInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("prefix") << "12abc" << 12;
    QTest::newRow("trailing blank") << "7 " << 7;
    QTest::newRow("leading blanks") << "  -5" << -5;
    QTest::newRow("plus") << "+3" << 3;
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("x hex") << "x10" << 16;
    QTest::newRow("0x hex") << "0xff" << 255;
    // The hexadecimal value is larger than the largest int, so the expected result is the same
    // 32-bit pattern read as a signed int, that is, a negative number.
    QTest::newRow("system colour wraps") << "$FF00000F" << int(0xFF00000F);
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("sign only") << "-" << 0;
    // Parsing stops before the digit that would overflow. After nine digits the value is
    // 999,999,999. A tenth digit would make it 9,999,999,999, which is above 2,147,483,647, so
    // that digit and the rest are dropped.
    QTest::newRow("overflow stops before the digit") << "99999999999" << 999999999;
}

void TstNumbers::parseInt()
{
    // QFETCH looks a column up by name and type, so both must match the addColumn calls in
    // parseInt_data exactly.
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(ParseInt(text), expected);
}

// ParseFloat decides from the text itself whether comma or point is the decimal mark, independent
// of the user formats. It accepts apostrophes, commas and blanks as grouping, and it ignores
// trailing text such as a currency.
void TstNumbers::parseFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("apostrophe thousands") << "1'234.50" << 1234.5;
    QTest::newRow("comma thousands") << "1,234.50" << 1234.5;
    QTest::newRow("decimal comma") << "1234,5" << 1234.5;
    QTest::newRow("currency after") << "1234.5 CHF" << 1234.5;
    QTest::newRow("two comma five") << "2,5" << 2.5;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("negative") << "-0.05" << -0.05;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    // An exponent marker with no digits after it is dropped, and the number before it still
    // counts; the result is 2 rather than 0.
    QTest::newRow("e without digits") << "2E" << 2.0;
    QTest::newRow("blanks inside") << "1 000,25" << 1000.25;
}

void TstNumbers::parseFloat()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(ParseFloat(text), expected);
}

// ParseFloatLocal takes its decimal mark from the global user formats, so each part of this test
// installs the formats it relies on before parsing.
void TstNumbers::parseFloatLocal()
{
    UserFormats f = userFormats();
    f.decimalSeparator = QChar(0x066B); // a decimal mark that is neither comma nor point
    // Changing the copy has no effect until it is installed with setUserFormats.
    setUserFormats(f);
    QCOMPARE(ParseFloatLocal(QString("12") + QChar(0x066B) + "5"), 12.5);
    // Parsing stops at the blank, so only the 1 before it is read.
    QCOMPARE(ParseFloatLocal("1 000"), 1.0); // blanks are not removed here
    useGermanFormats();
    QCOMPARE(ParseFloatLocal("3,25"), 3.25);
}

// With a single mark, the rows show that the mark takes the locale's role only when exactly three
// digits follow it and the part before it is 1 to 3 digits not starting with 0. In every other
// case that mark is the decimal mark. When both marks appear, the last one is the decimal mark,
// and a mark that appears twice is grouping.
void TstNumbers::decimalMark_data()
{
    QTest::addColumn<bool>("german"); // otherwise the formats of an English locale
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // The German decimal mark is a comma, yet "19.90" reads as 19.9, because two digits after the
    // point cannot be a group of three.
    QTest::newRow("price with point") << true << "19.90" << 19.9;
    QTest::newRow("rate with point") << true << "7.5" << 7.5;
    QTest::newRow("rate with comma, English") << false << "7,0" << 7.0;
    // Under German formats the point is the thousands mark, and three digits follow it, so "1.234"
    // reads as 1234.
    QTest::newRow("point before three digits, German") << true << "1.234" << 1234.0;
    // Under English formats the point is the decimal mark, so the same text "1.234" reads as
    // 1.234.
    QTest::newRow("point before three digits, English") << false << "1.234" << 1.234;
    QTest::newRow("comma before three digits, German") << true << "1,234" << 1.234;
    QTest::newRow("comma before three digits, English") << false << "1,234" << 1234.0;
    QTest::newRow("leading zero cannot group") << true << "0.335" << 0.335;
    QTest::newRow("four digits before cannot group") << true << "1234.567" << 1234.567;
    QTest::newRow("two points group") << true << "1.234.567" << 1234567.0;
    QTest::newRow("two commas group, German") << true << "1,234,567" << 1234567.0;
    QTest::newRow("both marks, comma last") << false << "1.234,50" << 1234.5;
    QTest::newRow("both marks, point last") << true << "1,234.50" << 1234.5;
    QTest::newRow("negative grouped") << true << "-1.250" << -1250.0;
    QTest::newRow("four decimals") << true << "0.3355" << 0.3355;
}

void TstNumbers::decimalMark()
{
    QFETCH(bool, german);
    QFETCH(QString, text);
    QFETCH(double, expected);
    // The row decides the locale, so the formats are set anew for every row. The English formats
    // are built from the US English locale.
    german ? useGermanFormats() : setUserFormats(UserFormats::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    QCOMPARE(ParseFloatLocal(text), expected);
}

// Under German formats, PriceText prints at least two and at most four decimals. It groups
// thousands unless plain is set.
void TstNumbers::priceText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three decimals") << 0.335 << false << "0,335";
    QTest::newRow("at least two") << 19.9 << false << "19,90";
    QTest::newRow("whole") << 7.0 << false << "7,00";
    QTest::newRow("grouped") << 1234.5 << false << "1.234,50";
    QTest::newRow("plain") << 1234.5 << true << "1234,50";
    // In 0.33335 the fifth decimal is a 5 after a 3. Rounding half to even makes the odd 3 a 4,
    // which gives "0,3334".
    QTest::newRow("at most four, half to even") << 0.33335 << false << "0,3334";
    QTest::newRow("rounded up") << 1.23456 << false << "1,2346";
    QTest::newRow("negative") << -2.5 << false << "-2,50";
    // A value that rounds to zero is printed without its minus sign.
    QTest::newRow("rounds to zero") << -0.00001 << false << "0,00";
}

void TstNumbers::priceText()
{
    QFETCH(double, value);
    QFETCH(bool, plain);
    QFETCH(QString, expected);
    useGermanFormats();
    QCOMPARE(PriceText(value, plain), expected);
}

// AmountText always prints two decimals. Swiss formats use a point and an apostrophe, German
// formats a comma and a point. When showZero is false, a value that rounds to 0.00 gives empty
// text.
void TstNumbers::amountText_data()
{
    QTest::addColumn<bool>("swiss");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("showZero");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("expected");
    QTest::newRow("swiss grouped") << true << 1234.5 << true << false << "1'234.50";
    QTest::newRow("german grouped") << false << 1234567.891 << true << false << "1.234.567,89";
    QTest::newRow("german plain") << false << 1234.5 << true << true << "1234,50";
    QTest::newRow("zero hidden") << false << 0.0 << false << false << "";
    // 0.004 rounds to 0.00, so it is hidden just like an exact zero.
    QTest::newRow("rounds to zero hidden") << false << 0.004 << false << false << "";
    QTest::newRow("zero shown") << false << 0.0 << true << false << "0,00";
    QTest::newRow("negative") << true << -1000.0 << true << false << "-1'000.00";
    // -0.001 rounds to 0.00, which is shown without a sign because showZero is true.
    QTest::newRow("small negative") << true << -0.001 << true << false << "0.00";
}

void TstNumbers::amountText()
{
    QFETCH(bool, swiss);
    QFETCH(double, value);
    QFETCH(bool, showZero);
    QFETCH(bool, plain);
    QFETCH(QString, expected);
    swiss ? useSwissFormats() : useGermanFormats();
    QCOMPARE(AmountText(value, showZero, plain), expected);
}

// MoneyDot always writes a point and two decimals without grouping, whatever the user formats are.
void TstNumbers::moneyDot_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("three") << 3.0 << "3.00";
    QTest::newRow("thousands") << 1234.5 << "1234.50";
    QTest::newRow("negative") << -2.25 << "-2.25";
}

void TstNumbers::moneyDot()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    useGermanFormats(); // decimal comma in the user's format: still a point here
    QCOMPARE(MoneyDot(value), expected);
    // QString::number writes "1234.5", which becomes "1234,5", and MoneyText must turn it into
    // "1234.50". For 3.0 the input is just "3", with no decimal mark at all.
    QCOMPARE(MoneyText(QString::number(value).replace('.', ',')), expected);
}

// RoundStep rounds to the nearest multiple of step, with ties going to the even multiple, and a
// step of 0 counts as 0.01. For example, 1.02 / 0.05 = 20.4 rounds to 20, giving 1.00, and 1.03 /
// 0.05 = 20.6 rounds to 21, giving 1.05.
void TstNumbers::roundStep_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("five cents down") << 0.05 << 1.02 << 1.00;
    QTest::newRow("five cents up") << 0.05 << 1.03 << 1.05;
    QTest::newRow("step zero is cents") << 0.0 << 2.344 << 2.34;
    QTest::newRow("cents") << 0.01 << 10.126 << 10.13;
    QTest::newRow("tie to even down") << 1.0 << 2.5 << 2.0;
    QTest::newRow("tie to even up") << 1.0 << 3.5 << 4.0;
    // -1.03 / 0.05 = -20.6 rounds to -21, giving -1.05, which is the same distance from zero as
    // the positive case.
    QTest::newRow("negative") << 0.05 << -1.03 << -1.05;
    // Decided on the decimal the double stands for, not on its binary value just below.
    QTest::newRow("decimal half to even up") << 0.01 << 4.975 << 4.98;
    // 1.005 is 100.5 cents, and the tie goes to the even 100, giving 1.00.
    QTest::newRow("decimal half to even down") << 0.01 << 1.005 << 1.00;
    QTest::newRow("decimal half 2.675") << 0.01 << 2.675 << 2.68;
    // 1.075 / 0.05 = 21.5, and the tie goes to the even 22, giving 1.10.
    QTest::newRow("decimal half, five cents") << 0.05 << 1.075 << 1.10;
    QTest::newRow("negative decimal half") << 0.01 << -4.975 << -4.98;
}

void TstNumbers::roundStep()
{
    QFETCH(double, step);
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(MoneyDot(RoundStep(step, value)), MoneyDot(expected));
    // Exactly the double nearest to the decimal result (QCOMPARE on doubles allows a remainder).
    QCOMPARE(QString::number(RoundStep(step, value), 'g', QLocale::FloatingPointShortest),
             QString::number(expected, 'g', QLocale::FloatingPointShortest));
}

// RoundAway rounds to a whole number away from zero. 2.1 becomes 3 and -2.1 becomes -3, while a
// whole value stays as it is.
void TstNumbers::roundAway()
{
    QCOMPARE(RoundAway(2.1), 3.0);
    QCOMPARE(RoundAway(-2.1), -3.0);
    QCOMPARE(RoundAway(4.0), 4.0);
}

// IsYes accepts any nonzero number and yes words in several languages, regardless of case. It does
// not trim, so " ja" with a leading blank is false. "00" is a zero number and is also false.
void TstNumbers::isYes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    for (const char *yes : {"Ja", "x", "on", "1", "5", "-1", "TRUE", "oui", "wahr"})
        QTest::newRow(yes) << yes << true;
    // The empty string gets the row name "empty" instead of an empty name.
    for (const char *no : {"0", "", "nein", "off", " ja", "00", "falsch"})
        QTest::newRow(*no ? no : "empty") << no << false;
}

void TstNumbers::isYes()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsYes(text), expected);
}

// Without a second argument BoolText gives "1" or "0". With "Ja;Nein" the part before the
// semicolon stands for true and the part after it for false.
void TstNumbers::boolText()
{
    QCOMPARE(BoolText(true), QString("1"));
    QCOMPARE(BoolText(false), QString("0"));
    QCOMPARE(BoolText(true, "Ja;Nein"), QString("Ja"));
    QCOMPARE(BoolText(false, "Ja;Nein"), QString("Nein"));
}

// ColorOf reads "#RRGGBB" with red ending up in the lowest byte. Decimal text and "$" hexadecimal
// are taken as the integer itself, so "$0000FF" is 255.
void TstNumbers::colours()
{
    QCOMPARE(ColorOf("#FF8000"), 0x0080FF); // blue in the high byte
    QCOMPARE(ColorOf("15780518"), 15780518);
    QCOMPARE(ColorOf("$0000FF"), 255);
    // SplitColor takes red from the lowest byte. For 0x0080FF, red is 0xFF, green 0x80 and blue
    // 0x00.
    QCOMPARE(SplitColor(0x0080FF), (Rgb{0xFF, 0x80, 0x00}));
    QCOMPARE(SplitColor(0x03000000), Rgb{}); // out of range: black
    // A high byte of 1 is accepted and ignored, so the lower three bytes are split as usual.
    QCOMPARE(SplitColor(0x01102030), (Rgb{0x30, 0x20, 0x10}));
}

// FloatText uses the user's decimal mark and writes no trailing zeros, so a whole value comes out
// without decimals.
void TstNumbers::floatText()
{
    useGermanFormats();
    QCOMPARE(FloatText(2.5), QString("2,5"));
    QCOMPARE(FloatText(0.1), QString("0,1"));
    QCOMPARE(FloatText(3), QString("3"));
    QCOMPARE(IntText(-17), QString("-17"));
}

// The class is declared in this .cpp file, so the moc output included after this line must be
// compiled here as well.
QTEST_GUILESS_MAIN(TstNumbers)
#include "tst_numbers.moc"
