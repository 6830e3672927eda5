#pragma once
// Delimited fields, name=value texts, word lists and ini sections.

#include "strarray.h"

#include <QString>

// The delimiter of a text: the first candidate character that occurs, or, without candidates,
// the last of ",", "<br>", "|", "¦", ";", tab that occurs; tab when none does. Never empty.
QString DetectDelimiter(const QString &text, const QString &candidates = {});
// Returns the text before the first delimiter and removes it and the delimiter from text.
QString CutField(QString &text, const QString &delimiter);
// The n-th field (1-based); empty past the last one.
QString GetField(const QString &text, const QString &delimiter, int n);
QString NameOf(const QString &text);
QString ValueOf(const QString &text);
// The text without one pair of enclosing double quotes ("Meier" gives Meier); any other text
// as it is.
QString Unquoted(const QString &text);
bool InList(const QString &word, const QString &list, bool ignoreCase = false,
            const QString &delimiter = ",");
// Copies the lines of an ini section into target; true when the section header was found.
bool GetSection(const StrArray &lines, StrArray &target, const QString &section,
                bool clearTarget = true, bool keepEmpty = false);
