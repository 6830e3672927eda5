// The small HTML of texts, as a table of cases: the plain text and its styled runs.

#include "htmltext.h"

#include <QTest>

using namespace report;

namespace {
// Runs as "start+length:flags", flags b i u s and the colour name.
QStringList runsOf(const StyledText &s)
{
    QStringList out;
    for (const QTextLayout::FormatRange &r : s.formats) {
        QString flags;
        // Only a weight of exactly QFont::Bold counts, so any other weight set on a range adds no
        // 'b'.
        if (r.format.fontWeight() == QFont::Bold)
            flags += 'b';
        if (r.format.fontItalic())
            flags += 'i';
        if (r.format.fontUnderline())
            flags += 'u';
        if (r.format.fontStrikeOut())
            flags += 's';
        // The colour is listed only when a foreground brush is set on the range. QColor::name()
        // gives lowercase #rrggbb, so a tag that names blue is expected as #0000ff.
        if (r.format.hasProperty(QTextFormat::ForegroundBrush))
            flags += r.format.foreground().color().name();
        // For "a<b>fett</b>z" the bold run starts at index 1 of the plain text and is 4 long, so
        // this gives "1+4:b".
        out << QString("%1+%2:%3").arg(r.start).arg(r.length).arg(flags);
    }
    return out;
}
} // namespace

class TstHtmlText : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
};

void TstHtmlText::parses_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("runs");
    // <br>, <br/> and a CR LF pair all come out as U+2028, not as a newline.
    const QString br = QChar(QChar::LineSeparator);
    QTest::newRow("plain") << "Hallo  Welt" << "Hallo  Welt" << QStringList{};
    QTest::newRow("bold") << "a<b>fett</b>z" << "afettz" << QStringList{"1+4:b"};
    // A nested tag splits the runs where the format changes: x is bold only, and y is bold and
    // italic.
    QTest::newRow("nested") << "<b>x<i>y</i></b>" << "xy" << QStringList{"0+1:b", "1+1:bi"};
    // Tag names are matched without regard to case, and both <STRIKE> and <s> mean strike-out.
    QTest::newRow("upper case tags") << "<U>u</U><STRIKE>s</STRIKE><s>t</s>" << "ust" << QStringList{"0+1:u", "1+1:s", "2+1:s"};
    QTest::newRow("colour") << "<font color=\"#ff0000\">rot</font> <font color='blue'>b</font>" << "rot b"
                            << QStringList{"0+3:#ff0000", "4+1:#0000ff"};
    QTest::newRow("br and breaks") << "a<br>b<br/>c\r\nd" << "a" + br + "b" + br + "c" + br + "d" << QStringList{};
    // Named, decimal and hex entities are decoded. &nbsp; becomes U+00A0, not a plain space.
    QTest::newRow("entities") << "&lt;b&gt; &amp; &auml;&szlig; &#228;&#x20AC; &nbsp;" << QString("<b> & äß ä€ ") + QChar(0xA0)
                              << QStringList{};
    // An unknown entity name, a bare & and &#0; are all kept as literal text.
    QTest::newRow("unknown entity") << "&bogus; & &#0;" << "&bogus; & &#0;" << QStringList{};
    // Anything the parser does not take as markup stays in the text as written, tags included, and
    // gets no runs.
    QTest::newRow("unknown tag") << "<p>x</p> <table>" << "<p>x</p> <table>" << QStringList{};
    QTest::newRow("lone brackets") << "a < b > c <b" << "a < b > c <b" << QStringList{};
    QTest::newRow("stray close") << "</b>x</font>" << "</b>x</font>" << QStringList{};
    // A font tag whose colour cannot be read is not applied: the whole input, its tags too, stays
    // literal text.
    QTest::newRow("bad colour") << "<font color=\"zzz\">x</font>" << "<font color=\"zzz\">x</font>" << QStringList{};
}

void TstHtmlText::parses()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QStringList, runs);
    const StyledText s = parseHtmlText(html);
    QCOMPARE(s.text, text);
    QCOMPARE(runsOf(s), runs);
}

QTEST_GUILESS_MAIN(TstHtmlText)
#include "tst_htmltext.moc"
