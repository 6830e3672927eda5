// URL and HTML encoding, hexadecimal dumps, code pages, the scrambler.
#include "codepages.h"
#include "encoding.h"
#include "errors.h"

#include <QTest>

// Each private slot is one QTest case; a slot ending in _data fills the table of rows that the
// slot of the same name without the suffix reads through QFETCH, once per row.
class TstEncoding : public QObject {
    Q_OBJECT
private slots:
    void urlEncode_data();
    void urlEncode();
    void htmlEntities_data();
    void htmlEntities();
    void hex();
    void codePages();
    void varToText();
    void scramble_data();
    void scramble();
    void raiseError();
};

void TstEncoding::urlEncode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QString>("expected");
    // The plus flag decides how a space is written: "+" when true, "%20" when false, while the
    // ampersand is percent-encoded either way.
    QTest::newRow("plus for space") << "a b&c" << true << "a+b%26c";
    QTest::newRow("percent for space") << "a b&c" << false << "a%20b%26c";
    QTest::newRow("kept bytes") << "*-./:@_{}Az09" << true << "*-./:@_{}Az09";
    QTest::newRow("bar") << "|" << true << "%7C";
    // Characters are encoded from their byte in the western single-byte code page, not from UTF-8,
    // so ä gives the single escape %E4 rather than two.
    QTest::newRow("umlaut in western code page") << QString::fromUtf8("ä") << true << "%E4";
    QTest::newRow("euro") << QString::fromUtf8("€") << true << "%80";
}

void TstEncoding::urlEncode()
{
    QFETCH(QString, text);
    QFETCH(bool, plus);
    QFETCH(QString, expected);
    QCOMPARE(UrlEncode(text, plus), expected);
}

void TstEncoding::htmlEntities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("expected");
    // At level 1 the space also becomes &nbsp;, whereas level 0 keeps angle brackets and spaces as
    // they are and only replaces the accented letters.
    QTest::newRow("level 1") << QString::fromUtf8("Grüße ") << 1 << "Gr&uuml;&szlig;e&nbsp;";
    QTest::newRow("level 0 keeps specials") << QString::fromUtf8("<Ä> x") << 0 << "<&Auml;> x";
    QTest::newRow("level 1 specials") << "<a \"b\">" << 1 << "&lt;a&nbsp;&quot;b&quot;&gt;";
    // Only level 2 turns the CR LF pair into <br>; level 1 passes it through unchanged.
    QTest::newRow("level 2 line break") << "a\r\nb" << 2 << "a<br>b";
    QTest::newRow("level 1 keeps line break") << "a\r\nb" << 1 << "a\r\nb";
}

void TstEncoding::htmlEntities()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    QFETCH(QString, expected);
    QCOMPARE(HtmlEntities(text, level), expected);
}

void TstEncoding::hex()
{
    const QByteArray bytes("\x01\xAB\x00\xFF", 4);
    // The second argument is a byte count; 4 prints every byte, the zero in the middle included.
    QCOMPARE(HexOf(bytes, 4), QString("01AB00FF"));
    QCOMPARE(HexOf(bytes, 0), QString("01AB")); // up to the first zero byte
    QByteArray buffer;
    // The 0x prefix is skipped and the result counts four bytes, yet the buffer holds one more
    // zero byte after them, as the next comparison shows.
    QCOMPARE(BytesOfHex("0x01AB00FF", buffer), 4);
    QCOMPARE(buffer, QByteArray("\x01\xAB\x00\xFF\x00", 5));
    QCOMPARE(BytesOfHex("ABC", buffer), 1); // the odd digit is dropped
    QCOMPARE(buffer, QByteArray("\xAB\x00", 2));
}

void TstEncoding::codePages()
{
    const QString text = QString::fromUtf8("Grüße €");
    QCOMPARE(ToWestern(text), QByteArray("Gr\xFC\xDF" "e \x80"));
    QCOMPARE(FromWestern(ToWestern(text)), text);
    // ü is 0x81 and ß 0xE1 in the OEM code page
    QCOMPARE(AnsiToOemText(QByteArray("\xFC\xDF", 2)), QByteArray("\x81\xE1", 2));
    QCOMPARE(OemToAnsiText(QByteArray("\x81\xE1", 2)), QByteArray("\xFC\xDF", 2));
    // A character with no place in the western code page becomes a question mark.
    QCOMPARE(ToWestern(QString(QChar(0x4E2D))), QByteArray("?"));
}

void TstEncoding::varToText()
{
    QCOMPARE(VarToText(QVariant()), QString());
    QCOMPARE(VarToText(QVariant(42)), QString("42"));
    QCOMPARE(VarToText(QVariant(QString("x"))), QString("x"));
    // A variant with no text form, here a list, gives an empty string, just like a null variant.
    QCOMPARE(VarToText(QVariant::fromValue(QList<int>{1})), QString());
}

void TstEncoding::scramble_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("line breaks") << QString("Zeile 1\r\nZeile 2\tTab");
    QTest::newRow("umlauts") << QString::fromUtf8("Müller & Söhne, 100 €");
    QTest::newRow("longer than the key") << QString("abcdefghijklmnopqrstuvwxyz0123456789");
}

void TstEncoding::scramble()
{
    QFETCH(QString, text);
    const QString scrambled = ScrambleText(text, "0123456789ABC");
    // Scrambling keeps the length, and applying it a second time with the same key restores the
    // text, so the operation is its own inverse.
    QCOMPARE(scrambled.size(), text.size());
    QCOMPARE(ScrambleText(scrambled, "0123456789ABC"), text);
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].unicode() < 32)
            QCOMPARE(scrambled[i], text[i]); // control characters unchanged
        else
            QVERIFY(scrambled[i].unicode() >= 32 && scrambled[i] != text[i]);
    }
    // The first position uses the key's second character: '1' is 49, mask 49 % 31 + 1 = 19.
    if (!text.isEmpty() && text[0].unicode() >= 32)
        QCOMPARE(scrambled[0].unicode(), char16_t(text[0].unicode() ^ 19));
    // Without a key argument the default key is used, and the round trip still restores the text.
    QCOMPARE(ScrambleText(ScrambleText(text)), text); // the program's own key
}

void TstEncoding::raiseError()
{
    try {
        // RaiseError throws an Error carrying the text unchanged, so QFAIL is reached only if
        // nothing is thrown.
        RaiseError("Auftrag fehlt!");
        QFAIL("no exception");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QString("Auftrag fehlt!"));
    }
}

QTEST_GUILESS_MAIN(TstEncoding)
#include "tst_encoding.moc"
