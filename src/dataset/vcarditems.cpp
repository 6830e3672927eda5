// From the properties of one card to its items. A card may hold several telephones, e-mail
// addresses, postal addresses and web addresses where a record has one field for each: the
// preferred one fills the field, the others are written into the notes, so nothing is lost.
#include "vcardproperty.h"

#include "dates.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {
constexpr int kNoPreference = 101; // PREF ranks 1 (most preferred) to 100

// Which field a telephone line belongs to. A fax or a line that carries no voice (a pager,
// a modem) never takes a voice telephone's field.
enum class Line { Fax, Mobile, Work, Home, Voice, NoVoice };

// A line that may fill a field, or else goes to the notes as "Kind (label): shown".
struct Candidate {
    QStringList parts; // the value; an address's seven components
    QString kind;      // "Telefon", "E-Mail", ...
    QString label;     // "privat", "geschäftlich", the card's own label, or empty
    int rank = kNoPreference;
    Line line = Line::Voice; // telephones only
};
using Candidates = QList<Candidate>;

// The words of the parameters: "TYPE=\"work,voice\"" gives WORK and VOICE.
QStringList paramWords(const QStringList &params)
{
    static const QRegularExpression separators("[=,\"]");
    QStringList words;
    for (const QString &p : params)
        words += p.split(separators, Qt::SkipEmptyParts);
    return words;
}

// "PREF=2" (4.0) ranks 2; "PREF" or "TYPE=pref" (2.1, 3.0) ranks 1; none ranks last.
int preference(const QStringList &params)
{
    bool ok = false;
    const int rank = VCardParamValue(params, "PREF").toInt(&ok);
    if (ok && rank >= 1 && rank <= 100)
        return rank;
    return paramWords(params).contains("PREF") ? 1 : kNoPreference;
}

// The card's own label ("item1.X-ABLabel:Lager"; Apple's "_$!<Other>!$_" gives "Other"),
// else the type words a reader needs to tell the lines apart.
QString labelOf(const QStringList &words, const QString &ownLabel)
{
    if (!ownLabel.trimmed().isEmpty())
        return QString(ownLabel).remove("_$!<").remove(">!$_").trimmed();
    static const QList<std::pair<QString, QString>> named = {
        {"HOME", "privat"},      {"WORK", "geschäftlich"}, {"PAGER", "Pager"}, {"VIDEO", "Video"},
        {"MODEM", "Modem"},      {"BBS", "Mailbox"},       {"CAR", "Auto"},    {"TEXTPHONE", "Texttelefon"},
        {"TEXT", "Textnachricht"}, {"ISDN", "ISDN"},       {"OTHER", "andere"}};
    QStringList labels;
    for (const auto &[word, label] : named)
        if (words.contains(word))
            labels.append(label);
    return labels.join(", ");
}

QString noteLine(const Candidate &c)
{
    QString shown = c.parts.value(0);
    if (c.parts.size() == 7) { // post box; extended; street; locality; region; code; country
        QStringList pieces;
        for (const QString &p : {c.parts[1], c.parts[0], c.parts[2], (c.parts[5] + ' ' + c.parts[3]).trimmed(),
                                 c.parts[4], c.parts[6]})
            if (!p.trimmed().isEmpty())
                pieces.append(p.trimmed());
        shown = pieces.join(", ");
    }
    return c.kind + (c.label.isEmpty() ? QString() : " (" + c.label + ")") + ": " + shown;
}

// Sorted by preference, the first kept; in a card's order where none is preferred.
Candidates byPreference(Candidates list)
{
    std::stable_sort(list.begin(), list.end(), [](const Candidate &a, const Candidate &b) { return a.rank < b.rank; });
    return list;
}

Line lineOf(const QStringList &words)
{
    const auto has = [&words](const char *w) { return words.contains(QLatin1String(w)); };
    if (has("FAX"))
        return Line::Fax;
    if (has("CELL") || has("IPHONE") || has("PCS"))
        return Line::Mobile;
    if (!has("VOICE") && (has("PAGER") || has("MODEM") || has("BBS") || has("VIDEO") || has("TEXTPHONE") || has("TEXT")))
        return Line::NoVoice;
    if (has("WORK") && !has("HOME"))
        return Line::Work;
    if (has("HOME") && !has("WORK"))
        return Line::Home;
    return Line::Voice;
}

