#pragma once
// The program's number, date and time formats and the clock. The formats are the program's own
// settings, German unless the settings file says otherwise, and never the process locale's: a
// program started under another language would read "7,0" as 70 and print "1,249.00". Tests
// set both so that "today" and "the user's format" never come from behind their back.

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

struct UserFormats {
    QChar decimalSeparator = ',';
    QChar thousandSeparator = '.';
    QString shortDateFormat = "dd.MM.yyyy"; // Qt date format
    QString timeFormat = "HH:mm:ss";        // Qt time format
    QString currencySymbol;                 // always blank: amounts show no symbol

    // The formats of a locale; a two-digit year in its short date becomes four digits,
    // since invoices are kept for many years.
    static UserFormats fromLocale(const QLocale &locale);
};

const UserFormats &userFormats();
void setUserFormats(const UserFormats &formats);
// Reads the formats from the settings file (start-up): keys "Dezimalzeichen",
// "Tausenderzeichen", "Datumsformat" and "Zeitformat" (Qt patterns); a missing or unusable
// value keeps the German default.
void loadUserFormats();

// The clock: the system's unless a test sets a fixed one.
QDateTime Now();
QDate Today();
void setClock(std::function<QDateTime()> clock); // empty function restores the system clock
