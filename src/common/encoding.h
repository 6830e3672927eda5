#pragma once
// Encoding texts for addresses and HTML, hexadecimal dumps, code page conversions and the
// reversible character scrambler.

#include <QByteArray>
#include <QString>
#include <QVariant>

// Percent-encodes the Western code page bytes of the text.
QString UrlEncode(const QString &text, bool plusForSpace = true);
QString UrlEncode(const QByteArray &bytes, bool plusForSpace = true);
// Level 0: umlauts and ß; 1: also < > " and blanks; 2: also CR LF as <br>.
QString HtmlEntities(const QString &text, int level = 0);
// Two upper-case hexadecimal digits per byte; length 0 means up to the first zero byte.
QString HexOf(const QByteArray &bytes, int length = 0);
// Fills buffer with the bytes written in hexadecimal and a terminating zero; returns the count.
int BytesOfHex(const QString &text, QByteArray &buffer);
QByteArray OemToAnsiText(const QByteArray &text);
QByteArray AnsiToOemText(const QByteArray &text);
QString VarToText(const QVariant &value);

// Scrambling and unscrambling are the same call. Without a key the program's key is used.
QString ScrambleText(const QString &text, const QString &key = {});
QByteArray ScrambleBytes(const QByteArray &westernText, const QString &key = {});
// The program's 13-character scrambler key: the setting "ScrambleKey" when present.
QString DefaultScrambleKey();
