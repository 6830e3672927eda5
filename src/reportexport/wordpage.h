#pragma once
// A prepared page as the word-processor exports (RTF, DOCX) place it: every text in a frame of
// its own on the page, the pictures (of picture objects and inside rich texts such as the
// letterhead) and the lines and filled boxes drawn on the page behind the texts.

#include "pagetexts.h"

namespace report {

// LibreOffice paints a text frame opaque: white over the drawings beneath it and over the frames
// placed before it. So a frame keeps clear of the other texts' letters and of the pictures, and
// takes the colour of the filled box it stands on.
struct PlacedText {
    TextFrame frame;
    // The frame's area with room to spare away from its alignment (a word processor whose
    // letters run a little wider still has room for the line), as far as nothing stands there.
    QRectF area;
    QColor background; // of the box beneath; invalid: none
};

struct DrawnLine {
    QLineF line; // mm
    double width = 0.2;
    QColor color = Qt::black;
};

struct FilledBox {
    QRectF rect; // mm
    QColor fill;
};

struct WordPage {
    QList<FilledBox> boxes;
    QList<DrawnLine> lines; // rules and the sides of framed boxes
    QList<PictureItem> pictures;
    QList<PlacedText> texts;
};

WordPage wordPage(const PreparedPage &page);

} // namespace report
