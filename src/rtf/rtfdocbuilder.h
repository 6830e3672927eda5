#pragma once
// Writes what the reader found into a QTextDocument: runs of formatted text, pictures,
// paragraphs with their formats, and list items gathered into lists.

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>

class QTextDocument;
class QTextList;

namespace rtf {

struct ListItem {
    bool isItem = false;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int level = 0;
};

// The list style a paragraph's marker text ("•", "1.", "a)", "iv.") stands for.
QTextListFormat::Style listStyleOfMarker(const QString &marker);

class DocumentBuilder {
public:
    explicit DocumentBuilder(QTextDocument &doc);

    void addText(const QString &text, const QTextCharFormat &format);
    // `size` in the document's units.
    void addImage(const QImage &image, const QSizeF &size, const QTextCharFormat &format);
    // Ends the current paragraph with these formats and starts the next one.
    void endParagraph(const QTextBlockFormat &block, const QTextCharFormat &blockChar, const ListItem &item);
    // Gives the last paragraph its formats (the document's end is not a paragraph mark, but a
    // paragraph mark just before it leaves no empty paragraph behind).
    void finish(const QTextBlockFormat &block, const QTextCharFormat &blockChar, const ListItem &item);

private:
    void flush();
    void applyBlock(const QTextBlockFormat &block, const QTextCharFormat &blockChar, const ListItem &item);

    QTextDocument &m_doc;
    QTextCursor m_cursor;
    QString m_pending;
    QTextCharFormat m_pendingFormat;
    bool m_blockHasContent = false;
    bool m_endedWithParagraph = false;
    int m_images = 0;
    QHash<int, QTextList *> m_lists; // open lists by level, while list items follow each other
};

} // namespace rtf
