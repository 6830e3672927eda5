// Lenient date and time reading, date numbers.
#include "dates.h"
#include "sandbox.h"
#include "userformats.h"

#include <QTest>

class TstDates : public QObject {
    Q_OBJECT
private slots:
    // German formats and a fixed clock, so that two-digit years are decided against the same today
    // in every run.
    void init() { useGermanFormats(); setClock([] { return Sandbox::fixedNow(); }); }
    // Undoes the fixed clock set in init.
    void cleanup() { setClock({}); }
    void parseDate_data();
    void parseDate();
    void parseDateUsFormat();
    void twoDigitYears_data();
    void twoDigitYears();
    void parseTime_data();
    void parseTime();
    void parseDateTime();
    void dateNumbers();
    void buildDate();
    void formatsFromLocale_data();
    void formatsFromLocale();
};

void TstDates::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("user format") << "08.06.2020" << QDate(2020, 6, 8);
    QTest::newRow("one digit parts") << "8.6.2020" << QDate(2020, 6, 8);
    QTest::newRow("two digit year") << "8.6.20" << QDate(2020, 6, 8);
    QTest::newRow("two digit year last century") << "1.1.99" << QDate(1999, 1, 1);
    QTest::newRow("year first") << "2020-06-08" << QDate(2020, 6, 8);
    // Even with German formats, a slash form is read month first.
    QTest::newRow("month first") << "06/08/2020" << QDate(2020, 6, 8);
    // ParseDate ignores a time behind the date.
    QTest::newRow("time after date") << "08.06.2020 14:30" << QDate(2020, 6, 8);
    // Impossible dates give a null QDate; they are not moved to a nearby valid day.
    QTest::newRow("31st of February") << "31.02.2020" << QDate();
    QTest::newRow("zero part") << "00.06.2020" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("letters") << "gestern" << QDate();
}

void TstDates::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(ParseDate(text), expected);
}

void TstDates::parseDateUsFormat()
{
    UserFormats f = userFormats();
    // Only the short date format changes; everything else stays German.
    f.shortDateFormat = "M/d/yyyy";
    setUserFormats(f);
    QCOMPARE(ParseDate("6/8/2020"), QDate(2020, 6, 8));
    QCOMPARE(ParseDate("8.6.2020"), QDate(2020, 6, 8)); // the fallback reads day first
}

// The clock stands at 14 March 2026.
void TstDates::twoDigitYears_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("cutoff");
    QTest::addColumn<QDate>("past");
    // cutoff is the default: 00 to 29 become 20xx and 30 to 99 become 19xx, so 29 gives 2029 and
    // 30 gives 1930. past takes 20xx unless that lies after the clock's today, and then 19xx: 29
    // gives 1929.
    QTest::newRow("70") << "01.02.70" << QDate(1970, 2, 1) << QDate(1970, 2, 1);
    QTest::newRow("30") << "01.02.30" << QDate(1930, 2, 1) << QDate(1930, 2, 1);
    QTest::newRow("29") << "01.02.29" << QDate(2029, 2, 1) << QDate(1929, 2, 1);
    QTest::newRow("00") << "05.03.00" << QDate(2000, 3, 5) << QDate(2000, 3, 5);
    QTest::newRow("99") << "31.12.99" << QDate(1999, 12, 31) << QDate(1999, 12, 31);
    QTest::newRow("today") << "14.03.26" << QDate(2026, 3, 14) << QDate(2026, 3, 14);
    // 15.03.2026 is one day after the clock, so Past turns it into 1926, while today's date stays
    // 2026.
    QTest::newRow("tomorrow") << "15.03.26" << QDate(2026, 3, 15) << QDate(1926, 3, 15);
    // A one-digit year is read like a two-digit one, 5 as 05.
    QTest::newRow("one digit") << "1.2.5" << QDate(2005, 2, 1) << QDate(2005, 2, 1);
    QTest::newRow("four digits stay") << "01.02.2070" << QDate(2070, 2, 1) << QDate(2070, 2, 1);
    QTest::newRow("year first") << "70-02-01" << QDate(1970, 2, 1) << QDate(1970, 2, 1);
    // The rule holds for month-first text too: 2027-02-01 lies after today, so Past gives 1927.
    QTest::newRow("month first") << "02/01/27" << QDate(2027, 2, 1) << QDate(1927, 2, 1);
}

