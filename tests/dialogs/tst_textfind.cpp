// Find and replace over a text document, as both editors use it: down and up, case, whole
// words, no wrap-around at either end, a selection replaced only when it is a match by every
// option, the new text selected so the next search starts beside it, replace all counted, in
// one undo step and in the formats of the text it replaces.
#include "textfind.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// Each private slot is a test that QTest runs in declaration order, and findAndReplace runs once
// per row that findAndReplace_data adds.
class TstTextFind : public QObject {
    Q_OBJECT
private slots:
    void findAndReplace_data();
    void findAndReplace();
    void replaceAllIsOneUndoStep();
    void replacementTakesTheReplacedFormat();
};

namespace {
// Flags are tested by substring, so "case word" sets both options, and an empty string means
// searching down, ignoring case, matching anywhere in a word.
MemoFind options(const QString &what, const QString &flags)
{
    MemoFind f;
    f.what = what;
    f.down = !flags.contains("up");
    f.matchCase = flags.contains("case");
    f.wholeWord = flags.contains("word");
    return f;
}

// Turns the outcome into the same word the table's outcome column uses, so a mismatch shows as
// readable text; a value outside the three cases gives an empty string.
QString name(FindOutcome outcome)
{
    switch (outcome) {
    case FindOutcome::NothingToSearch:
        return "NothingToSearch";
    case FindOutcome::NotFound:
        return "NotFound";
    case FindOutcome::Found:
        return "Found";
    }
    return {};
}

// The selection as "start-end" with start never above end, whichever way it was made; a bare
// cursor at 0 gives "0-0".
QString selected(const QTextCursor &c)
{
    return QStringLiteral("%1-%2").arg(c.selectionStart()).arg(c.selectionEnd());
}
} // namespace

void TstTextFind::findAndReplace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action"); // "find", "replace" (one, then the next), "all"
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("flags");  // "up", "case", "word"
    QTest::addColumn<int>("anchor");     // the selection before
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("outcome"); // of find and replace; for "all" the number replaced
    QTest::addColumn<QString>("after");   // the text afterwards
    QTest::addColumn<QString>("selection"); // afterwards, "start-end"

    // The cursor sits at 0 with nothing selected; "HAUS" ignores case here, so the first word at
    // 0-4 is the match.
    QTest::newRow("find down, any case") << "Haus haus" << "find" << "HAUS" << "" << 0 << 0 << "Found" << "Haus haus"
                                         << "0-4";
    // The search begins at the selection's end (4), so the first "Haus" is passed and the second,
    // 5-9, is found.
    QTest::newRow("find down after the selection") << "Haus haus" << "find" << "haus" << "" << 0 << 4 << "Found"
                                                   << "Haus haus" << "5-9";
    // With case on, "Haus" at 0 is not a match, so the search goes on to 5-9.
    QTest::newRow("find with case") << "Haus haus" << "find" << "haus" << "case" << 0 << 0 << "Found" << "Haus haus"
                                    << "5-9";
    // "Gr" starts "Grüße", but "ü" counts as a word character, so that is no whole word; "Gr."
    // qualifies because "." is not one: "Grüße an " is 9 characters, giving 9-11.
    QTest::newRow("find whole word, umlaut is a letter")
        << "Grüße an Gr. und gr" << "find" << "Gr" << "word" << 0 << 0 << "Found" << "Grüße an Gr. und gr" << "9-11";
    // Going up from the selection 6-8, the search ends before 6 and finds the middle "ab" at 3-5.
    QTest::newRow("find up before the selection") << "ab ab ab" << "find" << "ab" << "up" << 6 << 8 << "Found"
                                                  << "ab ab ab" << "3-5";
    // A failed search leaves the selection where it was, so a caller can tell nothing moved.
    QTest::newRow("no wrap at the end") << "ab ab" << "find" << "ab" << "" << 3 << 5 << "NotFound" << "ab ab" << "3-5";
    QTest::newRow("no wrap at the start") << "ab ab" << "find" << "ab" << "up" << 0 << 2 << "NotFound" << "ab ab"
                                          << "0-2";
    // An empty document reports NothingToSearch, not NotFound.
    QTest::newRow("find in an empty text") << "" << "find" << "ab" << "" << 0 << 0 << "NothingToSearch" << "" << "0-0";

    // With no selected match, replace only finds and selects, leaving the text unchanged.
    QTest::newRow("replace: no match selected, only finds")
        << "Haus haus" << "replace" << "haus" << "" << 0 << 0 << "Found" << "Haus haus" << "0-4";
    // 0-4 "Haus" matches without case and becomes "Heim"; since both are 4 long, the next match
    // stays at 5-9.
    QTest::newRow("replace: the match, then the next")
        << "Haus haus" << "replace" << "haus" << "" << 0 << 4 << "Found" << "Heim haus" << "5-9";
    // The replaced word keeps its selection 5-9 when nothing follows it.
    QTest::newRow("replace: the last one, nothing after")
        << "Haus haus" << "replace" << "haus" << "" << 5 << 9 << "NotFound" << "Haus Heim" << "5-9";
    // "HAUS" is not "haus" with case on, so the selection is not replaced and the call acts as a
    // find.
    QTest::newRow("replace: a selection of the other case is no match")
        << "HAUS haus" << "replace" << "haus" << "case" << 0 << 4 << "Found" << "HAUS haus" << "5-9";
    // 0-4 lies inside "Hausboot", so with whole word it is not replaced; the next whole "Haus" is
    // 9-13.
    QTest::newRow("replace: part of a word is no whole word")
        << "Hausboot Haus" << "replace" << "Haus" << "word" << 0 << 4 << "Found" << "Hausboot Haus" << "9-13";
    QTest::newRow("replace in an empty text says nothing")
        << "" << "replace" << "haus" << "" << 0 << 0 << "NothingToSearch" << "" << "0-0";

    // "Häuser" has "ä", not "a", so 3 are replaced; the selection ends on the last new "Heim",
    // 10-14.
    QTest::newRow("all, from the start") << "Haus haus HAUS Häuser" << "all" << "haus" << "" << 0 << 0 << "3"
                                         << "Heim Heim Heim Häuser" << "10-14";
    // Starting at 5 leaves the first "Haus" untouched.
    QTest::newRow("all, from the selection on") << "Haus haus HAUS" << "all" << "haus" << "" << 5 << 5 << "2"
                                                << "Haus Heim Heim" << "10-14";
    // "Haus" fails the case check and "hausen" the whole-word check, so only 0-4 and 17-21 change.
    QTest::newRow("all, with case and whole word") << "haus Haus hausen haus" << "all" << "haus" << "case word" << 0
                                                   << 0 << "2" << "Heim Haus hausen Heim" << "17-21";
    // "aXa" contains the searched "a"; the count of 2 shows the search skips text it has just
    // inserted. Going up, the last one replaced is at 0, selected as 0-3.
    QTest::newRow("all, up, the new text holds the old") << "a a" << "all" << "a" << "up" << 3 << 3 << "2"
                                                         << "aXa aXa" << "0-3";
    // Going down, the second "aXa" begins after "aXa ", at 4, so 4-7.
    QTest::newRow("all, down, the new text holds the old") << "a a" << "all" << "a" << "" << 0 << 0 << "2"
                                                           << "aXa aXa" << "4-7";
}

