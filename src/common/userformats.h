#pragma once
// The user's number, date and time formats and the clock. Read once from the system at
// start-up; tests set both so that "today" and "the user's format" never come from behind
// their back.

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

struct UserFormats {
    QChar decimalSeparator = '.';
    QChar thousandSeparator = ',';
    QString shortDateFormat = "dd.MM.yyyy"; // Qt date format
    QString timeFormat = "HH:mm:ss";        // Qt time format
    QString currencySymbol;                 // always blank: amounts show no symbol

    // The formats of a locale; a two-digit year in its short date becomes four digits,
    // since invoices are kept for many years.
    static UserFormats fromLocale(const QLocale &locale);
};

const UserFormats &userFormats();
void setUserFormats(const UserFormats &formats);
// Reads the formats of the system locale (start-up).
void loadUserFormatsFromSystem();

// The clock: the system's unless a test sets a fixed one.
QDateTime Now();
QDate Today();
void setClock(std::function<QDateTime()> clock); // empty function restores the system clock
