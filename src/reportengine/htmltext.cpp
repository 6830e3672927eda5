/*
 * Turns a small HTML-like markup into plain text plus formatting ranges. parseHtmlText scans the
 * input once. A tag that applyTag accepts updates a State made of nesting counters and a colour
 * stack, ends the current run and starts a new run with the resulting format; a rejected tag is
 * copied as text. Entities are decoded by entity, line breaks become line separators, and only
 * runs with some formatting are recorded in formats.
 */
#include "htmltext.h"

#include <QColor>
#include <QHash>
#include <QRegularExpression>

namespace report {

namespace {

const QHash<QString, QChar> &namedEntities()
{
    // Names are case-sensitive: "Auml" and "auml" are separate keys.
    static const QHash<QString, QChar> e = {
        {"amp", '&'},        {"lt", '<'},          {"gt", '>'},          {"quot", '"'},        {"apos", '\''},
        {"nbsp", QChar(0xA0)}, {"auml", QChar(0xE4)}, {"ouml", QChar(0xF6)}, {"uuml", QChar(0xFC)},
        {"Auml", QChar(0xC4)}, {"Ouml", QChar(0xD6)}, {"Uuml", QChar(0xDC)}, {"szlig", QChar(0xDF)},
        {"euro", QChar(0x20AC)}, {"eacute", QChar(0xE9)}, {"egrave", QChar(0xE8)}, {"agrave", QChar(0xE0)},
        {"copy", QChar(0xA9)}, {"reg", QChar(0xAE)}, {"deg", QChar(0xB0)}, {"sect", QChar(0xA7)},
        {"ndash", QChar(0x2013)}, {"mdash", QChar(0x2014)}, {"bull", QChar(0x2022)}, {"hellip", QChar(0x2026)}};
    return e;
}

struct State {
    // Counters rather than flags, so in <b><b>x</b>y</b> the y stays bold until the second closing
    // tag. The colour stack makes the innermost <font color> win, and </font> restores the colour
    // outside it.
    int bold = 0, italic = 0, underline = 0, strike = 0;
    QList<QColor> colours;
    QTextCharFormat format() const
    {
        QTextCharFormat f;
        if (bold)
            f.setFontWeight(QFont::Bold);
        if (italic)
            f.setFontItalic(true);
        if (underline)
            f.setFontUnderline(true);
        if (strike)
            f.setFontStrikeOut(true);
        if (!colours.isEmpty())
            f.setForeground(colours.last());
        return f;
    }
    bool plain() const { return !bold && !italic && !underline && !strike && colours.isEmpty(); }
};

// Applies a known tag to the state; false for tags printed as text.
bool applyTag(const QString &tag, State &s, QString &out)
{
    static const QRegularExpression fontTag(R"(^font\s+color\s*=\s*["']?([#A-Za-z0-9]+)["']?\s*$)",
                                            QRegularExpression::CaseInsensitiveOption);
    // A tag name follows the bracket at once: "a < b" is text.
    if (tag.isEmpty() || !(tag[0].isLetter() || (tag[0] == '/' && tag.size() > 1 && tag[1].isLetter())))
        return false;
    const QString t = tag.trimmed().toLower();
    auto change = [&](int &counter, bool closing) {
        if (closing) {
            // A closing tag with nothing open is rejected, so it is printed as text.
            if (counter == 0)
                return false;
            --counter;
        } else {
            ++counter;
        }
        return true;
    };
    const bool closing = t.startsWith('/');
    const QString name = closing ? t.mid(1).trimmed() : t;
    if (name == "b" || name == "strong")
        return change(s.bold, closing);
    if (name == "i" || name == "em")
        return change(s.italic, closing);
    if (name == "u")
        return change(s.underline, closing);
    if (name == "s" || name == "strike")
        return change(s.strike, closing);
    if (!closing && (name == "br" || name == "br/" || name == "br /")) {
        out += QChar::LineSeparator;
        return true;
    }
    if (closing && name == "font") {
        if (s.colours.isEmpty())
            return false;
        s.colours.removeLast();
        return true;
    }
    // The pattern accepts a font tag whose only attribute is color, quoted or not; any other
    // attribute leaves the tag as text. QColor::fromString takes colour names and #-hex forms, and
    // a colour it cannot read is rejected.
    const QRegularExpressionMatch m = fontTag.match(tag.trimmed());
    if (!closing && m.hasMatch()) {
        const QColor c = QColor::fromString(m.captured(1));
        if (!c.isValid())
            return false;
        s.colours.append(c);
        return true;
    }
    return false;
}

// The entity at html[i] ('&'); appends its character and returns the index after it, or
// returns i when it is not an entity (the '&' is then printed).
qsizetype entity(const QString &html, qsizetype i, QString &out)
{
    const qsizetype semi = html.indexOf(';', i);
    // The ';' must come at most ten characters after the '&', so an '&' far from any ';' stays
    // text.
    if (semi < 0 || semi - i > 10)
        return i;
    const QString name = html.mid(i + 1, semi - i - 1);
    if (name.startsWith('#')) {
        bool ok = false;
        // "#x" or "#X" introduces a hex number, anything else after '#' is read as decimal. Zero,
        // values past U+10FFFF and surrogate code points are refused, which leaves the '&' as
        // text. A valid code above U+FFFF becomes a surrogate pair through fromUcs4.
        const uint code = name.startsWith("#x", Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        return semi + 1;
    }
    const auto it = namedEntities().find(name);
    if (it == namedEntities().end())
        return i;
    out += *it;
    return semi + 1;
}

} // namespace

StyledText parseHtmlText(const QString &html)
{
    StyledText r;
    State state;
    qsizetype runStart = 0;
    QTextCharFormat runFormat;
    bool runStyled = false;
    // Records the run since runStart if it was styled and not empty, then opens a new run with the
    // format of the current state. Offsets are stored as int.
    auto closeRun = [&] {
        if (runStyled && r.text.size() > runStart)
            r.formats.append({int(runStart), int(r.text.size() - runStart), runFormat});
        runStart = r.text.size();
        runFormat = state.format();
        runStyled = !state.plain();
    };
    for (qsizetype i = 0; i < html.size();) {
        const QChar c = html[i];
        if (c == '<') {
            const qsizetype end = html.indexOf('>', i);
            const qsizetype nextOpen = html.indexOf('<', i + 1);
            // A tag counts only when a '>' follows and no other '<' comes first, so in "a <b<i>"
            // the first '<' is printed and "<i>" is read as a tag.
            if (end > i && (nextOpen < 0 || nextOpen > end)) {
                // The tag is applied to a copy, so the state changes only when the tag is
                // accepted.
                State trial = state;
                QString brk;
                if (applyTag(html.mid(i + 1, end - i - 1), trial, brk)) {
                    // The line separator from <br> is appended before the run closes, so it
                    // belongs to the run before the tag.
                    r.text += brk;
                    state = trial;
                    closeRun();
                    i = end + 1;
                    continue;
                }
            }
        } else if (c == '&') {
            const qsizetype next = entity(html, i, r.text);
            if (next != i) {
                i = next;
                continue;
            }
        } else if (c == '\r') {
            ++i;
            continue;
        } else if (c == '\n') {
            r.text += QChar::LineSeparator;
            ++i;
            continue;
        }
        r.text += c;
        ++i;
    }
    // Flushes the last run.
    closeRun();
    return r;
}

} // namespace report
