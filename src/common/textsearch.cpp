/*
 * Case-insensitive search helpers that turn Qt's 0-based indexes, with -1 for a miss, into 1-based
 * positions with 0 for a miss. The file also removes, replaces, trims and strips markup, always
 * working on copies except in ReplaceIn.
 */
#include "textsearch.h"

int PosText(const QString &sub, const QString &text)
{
    if (sub.isEmpty() || text.isEmpty())
        return 0;
    // indexOf's -1 for a miss becomes 0.
    return int(text.indexOf(sub, 0, Qt::CaseInsensitive)) + 1;
}

int LastPosText(const QString &sub, const QString &text)
{
    if (sub.isEmpty() || text.isEmpty())
        return 0;
    return int(text.lastIndexOf(sub, -1, Qt::CaseInsensitive)) + 1;
}

int PosTextFrom(const QString &sub, const QString &text, int offset)
{
    offset = std::max(offset, 0);
    if (sub.isEmpty() || offset >= text.size())
        return 0;
    // offset counts from 0 like indexOf, while the result is 1-based: "b" in "abcb" from offset 2
    // gives 4.
    return int(text.indexOf(sub, offset, Qt::CaseInsensitive)) + 1;
}

QString RemoveAll(const QString &text, const QString &sub)
{
    if (sub.isEmpty())
        return text;
    // For example, "aabb" without "ab" becomes "ab" after one pass and empty after the second.
    QString t = text;
    // Removing can join two halves into a new occurrence: repeat until none is left.
    while (t.contains(sub))
        t.remove(sub);
    return t;
}

QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText,
                   bool ignoreCase)
{
    QString t = text;
    ReplaceIn(t, oldText, newText, ignoreCase);
    return t;
}

void ReplaceIn(QString &text, const QString &oldText, const QString &newText, bool ignoreCase)
{
    // An empty oldText leaves the text unchanged.
    if (oldText.isEmpty())
        return;
    text.replace(oldText, newText, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

QString TrimStr(const QString &text, const QString &sub)
{
    if (sub.isEmpty())
        return text;
    QString t = text;
    // Every repetition at either end is removed: "--a--" with "-" gives "a".
    while (t.startsWith(sub))
        t.remove(0, sub.size());
    while (t.endsWith(sub, Qt::CaseInsensitive))
        t.chop(sub.size());
    return t;
}

QString StripTags(const QString &text, const QString &tag, int count, const QString &endMarker)
{
    if (endMarker.isEmpty())
        return text;
    const QChar opener = endMarker.front();
    // The first character of endMarker is the opener placed in front of tag. With the default "<>"
    // and tag "b", the start is "<b" and the end ">", so only the opening tag goes. "</>" makes
    // the end "</b>" and removes the element with its content.
    const QString start = tag.startsWith(opener) ? tag : QString(opener) + tag;
    const QString end = endMarker == "</>" ? "</" + tag + ">" : endMarker.mid(1);
    if (end.isEmpty())
        return text;
    QString t = text;
    // A count of 0 or less removes every occurrence. The end is searched from the start position,
    // not from the beginning.
    for (int done = 0; count <= 0 || done < count; ++done) {
        const qsizetype s = t.indexOf(start, 0, Qt::CaseInsensitive);
        if (s < 0)
            break;
        const qsizetype e = t.indexOf(end, s, Qt::CaseInsensitive);
        if (e < 0)
            break;
        t.remove(s, e + end.size() - s);
    }
    return t;
}

QString PadRight(const QString &text, int width, QChar character)
{
    if (text.size() >= width)
        return text;
    return text + QString(width - text.size(), character);
}

bool IsDigits(const QString &text)
{
    // An empty text counts as digits.
    for (const QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}
