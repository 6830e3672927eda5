#include "rtfparser.h"

#include "rtfcodepage.h"

#include <QTextDocument>

namespace rtf {

// Example: a 10.5 pt default font gives 21 half-points. A font sized in pixels reports -1 points
// and falls back to 24.
Parser::Parser(QTextDocument &doc, const QFont &defaultFont, const Units &units)
    : m_builder(doc), m_defaultFont(defaultFont), m_units(units)
{
    const qreal points = defaultFont.pointSizeF();
    m_defaultHalfPoints = points > 0 ? qRound(points * 2) : 24;
    // The stack starts with this root entry; the document's own group pushes a second one.
    GroupState root;
    root.chars.halfPoints = m_defaultHalfPoints;
    m_stack.append(root);
}

void Parser::parse(const QByteArray &rtf)
{
    Tokenizer tokens(rtf, kMaxInput);
    // Parsing stops at the end of the input, at the depth limit, or when the document's group
    // closes; nothing after its closing brace is read.
    while (!m_stopped) {
        const Token t = tokens.next();
        switch (t.kind) {
        case Token::End:
            m_stopped = true;
            break;
        case Token::GroupStart:
            groupStart();
            break;
        case Token::GroupEnd:
            groupEnd();
            break;
        case Token::ControlWord:
            controlWord(t);
            break;
        case Token::ControlSymbol:
            controlSymbol(t.symbol);
            break;
        case Token::HexByte:
            if (!skipFallback())
                bytes(QByteArray(1, char(t.param)));
            break;
        case Token::Text:
            text(t.word);
            break;
        // Binary data is kept only for a picture being read, and a fallback skip consumes the
        // whole token.
        case Token::Binary:
            if (!skipFallback() && state().destination == Destination::Picture && m_picture)
                m_picture->addBinary(t.word);
            break;
        }
    }
    finish();
}

void Parser::finish()
{
    // Both the close of the document's group and the end of parse call this, and the guard makes
    // the second call do nothing.
    if (m_finished)
        return;
    m_finished = true;
    flushBytes();
    m_builder.finish(blockFormat(), charFormat(), listItem());
}

void Parser::groupStart()
{
    flushBytes();
    // A group edge cancels any remaining fallback skip and a pending \*.
    m_skip = 0;
    m_ignorable = false;
    // Past the depth limit parsing stops, and what was read so far is still finished.
    if (m_stack.size() > kMaxDepth) {
        m_stopped = true;
        return;
    }
    m_stack.append(m_stack.last());
}

void Parser::groupEnd()
{
    flushBytes();
    m_skip = 0;
    m_ignorable = false;
    // Two entries are the root and the document's group, so this "}" closes the document. An extra
    // unbalanced "}" also lands here.
    if (m_stack.size() <= 2) {
        // The document's own group ends: its last paragraph takes the formats in force here.
        finish();
        m_stopped = true;
        return;
    }
    const Destination dest = state().destination;
    // m_pictureDepth is the stack size when \pict was read, so the picture is finished when its
    // own group closes.
    if (m_picture && m_stack.size() == m_pictureDepth)
        finishPicture();
    // A last font entry that has no ";" is still stored when the table closes.
    if (dest == Destination::FontTable)
        commitFont();
    m_stack.removeLast();
    // The marker counts only once the whole \listtext or \pntext group has closed; closing an
    // inner group within it does not set the flag.
    if (dest == Destination::ListMarker && state().destination != Destination::ListMarker)
        m_hasMarker = true;
}

// Each call consumes one unit of the skip count, so one token counts as one fallback character.
bool Parser::skipFallback()
{
    if (m_skip <= 0)
        return false;
    --m_skip;
    return true;
}

void Parser::text(const QByteArray &raw)
{
    m_ignorable = false; // \* stands before a control word only
    QByteArray b = raw;
    if (m_skip > 0) {
        const qsizetype n = qMin<qsizetype>(m_skip, b.size());
        m_skip -= int(n);
        b = b.mid(n);
    }
    if (b.isEmpty())
        return;
    // In a picture, text is the hex digits of the picture data.
    if (state().destination == Destination::Picture) {
        if (m_picture)
            m_picture->addHex(b);
        return;
    }
    bytes(b);
}

void Parser::bytes(const QByteArray &b)
{
    switch (state().destination) {
    case Destination::Text:
    case Destination::ListMarker:
    case Destination::ShapeName:
        m_pendingBytes += b;
        break;
    case Destination::FontTable:
        // In the font table, ";" ends an entry; every other byte belongs to the name.
        for (char c : b) {
            if (c == ';')
                commitFont();
            else
                m_pendingBytes += c;
        }
        break;
    case Destination::ColorTable:
        // Each ";" appends one colour from the \red, \green and \blue read since the last ";".
        // With none of them given, an invalid QColor is appended, which stands for the automatic
        // colour; a missing component counts as 0. "\red255;" gives (255,0,0).
        for (char c : b) {
            if (c != ';')
                continue;
            m_colors.append(m_red < 0 && m_green < 0 && m_blue < 0
                                ? QColor()
                                : QColor(qMax(0, m_red), qMax(0, m_green), qMax(0, m_blue)));
            m_red = m_green = m_blue = -1;
        }
        break;
    default:
        break;
    }
}

void Parser::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    // Decoding here lets one code page cover all the bytes collected since the last flush.
    const QString decoded = decodeCodePage(m_pendingBytes, currentCodePage());
    m_pendingBytes.clear();
    emitText(decoded);
}

