#include "vcard.h"
#include "vcardproperty.h"

#include "codepages.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {
constexpr int kFoldAt = 75; // octets of a line before it is folded

// ";", "," and line breaks would otherwise end a value or split it into components.
QString escaped(QString v)
{
    v.replace('\\', "\\\\").replace(';', "\\;").replace(',', "\\,");
    v.replace("\r\n", "\\n").replace('\n', "\\n").replace('\r', "\\n");
    return v;
}

QString joined(const QStringList &components)
{
    QStringList parts;
    for (const QString &c : components)
        parts.append(escaped(c));
    return parts.join(';');
}

bool isPlainAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 127)
            return false;
    return true;
}

// Folds a line so that no physical line holds more than kFoldAt octets, never inside a
// character; each continuation begins with a space.
QStringList folded(const QString &line)
{
    QStringList out;
    QString current;
    int octets = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const bool pair = line[i].isHighSurrogate() && i + 1 < line.size();
        const QString ch = pair ? line.mid(i, 2) : QString(line[i]);
        const int size = int(ch.toUtf8().size());
        if (octets + size > kFoldAt) {
            out.append(current);
            current = QStringLiteral(" ");
            octets = 1;
        }
        current += ch;
        octets += size;
        if (pair)
            ++i;
    }
    out.append(current);
    return out;
}

void addLine(QStringList &lines, const QString &property, const QString &value, bool text = true)
{
    // Only a value beyond ASCII needs its character set named; 2.1 readers assume ASCII.
    const QString head = text && !isPlainAscii(value) ? property + ";CHARSET=UTF-8" : property;
    lines.append(folded(head + ':' + value));
}

QString itemValue(const VCardItems &items, const QString &name)
{
    for (const auto &[item, value] : items)
        if (item == name)
            return value;
    return {};
}

// The name as a person reads it ("Dr. Hans Meier"), else the company: every card needs one.
QString formattedName(const VCardItems &items)
{
    QStringList words;
    for (const char *item : {"AddrTitle", "Firstname", "Name"})
        if (const QString w = itemValue(items, QString::fromLatin1(item)).trimmed(); !w.isEmpty())
            words.append(w);
    return words.isEmpty() ? itemValue(items, "Company").trimmed() : words.join(' ');
}

// A birthday without a year ("--02-03") is written "--0203", never with a year made up.
QString birthdayValue(const QString &v)
{
    return v.startsWith("--") ? "--" + v.mid(2).remove('-') : v;
}

// ---- reading -------------------------------------------------------------------------------

using Property = VCardProperty;

bool declaresQuotedPrintable(const QStringList &params)
{
    for (const QString &p : params)
        if (p == "QUOTED-PRINTABLE" || p == "ENCODING=QUOTED-PRINTABLE")
            return true;
    return false;
}

// Splits a property line at its first ":" outside a quoted parameter value.
bool splitProperty(const QString &line, Property &prop)
{
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0)
        return false;
    QStringList parts;
    QString part;
    quoted = false;
    for (const QChar c : line.left(colon)) {
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.append(part);
    QString name = parts.takeFirst().trimmed().toUpper();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) { // "item1.EMAIL"
        prop.group = name.left(dot);
        name = name.mid(dot + 1);
    }
    prop.name = name;
    for (const QString &p : parts)
        if (!p.trimmed().isEmpty())
            prop.params.append(p.trimmed().toUpper());
    prop.value = line.mid(colon + 1);
    return true;
}

// Physical lines into logical ones: a line beginning with a space or tab continues the one
// before; a quoted-printable line ending in "=" (a soft line break) continues with the next.
QStringList logicalLines(const QString &text)
{
    static const QRegularExpression breaks("\r\n|\n|\r");
    const QStringList physical = text.split(breaks);
    QStringList lines;
    bool softBreak = false;
    for (const QString &line : physical) {
        if (!lines.isEmpty() && softBreak) {
            lines.last().chop(1);
            lines.last() += line;
        } else if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t'))) {
            lines.last() += line.mid(1);
        } else {
            lines.append(line);
        }
        Property prop;
        softBreak = lines.last().endsWith('=') && splitProperty(lines.last(), prop)
                    && declaresQuotedPrintable(prop.params);
    }
    return lines;
}

QString decodeBytes(const QByteArray &bytes, const QString &charset)
{
    const QString cs = charset.toUpper();
    if (cs == "ISO-8859-1" || cs == "LATIN1")
        return QString::fromLatin1(bytes);
    if (cs.isEmpty() || cs == "UTF-8") {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (!utf8.hasError())
            return text;
    }
    return FromWestern(bytes);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "=" and two hexadecimal digits are one byte; an "=" that is not followed by two stays as it is.
QByteArray quotedPrintableBytes(const QString &value)
{
    const QByteArray in = value.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '=' && i + 2 < in.size() && hexDigit(in[i + 1]) >= 0 && hexDigit(in[i + 2]) >= 0) {
            out.append(char(hexDigit(in[i + 1]) * 16 + hexDigit(in[i + 2])));
            i += 2;
        } else {
            out.append(in[i]);
        }
    }
    return out;
}

} // namespace

