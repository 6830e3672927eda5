#pragma once
// Splits RTF bytes into groups, control words, control symbols, hex bytes and plain text.
// Every call to next() consumes at least one byte, so a reader driven by it always ends.

#include <QByteArray>

namespace rtf {

struct Token {
    enum Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text, Binary };
    Kind kind = End;
    QByteArray word;     // ControlWord: the name; Text and Binary: the bytes
    int param = 0;       // ControlWord with a parameter; HexByte: the byte
    bool hasParam = false;
    char symbol = 0;     // ControlSymbol: the character after the backslash
};

// The value of a hexadecimal digit, -1 for other characters.
int hexDigitValue(char c);

class Tokenizer {
public:
    // Reads at most `limit` bytes of `data`; what lies beyond is treated as absent.
    Tokenizer(const QByteArray &data, qsizetype limit);

    Token next();
    // Bytes consumed so far.
    qsizetype position() const { return m_pos; }

private:
    Token readControl();
    Token readText();

    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

} // namespace rtf
