#include "userformats.h"

#include "settingsfile.h"

namespace {
UserFormats &current()
{
    static UserFormats formats;
    return formats;
}

std::function<QDateTime()> &clockFunction()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

UserFormats UserFormats::fromLocale(const QLocale &locale)
{
    UserFormats f;
    const QString dp = locale.decimalPoint();
    const QString gs = locale.groupSeparator();
    f.decimalSeparator = dp.isEmpty() ? QChar('.') : dp.front();
    f.thousandSeparator = gs.isEmpty() ? QChar(',') : gs.front();
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // A format with month names (the C locale's "d MMM yyyy", as under a script or a service
    // with no language set) writes dates the readers cannot take back; the program's own
    // numeric form is used instead.
    if (date.contains("MMM"))
        date = QStringLiteral("dd.MM.yyyy");
    if (!date.contains("yyyy"))
        date.replace("yy", "yyyy");
    f.shortDateFormat = date;
    f.timeFormat = locale.timeFormat(QLocale::LongFormat).remove(" t").remove("t").trimmed();
    if (f.timeFormat.isEmpty())
        f.timeFormat = "HH:mm:ss";
    f.currencySymbol.clear();
    return f;
}

const UserFormats &userFormats()
{
    return current();
}

void setUserFormats(const UserFormats &formats)
{
    current() = formats;
}

void loadUserFormats()
{
    UserFormats f;
    const QString dec = IniRead({}, "Dezimalzeichen");
    const QString group = IniRead({}, "Tausenderzeichen");
    if (dec.size() == 1 && group.size() == 1 && dec != group && !dec.front().isDigit() && !group.front().isDigit()) {
        f.decimalSeparator = dec.front();
        f.thousandSeparator = group.front();
    }
    // A date pattern must give day, month and a four-digit year, or dates typed and printed
    // could not be read back.
    const QString date = IniRead({}, "Datumsformat");
    if (date.contains("yyyy") && date.contains('M') && date.contains('d') && !date.contains("MMM"))
        f.shortDateFormat = date;
    const QString time = IniRead({}, "Zeitformat");
    if (time.contains('H') || time.contains('h'))
        f.timeFormat = time;
    current() = f;
}

QDateTime Now()
{
    const auto &clock = clockFunction();
    return clock ? clock() : QDateTime::currentDateTime();
}

QDate Today()
{
    return Now().date();
}

void setClock(std::function<QDateTime()> clock)
{
    clockFunction() = std::move(clock);
}
