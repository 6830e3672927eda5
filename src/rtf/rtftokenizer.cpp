#include "rtftokenizer.h"

#include <algorithm>
#include <limits>

namespace rtf {

namespace {
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Control word names are at most 32 letters (a longer one is read whole and cut, it is unknown
// anyway); parameters are at most 10 digits, further digits are read as text.
constexpr int kMaxWord = 32;
constexpr int kMaxDigits = 10;
} // namespace

int hexDigitValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

Tokenizer::Tokenizer(const QByteArray &data, qsizetype limit)
    : m_data(data.constData()), m_size(qMin(data.size(), limit))
{
}

Token Tokenizer::next()
{
    Token t;
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (c == '{') {
            ++m_pos;
            t.kind = Token::GroupStart;
            return t;
        }
        if (c == '}') {
            ++m_pos;
            t.kind = Token::GroupEnd;
            return t;
        }
        if (c == '\\')
            return readControl();
        if (c == '\r' || c == '\n') {
            // Line ends in RTF are only there to keep lines short; they are not text.
            ++m_pos;
            continue;
        }
        return readText();
    }
    return t;
}

Token Tokenizer::readText()
{
    Token t;
    t.kind = Token::Text;
    const qsizetype start = m_pos;
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n')
            break;
        ++m_pos;
    }
    t.word = QByteArray(m_data + start, m_pos - start);
    return t;
}

Token Tokenizer::readControl()
{
    Token t;
    ++m_pos; // the backslash
    if (m_pos >= m_size) {
        t.kind = Token::End;
        return t;
    }
    const char c = m_data[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            const int hi = m_pos < m_size ? hexDigitValue(m_data[m_pos]) : -1;
            const int lo = m_pos + 1 < m_size ? hexDigitValue(m_data[m_pos + 1]) : -1;
            if (hi < 0 || lo < 0) {
                // A broken hex escape is dropped; the bytes after it are read as usual.
                t.kind = Token::ControlSymbol;
                t.symbol = '\'';
                return t;
            }
            m_pos += 2;
            t.kind = Token::HexByte;
            t.param = hi * 16 + lo;
            return t;
        }
        // A backslash before a line end is a paragraph mark, as \par.
        if (c == '\r' || c == '\n') {
            t.kind = Token::ControlWord;
            t.word = "par";
            return t;
        }
        t.kind = Token::ControlSymbol;
        t.symbol = c;
        return t;
    }

    const qsizetype start = m_pos;
    while (m_pos < m_size && isLetter(m_data[m_pos]))
        ++m_pos;
    t.kind = Token::ControlWord;
    t.word = QByteArray(m_data + start, qMin<qsizetype>(m_pos - start, kMaxWord));

    bool negative = false;
    if (m_pos + 1 < m_size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_size && isDigit(m_data[m_pos])) {
        long long value = 0;
        int digits = 0;
        while (m_pos < m_size && isDigit(m_data[m_pos]) && digits < kMaxDigits) {
            value = value * 10 + (m_data[m_pos] - '0');
            ++m_pos;
            ++digits;
        }
        if (negative)
            value = -value;
        value = std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        t.param = int(value);
        t.hasParam = true;
    }
    // A single space ends a control word and belongs to it.
    if (m_pos < m_size && m_data[m_pos] == ' ')
        ++m_pos;

    if (t.word == "bin") {
        // Raw bytes follow; a length beyond the data takes what is there.
        const qsizetype n = t.hasParam && t.param > 0 ? qMin<qsizetype>(t.param, m_size - m_pos) : 0;
        t.kind = Token::Binary;
        t.word = QByteArray(m_data + m_pos, n);
        m_pos += n;
    }
    return t;
}

} // namespace rtf
