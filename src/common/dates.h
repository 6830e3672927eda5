#pragma once
// Reading dates and times leniently. An unreadable text gives an invalid (null) value, which
// stands for the date number 0 of stored data.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// How a two-digit year is read: 00 to 29 as 20xx and 30 to 99 as 19xx, the cut-off the
// spreadsheet programs use; or, for a date that cannot lie ahead (a birth date), the latest
// date of that day and year that is not after today.
enum class TwoDigitYears { Cutoff, Past };

// The user's short date format first; failing that "m/d/y", "y-m-d" or "d.m.y" by the first
// separator found (a time after the date is ignored). Impossible dates give an invalid date.
QDate ParseDate(const QString &text, TwoDigitYears years = TwoDigitYears::Cutoff);
QTime ParseTime(const QString &text);
QDateTime ParseDateTime(const QString &text, TwoDigitYears years = TwoDigitYears::Cutoff);
// When the program file was built (its modification time).
QDateTime BuildDate();

// Dates and times of stored data are wall-clock values: the date and time as written, with no
// time zone, so that no daylight-saving rule can shift them (and none needs to be looked up).
QDateTime WallClock(const QDate &date, const QTime &time = QTime(0, 0));
QDateTime ToWallClock(const QDateTime &dt);
// Reads "yyyy-MM-dd HH:mm:ss" (or just "yyyy-MM-dd"); invalid for anything else.
QDateTime ParseIsoDateTime(const QString &text);

// Date numbers as older data exchange formats keep them: days since 30 December 1899 plus the
// fraction of the day.
double DateTimeToNumber(const QDateTime &dt);
QDateTime NumberToDateTime(double number);