void TstDates::twoDigitYears()
{
    QFETCH(QString, text);
    QFETCH(QDate, cutoff);
    QFETCH(QDate, past);
    QCOMPARE(ParseDate(text), cutoff);
    QCOMPARE(ParseDate(text, TwoDigitYears::Past), past);
    // ParseDateTime must decide the year by the same rule, with or without a time.
    QCOMPARE(ParseDateTime(text + " 12:30:00"), QDateTime(cutoff, QTime(12, 30)));
    QCOMPARE(ParseDateTime(text, TwoDigitYears::Past).date(), past);
}

void TstDates::parseTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("expected");
    QTest::newRow("full") << "14:30:15" << QTime(14, 30, 15);
    QTest::newRow("no seconds") << "9:05" << QTime(9, 5);
    // With a date in front, the time is taken from the second field.
    QTest::newRow("second field") << "08.06.2020 14:30" << QTime(14, 30);
    QTest::newRow("unreadable") << "abc" << QTime();
    QTest::newRow("impossible") << "25:00" << QTime();
}

void TstDates::parseTime()
{
    QFETCH(QString, text);
    QFETCH(QTime, expected);
    QCOMPARE(ParseTime(text), expected);
}

void TstDates::parseDateTime()
{
    // Leading and trailing spaces are ignored.
    QCOMPARE(ParseDateTime(" 08.06.2020 14:30:15 "), QDateTime(QDate(2020, 6, 8), QTime(14, 30, 15)));
    QCOMPARE(ParseDateTime("2020-06-08 7:05"), QDateTime(QDate(2020, 6, 8), QTime(7, 5)));
    // A date alone gives midnight.
    QCOMPARE(ParseDateTime("08.06.2020"), QDateTime(QDate(2020, 6, 8), QTime(0, 0)));
    QVERIFY(!ParseDateTime("").isValid());
    // One unreadable part, date or time, makes the whole result invalid.
    QVERIFY(!ParseDateTime("08.06.2020 xx").isValid());
    QVERIFY(!ParseDateTime("xx 14:00").isValid());
}

void TstDates::dateNumbers()
{
    // Days since 30 December 1899, with the time as a fraction of a day, so 12:00 is .5.
    QCOMPARE(DateTimeToNumber(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // 1970-01-01 is day 25569, 2020-01-01 lies 18262 days later, and 152 days to 1 June plus 7
    // more give 43990.
    QCOMPARE(DateTimeToNumber(QDateTime(QDate(2020, 6, 8), QTime(12, 0))), 43990.5);
    QCOMPARE(NumberToDateTime(43990.5), QDateTime(QDate(2020, 6, 8), QTime(12, 0)));
    QCOMPARE(NumberToDateTime(25569.0).date(), QDate(1970, 1, 1));
    // An invalid date time gives 0, the same number as 30 December 1899 at midnight.
    QCOMPARE(DateTimeToNumber(QDateTime()), 0.0);
}

void TstDates::buildDate()
{
    const QDateTime built = BuildDate();
    QVERIFY(built.isValid());
    QVERIFY(built.date() > QDate(2020, 1, 1));
    // The build date cannot lie in the future; one day beyond today is allowed.
    QVERIFY(built.date() <= QDate::currentDate().addDays(1));
}

void TstDates::formatsFromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QChar>("thousands");
    QTest::addColumn<QString>("date");
    QTest::newRow("German") << "de_DE" << QChar(',') << QChar('.') << "dd.MM.yyyy";
    QTest::newRow("US") << "en_US" << QChar('.') << QChar(',') << "M/d/yyyy";
    // month names could not be read back
    QTest::newRow("no language set") << "C" << QChar('.') << QChar(',') << "dd.MM.yyyy";
}

void TstDates::formatsFromLocale()
{
    QFETCH(QString, locale);
    QFETCH(QChar, decimal);
    QFETCH(QChar, thousands);
    QFETCH(QString, date);
    const UserFormats f = UserFormats::fromLocale(QLocale(locale));
    QCOMPARE(f.decimalSeparator, decimal);
    QCOMPARE(f.thousandSeparator, thousands);
    QCOMPARE(f.shortDateFormat, date); // four-digit years
    // No currency symbol is taken from the locale.
    QVERIFY(f.currencySymbol.isEmpty());
    QVERIFY(f.timeFormat.contains("mm"));
    setUserFormats(f);
    // 14 December is used because 14 cannot be a month, so a swapped day and month could not read
    // back as the same date.
    QCOMPARE(ParseDate(QDate(2026, 12, 14).toString(date)), QDate(2026, 12, 14));
}

QTEST_GUILESS_MAIN(TstDates)
#include "tst_dates.moc"
