#pragma once
// The reader's core: walks the tokens, keeps the group state and sends text, pictures and
// paragraphs to the document builder.

#include "rtfcontrolwords.h"
#include "rtfdocbuilder.h"
#include "rtfformats.h"
#include "rtfpicture.h"
#include "rtftokenizer.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <memory>

namespace rtf {

enum class Destination {
    Text, Skip, FontTable, ColorTable, Picture, ListMarker, PnProperties,
    Shape, ShapeProperty, ShapeName, // a drawing object: only its picture (property "pib") is read
};

struct GroupState {
    Destination destination = Destination::Text;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;
};

class Parser {
public:
    static constexpr qsizetype kMaxInput = 16 * 1024 * 1024;
    static constexpr int kMaxDepth = 200;

    // The document's layout units per point. Qt takes a paragraph's left and right margins and
    // first-line indent in pixels of the layout's paint device, but scales every other length
    // (spacing, line heights, tab stops, picture sizes) from the default resolution itself.
    struct Units {
        qreal indentsPerPoint;
        qreal othersPerPoint;
    };

    Parser(QTextDocument &doc, const QFont &defaultFont, const Units &units);
    void parse(const QByteArray &rtf);

private:
    struct FontEntry {
        QString name;
        int codePage = 0;
    };

    GroupState &state() { return m_stack.last(); }
    void groupStart();
    void groupEnd();
    void finish();
    void controlWord(const Token &t);
    void controlSymbol(char symbol);
    bool destinationWord(Word w);
    bool documentWord(Word w, const Token &t);
    bool paragraphMark(Word w);
    void text(const QByteArray &raw);
    void bytes(const QByteArray &b);
    void flushBytes();
    void emitText(const QString &text);
    void commitFont();
    bool skipFallback();
    void endParagraph();
    void finishPicture();

    int currentCodePage() const;
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;
    ListItem listItem() const;

    DocumentBuilder m_builder;
    QFont m_defaultFont;
    Units m_units;
    int m_defaultHalfPoints = 24;
    QList<GroupState> m_stack;
    QHash<int, FontEntry> m_fonts;
    QList<QColor> m_colors;
    int m_defaultFontIndex = -1;
    int m_codePage = 1252;
    // The font table entry being read
    int m_tableFont = 0;
    QString m_fontName;
    int m_fontCodePage = 0;
    // The colour table entry being read
    int m_red = -1, m_green = -1, m_blue = -1;
    // \'hh bytes and 8-bit text waiting to be decoded together (multi-byte code pages)
    QByteArray m_pendingBytes;
    int m_skip = 0;           // fallback characters after \uN still to be skipped
    bool m_ignorable = false; // the last token was \*
    QString m_shapeName;      // the name of the shape property being read
    QString m_marker;         // the list marker text of the current paragraph
    bool m_hasMarker = false;
    std::unique_ptr<Picture> m_picture;
    qsizetype m_pictureDepth = 0;
    qsizetype m_imageBudget = 128 * 1024 * 1024; // bytes of decoded pictures still allowed
    bool m_stopped = false;
    bool m_finished = false;
};

} // namespace rtf
