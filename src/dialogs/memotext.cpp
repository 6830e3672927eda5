/*
 * Matches the find dialog's options against a plain text, and builds the HTML snippets that the
 * editor's tag actions insert. FindInMemo tries candidate positions one at a time. For each,
 * matchesAt compares a stretch of the search text's length under the case option and, for whole
 * words, also checks the characters on both sides.
 */
#include "memotext.h"

#include "textsearch.h"

namespace {
bool wordCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

bool matchesAt(const QString &text, const MemoFind &find, int p)
{
    const Qt::CaseSensitivity cs = find.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (QStringView(text).mid(p, find.what.size()).compare(find.what, cs) != 0)
        return false;
    if (!find.wholeWord)
        return true;
    const qsizetype end = p + find.what.size();
    return (p == 0 || !wordCharacter(text[p - 1])) && (end >= text.size() || !wordCharacter(text[end]));
}
} // namespace

int FindInMemo(const QString &text, const MemoFind &find, int selectionStart, int selectionLength)
{
    const int n = int(find.what.size());
    if (n == 0 || text.isEmpty())
        return -1;
    if (find.down) {
        for (int p = selectionStart + selectionLength; p + n <= text.size(); ++p)
            if (matchesAt(text, find, p))
                return p;
    } else {
        // Searching up, a match must end at or before the selection start. With the selection at
        // 10 and "abc", the first try is at 7, or at the text's size minus 3 when that is smaller.
        for (int p = std::min(selectionStart - n, int(text.size()) - n); p >= 0; --p)
            if (matchesAt(text, find, p))
                return p;
    }
    return -1;
}

QString HtmlActionTag(const QString &caption, const QString &name)
{
    const qsizetype open = caption.indexOf('<');
    const qsizetype close = caption.indexOf('>', open + 1);
    if (open >= 0 && close > open)
        return caption.mid(open + 1, close - open - 1).toLower();
    // Without a bracketed tag in the caption, a name such as "acB" yields "b".
    return name.mid(2).toLower();
}

QString HtmlApplyTag(const QString &tag, const QString &selection)
{
    if (tag == "br" || tag == "hr")
        return '<' + tag + '>';
    if (tag == "x")
        return StripTags(selection, QString());
    return '<' + tag + '>' + selection + "</" + tag + '>';
}

QString HtmlLink(const QString &address, const QString &selection)
{
    return "<a href=\"" + address + "\" target=\"_blank\">" + selection + "</a>";
}

QString HtmlImage(const QString &address, const QString &selection)
{
    return "<img src=\"" + address + "\" alt=\"\" border=\"0\">" + selection;
}
