#pragma once
// Prepared pages: what the layout produced, as positioned primitives in millimetres from the
// paper's top left corner. Texts keep the value they stand for and its format, so exporters can
// write real numbers; every device draws the same primitives (pagepainter).

#include "reporttemplate.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <memory>
#include <variant>

class QTextDocument;

namespace report {

struct TextStyle {
    QFont font; // point size set; measured on the layout device
    QColor color = Qt::black;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wordWrap = true;
    bool html = false;
};

struct TextItem {
    QRectF rect; // the object's area; the text is cut at it
    QString name;
    QString text; // as printed (for HTML texts: the HTML)
    QVariant value;
    QString format;
    TextStyle style;
    // The lines drawn: [firstLine, endLine) of the whole text (-1: to the end), and the bottom
    // of each of them in mm, measured from the top of the first drawn line.
    int firstLine = 0, endLine = -1;
    QList<double> lineBottoms;
    double textHeight() const { return lineBottoms.isEmpty() ? 0 : lineBottoms.last(); }
};

struct RichTextItem {
    QRectF rect;
    QString name;
    std::shared_ptr<QTextDocument> document; // laid out on the layout device in rect's width
    double clipHeight = -1;                        // mm shown from the top; -1: all of rect
};

struct PictureItem {
    QRectF rect; // where the picture is drawn (already fitted)
    QRectF clip; // the object's area
    QString name;
    QImage image;
};

struct LineItem {
    QLineF line;
    double width = 0.2;
    QColor color = Qt::black;
};

struct RectItem {
    QRectF rect;
    QColor fill; // invalid: not filled
    FrameSides frame;
};

using PageItem = std::variant<TextItem, RichTextItem, PictureItem, LineItem, RectItem>;

struct PreparedPage {
    QSizeF size; // mm
    QList<PageItem> items;
};

struct PreparedReport {
    QString name;
    QList<PreparedPage> pages;
};

} // namespace report
