#pragma once
// Finding and replacing in a text document, from a cursor's selection on, with the options of
// the find dialog. No window: the editors show what is found and say when nothing is.

#include "memotext.h"

class QTextCursor;

enum class FindOutcome {
    NothingToSearch, // an empty search text or document
    NotFound,
    Found,
};

// Finds from the selection on and selects the match in the cursor.
FindOutcome FindAndSelect(QTextCursor &cursor, const MemoFind &find);
// The selection is a match by all of the find's options (case and whole word included).
bool SelectionMatches(const QTextCursor &cursor, const MemoFind &find);
// Replaces the selection when it is a match, in the formats of the text it replaces; the new
// text stays selected, so the search for the next match starts beside it and never inside it.
// Then selects the next match.
FindOutcome ReplaceAndFindNext(QTextCursor &cursor, const MemoFind &find, const QString &replacement);
// Replaces the selection (when a match) and every match after it in the search direction, in one
// undo step; the last new text stays selected. How many were replaced.
int ReplaceAll(QTextCursor &cursor, const MemoFind &find, const QString &replacement);
