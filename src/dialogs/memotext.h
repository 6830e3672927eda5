#pragma once
// The text work of the plain-text editor that needs no window: finding a text from the
// selection on, and the HTML tags its actions put around the selection.

#include <QString>

struct MemoFind {
    QString what;
    bool down = true;
    bool matchCase = false;
    bool wholeWord = false;
};

// Where the next match begins (0-based), or -1. Down: after the selection, the match fitting
// before the end; up: from the selection start minus the text's length towards the beginning.
// A whole word begins after a character that is no letter or digit (or at the start) and is
// followed by one (or the end); umlauts and every other letter count as word characters.
int FindInMemo(const QString &text, const MemoFind &find, int selectionStart, int selectionLength);

// The tag of an HTML action: the text between "<" and ">" of its caption, else its name
// without the first two letters; lower case.
QString HtmlActionTag(const QString &caption, const QString &name);
// The selection after a tag action that asks nothing: "br" and "hr" replace it, "x" strips
// every tag from it, every other tag wraps it.
QString HtmlApplyTag(const QString &tag, const QString &selection);
QString HtmlLink(const QString &address, const QString &selection);
QString HtmlImage(const QString &address, const QString &selection);
