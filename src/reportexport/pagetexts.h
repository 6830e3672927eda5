#pragma once
// The texts of a prepared page as the exporters that write text (rather than draw it) need
// them: one frame per text object, and per rich-text paragraph, holding the lines as drawn,
// each with its place on the paper. A text drawn whole keeps its value and format, so a
// spreadsheet can hold the number.

#include "preparedpage.h"

namespace report {

struct TextLine {
    QString text;
    QRectF rect; // mm from the paper's top left: the line's ink from its left to its width
};

struct TextFrame {
    QRectF rect; // the object's left and width, the top of its first drawn line, its lines' height
    QList<TextLine> lines;
    QFont font;
    QColor color = Qt::black;
    HAlign align = HAlign::Left;
    QVariant value; // invalid unless the object is drawn whole
    QString format;
    QString text() const; // the lines joined with "\n"
};

// The page's texts in the order they are drawn; frames without a visible character are left
// out.
QList<TextFrame> pageTexts(const PreparedPage &page);

// The pictures inside a rich text (a letterhead's logo), each where the text's layout puts it,
// cut at the part of the text that is shown.
QList<PictureItem> richTextPictures(const RichTextItem &richText);

// Where a picture shows: its drawn area cut at its object's area.
QRectF pictureArea(const PictureItem &picture);
// The picture as PNG, scaled to at most 300 dpi of the area it fills, and its size in pixels.
QByteArray pngBytes(const PictureItem &picture);
QSize pngPixelSize(const PictureItem &picture);

} // namespace report
