// The invoice arithmetic without a database: a position's total rounded to cents or five cents,
// the VAT added or included, the VAT of several codes, negative amounts and halves. Every figure
// is worked by hand in decimals; a half goes to the even multiple.
#include "invoicemath.h"

#include <QTest>

using namespace invoicemath;

namespace {
Decimal dec(const QString &text)
{
    // Test values are given as decimal text, so no binary floating-point value enters the
    // arithmetic under test.
    return Decimal::fromString(text);
}
} // namespace

// What a failed comparison prints.
char *toString(const Decimal &d)
{
    // QTest picks up this overload to print a Decimal on a failed QCOMPARE; the copy comes from
    // qstrdup because QTest frees the string with delete[].
    return qstrdup(d.toString().toUtf8().constData());
}

class TstInvoiceMath : public QObject {
    Q_OBJECT
private slots:
    void positionTotal_data();
    void positionTotal();
    void vatOf_data();
    void vatOf();
    void withVat_data();
    void withVat();
    void vatPerCode_data();
    void vatPerCode();
    void storedAmount_data();
    void storedAmount();
};

void TstInvoiceMath::positionTotal_data()
{
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("rabatt");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("total");
    // Each row is price times quantity less a discount in percent, rounded to step: 19.99 times 3
    // is 59.97, and a 10 % discount gives 53.973, which rounds to 53.97.
    QTest::newRow("cents") << "19.99" << "3" << "0" << "0.01" << "59.97";
    QTest::newRow("discount 10") << "19.99" << "3" << "10" << "0.01" << "53.97"; // 53.973
    // A half goes to the even cent: 1.005 gives 1.00 because 100 cents is even, while 1.035 gives
    // 1.04.
    QTest::newRow("half cent to even, down") << "0.335" << "3" << "0" << "0.01" << "1.00"; // 1.005
    QTest::newRow("half cent to even, up") << "0.345" << "3" << "0" << "0.01" << "1.04"; // 1.035
    QTest::newRow("quarter kilo") << "19.90" << "0.25" << "0" << "0.01" << "4.98"; // 4.975
    QTest::newRow("fractional quantity") << "1.01" << "2.5" << "0" << "0.01" << "2.52"; // 2.525
    // A 2 % discount on 37.75 is 36.995, which lies halfway between 36.99 and 37.00, and the even
    // cent count 3700 wins.
    QTest::newRow("discount to a half cent") << "37.75" << "1" << "2" << "0.01" << "37.00"; // 36.995
    // A 100 % discount zeroes the total, and a negative discount of -10 % adds 10 %.
    QTest::newRow("discount 100") << "50" << "2" << "100" << "0.01" << "0.00";
    QTest::newRow("negative discount") << "100" << "1" << "-10" << "0.01" << "110.00";
    // With a 0.05 step the nearest multiple wins: 10.02 goes to 10.00 and 10.03 goes to 10.05.
    QTest::newRow("five cents down") << "10.02" << "1" << "0" << "0.05" << "10.00";
    QTest::newRow("five cents up") << "10.03" << "1" << "0" << "0.05" << "10.05";
    // Halves at the 0.05 step go to the even multiple: 10.025 lies between 200 and 201 steps and
    // goes to 10.00, while 10.075 lies between 201 and 202 steps and goes to 10.10.
    QTest::newRow("half of five cents to even, down") << "10.025" << "1" << "0" << "0.05" << "10.00";
    QTest::newRow("half of five cents to even, up") << "10.075" << "1" << "0" << "0.05" << "10.10";
    // 53.973 is nearer to 53.95 than to 54.00.
    QTest::newRow("discount to five cents") << "19.99" << "3" << "10" << "0.05" << "53.95"; // 53.973
    // Negative amounts round symmetrically: -1.005 gives -1.00 and -1.035 gives -1.04, mirroring
    // the positive rows.
    QTest::newRow("negative price") << "-19.99" << "3" << "0" << "0.01" << "-59.97";
    QTest::newRow("negative quantity, half cent") << "0.335" << "-3" << "0" << "0.01" << "-1.00"; // -1.005
    QTest::newRow("credit, half cent up") << "-0.345" << "3" << "0" << "0.01" << "-1.04"; // -1.035
    QTest::newRow("credit to five cents") << "-10.03" << "1" << "0" << "0.05" << "-10.05";
    QTest::newRow("credit with discount") << "-19.99" << "3" << "10" << "0.05" << "-53.95";
}

void TstInvoiceMath::positionTotal()
{
    QFETCH(QString, preis);
    QFETCH(QString, menge);
    QFETCH(QString, rabatt);
    QFETCH(QString, step);
    QFETCH(QString, total);
    QCOMPARE(invoicemath::positionTotal(dec(preis), dec(menge), dec(rabatt), dec(step)), dec(total));
}