QStringList VCardLines(const VCardItems &items)
{
    const auto v = [&items](const char *name) { return itemValue(items, QString::fromLatin1(name)); };
    QStringList lines{"BEGIN:VCARD", "VERSION:2.1"};
    if (!v("Company").isEmpty())
        addLine(lines, "ORG", escaped(v("Company")));
    QStringList n{v("Name"), v("Firstname")};
    if (!v("AddrTitle").isEmpty())
        n += QStringList{{}, v("AddrTitle")};
    addLine(lines, "N", joined(n));
    addLine(lines, "FN", escaped(formattedName(items)));
    // The additional line is a post box when it says so, else the extended address.
    static const QRegularExpression postBox("postfach|p\\.?\\s*o\\.?\\s*box", QRegularExpression::CaseInsensitiveOption);
    const bool box = postBox.match(v("AddrExtra")).hasMatch();
    addLine(lines, "ADR", joined({box ? v("AddrExtra") : QString(), box ? QString() : v("AddrExtra"), v("Street"),
                                  v("City"), {}, v("Zip"), v("Country")}));
    const struct {
        const char *property, *item;
    } singles[] = {{"TEL;HOME", "TelHome"}, {"TEL;WORK", "TelWork"}, {"TEL;FAX", "Fax"},
                   {"TEL;CELL", "Mobile"},  {"EMAIL", "EMail"},      {"URL", "Url"},
                   {"BDAY", "Bday"},         {"NOTE", "Note"}};
    for (const auto &s : singles)
        if (!v(s.item).isEmpty())
            addLine(lines, QString::fromLatin1(s.property),
                    s.item == QLatin1String("Bday") ? birthdayValue(v(s.item)) : escaped(v(s.item)));
    lines.append("END:VCARD");
    return lines;
}

QByteArray VCardFileBytes(const QStringList &lines)
{
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

namespace {
// A card's bytes as text. Its lines are joined first: a writer folding by octets may break a
// line inside a character's UTF-8 bytes. The joining looks at ASCII only, so it runs on the
// bytes read as Latin-1, one character a byte.
QString decodedCard(const QByteArray &bytes)
{
    return decodeBytes(logicalLines(QString::fromLatin1(bytes)).join("\r\n").toLatin1(), {});
}
} // namespace

QString VCardTextOfBytes(const QByteArray &bytes)
{
    // Files joined from several sources mix UTF-8 and Windows-1252 cards: each card is
    // decoded on its own, from its BEGIN line (with the byte order mark of a joined file) to
    // the next.
    const QByteArray upper = bytes.toUpper();
    const QByteArray bom = "\xef\xbb\xbf";
    QString text;
    qsizetype start = 0;
    for (qsizetype at = upper.indexOf("BEGIN:VCARD", 1); at > 0; at = upper.indexOf("BEGIN:VCARD", at + 1)) {
        const qsizetype line = at >= 3 && bytes.mid(at - 3, 3) == bom ? at - 3 : at;
        if (line <= start || (bytes[line - 1] != '\n' && bytes[line - 1] != '\r'))
            continue;
        text += decodedCard(bytes.mid(start, line - start));
        start = line;
    }
    return text + decodedCard(bytes.mid(start));
}

bool HoldsVCard(const QString &text)
{
    return text.contains("BEGIN:VCARD", Qt::CaseInsensitive);
}

QList<VCardRead> ReadVCards(const QString &text)
{
    QList<VCardRead> cards;
    QList<QList<VCardProperty>> properties; // of each card
    bool open = false;
    for (const QString &line : logicalLines(text)) {
        Property prop;
        if (!splitProperty(line, prop))
            continue;
        if (prop.name == "BEGIN" && prop.value.trimmed().compare("VCARD", Qt::CaseInsensitive) == 0) {
            cards.append(VCardRead{});
            properties.append(QList<VCardProperty>());
            open = true;
        } else if (prop.name == "END" && prop.value.trimmed().compare("VCARD", Qt::CaseInsensitive) == 0) {
            if (open)
                cards.last().ended = true;
            open = false;
        } else if (open) {
            if (declaresQuotedPrintable(prop.params))
                prop.value = decodeBytes(quotedPrintableBytes(prop.value), VCardParamValue(prop.params, "CHARSET"));
            properties.last().append(prop);
        }
    }
    for (qsizetype i = 0; i < cards.size(); ++i)
        cards[i].items = VCardItemsOf(properties[i]);
    return cards;
}
