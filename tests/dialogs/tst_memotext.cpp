// The plain-text editor's text work: finding from the selection on (down, up, case, whole
// words with umlauts as letters) and the HTML tags of its actions.
#include "memotext.h"

#include <QTest>

class TstMemoText : public QObject {
    Q_OBJECT
private slots:
    void find_data();
    void find();
    void htmlTags_data();
    void htmlTags();
};

void TstMemoText::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("found");
    // Positions count from 0. Searching down starts after the selection, so with "ab" at 0..2
    // selected the next match is at 3, and a match must end within the text.
    QTest::newRow("down from start") << "ab ab" << "ab" << true << false << false << 0 << 0 << 0;
    QTest::newRow("down starts after selection") << "ab ab" << "ab" << true << false << false << 0 << 2 << 3;
    QTest::newRow("down must fit before end") << "ab a" << "ab" << true << false << false << 1 << 0 << -1;
    QTest::newRow("ignoring case") << "Hallo WELT" << "welt" << true << false << false << 0 << 0 << 6;
    QTest::newRow("ignoring case, umlauts") << "GRÜßE" << "grüße" << true << false << false << 0 << 0 << 0;
    QTest::newRow("match case") << "Welt welt" << "welt" << true << true << false << 0 << 0 << 5;
    // Searching up finds the last match that starts before the selection start: from 6 the match
    // at 3, and from 0 nothing.
    QTest::newRow("up from selection") << "ab ab ab" << "ab" << false << false << false << 6 << 2 << 3;
    QTest::newRow("up from the start finds nothing") << "ab ab" << "ab" << false << false << false << 0 << 0 << -1;
    QTest::newRow("up from the end") << "ab ab" << "ab" << false << false << false << 5 << 0 << 3;
    QTest::newRow("empty search") << "ab" << "" << true << false << false << 0 << 0 << -1;
    QTest::newRow("empty text") << "" << "ab" << true << false << false << 0 << 0 << -1;
    // Whole words reject a match with a letter or digit next to it. "Grad" is skipped for the "Gr"
    // at 5, "Grüße" gives -1 because ü is a letter, and ß before "Gr" at 1 moves the hit to 4.
    QTest::newRow("word: letter after") << "Grad Gr" << "Gr" << true << false << true << 0 << 0 << 5;
    QTest::newRow("word: umlaut after is a letter") << "Grüße" << "Gr" << true << false << true << 0 << 0 << -1;
    QTest::newRow("word: sharp s before") << "ßGr Gr." << "Gr" << true << false << true << 0 << 0 << 4;
    QTest::newRow("word: digit after") << "ab1 ab" << "ab" << true << false << true << 0 << 0 << 4;
    QTest::newRow("word: digit before") << "1ab ab" << "ab" << true << false << true << 0 << 0 << 4;
    // Brackets, blanks, points and line breaks all count as word edges.
    QTest::newRow("word: punctuation around") << "(ab)" << "ab" << true << false << true << 0 << 0 << 1;
    QTest::newRow("word: up") << "ab abc ab" << "ab" << false << false << true << 9 << 0 << 7;
    QTest::newRow("word: line break") << "x\nab\ny" << "ab" << true << false << true << 0 << 0 << 2;
}

void TstMemoText::find()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(bool, down);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, found);
    MemoFind f;
    f.what = what;
    f.down = down;
    f.matchCase = matchCase;
    f.wholeWord = wholeWord;
    // FindInMemo returns the start of the match or -1 when there is none.
    QCOMPARE(FindInMemo(text, f, selStart, selLength), found);
}

void TstMemoText::htmlTags_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("result");
    // The tag comes from the angle brackets of the caption, or from the action name after "ac"
    // when the caption has none, as with "Fett" and acB.
    QTest::newRow("h2") << "<H2>" << "acH2" << "Titel" << "<h2>Titel</h2>";
    QTest::newRow("bold") << "Fett <b>" << "acB" << "Wort" << "<b>Wort</b>";
    QTest::newRow("strike") << "Durchgestrichen <strike>" << "acStrike" << "x" << "<strike>x</strike>";
    QTest::newRow("li") << "Aufzählung <li>" << "acLi" << "" << "<li></li>";
    // br and hr replace the selection, the strip action removes every tag, and the others wrap the
    // selection, even an empty one.
    QTest::newRow("br replaces") << "Umbruch <br>" << "acBr" << "weg" << "<br>";
    QTest::newRow("hr replaces") << "Linie <hr>" << "acHr" << "" << "<hr>";
    QTest::newRow("strip tags") << "Tags löschen <x>" << "acX" << "<b>Wort</b>" << "Wort";
    QTest::newRow("strip nested") << "Tags löschen <x>" << "acX" << "<p>a <i>b</i> c</p>" << "a b c";
    QTest::newRow("tag from name") << "Fett" << "acB" << "w" << "<b>w</b>";
}

void TstMemoText::htmlTags()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QFETCH(QString, selection);
    QFETCH(QString, result);
    QCOMPARE(HtmlApplyTag(HtmlActionTag(caption, name), selection), result);
}

QTEST_GUILESS_MAIN(TstMemoText)
#include "tst_memotext.moc"