// "1970-01-31" (also "19700131", a time after "T" ignored), "--02-03" for a birthday without
// a year ("--0203", "--02-03", Apple's "1604-02-03" with X-APPLE-OMIT-YEAR=1604), else the
// text as it stands: the record decides what it can keep of it.
QString birthday(const QString &value, const QStringList &params)
{
    const QString v = value.trimmed().section('T', 0, 0);
    static const QRegularExpression full("^(\\d{4})-?(\\d{2})-?(\\d{2})$");
    static const QRegularExpression noYear("^--(\\d{2})-?(\\d{2})$");
    int y = 0, m = 0, d = 0;
    if (const auto f = full.match(v); f.hasMatch()) {
        y = f.captured(1).toInt();
        m = f.captured(2).toInt();
        d = f.captured(3).toInt();
        if (VCardParamValue(params, "X-APPLE-OMIT-YEAR") == f.captured(1))
            y = 0;
    } else if (const auto n = noYear.match(v); n.hasMatch()) {
        m = n.captured(1).toInt();
        d = n.captured(2).toInt();
    } else if (const QDate date = ParseDate(v); date.isValid()) {
        return date.toString("yyyy-MM-dd");
    } else {
        return value.trimmed();
    }
    if (y == 0) // 2000 is a leap year: the 29th of February is a birthday too
        return QDate(2000, m, d).isValid() ? QDate(2000, m, d).toString("--MM-dd") : value.trimmed();
    return QDate(y, m, d).isValid() ? QDate(y, m, d).toString("yyyy-MM-dd") : value.trimmed();
}

QString unescaped(const QString &value)
{
    return VCardComponents(value).join(';'); // a text value is one component
}

// A name of a card that has no N: the last word the name, the words before it the first
// name, leading words with a point ("Dr.", "Prof.") the title.
void splitFormattedName(const QString &fn, QString &title, QString &first, QString &name)
{
    QStringList words = fn.simplified().split(' ', Qt::SkipEmptyParts);
    QStringList titles;
    while (words.size() > 1 && words.first().endsWith('.'))
        titles.append(words.takeFirst());
    if (words.isEmpty())
        return;
    name = words.takeLast();
    first = words.join(' ');
    if (title.isEmpty())
        title = titles.join(' ');
}

struct CardParts {
    QString company, name, first, title, fn;
    QStringList notes;
    Candidates phones, mails, urls, addresses;
    QString bday;
};

void collect(const VCardProperty &p, const QString &ownLabel, CardParts &card)
{
    const QStringList c = VCardComponents(p.value);
    const QStringList words = paramWords(p.params);
    const auto candidate = [&](const QStringList &parts, const QString &kind) {
        return Candidate{parts, kind, labelOf(words, ownLabel), preference(p.params)};
    };
    if (p.name == "ORG" && card.company.isEmpty()) {
        card.company = c.value(0);
    } else if (p.name == "N" && card.name.isEmpty() && card.first.isEmpty()) {
        card.name = c.value(0).trimmed();
        card.first = c.value(1).trimmed();
        card.title = c.value(3).split(',', Qt::SkipEmptyParts).join(' ').trimmed(); // "Prof.,Dr."
    } else if (p.name == "FN") {
        card.fn = unescaped(p.value).trimmed();
    } else if (p.name == "TEL") {
        QString number = unescaped(p.value).trimmed();
        if (number.startsWith("tel:", Qt::CaseInsensitive)) { // a version 4.0 URI
            const QStringList uri = number.mid(4).split(';');
            number = uri.first();
            for (const QString &param : uri.mid(1))
                if (param.startsWith("ext=", Qt::CaseInsensitive))
                    number += '-' + param.mid(4); // the extension as it is written here: "4711-102"
        }
        const Line line = lineOf(words);
        const QString kind = line == Line::Fax ? "Fax" : line == Line::Mobile ? "Mobil" : "Telefon";
        Candidate t = candidate({number}, kind);
        t.line = line;
        card.phones.append(t);
    } else if (p.name == "EMAIL") {
        card.mails.append(candidate({unescaped(p.value).trimmed()}, "E-Mail"));
    } else if (p.name == "URL") {
        card.urls.append(candidate({unescaped(p.value).trimmed()}, "Internet"));
    } else if (p.name == "ADR") {
        QStringList parts = c.mid(0, 7);
        while (parts.size() < 7)
            parts.append(QString());
        card.addresses.append(candidate(parts, "Adresse"));
    } else if (p.name == "NOTE") {
        card.notes.append(unescaped(p.value));
    } else if (p.name == "BDAY" && card.bday.isEmpty()) {
        card.bday = birthday(unescaped(p.value), p.params);
    }
}

