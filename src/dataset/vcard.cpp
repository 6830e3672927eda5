#include "vcard.h"

#include "codepages.h"
#include "dates.h"

#include <QDate>
#include <QHash>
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

// ---- reading -------------------------------------------------------------------------------

struct Property {
    QString name;         // upper case, without its group
    QStringList params;   // upper case, as written ("TYPE=HOME,WORK", "QUOTED-PRINTABLE")
    QString value;        // raw, after unfolding
};

bool declaresQuotedPrintable(const QStringList &params)
{
    for (const QString &p : params)
        if (p == "QUOTED-PRINTABLE" || p == "ENCODING=QUOTED-PRINTABLE")
            return true;
    return false;
}

QString paramValue(const QStringList &params, const QString &name)
{
    for (const QString &p : params)
        if (p.startsWith(name + '='))
            return p.mid(name.size() + 1).remove('"');
    return {};
}

// The words of the parameters: "TYPE=\"work,voice\"" gives WORK and VOICE.
QStringList paramWords(const QStringList &params)
{
    static const QRegularExpression separators("[=,\"]");
    QStringList words;
    for (const QString &p : params)
        words += p.split(separators, Qt::SkipEmptyParts);
    return words;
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
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1); // "item1.EMAIL"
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

// Components split at ";" that is not escaped, then unescaped.
QStringList components(const QString &value)
{
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            const QChar n = value[++i];
            part += (n == 'n' || n == 'N') ? QChar('\n') : n;
        } else if (c == ';') {
            parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.append(part);
    return parts;
}

QString unescaped(const QString &value)
{
    // A text value is one component: an unescaped ";" stays part of it.
    return components(value).join(';');
}

// "1970-01-31", "19700131" (a time after "T" ignored), "--01-31" or "--0131" for a birthday
// without a year (kept in 1904, a leap year, so the 29th of February survives); else the
// user's date format and the other forms of ParseDate. Empty when unreadable.
QString birthday(const QString &value)
{
    const QString v = value.trimmed().section('T', 0, 0);
    static const QRegularExpression full("^(\\d{4})-?(\\d{2})-?(\\d{2})$");
    static const QRegularExpression noYear("^--(\\d{2})-?(\\d{2})$");
    QDate date;
    if (const auto m = full.match(v); m.hasMatch())
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (const auto n = noYear.match(v); n.hasMatch())
        date = QDate(1904, n.captured(1).toInt(), n.captured(2).toInt());
    else
        date = ParseDate(v);
    return date.isValid() ? date.toString("yyyy-MM-dd") : QString();
}

QString telephoneItem(const QStringList &params)
{
    const QStringList words = paramWords(params);
    for (const auto &[word, item] : {std::pair{"HOME", "TelHome"}, std::pair{"WORK", "TelWork"},
                                     std::pair{"CELL", "Mobile"}, std::pair{"FAX", "Fax"}})
        if (words.contains(QLatin1String(word)))
            return QString::fromLatin1(item);
    return {};
}

void take(VCardItems &items, const QString &item, const QString &value)
{
    if (!value.trimmed().isEmpty())
        items.append({item, value});
}

void readProperty(const Property &prop, VCardItems &items)
{
    QString value = prop.value;
    if (declaresQuotedPrintable(prop.params))
        value = decodeBytes(quotedPrintableBytes(value), paramValue(prop.params, "CHARSET"));
    const QStringList c = components(value);
    const auto at = [&c](int i) { return i < c.size() ? c[i] : QString(); };
    if (prop.name == "ORG") {
        take(items, "Company", at(0));
    } else if (prop.name == "N") {
        take(items, "Name", at(0));
        take(items, "Firstname", at(1));
        take(items, "AddrTitle", at(3));
    } else if (prop.name == "ADR") {
        const char *names[] = {"Street", "City", "State", "Zip", "Country"};
        for (int i = 0; i < 5; ++i)
            take(items, names[i], at(i + 2));
    } else if (prop.name == "TEL") {
        const QString item = telephoneItem(prop.params);
        QString number = unescaped(value);
        if (number.startsWith("tel:", Qt::CaseInsensitive))
            number = number.mid(4); // a version 4.0 URI
        if (!item.isEmpty())
            take(items, item, number);
    } else if (prop.name == "EMAIL") {
        take(items, "EMail", unescaped(value));
    } else if (prop.name == "URL") {
        take(items, "Url", unescaped(value));
    } else if (prop.name == "NOTE") {
        take(items, "Note", unescaped(value));
    } else if (prop.name == "BDAY") {
        take(items, "Bday", birthday(unescaped(value)));
    }
}
} // namespace

QStringList VCardLines(const VCardItems &items)
{
    const auto v = [&items](const char *name) { return itemValue(items, QString::fromLatin1(name)); };
    QStringList lines{"BEGIN:VCARD", "VERSION:2.1"};
    if (!v("Company").isEmpty())
        addLine(lines, "ORG", escaped(v("Company")));
    addLine(lines, "N", joined({v("Name"), v("Firstname")}));
    addLine(lines, "ADR", joined({{}, {}, v("Street"), v("City"), {}, v("Zip"), v("Country")}));
    const struct {
        const char *property, *item;
    } singles[] = {{"TEL;HOME", "TelHome"}, {"TEL;WORK", "TelWork"}, {"TEL;FAX", "Fax"},
                   {"TEL;CELL", "Mobile"},  {"EMAIL", "EMail"},      {"URL", "Url"},
                   {"BDAY", "Bday"},         {"NOTE", "Note"}};
    for (const auto &s : singles)
        if (!v(s.item).isEmpty())
            addLine(lines, QString::fromLatin1(s.property), escaped(v(s.item)));
    lines.append("END:VCARD");
    return lines;
}

QByteArray VCardFileBytes(const QStringList &lines)
{
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

QString VCardTextOfBytes(const QByteArray &bytes)
{
    return decodeBytes(bytes, {});
}

bool HoldsVCard(const QString &text)
{
    return text.contains("BEGIN:VCARD", Qt::CaseInsensitive);
}

QList<VCardRead> ReadVCards(const QString &text)
{
    QList<VCardRead> cards;
    bool open = false;
    for (const QString &line : logicalLines(text)) {
        Property prop;
        if (!splitProperty(line, prop))
            continue;
        if (prop.name == "BEGIN" && prop.value.trimmed().compare("VCARD", Qt::CaseInsensitive) == 0) {
            cards.append(VCardRead{});
            open = true;
        } else if (prop.name == "END" && prop.value.trimmed().compare("VCARD", Qt::CaseInsensitive) == 0) {
            if (open)
                cards.last().ended = true;
            open = false;
        } else if (open) {
            readProperty(prop, cards.last().items);
        }
    }
    return cards;
}
