/*
 * Splits delimited texts into fields, reads the name and value of "name=value" or "name: value"
 * lines, and tests membership in delimited word lists. It also extracts an ini section from a line
 * list. GetField calls CutField repeatedly on a copy, and NameOf and ValueOf are GetField calls
 * for the first or second field. An empty delimiter is resolved by DetectDelimiter.
 */
#include "textfields.h"

QString DetectDelimiter(const QString &text, const QString &candidates)
{
    if (!candidates.isEmpty()) {
        for (const QChar c : candidates)
            if (text.contains(c))
                return QString(c);
        // When no candidate occurs, the first one is returned anyway.
        return QString(candidates.front());
    }
    static const QStringList fixed = {",", "<br>", "|", QString(QChar(0xA6)), ";", "\t"};
    QString found = "\t";
    // Every occurring entry overwrites found, so the last one in the list wins: "a;b,c" gives ";".
    for (const QString &c : fixed)
        if (text.contains(c))
            found = c;
    return found;
}

QString CutField(QString &text, const QString &delimiter)
{
    if (text.isEmpty())
        return {};
    const QString delim = delimiter.isEmpty() ? DetectDelimiter(text) : delimiter;
    const qsizetype p = text.indexOf(delim);
    // Without a delimiter the whole text is the field and text becomes empty, which ends a loop of
    // CutField calls.
    if (p < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString head = text.left(p);
    text.remove(0, p + delim.size());
    return head;
}

QString GetField(const QString &text, const QString &delimiter, int n)
{
    QString rest = text;
    QString field;
    for (int i = 0; i < n; ++i) {
        if (rest.isEmpty() && i > 0)
            return {};
        // The delimiter is detected from the whole text, not from rest, so it stays the same for
        // every field. For "a,b" and n = 3, the loop cuts "a", then "b" empties rest, and the
        // third pass returns empty.
        field = CutField(rest, delimiter.isEmpty() ? DetectDelimiter(text) : delimiter);
    }
    return n >= 1 ? field : QString();
}

static QString fieldAtNameSeparator(const QString &text, int n)
{
    // '=' is preferred over ':' when a text has both. Since GetField stops at the next separator,
    // ValueOf("a=b=c") is "b".
    if (text.contains('='))
        return GetField(text, "=", n).trimmed();
    if (text.contains(':'))
        return GetField(text, ":", n).trimmed();
    return {};
}

QString NameOf(const QString &text)
{
    return fieldAtNameSeparator(text, 1);
}

QString ValueOf(const QString &text)
{
    return fieldAtNameSeparator(text, 2);
}

QString Unquoted(const QString &text)
{
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
        return text.mid(1, text.size() - 2);
    return text;
}

bool InList(const QString &word, const QString &list, bool ignoreCase, const QString &delimiter)
{
    if (word.isEmpty())
        return false;
    // Wrapping both in delimiters makes only whole entries match: "ab" is not found in "xab,c".
    QString w = delimiter + word + delimiter;
    QString l = delimiter + list + delimiter;
    if (ignoreCase) {
        w = w.toLower();
        l = l.toLower();
    }
    return l.contains(w);
}

bool GetSection(const StrArray &lines, StrArray &target, const QString &section, bool clearTarget,
                bool keepEmpty)
{
    if (clearTarget)
        target.clear();
    const QString header = "[" + section + "]";
    bool inside = false;
    bool found = false;
    for (const QString &line : lines) {
        // Once inside, the next line beginning with '[' ends the section. The header itself is
        // matched by prefix and case-insensitively.
        if (inside && line.startsWith('['))
            break;
        if (line.startsWith(header, Qt::CaseInsensitive)) {
            inside = found = true;
            continue;
        }
        if (!inside)
            continue;
        if (!keepEmpty && line.trimmed().isEmpty())
            continue;
        target.append(line);
    }
    return found;
}