void TstInvoiceMath::vatOf_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("inclusive");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("vat");
    // Added VAT is the total times the rate, rounded to step: 15.00 at 7.7 % is 1.155, which goes
    // to the even 1.16, and 41.00 at 2.5 % is 1.025, which goes to 1.02.
    QTest::newRow("added") << "100.00" << "7.7" << false << "0.01" << "7.70";
    QTest::newRow("added, half cent to even, up") << "15.00" << "7.7" << false << "0.01" << "1.16"; // 1.155
    QTest::newRow("added, half cent to even, down") << "41.00" << "2.5" << false << "0.01" << "1.02"; // 1.025
    QTest::newRow("added, below half") << "4.98" << "8.1" << false << "0.01" << "0.40"; // 0.40338
    // 10.00 at 7.7 % is 0.77, nearer 0.75 than 0.80; 3.00 at 2.5 % is 0.075, which lies between
    // one and two 0.05 steps and goes to the even 0.10.
    QTest::newRow("added to five cents") << "10.00" << "7.7" << false << "0.05" << "0.75"; // 0.77
    QTest::newRow("added, half of five cents to even") << "3.00" << "2.5" << false << "0.05" << "0.10"; // 0.075
    QTest::newRow("added at no rate") << "50.00" << "0" << false << "0.01" << "0.00";
    // Included VAT is total times rate over 100 plus rate: 107.70 times 7.7 over 107.7 gives 7.70.
    QTest::newRow("included") << "107.70" << "7.7" << true << "0.01" << "7.70";
    // Included VAT is rounded to cents whatever the step: 10.00 times 2.5 over 102.5 is 0.2439...,
    // which gives 0.24, not 0.25.
    QTest::newRow("included stays in cents at five cents") << "10.00" << "2.5" << true << "0.05" << "0.24"; // 0.2439...
    // 6.03 times 20 over 120 is 1.005, which goes to 1.00, and 6.09 gives 1.015, which goes to
    // 1.02; 100.00 times 8.1 over 108.1 is 7.4930..., which gives 7.49.
    QTest::newRow("included, half cent to even, down") << "6.03" << "20" << true << "0.01" << "1.00"; // 1.005
    QTest::newRow("included, half cent to even, up") << "6.09" << "20" << true << "0.01" << "1.02"; // 1.015
    QTest::newRow("included, repeating quotient") << "100.00" << "8.1" << true << "0.01" << "7.49"; // 7.4930...
    // Credits mirror the sale rows in sign, halves included.
    QTest::newRow("credit added") << "-100.00" << "7.7" << false << "0.01" << "-7.70";
    QTest::newRow("credit added, half cent") << "-15.00" << "7.7" << false << "0.01" << "-1.16"; // -1.155
    QTest::newRow("credit added to five cents") << "-10.00" << "7.7" << false << "0.05" << "-0.75";
    QTest::newRow("credit included, half cent") << "-6.03" << "20" << true << "0.01" << "-1.00"; // -1.005
}

void TstInvoiceMath::vatOf()
{
    QFETCH(QString, total);
    QFETCH(QString, rate);
    QFETCH(bool, inclusive);
    QFETCH(QString, step);
    QFETCH(QString, vat);
    QCOMPARE(invoicemath::vatOf(dec(total), dec(rate), inclusive, dec(step)), dec(vat));
}

void TstInvoiceMath::withVat_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<bool>("inclusive");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("gross");
    // Added VAT keeps the amount as net and adds the VAT for gross; included VAT keeps the amount
    // as gross and subtracts the VAT for net.
    QTest::newRow("added") << "100.00" << "7.70" << false << "100.00" << "107.70";
    QTest::newRow("included") << "107.70" << "7.70" << true << "100.00" << "107.70";
    // Same as the five-cent included row of vatOf_data: 10.00 less 0.24 is 9.76.
    QTest::newRow("included at five cents") << "10.00" << "0.24" << true << "9.76" << "10.00";
    QTest::newRow("no VAT") << "50.00" << "0" << false << "50.00" << "50.00";
    QTest::newRow("credit added") << "-15.00" << "-1.16" << false << "-15.00" << "-16.16";
    // -6.03 less -1.00 gives a net of -5.03.
    QTest::newRow("credit included") << "-6.03" << "-1.00" << true << "-5.03" << "-6.03";
}

