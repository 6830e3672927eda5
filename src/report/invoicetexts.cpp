/*
 * Turns the invoice and company rows into the texts the print fills into its variables.
 * invoiceNumberText scans its pattern once from the left into literal runs and placeholder values,
 * then drops one separator beside each empty value. The other functions are plain joining or
 * replacing. Numbers held as doubles are written with up to 15 significant digits, so 101.0 prints
 * as 101.
 */
#include "invoicetexts.h"

#include "reportdata.h"
#include "strarray.h"
#include "textfields.h"
#include "userformats.h"

#include <QDateTime>

namespace report {

namespace {

QString text(const ReportDataset &ds, const QString &field)
{
    const QVariant v = ds.value(field);
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

} // namespace

namespace {

// A run of pattern text that only joins two placeholders ("/", " - ", " "); brackets and
// words are not.
bool isSeparator(const QString &literal)
{
    if (literal.isEmpty())
        return false;
    // Whitespace and the marks / - . , : ; | _ count as separator text; any other character makes
    // the whole run no separator.
    for (const QChar c : literal)
        if (!c.isSpace() && !QStringLiteral("/-.,:;|_").contains(c))
            return false;
    return true;
}

} // namespace

QString invoiceNumberText(QString pattern, const ReportDataset &invoice)
{
    if (pattern.isEmpty())
        pattern = "Nr. #R/#Z";
    const QString nr = text(invoice, "AuftrNr"), znr = text(invoice, "AuftrZNr");
    const QDate d = invoice.value("Datum").toDate();
    // Longest code first where one begins another; "#1" and "#2" only as written.
    const std::pair<QString, QString> codes[] = {
        {"#1", nr},
        {"#2", znr},
        {"#a", nr},
        {"#z", znr},
        {"#r", text(invoice, "Rechnung")},
        {"#jjjj", d.isValid() ? d.toString("yyyy") : QString()},
        {"#jj", d.isValid() ? d.toString("yy") : QString()},
        {"#mm", d.isValid() ? d.toString("MM") : QString()},
        {"#tt", d.isValid() ? d.toString("dd") : QString()},
        {"#m", d.isValid() ? d.toString("M") : QString()},
        {"#t", d.isValid() ? d.toString("d") : QString()}};
    // The pattern as literal runs and placeholder values, read once from the left, so a value
    // holding "#" is never read as a code.
    struct Piece {
        QString text;
        bool value;
    };
    QList<Piece> pieces;
    QString literal;
    for (qsizetype i = 0; i < pattern.size();) {
        const std::pair<QString, QString> *found = nullptr;
        if (pattern[i] == '#')
            for (const auto &code : codes) {
                // The digit codes #1 and #2 match only as written; letter codes match in either
                // case, so #R and #r are the same.
                const Qt::CaseSensitivity cs = code.first[1].isDigit() ? Qt::CaseSensitive : Qt::CaseInsensitive;
                if (QStringView(pattern).mid(i).startsWith(code.first, cs)) {
                    found = &code;
                    break;
                }
            }
        if (!found) {
            // A "#" that starts no code stays literal text.
            literal += pattern[i++];
            continue;
        }
        // Each value is preceded by the literal run before it, even an empty one, so pieces
        // alternate literal and value and end with a literal.
        pieces.append({literal, false});
        literal.clear();
        pieces.append({found->second, true});
        i += found->first.size();
    }
    pieces.append({literal, false});
    // A placeholder that gives nothing takes one separator with it, the one before it or else
    // the one after: "Nr. #R/#Z" without an additional number gives "Nr. 2024101", not
    // "Nr. 2024101/", and "#JJJJ-#Z-#R" without one "2024-101".
    QList<bool> dropped(pieces.size(), false);
    const auto dropSeparator = [&](qsizetype i) {
        if (i < 0 || i >= pieces.size() || dropped[i] || pieces[i].value || !isSeparator(pieces[i].text))
            return false;
        dropped[i] = true;
        return true;
    };
    // An empty value first tries the separator before it, and tries the one after only when that
    // one is a word, empty or already dropped.
    for (qsizetype i = 0; i < pieces.size(); ++i)
        if (pieces[i].value && pieces[i].text.isEmpty() && !dropSeparator(i - 1))
            dropSeparator(i + 1);
    QString out;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        if (!dropped[i])
            out += pieces[i].text;
    return out;
}

QString numberList(const ReportDataset &invoice)
{
    QString s = text(invoice, "AuftrNr") + "/" + text(invoice, "Rechnung") + "/" + text(invoice, "AuftrZNr");
    // Empty middle or last parts collapse: "101//7" becomes "101/7", and "101//" becomes "101/",
    // whose trailing "/" is then chopped.
    s.replace("//", "/");
    if (s.endsWith('/'))
        s.chop(1);
    return s;
}

QString addressLine(const ReportDataset &invoice)
{
    QString s = text(invoice, "Firma");
    // The comma follows only a non-empty company; the name and place fields are joined with their
    // spaces even when empty.
    if (!s.isEmpty())
        s += ", ";
    return s + text(invoice, "Name") + " " + text(invoice, "Vorname") + ", " + text(invoice, "Land") + " "
        + text(invoice, "PLZ") + " " + text(invoice, "Ort");
}

QString footerText(QString text, int page, const QDateTime &now)
{
    // The aliases are rewritten first so that the replacements below also cover them.
    text.replace("#z", "#t").replace("#s", "#p");
    text.replace("#d", now.date().toString(userFormats().shortDateFormat));
    text.replace("#t", now.time().toString(userFormats().timeFormat));
    text.replace("#p", QString::number(page));
    return text;
}

int lineCount(const QString &text)
{
    // An empty text has 0 lines; otherwise the count is the newlines plus one, so a trailing
    // newline counts an empty last line.
    return text.isEmpty() ? 0 : int(text.split('\n').size());
}

QString paramLines(const QString &param)
{
    QString out;
    for (QString line : param.split('\n')) {
        // A CR left by a CRLF line end is removed before the line is checked, and each line is
        // rejoined with LF only.
        if (line.endsWith('\r'))
            line.chop(1);
        // A line of at least four characters with ";" at index 1 or 2 is read as a parameter:
        // CutField removes the first field, and the second becomes the name before "=" with the
        // rest after it.
        if (line.size() >= 4 && (line.at(1) == ';' || line.at(2) == ';')) {
            QString rest = line;
            CutField(rest, ";");
            const QString name = CutField(rest, ";");
            line = name + "=" + rest;
        }
        // Every line, converted or not, ends in a newline, so the result ends with one too.
        out += line + "\n";
    }
    return out;
}

} // namespace report
