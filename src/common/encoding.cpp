/*
 * Helpers that convert text: percent-encoding of Western code page bytes, HTML entities by level,
 * hexadecimal dump and parse, OEM and Western conversion through Unicode, and a scrambler that
 * undoes itself. The functions share no state. The QString form of UrlEncode and ScrambleBytes
 * convert through the Western code page and hand over to their byte or text counterpart.
 */
#include "encoding.h"

#include "codepages.h"
#include "settingsfile.h"

QString UrlEncode(const QString &text, bool plusForSpace)
{
    return UrlEncode(ToWestern(text), plusForSpace);
}

QString UrlEncode(const QByteArray &bytes, bool plusForSpace)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    // Three characters per byte is the most any byte can become.
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Example: "a b&c" gives "a+b%26c", or "a%20b%26c" without plusForSpace.
        if (b == ' ') {
            out += plusForSpace ? QStringLiteral("+") : QStringLiteral("%20");
        } else if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                   b == '*' || b == '-' || b == '.' || b == '/' || b == ':' || b == '@' ||
                   b == '_' || b == '{' || b == '}') {
            out += QChar(b);
        } else {
            // Any other byte, including each byte of a non-ASCII character, becomes % and two
            // upper-case hex digits.
            out += '%';
            out += QChar(hex[b >> 4]);
            out += QChar(hex[b & 15]);
        }
    }
    return out;
}

QString HtmlEntities(const QString &text, int level)
{
    QString s = text;
    // Umlauts go first; their entities contain none of the characters replaced at level 1, so
    // nothing is escaped twice.
    s.replace(QChar(0xE4), "&auml;").replace(QChar(0xF6), "&ouml;").replace(QChar(0xFC), "&uuml;");
    s.replace(QChar(0xC4), "&Auml;").replace(QChar(0xD6), "&Ouml;").replace(QChar(0xDC), "&Uuml;");
    s.replace(QChar(0xDF), "&szlig;");
    if (level >= 1) {
        s.replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
        s.replace(' ', "&nbsp;");
    }
    if (level >= 2)
        s.replace("\r\n", "<br>");
    return s;
}

QString HexOf(const QByteArray &bytes, int length)
{
    QByteArray part = bytes;
    // Example: bytes "AB", a zero byte, "C" give "4142" with length 0 and "414200" with length 3.
    if (length <= 0) {
        const qsizetype z = bytes.indexOf('\0');
        if (z >= 0)
            part = bytes.left(z);
    } else {
        part = bytes.left(length);
    }
    return QString::fromLatin1(part.toHex().toUpper());
}

int BytesOfHex(const QString &text, QByteArray &buffer)
{
    QString t = text;
    if (t.startsWith("0x") || t.startsWith("0X"))
        t.remove(0, 2);
    // An odd last digit is dropped: "0x4142F" gives two bytes.
    const int count = int(t.size() / 2);
    buffer.resize(count + 1);
    for (int i = 0; i < count; ++i)
        buffer[i] = char(t.mid(i * 2, 2).toUInt(nullptr, 16));
    buffer[count] = '\0';
    return count;
}

QByteArray OemToAnsiText(const QByteArray &text)
{
    // Both conversions pass through Unicode: decoded from one code page and encoded in the other.
    return ToWestern(FromOem(text));
}

QByteArray AnsiToOemText(const QByteArray &text)
{
    return ToOem(FromWestern(text));
}

QString VarToText(const QVariant &value)
{
    // Invalid and null variants, and values that cannot become a string, give an empty text.
    if (!value.isValid() || value.isNull())
        return {};
    if (value.canConvert<QString>())
        return value.toString();
    return {};
}

QString DefaultScrambleKey()
{
    // Kept as a setting so that it can be changed without a new build; this default must stay
    // as it is, since files scrambled with it must remain readable.
    const QString key = IniRead({}, "ScrambleKey", "Kv#7tQ2!mR9&z");
    return key.isEmpty() ? QStringLiteral("Kv#7tQ2!mR9&z") : key;
}

QString ScrambleText(const QString &text, const QString &key)
{
    // An empty key selects the program's key.
    const QString k = key.isEmpty() ? DefaultScrambleKey() : key;
    QString out = text;
    const qsizetype n = k.size();
    for (qsizetype p = 1; p <= out.size(); ++p) {
        const char16_t c = out[p - 1].unicode();
        // Control characters below 32, such as CR and LF, are left alone, so line structure
        // survives.
        if (c < 32)
            continue;
        // The key character is picked by the 1-based position modulo the key length, so the first
        // character uses the key's second one.
        const char16_t kc = k[p % n].unicode();
        // XOR with a value from 1 to 31 changes only the low five bits, so a character of 32 or
        // more stays at 32 or more and the same call restores it.
        out[p - 1] = QChar(char16_t(c ^ ((kc % 31) + 1)));
    }
    return out;
}

QByteArray ScrambleBytes(const QByteArray &westernText, const QString &key)
{
    return ToWestern(ScrambleText(FromWestern(westernText), key));
}