void TstInvoiceMath::withVat()
{
    QFETCH(QString, amount);
    QFETCH(QString, vat);
    QFETCH(bool, inclusive);
    QFETCH(QString, net);
    QFETCH(QString, gross);
    const Amounts a = invoicemath::withVat(dec(amount), dec(vat), inclusive);
    QCOMPARE(a.net, dec(net));
    QCOMPARE(a.vat, dec(vat));
    QCOMPARE(a.gross, dec(gross));
}

// An invoice's VAT is the sum of each code's VAT, each rounded on its own: the VAT of the
// positions' sum of one code, never of the whole invoice at once.
void TstInvoiceMath::vatPerCode_data()
{
    QTest::addColumn<QStringList>("codes"); // "sum of the code's positions @ rate"
    QTest::addColumn<bool>("inclusive");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("gross");
    // 1000.00 at 7.7 % is 77.00 and 40.00 at 2.5 % is 1.00, giving 78.00.
    QTest::newRow("two rates") << QStringList{"1000.00@7.7", "40.00@2.5"} << false << "0.01" << "78.00" << "1040.00"
                               << "1118.00";
    // 1.155 + 1.155 rounded each: 2.32, where 30.00 at 7.7 % at once would be 2.31.
    QTest::newRow("each code rounds its half") << QStringList{"15.00@7.7", "15.00@7.7"} << false << "0.01" << "2.32"
                                               << "30.00" << "32.32";
    // 0.77 goes to 0.75 and 0.075 goes to 0.10, so 0.85 is added to 13.00.
    QTest::newRow("added to five cents") << QStringList{"10.00@7.7", "3.00@2.5"} << false << "0.05" << "0.85"
                                         << "13.00" << "13.85";
    // 1.005 to 1.00 and 1.015 to 1.02.
    QTest::newRow("included halves") << QStringList{"6.03@20", "6.09@20"} << true << "0.01" << "2.02" << "10.10"
                                     << "12.12";
    // -15.00 at 7.7 % is -1.155, which goes to -1.16, and 2.50 comes from the sale, so the VAT is
    // 1.34 on a net of 85.00.
    QTest::newRow("credit beside a sale") << QStringList{"-15.00@7.7", "100.00@2.5"} << false << "0.01" << "1.34"
                                          << "85.00" << "86.34";
    // With no codes both sums stay as default-constructed Decimals, which must compare equal to 0.
    QTest::newRow("no codes") << QStringList{} << false << "0.01" << "0" << "0" << "0";
}

void TstInvoiceMath::vatPerCode()
{
    QFETCH(QStringList, codes);
    QFETCH(bool, inclusive);
    QFETCH(QString, step);
    QFETCH(QString, vat);
    QFETCH(QString, net);
    QFETCH(QString, gross);
    // Mirrors how an invoice adds up: the codes' totals summed, each code's VAT rounded on its own
    // and then summed, and only then combined by withVat().
    Decimal sum, vatSum;
    for (const QString &code : codes) {
        // Each entry is split at "@" into the code's total and its rate.
        const Decimal total = dec(code.section('@', 0, 0));
        sum += total;
        vatSum += invoicemath::vatOf(total, dec(code.section('@', 1, 1)), inclusive, dec(step));
    }
    const Amounts a = invoicemath::withVat(sum, vatSum, inclusive);
    QCOMPARE(a.vat, dec(vat));
    QCOMPARE(a.net, dec(net));
    QCOMPARE(a.gross, dec(gross));
}

void TstInvoiceMath::storedAmount_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("amount");
    // Stored doubles come back as decimals to four places, so binary remainders such as
    // 14.999999999999998 or 0.1 + 0.2 vanish.
    QTest::newRow("remainder below") << 14.999999999999998 << "15";
    QTest::newRow("remainder above") << 59.970000000000006 << "59.97";
    QTest::newRow("binary sum") << 0.1 + 0.2 << "0.3";
    // Five decimals are cut to four: 1.23456 gives 1.2346.
    QTest::newRow("five decimals") << 1.23456 << "1.2346";
    // A half of the fourth decimal goes to the even digit: 1.00005 gives 1, and -2.00015 gives
    // -2.0002.
    QTest::newRow("half of the fourth decimal, down") << 1.00005 << "1";
    QTest::newRow("negative half, up") << -2.00015 << "-2.0002";
    QTest::newRow("whole") << 107.7 << "107.7";
}

void TstInvoiceMath::storedAmount()
{
    QFETCH(double, stored);
    QFETCH(QString, amount);
    // The result is compared as a Decimal, so "15" must equal the four-place result of
    // 14.999999999999998.
    QCOMPARE(invoicemath::storedAmount(stored), dec(amount));
}

QTEST_GUILESS_MAIN(TstInvoiceMath)
#include "tst_invoicemath.moc"
