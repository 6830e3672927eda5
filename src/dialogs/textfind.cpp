/*
 * Searches the cursor's document with FindInMemo and moves the cursor's selection onto the match,
 * and builds replacing on that. SelectionMatches decides whether the current selection is itself a
 * match. ReplaceAndFindNext replaces such a selection and then selects the next match. ReplaceAll
 * repeats that pair inside one edit block. Each search starts from the cursor's current selection.
 */
#include "textfind.h"

#include <QTextCursor>
#include <QTextDocument>

FindOutcome FindAndSelect(QTextCursor &cursor, const MemoFind &find)
{
    const QString text = cursor.document()->toPlainText();
    if (find.what.isEmpty() || text.isEmpty())
        return FindOutcome::NothingToSearch;
    // The selection's start and length are passed to FindInMemo as the place to search from; a
    // negative result means no match.
    const int at = FindInMemo(text, find, cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    if (at < 0)
        return FindOutcome::NotFound;
    cursor.setPosition(at);
    // The anchor is set at the match's start and the position at its end: a three-letter match at
    // 10 selects 10 to 13.
    cursor.setPosition(at + int(find.what.size()), QTextCursor::KeepAnchor);
    return FindOutcome::Found;
}

bool SelectionMatches(const QTextCursor &cursor, const MemoFind &find)
{
    // A selection of another length cannot be the match, so FindInMemo is not called at all.
    if (find.what.isEmpty() || cursor.selectionEnd() - cursor.selectionStart() != find.what.size())
        return false;
    MemoFind here = find;
    // The search is forced downward with length 0 so it starts at the selection's own start; a hit
    // exactly there means the selected text meets every option.
    here.down = true;
    return FindInMemo(cursor.document()->toPlainText(), here, cursor.selectionStart(), 0) == cursor.selectionStart();
}

namespace {
void replaceSelection(QTextCursor &cursor, const QString &replacement)
{
    const int start = cursor.selectionStart();
    cursor.insertText(replacement); // takes the format of the replaced text
    // insertText leaves the cursor after the new text with nothing selected, so the new text is
    // selected again.
    cursor.setPosition(start);
    cursor.setPosition(start + int(replacement.size()), QTextCursor::KeepAnchor);
}
} // namespace

FindOutcome ReplaceAndFindNext(QTextCursor &cursor, const MemoFind &find, const QString &replacement)
{
    if (find.what.isEmpty() || cursor.document()->isEmpty())
        return FindOutcome::NothingToSearch;
    if (SelectionMatches(cursor, find))
        replaceSelection(cursor, replacement);
    return FindAndSelect(cursor, find);
}

int ReplaceAll(QTextCursor &cursor, const MemoFind &find, const QString &replacement)
{
    if (find.what.isEmpty() || cursor.document()->isEmpty())
        return 0;
    int count = 0;
    cursor.beginEditBlock(); // one undo step
    // The current selection is checked first, then each match found; the loop ends when
    // FindAndSelect stops reporting Found.
    do {
        if (SelectionMatches(cursor, find)) {
            replaceSelection(cursor, replacement);
            ++count;
        }
    } while (FindAndSelect(cursor, find) == FindOutcome::Found);
    cursor.endEditBlock();
    return count;
}
