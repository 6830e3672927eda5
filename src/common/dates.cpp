/*
 * Reads dates and times leniently and converts them to and from day numbers. ParseDate tries the
 * user's short date format through readUserDate, then fixed separators; ParseTime and
 * ParseDateTime try the user's formats before the lenient readers. Results are built through
 * WallClock as UTC-labelled values, and DateTimeToNumber and NumberToDateTime count days from
 * kDateZero in both directions.
 */
#include "dates.h"

#include "numbers.h"
#include "textfields.h"
#include "userformats.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace {
const QDate kDateZero(1899, 12, 30);

// A date whose year was written with one or two digits, in the century the rule gives.
QDate withCentury(int year, int month, int day, qsizetype yearDigits, TwoDigitYears years)
{
    // A year of three or more digits, or already 100 or more, is kept as written: "0045" stays
    // year 45.
    if (yearDigits > 2 || year >= 100)
        return QDate(year, month, day);
    if (years == TwoDigitYears::Cutoff)
        return QDate(year < 30 ? 2000 + year : 1900 + year, month, day);
    // Past: the digits go into today's century and move back 100 years if that lies after today;
    // 45 in a year of the 2000s gives 2045, then 1945.
    const QDate today = Today();
    QDate d(today.year() / 100 * 100 + year, month, day);
    if (d.isValid() && d > today)
        d = QDate(d.year() - 100, month, day);
    return d;
}

// Reads a date in the order and with the separator of the user's short date format, leniently
// (one-digit parts, two-digit years); the whole text must be the date.
QDate readUserDate(const QString &text, TwoDigitYears years)
{
    const QString fmt = userFormats().shortDateFormat;
    QString order;
    QChar sep;
    // Order keeps the first d, m and y of the format, and the first other character is the
    // separator: "dd.MM.yyyy" gives dmy and '.'.
    for (const QChar c : fmt) {
        const QChar l = c.toLower();
        if (l == 'd' || l == 'm' || l == 'y') {
            if (!order.contains(l))
                order += l;
        } else if (sep.isNull()) {
            sep = c;
        }
    }
    if (order.size() != 3 || sep.isNull())
        return {};
    const QStringList parts = text.trimmed().split(sep);
    if (parts.size() != 3)
        return {};
    int d = 0, m = 0, y = 0;
    qsizetype yearDigits = 4;
    for (int i = 0; i < 3; ++i) {
        const QString &p = parts[i];
        // Each part must be one to four digits; "1.2.24 10:00" fails here on "24 10:00", and
        // ParseDate's fallback then reads it.
        if (p.isEmpty() || p.size() > 4 || !std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); }))
            return {};
        const int v = p.toInt();
        switch (order[i].unicode()) {
        case 'd': d = v; break;
        case 'm': m = v; break;
        // With three distinct letters the remaining one is y; its digit count decides whether the
        // century rule applies.
        default: y = v, yearDigits = p.size(); break;
        }
    }
    return withCentury(y, m, d, yearDigits, years);
}

QTime readTime(const QString &text)
{
    static const QRegularExpression re(
        R"(^\s*(\d{1,2})[:.](\d{1,2})(?:[:.](\d{1,2}))?(?:[.,](\d{1,3}))?\s*$)");
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    // Seconds are optional; a fraction is padded on the right, so ".5" means 500 ms; 25:00 gives
    // an invalid time.
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                 m.captured(4).isEmpty() ? 0 : m.captured(4).leftJustified(3, '0').toInt());
}
} // namespace

QDate ParseDate(const QString &text, TwoDigitYears years)
{
    if (text.isEmpty())
        return {};
    const QDate user = readUserDate(text, years);
    if (user.isValid())
        return user;

    int y = 0, m = 0, d = 0;
    QString yearText;
    QString rest = text;
    auto third = [](const QString &r) { return r.section(' ', 0, 0).trimmed(); };
    // The first separator kind found picks the order, '/' before '-' before '.'; a text with none
    // of them leaves all parts zero and fails below.
    if (text.contains('/')) {
        m = ParseInt(CutField(rest, "/"));
        d = ParseInt(CutField(rest, "/"));
        yearText = third(rest);
    } else if (text.contains('-')) {
        yearText = CutField(rest, "-").trimmed();
        m = ParseInt(CutField(rest, "-"));
        d = ParseInt(third(rest));
    } else if (text.contains('.')) {
        d = ParseInt(CutField(rest, "."));
        m = ParseInt(CutField(rest, "."));
        yearText = third(rest);
    }
    y = ParseInt(yearText);
    // A year of one or two zero digits is allowed: "1/2/00" gives y = 0 but reads as 2000 under
    // Cutoff; any other zero year counts as missing.
    const bool shortYear = !yearText.isEmpty() && yearText.size() <= 2
                           && std::all_of(yearText.begin(), yearText.end(), [](QChar c) { return c.isDigit(); });
    if ((y == 0 && !shortYear) || m == 0 || d == 0)
        return {};
    return withCentury(y, m, d, yearText.size(), years); // invalid for an impossible date
}

