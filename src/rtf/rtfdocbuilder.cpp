/*
 * Builds a QTextDocument through one cursor that advances as it inserts. Text is held in m_pending
 * while the character format stays the same and is written in one insert when the format changes;
 * every other insertion and every block change flushes it first, so text keeps its order. A
 * paragraph's block format and list membership are applied only when the paragraph ends
 * (endParagraph) or at finish, after its text is in place. m_lists keeps lists open by level, so
 * consecutive list items join the same QTextList.
 */
#include "rtfdocbuilder.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace rtf {

// Patterns are tried in order and the first match wins. "12." or "3" gives decimal, "iv." gives
// lower roman, "b)" gives lower alpha, "o" and the circle glyphs give circle, and the listed
// square-like glyphs give square. Anything else, including "•" and an empty marker, gives disc.
// Decimal needs no punctuation, but letters need "." or ")".
QTextListFormat::Style listStyleOfMarker(const QString &marker)
{
    const QString m = marker.trimmed();
    static const QRegularExpression decimal(QStringLiteral("^\\d+[.)]?$"));
    static const QRegularExpression lowerRoman(QStringLiteral("^[ivxlc]+[.)]$"));
    static const QRegularExpression upperRoman(QStringLiteral("^[IVXLC]+[.)]$"));
    static const QRegularExpression lowerAlpha(QStringLiteral("^[a-z][.)]$"));
    static const QRegularExpression upperAlpha(QStringLiteral("^[A-Z][.)]$"));
    if (decimal.match(m).hasMatch())
        return QTextListFormat::ListDecimal;
    // A single "i." or "v." is more often the start of a roman list than the 9th or 22nd letter.
    if (lowerRoman.match(m).hasMatch())
        return QTextListFormat::ListLowerRoman;
    // Because roman is tested before alpha, "c." and "l." also become roman.
    if (upperRoman.match(m).hasMatch())
        return QTextListFormat::ListUpperRoman;
    if (lowerAlpha.match(m).hasMatch())
        return QTextListFormat::ListLowerAlpha;
    if (upperAlpha.match(m).hasMatch())
        return QTextListFormat::ListUpperAlpha;
    if (m == u"o" || m == u"\x25E6" || m == u"\x25CB")
        return QTextListFormat::ListCircle;
    if (m == u"\x25AA" || m == u"\x25A0" || m == u"\xA7" || m == u"\xF0A7")
        return QTextListFormat::ListSquare;
    return QTextListFormat::ListDisc;
}

DocumentBuilder::DocumentBuilder(QTextDocument &doc) : m_doc(doc), m_cursor(&doc) {}

void DocumentBuilder::flush()
{
    if (m_pending.isEmpty())
        return;
    m_cursor.insertText(m_pending, m_pendingFormat);
    m_pending.clear();
}

// Consecutive runs with an equal format are merged into one insertText call; an empty run changes
// nothing, not even the content flags.
void DocumentBuilder::addText(const QString &text, const QTextCharFormat &format)
{
    if (text.isEmpty())
        return;
    if (format != m_pendingFormat) {
        flush();
        m_pendingFormat = format;
    }
    m_pending += text;
    m_blockHasContent = true;
    m_endedWithParagraph = false;
}

void DocumentBuilder::addImage(const QImage &image, const QSizeF &size, const QTextCharFormat &format)
{
    flush();
    // Names count up from 1 per builder ("rtf-image-1", "rtf-image-2"). The picture is stored as a
    // document resource under that URL, and the image format refers to it by name.
    const QString name = QStringLiteral("rtf-image-%1").arg(++m_images);
    m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    // Merging the run's character format keeps properties such as vertical alignment on the
    // picture.
    f.merge(format);
    f.setName(name);
    f.setWidth(size.width());
    f.setHeight(size.height());
    m_cursor.insertImage(f);
    m_blockHasContent = true;
    m_endedWithParagraph = false;
}

void DocumentBuilder::applyBlock(const QTextBlockFormat &block, const QTextCharFormat &blockChar,
                                 const ListItem &item)
{
    // Pending text must be inserted before the block format is set, or it would land after this
    // call.
    flush();
    m_cursor.setBlockFormat(block);
    m_cursor.setBlockCharFormat(blockChar);
    // A paragraph that is not a list item closes every open list, so the next item starts a fresh
    // list.
    if (!item.isItem) {
        m_lists.clear();
        return;
    }
    // Deeper levels end when a shallower item follows; a level continues its numbering across
    // the deeper items between.
    for (auto it = m_lists.begin(); it != m_lists.end();)
        it = it.key() > item.level ? m_lists.erase(it) : std::next(it);
    // An open list at this level with the same style takes the block. Otherwise a new list
    // replaces it in m_lists. Example: items at levels 0, 1, 0 — the second level-0 item erases
    // the level-1 list and joins the first list.
    QTextList *list = m_lists.value(item.level);
    if (list && list->format().style() == item.style) {
        list->add(m_cursor.block());
        return;
    }
    QTextListFormat format;
    format.setStyle(item.style);
    // The paragraph's own left indent places the text; the marker sits just before it.
    format.setIndent(block.leftMargin() > 0 ? 0 : item.level + 1);
    // createList makes the current block the new list's first item.
    m_lists.insert(item.level, m_cursor.createList(format));
}

void DocumentBuilder::endParagraph(const QTextBlockFormat &block, const QTextCharFormat &blockChar,
                                   const ListItem &item)
{
    applyBlock(block, blockChar, item);
    // The new block starts with empty formats; its own formats arrive when it ends.
    m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    m_blockHasContent = false;
    m_endedWithParagraph = true;
}

void DocumentBuilder::finish(const QTextBlockFormat &block, const QTextCharFormat &blockChar, const ListItem &item)
{
    flush();
    // A paragraph mark just before the end left an empty block; deleting the separator before it
    // removes that block. So "a\par" at the end of a document yields one paragraph "a".
    if (m_endedWithParagraph && !m_blockHasContent) {
        m_cursor.deletePreviousChar();
        return;
    }
    // An empty trailing block that was not opened by a paragraph mark (an empty document) gets no
    // formats.
    if (m_blockHasContent)
        applyBlock(block, blockChar, item);
}

} // namespace rtf
