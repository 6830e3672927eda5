/*
 * Thin wrappers over QStringList that treat negative or out-of-range indexes and empty input as
 * no-ops or empty results. They also look up entries in name=value lists and convert to and from
 * CRLF text or delimited fields. The name lookups all go through ArrIndexOfName.
 */
#include "strarray.h"

#include "textfields.h"

void ArrClear(StrArray &a)
{
    a.clear();
}

int ArrCount(const StrArray &a)
{
    return int(a.size());
}

void ArrSetLength(StrArray &a, int n)
{
    // A negative length is taken as 0. Growing appends empty texts, so ArrGrow with a negative
    // delta shrinks the array.
    n = std::max(n, 0);
    if (n < a.size())
        a.resize(n);
    while (a.size() < n)
        a.append(QString());
}

void ArrGrow(StrArray &a, int delta)
{
    ArrSetLength(a, ArrCount(a) + delta);
}

QString ArrGet(const StrArray &a, int index)
{
    // With an empty array the last index is -1, so the range check below returns an empty text.
    if (index < 0)
        index = ArrCount(a) - 1;
    if (index < 0 || index >= a.size())
        return {};
    return a.at(index);
}

void ArrAdd(StrArray &a, const QString &text, bool allowDuplicate)
{
    // The duplicate check is exact and case-sensitive.
    if (allowDuplicate || !a.contains(text))
        a.append(text);
}

void ArrDelete(StrArray &a, int index)
{
    // A negative index removes the last entry; an index past the end changes nothing.
    if (index < 0)
        index = ArrCount(a) - 1;
    if (index >= 0 && index < a.size())
        a.removeAt(index);
}

void ArrPack(StrArray &a)
{
    // From the end, so that a removal does not disturb the walk.
    for (int i = ArrCount(a) - 1; i >= 0; --i)
        if (a.at(i).isEmpty())
            a.removeAt(i);
}

int ArrIndexOf(const StrArray &a, const QString &text, bool partial, int start)
{
    for (int i = std::max(start, 0); i < a.size(); ++i) {
        const QString &e = a.at(i);
        if (partial ? e.contains(text) : e == text)
            return i;
    }
    return -1;
}

int ArrIndexOfName(const StrArray &a, const QString &name, const QString &separator, int start)
{
    const QString prefix = name + separator;
    for (int i = std::max(start, 0); i < a.size(); ++i) {
        const QString &e = a.at(i);
        // Requiring the separator after the name keeps "ab" from matching "abc=1", while a bare
        // "ab" entry still matches.
        if (e == name || e.startsWith(prefix))
            return i;
    }
    return -1;
}

QString ArrGetValue(const StrArray &a, const QString &name, const QString &def,
                    const QString &separator)
{
    const int i = ArrIndexOfName(a, name, separator);
    if (i < 0)
        return def;
    // For a bare name entry, mid() starts at or past the end and returns an empty text, not def.
    return a.at(i).mid(name.size() + separator.size());
}

QString ArrValue(const StrArray &a, const QString &name)
{
    return ArrGetValue(a, name, QString(), "=");
}

void ArrFromText(StrArray &a, const QString &text)
{
    a.clear();
    if (text.isEmpty())
        return;
    QString t = text;
    t.replace("\r\n", "\n");
    a = t.split('\n');
    // Without this, "x\ny\n" would split into "x", "y" and a trailing empty line. Only one final
    // empty entry is dropped.
    if (text.endsWith('\n'))
        a.removeLast();
}

QString ArrToText(const StrArray &a)
{
    // Joining with CRLF lets ArrFromText read the result back into the same entries, except that a
    // trailing empty entry is lost.
    return a.join("\r\n");
}

void ArrSplit(StrArray &a, const QString &text, const QString &separator)
{
    a.clear();
    if (text.isEmpty())
        return;
    const QString sep = separator.isEmpty() ? DetectDelimiter(text) : separator;
    a = text.split(sep);
    // The same rule as in ArrFromText applies: "a,b," with "," gives "a" and "b".
    if (text.endsWith(sep))
        a.removeLast();
}

QString ArrJoin(const StrArray &a, const QString &separator)
{
    return a.join(separator);
}
