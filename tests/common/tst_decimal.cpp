// The decimal type money is computed in: a double taken as its shortest decimal, exact sums and
// products, quotients rounded half to even on the exact value, and the way back to a double.
#include "decimal.h"
#include "errors.h"

#include <QTest>

class TstDecimal : public QObject {
    Q_OBJECT
private slots:
    void fromDouble_data();
    void fromDouble();
    void exactArithmetic();
    void quotientRounded_data();
    void quotientRounded();
    void backToDouble();
    void refused();
};

namespace {
Decimal dec(const char *text)
{
    // Reads decimal text with a dot; refused() shows that bad text throws Error.
    return Decimal::fromString(QString::fromLatin1(text));
}

// The shortest text that reads back as the double, to compare exactly (QCOMPARE on doubles
// allows a remainder).
QString exact(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}
} // namespace

void TstDecimal::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // 4.975 is stored in binary just below 4.975, yet its shortest text is 4.975, and that is the
    // value taken.
    QTest::newRow("binary below the half") << 4.975 << "4.975";
    QTest::newRow("typed price") << 19.90 << "19.9";
    // The shortest text of 0.1 + 0.2 is not 0.3, so the binary error is kept, not hidden.
    QTest::newRow("binary sum keeps its remainder") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("small") << 1e-7 << "0.0000001";
    // Written out in full, with no exponent; the negative zero below loses its sign.
    QTest::newRow("large") << 1e20 << "100000000000000000000";
    QTest::newRow("negative") << -10.0 << "-10";
    QTest::newRow("negative zero") << -0.0 << "0";
}

void TstDecimal::fromDouble()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Decimal::fromDouble(value).toString(), text);
}

void TstDecimal::exactArithmetic()
{
    // 0.25 × 19.90 is exactly 4.975, so a later rounding decides the half on the true value.
    QCOMPARE((Decimal::fromDouble(0.25) * Decimal::fromDouble(19.90)).toString(), QString("4.975"));
    QCOMPARE((Decimal(3) * Decimal::fromDouble(0.335)).toString(), QString("1.005"));
    QCOMPARE(((Decimal(100) - Decimal(2)) * dec("37.75")).toString(), QString("3699.5"));
    Decimal sum;
    for (int i = 0; i < 25; ++i)
        sum += Decimal::fromDouble(0.60);
    QCOMPARE(sum, Decimal(15)); // in binary 14.999999999999995
    // Decimal(15, 1) is 15 × 10^-1; equality ignores trailing zeros, so 1.50 equals 1.5.
    QCOMPARE(dec("1.50"), Decimal(15, 1));
    QVERIFY(dec("-0.01") < Decimal());
    QVERIFY(dec("2.5") > dec("2.49999999999999999999"));
    // The sum is 25.00, and toString drops the zeros.
    QCOMPARE((dec("16.10") + dec("5.80") + dec("3.10")).toString(), QString("25"));
}

