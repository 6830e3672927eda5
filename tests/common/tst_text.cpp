// String arrays, delimited fields, ini sections, searching and trimming.
#include "strarray.h"
#include "textfields.h"
#include "textsearch.h"

#include <QTest>

// Qt Test runs each private slot as one test, and a slot with the _data suffix supplies the rows
// for the slot of the same name.
class TstText : public QObject {
    Q_OBJECT
private slots:
    void arrays();
    void arrayNames();
    void arrayTextAndSplit_data();
    void arrayTextAndSplit();
    void detectDelimiter_data();
    void detectDelimiter();
    void cutField();
    void getField_data();
    void getField();
    void nameAndValue();
    void unquoted();
    void inList_data();
    void inList();
    void getSection();
    void positions();
    void replacing();
    void stripTags_data();
    void stripTags();
};

void TstText::arrays()
{
    StrArray a;
    ArrAdd(a, "x");
    ArrAdd(a, "y");
    ArrAdd(a, "x", false); // duplicate refused
    QCOMPARE(a, QStringList({"x", "y"}));
    // A negative index counts from the end, so -1 gives the last entry "y"; an index past the end
    // (5) gives an empty string instead of failing.
    QCOMPARE(ArrGet(a, -1), QString("y"));
    QCOMPARE(ArrGet(a, 5), QString());
    // Growing pads with empty strings: the length goes from 2 to 4, and entry 3 reads empty.
    ArrSetLength(a, 4);
    QCOMPARE(ArrCount(a), 4);
    QCOMPARE(ArrGet(a, 3), QString());
    // ArrGrow takes a signed amount, so -1 shrinks the array from 4 to 3 entries.
    ArrGrow(a, -1);
    QCOMPARE(ArrCount(a), 3);
    // A negative length leaves the array empty instead of failing.
    ArrSetLength(a, -2);
    QCOMPARE(ArrCount(a), 0);
    QCOMPARE(ArrGet(a, -1), QString()); // empty array, "last" entry

    a = {"a", "", "b", "", ""};
    // ArrPack drops every empty entry and keeps the order of the rest, so five entries become "a",
    // "b".
    ArrPack(a);
    QCOMPARE(a, QStringList({"a", "b"}));
    // ArrDelete reads -1 as the last entry, as ArrGet does.
    ArrDelete(a, -1);
    QCOMPARE(a, QStringList({"a"}));
    ArrDelete(a, 7); // past the end: nothing
    QCOMPARE(a, QStringList({"a"}));
    ArrClear(a);
    QVERIFY(a.isEmpty());

    a = {"alpha", "beta", "alphabet"};
    // The third argument allows a part match, so "phab" finds "alphabet" at 2. The fourth is the
    // start index: starting at 1 passes over "alpha" and gives -1, while a start of -5 still finds
    // "beta" at 1.
    QCOMPARE(ArrIndexOf(a, "alpha"), 0);
    QCOMPARE(ArrIndexOf(a, "alpha", false, 1), -1);
    QCOMPARE(ArrIndexOf(a, "phab", true), 2);
    QCOMPARE(ArrIndexOf(a, "beta", false, -5), 1);
}

void TstText::arrayNames()
{
    // "Flag" has no separator, and "k:v" uses a colon, which is read as a separator only when it
    // is passed to ArrGetValue.
    const StrArray a = {"name=x", "fld=a,b", "Flag", "k:v"};
    QCOMPARE(ArrValue(a, "fld"), QString("a,b"));
    QCOMPARE(ArrValue(a, "na"), QString()); // no partial name match
    // An entry without a separator counts as a name alone, so "Flag" is found at 2.
    QCOMPARE(ArrIndexOfName(a, "Flag"), 2);
    QCOMPARE(ArrIndexOfName(a, "flag"), -1); // case-sensitive
    // The fourth argument sets the separator, so with ":" the entry "k:v" splits into name k and
    // value v.
    QCOMPARE(ArrGetValue(a, "k", "def", ":"), QString("v"));
    // A missing name gives back the default passed in.
    QCOMPARE(ArrGetValue(a, "missing", "def"), QString("def"));
}

void TstText::arrayTextAndSplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << "a\r\nb" << QStringList{"a", "b"};
    // A trailing break adds no empty last line, and a lone LF splits like CR LF.
    QTest::newRow("lone lf") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("empty lines kept") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("empty text") << "" << QStringList{};
    // A text that is only a break gives one empty entry, unlike the empty text, which gives none.
    QTest::newRow("only break") << "\r\n" << QStringList{""};
}