void Parser::emitText(const QString &text)
{
    GroupState &s = state();
    switch (s.destination) {
    case Destination::Text:
        // Hidden text is decoded but not added to the document.
        if (!s.chars.hidden)
            m_builder.addText(text, charFormat());
        break;
    case Destination::ListMarker:
        m_marker += text;
        break;
    case Destination::FontTable:
        m_fontName += text;
        break;
    case Destination::ShapeName:
        m_shapeName += text;
        break;
    default:
        break;
    }
}

// Flushing first moves any undecoded name bytes into m_fontName. Entries with a blank name are not
// stored, and the code page is reset for the next entry.
void Parser::commitFont()
{
    flushBytes();
    const QString name = m_fontName.trimmed();
    if (!name.isEmpty())
        m_fonts.insert(m_tableFont, FontEntry{name, m_fontCodePage});
    m_fontName.clear();
    m_fontCodePage = 0;
}

void Parser::controlSymbol(char symbol)
{
    // \* only marks the next control word; it consumes no fallback.
    if (symbol == '*') {
        m_ignorable = true;
        return;
    }
    if (skipFallback())
        return;
    const char16_t c = symbolCharacter(symbol);
    // Symbols that stand for no character, and any symbol in a skipped or picture destination, add
    // nothing.
    if (c == 0 || state().destination == Destination::Skip || state().destination == Destination::Picture)
        return;
    // Pending bytes are decoded first, so they come before the symbol.
    flushBytes();
    emitText(QString(QChar(c)));
}