void TstDecimal::quotientRounded_data()
{
    QTest::addColumn<QString>("dividend");
    QTest::addColumn<QString>("divisor");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("expected");
    // Halves go to the even multiple, also below zero.
    QTest::newRow("4.975 to cents") << "4.975" << "1" << "0.01" << "4.98";
    QTest::newRow("1.005 to cents") << "1.005" << "1" << "0.01" << "1";
    QTest::newRow("VAT of 15.00 at 7.7 %") << "115.5" << "100" << "0.01" << "1.16";
    // 202.5 / 100 = 2.025, that is 202.5 cents, which goes down to the even 202.
    QTest::newRow("VAT of 25.00 at 8.1 %") << "202.5" << "100" << "0.01" << "2.02";
    // 3699.5 / 100 = 36.995: 3699.5 cents rounds to the even 3700, printed 37.
    QTest::newRow("2 % off 37.75") << "3699.5" << "100" << "0.01" << "37";
    QTest::newRow("negative half down to even") << "-2.025" << "1" << "0.01" << "-2.02";
    QTest::newRow("negative half up to even") << "-2.035" << "1" << "0.01" << "-2.04";
    QTest::newRow("discount -10 on 100") << "11000" << "100" << "0.01" << "110";
    // Only an exact half goes to even; the smallest excess above it rounds up.
    QTest::newRow("just above the half") << "1.00500000000000000001" << "1" << "0.01" << "1.01";
    QTest::newRow("just below the half") << "1.01499999999999999999" << "1" << "0.01" << "1.01";
    // Five cents.
    QTest::newRow("five cents, half to even down") << "1.025" << "1" << "0.05" << "1";
    QTest::newRow("five cents, half to even up") << "1.075" << "1" << "0.05" << "1.1";
    QTest::newRow("five cents, negative") << "-1.03" << "1" << "0.05" << "-1.05";
    // Quotients that do not end.
    QTest::newRow("VAT included, 2.5 % in 10.00") << "25" << "102.5" << "0.01" << "0.24";
    QTest::newRow("VAT included, 7.7 % in 107.70") << "829.29" << "107.7" << "0.01" << "7.7";
    QTest::newRow("two thirds") << "2" << "3" << "0.01" << "0.67";
    QTest::newRow("minus two thirds") << "-2" << "3" << "0.01" << "-0.67";
    // A negative divisor gives its sign to the result, like a negative dividend.
    QTest::newRow("negative divisor") << "2" << "-3" << "0.01" << "-0.67";
    QTest::newRow("tiny") << "1e-300" << "1" << "0.01" << "0";
}

void TstDecimal::quotientRounded()
{
    QFETCH(QString, dividend);
    QFETCH(QString, divisor);
    QFETCH(QString, step);
    QFETCH(QString, expected);
    const Decimal q = Decimal::quotientRounded(Decimal::fromString(dividend), Decimal::fromString(divisor),
                                               Decimal::fromString(step));
    QCOMPARE(q.toString(), expected);
}

void TstDecimal::backToDouble()
{
    // The decimal 0.3 must come back as the same double as the literal 0.3, unlike 0.1 + 0.2 added
    // in binary.
    QCOMPARE(exact((dec("0.1") + dec("0.2")).toDouble()), exact(0.3));
    QCOMPARE(exact(dec("4.98").toDouble()), exact(4.98));
    QCOMPARE(exact(dec("-1.05").toDouble()), exact(-1.05));
    // 37.75 × 0.98 = 36.995, and rounding to cents with the half to even gives 37.
    QCOMPARE(exact((dec("37.75") * Decimal(98, 2)).rounded(Decimal(1, 2)).toDouble()), exact(37.0));
    // Below the smallest double the result is 0, not an error.
    QCOMPARE(exact(dec("1e-400").toDouble()), exact(0.0));
    for (double d : {0.6, 59.97, 1234567.89, 1e-7, 123456789012.34, -0.3})
        QCOMPARE(exact(Decimal::fromDouble(d).toDouble()), exact(d));
}

void TstDecimal::refused()
{
    // Only the dot is a decimal point: 1,5 is refused, as are a lone exponent and a doubled sign.
    for (const char *text : {"", "abc", "1.2.3", "1e", "--1", "1,5"})
        QVERIFY_THROWS_EXCEPTION(Error, dec(text));
    QVERIFY_THROWS_EXCEPTION(Error, Decimal::fromDouble(qInf()));
    QVERIFY_THROWS_EXCEPTION(Error, Decimal::fromDouble(qQNaN()));
    // Division by zero throws rather than giving a value.
    QVERIFY_THROWS_EXCEPTION(Error, Decimal::quotientRounded(Decimal(1), Decimal(), Decimal(1, 2)));
    // More than 38 digits cannot be computed exactly: a German error, never a wrong amount.
    try {
        (void)(dec("1e30") * dec("1e30"));
        // Reached only if no exception was thrown.
        QFAIL("no error");
    } catch (const Error &e) {
        QVERIFY(e.message().contains("zu viele Stellen"));
    }
}

QTEST_GUILESS_MAIN(TstDecimal)
#include "tst_decimal.moc"