void TstTextFind::findAndReplace()
{
    QFETCH(QString, text);
    QFETCH(QString, action);
    QFETCH(QString, what);
    QFETCH(QString, flags);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, outcome);
    QFETCH(QString, after);
    QFETCH(QString, selection);
    QTextDocument doc;
    doc.setPlainText(text);
    QTextCursor c(&doc);
    // The anchor is set first, then the position with KeepAnchor, so the cursor selects the span
    // between them.
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    const MemoFind find = options(what, flags);
    // "Heim" for a house; "aXa" holds the "a" it replaces.
    const QString replacement = what == "a" ? "aXa" : "Heim";
    // Each action's result becomes a string, so one outcome column serves all three; for "all" it
    // is the count.
    QString told;
    if (action == "find")
        told = name(FindAndSelect(c, find));
    else if (action == "replace")
        told = name(ReplaceAndFindNext(c, find, replacement));
    else
        told = QString::number(ReplaceAll(c, find, replacement));
    QCOMPARE(told, outcome);
    QCOMPARE(doc.toPlainText(), after);
    // The selection is checked because it is where the next search starts.
    QCOMPARE(selected(c), selection);
}

// A single undo must bring back both replaced words, so ReplaceAll's edits form one undo step.
void TstTextFind::replaceAllIsOneUndoStep()
{
    QTextDocument doc;
    doc.setPlainText("eins zwei eins");
    QTextCursor c(&doc);
    QCOMPARE(ReplaceAll(c, options("eins", ""), "drei"), 2);
    QCOMPARE(doc.toPlainText(), QString("drei zwei drei"));
    doc.undo();
    QCOMPARE(doc.toPlainText(), QString("eins zwei eins"));
}

// Bold "fett", italic "schräg" and a plain "fett"; each replacement must take the format of the
// text it replaced.
void TstTextFind::replacementTakesTheReplacedFormat()
{
    QTextDocument doc;
    doc.setHtml("<p><b>fett</b> und <i>schräg</i> und fett</p>");
    QTextCursor c(&doc);
    QCOMPARE(ReplaceAll(c, options("fett", ""), "dick"), 2);
    // A fresh cursor at the start is assigned, because the first ReplaceAll left c on the last
    // replacement.
    QCOMPARE(ReplaceAll(c = QTextCursor(&doc), options("schräg", ""), "kursiv"), 1);
    QCOMPARE(doc.toPlainText(), QString("dick und kursiv und dick"));
    // charFormat gives the format of the character before the cursor, so the cursor goes to pos +
    // 1 to read the character at pos.
    const auto formatAt = [&doc](int pos) {
        QTextCursor at(&doc);
        at.setPosition(pos + 1);
        return at.charFormat();
    };
    // In "dick und kursiv und dick", positions 0 and 3 are the ends of the first "dick", 9 and 14
    // of "kursiv", 20 begins the plain "dick".
    QVERIFY(formatAt(0).fontWeight() >= QFont::Bold);
    QVERIFY(formatAt(3).fontWeight() >= QFont::Bold);
    QVERIFY(formatAt(9).fontItalic());
    QVERIFY(formatAt(14).fontItalic());
    QVERIFY(formatAt(20).fontWeight() < QFont::Bold);
    QVERIFY(!formatAt(20).fontItalic());
}

// The GUI-less main suffices, because only a QTextDocument is used, without widgets.
QTEST_GUILESS_MAIN(TstTextFind)
#include "tst_textfind.moc"