void Parser::controlWord(const Token &t)
{
    // The flush comes before the word takes effect, so text read before a format change keeps the
    // old format.
    flushBytes();
    if (skipFallback())
        return;
    const WordInfo info = lookupWord(t.word);
    GroupState &s = state();
    // After \*, only \pn, \shppict and \shpinst are accepted; any other word, known or not, turns
    // the group into a skipped destination.
    if (m_ignorable) {
        m_ignorable = false;
        const bool known = info.word == Word::Pn || info.word == Word::ShpPict || info.word == Word::ShpInst;
        if (!known) {
            s.destination = Destination::Skip;
            return;
        }
    }
    // The skip is part of the group's state, so nested groups inherit it and it ends when the
    // group that set it closes.
    if (s.destination == Destination::Skip)
        return;
    // Destination words are tried first, so words such as \pict take effect in any destination
    // that is not skipped.
    if (destinationWord(info.word))
        return;

    switch (s.destination) {
    // Every control word inside a picture goes to the Picture by its raw name and parameter.
    case Destination::Picture:
        if (m_picture)
            m_picture->control(t.word, t.param);
        return;
    case Destination::ColorTable:
        // Colour components are clamped to 0..255.
        if (info.word == Word::Red)
            m_red = qBound(0, t.param, 255);
        else if (info.word == Word::Green)
            m_green = qBound(0, t.param, 255);
        else if (info.word == Word::Blue)
            m_blue = qBound(0, t.param, 255);
        return;
    case Destination::FontTable:
        // \fN starts a new entry and stores the previous one first.
        if (info.word == Word::Font) {
            commitFont();
            m_tableFont = t.param;
        } else if (info.word == Word::Charset) {
            m_fontCodePage = codePageOfCharset(t.param);
        } else if (info.word == Word::CodePage && t.param > 0) {
            m_fontCodePage = t.param;
        }
        return;
    case Destination::PnProperties:
        // The numbering belongs to the paragraph around the \pn group.
        if (const QTextListFormat::Style style = pnListStyle(info.word); style != QTextListFormat::ListStyleUndefined)
            for (qsizetype i = m_stack.size() - 1; i >= 0; --i)
                if (m_stack[i].destination != Destination::PnProperties) {
                    // The walk goes from the top of the stack down to the nearest group that is
                    // not a \pn group. The style is stored in that group's paragraph state, so it
                    // reverts when that group closes.
                    m_stack[i].para.pnStyle = style;
                    break;
                }
        return;
    default:
        break;
    }
    // These are tried in order, and the first that accepts the word ends the search. Tab positions
    // use the document's units for lengths other than indents.
    if (documentWord(info.word, t) || paragraphMark(info.word)
        || applyCharWord(s.chars, info.word, t, m_defaultHalfPoints)
        || applyParagraphWord(s.para, info.word, t, m_units.othersPerPoint))
        return;
    // Any other word, including an unknown one, is ignored.
    if (info.word == Word::Character)
        emitText(QString(QChar(info.character)));
}

// Returns true when the word was taken as a destination or as a word that only belongs around one.
bool Parser::destinationWord(Word w)
{
    GroupState &s = state();
    switch (w) {
    case Word::FontTable:
        s.destination = Destination::FontTable;
        // A new \fonttbl starts a fresh entry but keeps the fonts already read; a new \colortbl
        // replaces the colour list.
        m_fontName.clear();
        m_fontCodePage = 0;
        return true;
    case Word::ColorTable:
        s.destination = Destination::ColorTable;
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        return true;
    case Word::Pict:
        // Only one picture is read at a time, and only from body text; a nested or misplaced \pict
        // is skipped.
        if (s.destination != Destination::Text || m_picture) {
            s.destination = Destination::Skip;
            return true;
        }
        s.destination = Destination::Picture;
        m_picture = std::make_unique<Picture>();
        m_pictureDepth = m_stack.size();
        return true;
    case Word::ShpPict:
        // \shppict changes nothing itself; the \pict inside it is then read as an ordinary
        // picture.
        return true;
    // A floating picture is a shape whose property "pib" holds the \pict; it is shown where the
    // shape is anchored. The shape's fallback result (\shprslt) is skipped.
    case Word::ShpInst:
        s.destination = s.destination == Destination::Text ? Destination::Shape : Destination::Skip;
        return true;
    case Word::ShapeProperty:
        // \sp, \sn and \sv outside their context return false; no later handler takes them, so
        // they are ignored.
        if (s.destination != Destination::Shape)
            return false;
        s.destination = Destination::ShapeProperty;
        return true;
    case Word::ShapeName:
        if (s.destination != Destination::ShapeProperty)
            return false;
        s.destination = Destination::ShapeName;
        m_shapeName.clear();
        return true;
    case Word::ShapeValue:
        if (s.destination != Destination::ShapeProperty)
            return false;
        // The name is complete by now, because the \sn group's bytes are flushed into m_shapeName
        // when that group closes. Only the "pib" value is read as text, so its \pict is placed
        // where the shape is anchored.
        s.destination = m_shapeName.trimmed() == u"pib" ? Destination::Text : Destination::Skip;
        return true;
    case Word::ListText:
    case Word::PnText:
        // Marker text collects in m_marker; outside body text the marker group is skipped.
        s.destination = s.destination == Destination::Text ? Destination::ListMarker : Destination::Skip;
        m_marker.clear();
        return true;
    case Word::Pn:
        s.destination = Destination::PnProperties;
        return true;
    case Word::SkippedDestination:
        s.destination = Destination::Skip;
        return true;
    default:
        return false;
    }
}