void TstText::arrayTextAndSplit()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    // The array starts non-empty to check that ArrFromText replaces its content rather than
    // appending to it.
    StrArray a{"old"};
    ArrFromText(a, text);
    QCOMPARE(a, lines);

    StrArray s;
    // Empty fields between separators are kept, but the empty field after the trailing separator
    // is not, so "a,,b," gives three entries.
    ArrSplit(s, "a,,b,", ",");
    QCOMPARE(s, QStringList({"a", "", "b"}));
    ArrSplit(s, "x;y", ""); // separator detected
    QCOMPARE(s, QStringList({"x", "y"}));
    QCOMPARE(ArrJoin(s, "|"), QString("x|y"));
    // ArrToText joins with CR LF and adds no break after the last line.
    QCOMPARE(ArrToText(QStringList{"a", "b"}), QString("a\r\nb"));
}

void TstText::detectDelimiter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("candidates");
    QTest::addColumn<QString>("expected");
    // When several candidates occur, the semicolon wins over the comma and the tab wins over the
    // comma; with none present the tab is the fallback.
    QTest::newRow("comma and semicolon") << "a,b;c" << "" << ";";
    QTest::newRow("comma and tab") << "a,b\tc" << "" << "\t";
    QTest::newRow("none") << "abc" << "" << "\t";
    // "<br>" counts as a delimiter, but a pipe in the same text wins over it.
    QTest::newRow("br") << "a<br>b" << "" << "<br>";
    QTest::newRow("pipe after br") << "a<br>b|c" << "" << "|";
    // With a candidate list, the first candidate found in the text is chosen, and the first
    // candidate is the fallback when none occurs.
    QTest::newRow("candidates none occur") << "abc" << ";," << ";";
    QTest::newRow("candidates second occurs") << "a,b" << ";," << ",";
}

void TstText::detectDelimiter()
{
    QFETCH(QString, text);
    QFETCH(QString, candidates);
    QFETCH(QString, expected);
    QCOMPARE(DetectDelimiter(text, candidates), expected);
}

void TstText::cutField()
{
    QString t = "a;b";
    // CutField returns the text before the first delimiter and removes that text and the delimiter
    // from t; with no delimiter left it returns the rest and empties t, and on an empty t it
    // returns empty.
    QCOMPARE(CutField(t, ";"), QString("a"));
    QCOMPARE(t, QString("b"));
    QCOMPARE(CutField(t, ";"), QString("b"));
    QCOMPARE(t, QString());
    QCOMPARE(CutField(t, ";"), QString());
    // An empty delimiter makes CutField detect one, here "<br>".
    t = "x<br>y";
    QCOMPARE(CutField(t, ""), QString("x")); // delimiter detected
    QCOMPARE(t, QString("y"));
}

void TstText::getField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    // Fields count from 1: field 4 of three fields, field 0 and an empty field all give an empty
    // string, and the empty field still counts, so field 3 of "a,,c" is "c".
    QTest::newRow("past last") << "a,b,c" << 4 << "";
    QTest::newRow("first") << "a,b,c" << 1 << "a";
    QTest::newRow("empty middle") << "a,,c" << 2 << "";
    QTest::newRow("after empty") << "a,,c" << 3 << "c";
    QTest::newRow("zero") << "a,b" << 0 << "";
}

void TstText::getField()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(GetField(text, ",", n), expected);
}

void TstText::nameAndValue()
{
    // The name ends at the first "=" or ":", and blanks around the name and the value are trimmed.
    QCOMPARE(NameOf(" Name = Wert "), QString("Name"));
    QCOMPARE(ValueOf(" Name = Wert "), QString("Wert"));
    QCOMPARE(NameOf("bt:ok"), QString("bt"));
    QCOMPARE(ValueOf("a=b=c"), QString("b")); // cut at the separator
    // A text without a separator has no name.
    QCOMPARE(NameOf("plain"), QString());
}

void TstText::unquoted()
{
    QCOMPARE(Unquoted("\"Meier\""), QString("Meier"));
    QCOMPARE(Unquoted("\"\"\"a\"\"\""), QString("\"\"a\"\"")); // one pair only
    // An empty quoted pair becomes empty, while a lone quote or an unbalanced opening quote is
    // returned unchanged.
    QCOMPARE(Unquoted("\"\""), QString());
    QCOMPARE(Unquoted("\""), QString("\"")); // a lone quote encloses nothing
    QCOMPARE(Unquoted("\"a"), QString("\"a"));
    QCOMPARE(Unquoted(" \"a\""), QString(" \"a\"")); // not trimmed
}

void TstText::inList_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("expected");
    QTest::newRow("member") << "ja" << "j,ja,o" << false << true;
    // Members are compared whole, so "a" does not match "ja".
    QTest::newRow("part of a member") << "a" << "j,ja,o" << false << false;
    QTest::newRow("ignore case") << "JA" << "j,ja" << true << true;
    QTest::newRow("case matters") << "JA" << "j,ja" << false << false;
    // An empty word is not found, even though the list holds an empty member between two commas.
    QTest::newRow("empty word") << "" << "a,,b" << false << false;
}