QTime ParseTime(const QString &text)
{
    QTime t = QTime::fromString(text.trimmed(), userFormats().timeFormat);
    if (!t.isValid())
        t = readTime(text);
    if (!t.isValid())
        t = readTime(GetField(text.trimmed(), " ", 2));
    return t;
}

QDateTime ParseDateTime(const QString &text, TwoDigitYears years)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QString fmt = userFormats().shortDateFormat + " " + userFormats().timeFormat;
    // Qt reads a two-digit year as it stands (year 70); such a year is read below.
    QDateTime dt = QDateTime::fromString(t, fmt);
    if (dt.isValid() && dt.date().year() >= 100)
        return ToWallClock(dt);
    QString rest = t;
    // The date part ends at the first space; an unreadable time after it makes the whole value
    // invalid instead of being dropped.
    const QDate date = ParseDate(CutField(rest, " "), years);
    if (!date.isValid())
        return {};
    rest = rest.trimmed();
    // A date alone gives midnight.
    if (rest.isEmpty())
        return WallClock(date);
    const QTime time = ParseTime(rest);
    if (!time.isValid())
        return {};
    return WallClock(date, time);
}

QDateTime BuildDate()
{
    const QString exe = QCoreApplication::applicationFilePath();
    // toSecsSinceEpoch counts UTC seconds, and 25569 is kDateZero's day count to 1 January 1970,
    // so the file time comes back in UTC as a wall clock.
    const QDateTime built = QFileInfo(exe).lastModified();
    // seconds / 86400 + 25569 as a date number
    return NumberToDateTime(double(built.toSecsSinceEpoch()) / 86400.0 + 25569.0);
}

double DateTimeToNumber(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0.0;
    const double days = double(kDateZero.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before kDateZero the fraction is subtracted: one day before it at 06:00 gives -1 - 0.25 =
    // -1.25, which NumberToDateTime reverses with trunc and fabs.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime NumberToDateTime(double number)
{
    const double whole = std::trunc(number);
    const double frac = std::fabs(number - whole);
    const QDate date = kDateZero.addDays(qint64(whole));
    // The cap keeps a fraction that rounds up to a whole day on the same date instead of wrapping
    // to midnight.
    const int ms = int(std::llround(frac * 86400000.0));
    return WallClock(date, QTime(0, 0).addMSecs(std::min(ms, 86399999)));
}

QDateTime WallClock(const QDate &date, const QTime &time)
{
    // UTC serves only as a zone without daylight-saving rules; the date and time are never
    // converted.
    return QDateTime(date, time, Qt::UTC);
}

QDateTime ToWallClock(const QDateTime &dt)
{
    // Not a conversion: the date and time as read in dt's own zone are relabelled, so 10:00 local
    // stays 10:00.
    if (!dt.isValid() || dt.timeSpec() == Qt::UTC)
        return dt;
    return WallClock(dt.date(), dt.time());
}

QDateTime ParseIsoDateTime(const QString &text)
{
    // Fixed positions, read by hand: this runs for every date of every loaded row.
    const qsizetype n = text.size();
    // Position 10 is not checked, so a space or a 'T' both pass; the time is read only when the
    // text reaches 19 characters with colons in place, and anything after it is ignored.
    if (n < 10 || text[4] != '-' || text[7] != '-')
        return {};
    auto num = [&](qsizetype at, int len) {
        int v = 0;
        for (int i = 0; i < len; ++i) {
            const QChar c = text[at + i];
            // -1 marks a non-digit; each part is checked for it before the result is returned.
            if (c < '0' || c > '9')
                return -1;
            v = v * 10 + (c.unicode() - '0');
        }
        return v;
    };
    const int y = num(0, 4), mo = num(5, 2), d = num(8, 2);
    int h = 0, mi = 0, s = 0;
    if (n >= 19 && text[13] == ':' && text[16] == ':') {
        h = num(11, 2);
        mi = num(14, 2);
        s = num(17, 2);
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0 || !date.isValid() || !time.isValid())
        return {};
    return WallClock(date, time);
}