// The postal address's post box and extended part, for the record's additional line.
QString additionalLine(const QStringList &adr)
{
    QString box = adr[0].trimmed();
    static const QRegularExpression digits("^\\d[\\d ]*$");
    if (digits.match(box).hasMatch())
        box = "Postfach " + box;
    QStringList lines;
    for (const QString &p : {adr[1].trimmed(), box})
        if (!p.isEmpty())
            lines.append(p);
    return lines.join(", ");
}

void take(VCardItems &items, const QString &item, const QString &value)
{
    if (!value.trimmed().isEmpty())
        items.append({item, value});
}
} // namespace

QString VCardParamValue(const QStringList &params, const QString &name)
{
    for (const QString &p : params)
        if (p.startsWith(name + '='))
            return p.mid(name.size() + 1).remove('"');
    return {};
}

QStringList VCardComponents(const QString &value)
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

VCardItems VCardItemsOf(const QList<VCardProperty> &properties)
{
    QHash<QString, QString> labels; // group -> the card's own label of its lines
    for (const VCardProperty &p : properties)
        if (p.name == "X-ABLABEL" && !p.group.isEmpty())
            labels.insert(p.group, unescaped(p.value));
    CardParts card;
    for (const VCardProperty &p : properties)
        collect(p, p.group.isEmpty() ? QString() : labels.value(p.group), card);

    QStringList kept; // lines no field takes, for the notes
    const auto first = [&kept](const Candidates &list) {
        const Candidates sorted = byPreference(list);
        for (qsizetype i = 1; i < sorted.size(); ++i)
            kept.append(noteLine(sorted[i]));
        return sorted.isEmpty() ? Candidate{} : sorted.first();
    };

    QList<Candidates> lines(int(Line::NoVoice) + 1);
    for (const Candidate &t : card.phones)
        lines[int(t.line)].append(t);
    const QString fax = first(lines[int(Line::Fax)]).parts.value(0);
    const QString mobile = first(lines[int(Line::Mobile)]).parts.value(0);
    QString work = first(lines[int(Line::Work)]).parts.value(0);
    QString home = first(lines[int(Line::Home)]).parts.value(0);
    for (const Candidate &t : byPreference(lines[int(Line::Voice)])) {
        QString &empty = work.isEmpty() ? work : home;
        if (empty.isEmpty())
            empty = t.parts.value(0);
        else
            kept.append(noteLine(t));
    }
    for (const Candidate &t : lines[int(Line::NoVoice)])
        kept.append(noteLine(t));

    const QString mail = first(card.mails).parts.value(0);
    const QString url = first(card.urls).parts.value(0);
    const QStringList adr = first(card.addresses).parts;

    if (card.name.isEmpty() && card.first.isEmpty() && !card.fn.isEmpty()
        && card.fn.compare(card.company.trimmed(), Qt::CaseInsensitive) != 0)
        splitFormattedName(card.fn, card.title, card.first, card.name);

    QStringList notes = card.notes;
    notes += kept;

    VCardItems items;
    take(items, "Company", card.company);
    take(items, "Name", card.name);
    take(items, "Firstname", card.first);
    take(items, "AddrTitle", card.title);
    if (adr.size() == 7) {
        take(items, "AddrExtra", additionalLine(adr));
        take(items, "Street", adr[2]);
        take(items, "City", adr[3]);
        take(items, "State", adr[4]);
        take(items, "Zip", adr[5]);
        take(items, "Country", adr[6]);
    }
    take(items, "TelHome", home);
    take(items, "TelWork", work);
    take(items, "Mobile", mobile);
    take(items, "Fax", fax);
    take(items, "EMail", mail);
    take(items, "Url", url);
    take(items, "Bday", card.bday);
    take(items, "Note", notes.join('\n'));
    return items;
}