bool Parser::documentWord(Word w, const Token &t)
{
    switch (w) {
    case Word::Ansi: m_codePage = 1252; break;
    case Word::Mac: m_codePage = 10000; break;
    case Word::Pc: m_codePage = 437; break;
    case Word::Pca: m_codePage = 850; break;
    case Word::AnsiCpg:
        if (t.param > 0)
            m_codePage = t.param;
        break;
    case Word::Deff: m_defaultFontIndex = t.param; break;
    // Kept per group, so the fallback length reverts when the group closes.
    case Word::Uc: state().unicodeSkip = qBound(0, t.param, 16); break;
    case Word::U:
        // A negative parameter wraps into 0..65535: -255 gives U+FF01.
        emitText(QString(QChar(char16_t(t.param < 0 ? t.param + 65536 : t.param))));
        // The skip count is set after the character, so it applies to the tokens that follow it.
        m_skip = state().unicodeSkip;
        break;
    default:
        return false;
    }
    return true;
}

bool Parser::paragraphMark(Word w)
{
    switch (w) {
    case Word::Par:
    // A table row ends a paragraph just like \par.
    case Word::Row: endParagraph(); break;
    case Word::Line: emitText(QString(QChar(QChar::LineSeparator))); break;
    case Word::Tab:
    // Table cells become tab-separated text.
    case Word::Cell: emitText(QStringLiteral("\t")); break;
    default: return false;
    }
    return true;
}

void Parser::endParagraph()
{
    // Paragraph marks outside body text, such as inside a list marker, are ignored.
    if (state().destination != Destination::Text)
        return;
    flushBytes();
    m_builder.endParagraph(blockFormat(), charFormat(), listItem());
    // Marker state belongs to one paragraph only.
    m_hasMarker = false;
    m_marker.clear();
}

void Parser::finishPicture()
{
    const QImage image = m_picture->image();
    // Pictures are added only while their total byte size fits m_imageBudget. A picture that does
    // not fit is dropped, but a later, smaller one may still fit.
    if (!image.isNull() && image.sizeInBytes() <= m_imageBudget) {
        m_imageBudget -= image.sizeInBytes();
        m_builder.addImage(image, m_picture->sizeInPoints(image) * m_units.othersPerPoint, charFormat());
    }
    // Resetting allows the next \pict to start a new picture.
    m_picture.reset();
}

int Parser::currentCodePage() const
{
    const GroupState &s = m_stack.last();
    // In the font table, the entry's own code page decodes its name, if the entry has one.
    if (s.destination == Destination::FontTable)
        return m_fontCodePage > 0 ? m_fontCodePage : m_codePage;
    // The run's font is used, or the \deff font when the run names none. If neither gives a code
    // page, the document's code page applies.
    const auto font = m_fonts.constFind(s.chars.font >= 0 ? s.chars.font : m_defaultFontIndex);
    if (font != m_fonts.constEnd() && font->codePage > 0)
        return font->codePage;
    return m_codePage;
}

QTextCharFormat Parser::charFormat() const
{
    const CharState &c = m_stack.last().chars;
    const auto font = m_fonts.constFind(c.font >= 0 ? c.font : m_defaultFontIndex);
    // The family comes from the font table, or from the default font when the index names no
    // entry.
    return toCharFormat(c, font != m_fonts.constEnd() ? font->name : m_defaultFont.family(), m_colors);
}

QTextBlockFormat Parser::blockFormat() const
{
    return toBlockFormat(m_stack.last().para, listItem().isItem, m_units.indentsPerPoint, m_units.othersPerPoint);
}

// Priority: marker text from \listtext or \pntext, then a \pn style, then \ls alone, which leaves
// the default disc style. The level comes from \ilvl in every case.
ListItem Parser::listItem() const
{
    const ParaState &p = m_stack.last().para;
    ListItem item;
    item.level = p.listLevel;
    if (m_hasMarker) {
        item.isItem = true;
        item.style = listStyleOfMarker(m_marker);
    } else if (p.pnStyle != QTextListFormat::ListStyleUndefined) {
        item.isItem = true;
        item.style = p.pnStyle;
    } else if (p.listOverride > 0) {
        item.isItem = true;
    }
    return item;
}

} // namespace rtf