void TstText::inList()
{
    QFETCH(QString, word);
    QFETCH(QString, list);
    QFETCH(bool, ignoreCase);
    QFETCH(bool, expected);
    QCOMPARE(InList(word, list, ignoreCase), expected);
}

void TstText::getSection()
{
    // The lower-case "[param]" section further down, with d=4, must stay out of the result for
    // "Param".
    const StrArray lines = {"[Param]", "a=1", "", "b=2", "[Layout]", "c=3", "[param]", "d=4"};
    StrArray target{"old"};
    // GetSection replaces the target's content ("old" goes), skips blank lines and stops at the
    // next bracketed header.
    QVERIFY(GetSection(lines, target, "Param"));
    QCOMPARE(target, QStringList({"a=1", "b=2"}));
    // With the fifth argument true, the section's lines are appended to the target instead of
    // replacing it.
    QVERIFY(GetSection(lines, target, "Layout", false, true));
    QCOMPARE(target, QStringList({"a=1", "b=2", "c=3"}));
    // A missing section gives false and leaves the target empty.
    QVERIFY(!GetSection(lines, target, "Missing"));
    QVERIFY(target.isEmpty());
}

void TstText::positions()
{
    // Positions are 1-based and case-insensitive: "AB" is at 3 in "xxab", and 0 means not found,
    // also for an empty pattern.
    QCOMPARE(PosText("AB", "xxab"), 3);
    QCOMPARE(PosText("", "x"), 0);
    QCOMPARE(PosText("q", "x"), 0);
    // LastPosText gives the last case-insensitive match, here the "A" at position 3.
    QCOMPARE(LastPosText("a", "AbA"), 3);
    // Searching from 1 passes over the "a" at position 1 and finds the one at 4, and a start past
    // the end gives 0.
    QCOMPARE(PosTextFrom("a", "abca", 1), 4);
    QCOMPARE(PosTextFrom("a", "abca", 10), 0);
    QVERIFY(IsDigits("0123"));
    // An empty string counts as all digits.
    QVERIFY(IsDigits(""));
    QVERIFY(!IsDigits("12a"));
    QCOMPARE(PadRight("ab", 5, '.'), QString("ab..."));
    // PadRight never shortens a text already longer than the width.
    QCOMPARE(PadRight("abcdef", 3), QString("abcdef"));
}

void TstText::replacing()
{
    QCOMPARE(RemoveAll("aabb", "ab"), QString()); // removal rebuilds "ab": removed too
    // With the fourth argument true the case is ignored; without it only the exact spelling is
    // replaced.
    QCOMPARE(ReplaceAll("Auftrag AUFTRAG", "auftrag", "Rechnung", true), QString("Rechnung Rechnung"));
    QCOMPARE(ReplaceAll("Auftrag AUFTRAG", "Auftrag", "R"), QString("R AUFTRAG"));
    QString t = "a-b";
    // ReplaceIn changes the string it is given instead of returning a new one.
    ReplaceIn(t, "-", "+");
    QCOMPARE(t, QString("a+b"));
    QCOMPARE(TrimStr("xxabcXX", "x"), QString("abc")); // end occurrences ignore case
    QCOMPARE(TrimStr("Xabc", "x"), QString("Xabc"));   // front occurrences do not
}

void TstText::stripTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("endMarker");
    QTest::addColumn<QString>("expected");
    // With no tag named and count 0 every tag goes, leaving the text between them; count 1 removes
    // only the first tag.
    QTest::newRow("all tags") << "<b>fett</b> <i>x</i>" << "" << 0 << "<>" << "fett x";
    QTest::newRow("one tag") << "<b>a</b><b>c</b>" << "" << 1 << "<>" << "a</b><b>c</b>";
    // With a tag name and the end marker "</>", the block from the opening tag to its closing tag
    // goes, content included, and the tag name matches regardless of case.
    QTest::newRow("script block") << "a<SCRIPT>x()</script>b" << "script" << 0 << "</>" << "ab";
    // A "<" that is never closed stays in the text.
    QTest::newRow("unclosed") << "a<b" << "" << 0 << "<>" << "a<b";
}

void TstText::stripTags()
{
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(int, count);
    QFETCH(QString, endMarker);
    QFETCH(QString, expected);
    QCOMPARE(StripTags(text, tag, count, endMarker), expected);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so these tests run without any widgets.
QTEST_GUILESS_MAIN(TstText)
#include "tst_text.moc"
