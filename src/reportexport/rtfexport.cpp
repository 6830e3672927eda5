/*
 * Writes prepared pages as RTF. Each text sits in an absolutely positioned frame, and the page's
 * boxes, lines and pictures become shapes anchored on the page. One RtfWriter serves all pages:
 * while the body is built, it collects font families and colours in first-use order and numbers
 * the shapes. Only after that is head called, so the font and colour tables it writes hold every
 * index the body used. The paper size comes from the first page.
 */
#include "rtfexport.h"

#include "rtfencode.h"
#include "wordpage.h"

namespace report {

namespace {

// Millimetres to twips, at 1440 to the inch: 10 mm gives 566.9, rounded to 567.
int twips(double mm)
{
    return qRound(mm / 25.4 * 1440);
}

class RtfWriter {
public:
    QByteArray frame(const PlacedText &placedText)
    {
        const TextFrame &f = placedText.frame;
        // Every line gets the same exact height, the frame's height shared out: 3 lines over 12 mm
        // get 4 mm, 227 twips, each. The negative \sl value asks for exactly that spacing rather
        // than at least it.
        const double lineHeight = f.rect.height() / f.lines.size();
        QByteArray out = placed(placedText.area);
        out += f.align == HAlign::Right ? "\\qr" : f.align == HAlign::Center ? "\\qc" : f.align == HAlign::Justify ? "\\qj" : "\\ql";
        out += "\\sl-" + QByteArray::number(twips(lineHeight)) + "\\slmult0";
        out += "\\f" + QByteArray::number(fontIndex(f.font.family()));
        out += "\\fs" + QByteArray::number(qRound(f.font.pointSizeF() * 2));
        out += "\\cf" + QByteArray::number(colourIndex(f.color));
        if (placedText.background.isValid())
            out += "\\cbpat" + QByteArray::number(colourIndex(placedText.background));
        if (f.font.bold())
            out += "\\b";
        if (f.font.italic())
            out += "\\i";
        if (f.font.underline())
            out += "\\ul";
        // The space ends the last control word, so the text that follows is not read as part of
        // it.
        out += ' ';
        for (qsizetype i = 0; i < f.lines.size(); ++i)
            out += (i > 0 ? "\\line " : "") + rtf::encodeText(f.lines[i].text);
        return out + "\\par}\n";
    }

    // The page's boxes and lines behind its texts and its pictures, as shapes anchored on the
    // page, in a paragraph of their own.
    QByteArray shapes(const WordPage &page)
    {
        QByteArray out;
        for (const FilledBox &b : page.boxes)
            out += shape(b.rect, 1, true, properties({{"fFilled", "1"}, {"fillColor", colour(b.fill)}, {"fLine", "0"}}));
        for (const DrawnLine &l : page.lines) {
            const QLineF &line = l.line;
            // The shape's box is normalized and loses the line's direction. A line rising from
            // left to right (dx and dy of opposite sign), such as (10,20) to (30,5), is therefore
            // drawn flipped vertically. Horizontal and vertical lines are never flipped.
            const bool flip = (line.dx() < 0) != (line.dy() < 0) && line.dx() != 0 && line.dy() != 0;
            out += shape(QRectF(line.p1(), line.p2()).normalized(), 20, true,
                         properties({{"fFilled", "0"},
                                     {"lineColor", colour(l.color)},
                                     {"lineWidth", QByteArray::number(qRound(l.width * 36000))},
                                     {"fFlipV", flip ? "1" : "0"}}));
        }
        for (const PictureItem &p : page.pictures) {
            const QByteArray png = pngBytes(p);
            const QSize pixels = pngPixelSize(p);
            // picw and pich give the PNG's size in pixels, and picwgoal and pichgoal the size it
            // is shown at, in twips. The PNG bytes follow as hex digits.
            const QByteArray pict = "{\\pict\\pngblip\\picw" + QByteArray::number(pixels.width()) + "\\pich" +
                                    QByteArray::number(pixels.height()) + "\\picwgoal" + QByteArray::number(twips(p.rect.width())) +
                                    "\\pichgoal" + QByteArray::number(twips(p.rect.height())) + "\n" + png.toHex() + "}";
            // Pictures are the only shapes placed in front of the text; boxes and lines go behind
            // it.
            out += shape(p.rect, 75, false, properties({{"fLine", "0"}, {"pib", pict}}));
        }
        // A page with nothing but text adds no paragraph. Otherwise the anchoring paragraph gets a
        // 1-point font (\fs2 counts half points), so it takes little height.
        return out.isEmpty() ? out : "{\\pard\\plain\\fs2 " + out + "\\par}\n";
    }

    QByteArray head(const PreparedReport &report, const QString &creator) const
    {
        // With no pages, the paper falls back to 210 × 297 mm. Later pages of another size still
        // get the first page's paper.
        const QSizeF paper = report.pages.isEmpty() ? QSizeF(210, 297) : report.pages.first().size;
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl";
        // Font numbers are the list positions that fontIndex handed out, and \deff0 makes the
        // first family used the default.
        for (qsizetype i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil " + rtf::encodeText(m_fonts[i]) + ";}";
        // The colour table starts with an empty entry, which is why colourIndex adds one.
        out += "}\n{\\colortbl;";
        for (const QColor &c : m_colours)
            out += QString("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue()).toLatin1();
        out += "}\n{\\info{\\title " + rtf::encodeText(report.name) + "}{\\doccomm " + rtf::encodeText(creator) + "}}\n";
        out += "\\paperw" + QByteArray::number(twips(paper.width())) + "\\paperh" + QByteArray::number(twips(paper.height()));
        out += "\\margl0\\margr0\\margt0\\margb0\n";
        return out;
    }

private:
    static QByteArray colour(const QColor &c)
    {
        // Packs red into the low byte, then green, then blue: pure red gives 255, pure blue
        // 16711680.
        return QByteArray::number(c.red() + c.green() * 256 + c.blue() * 65536);
    }

    static QByteArray properties(const QList<std::pair<const char *, QByteArray>> &values)
    {
        QByteArray out;
        for (const auto &[name, value] : values)
            out += QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
        return out;
    }

    // A shape placed on the page (not wrapping any text), behind the text or in front of it.
    QByteArray shape(const QRectF &r, int type, bool behind, const QByteArray &more)
    {
        // Each shape takes the next number as its z-order and id. The count runs across all pages
        // because one writer is shared.
        const int z = m_shapes++;
        return "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twips(r.left())) + "\\shptop" +
               QByteArray::number(twips(r.top())) + "\\shpright" + QByteArray::number(twips(r.right())) + "\\shpbottom" +
               QByteArray::number(twips(r.bottom())) + "\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpfblwtxt" +
               (behind ? "1" : "0") + "\\shpz" + QByteArray::number(z) + "\\shplid" + QByteArray::number(1025 + z) +
               properties({{"shapeType", QByteArray::number(type)}}) + more + "}}\n";
    }

    // A paragraph in a frame at a place on the page, of an exact size.
    static QByteArray placed(const QRectF &r)
    {
        // The negative \absh fixes the frame's height exactly. Width and height are kept at one
        // twip or more, so an empty area never gives a zero-sized frame.
        return "{\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(twips(r.left())) + "\\posy" +
               QByteArray::number(twips(r.top())) + "\\absw" + QByteArray::number(std::max(1, twips(r.width()))) +
               "\\absh-" + QByteArray::number(std::max(1, twips(r.height()))) + "\\nowrap\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0";
    }

    int fontIndex(const QString &family)
    {
        if (!m_fonts.contains(family))
            m_fonts.append(family);
        // Families are matched by their exact name, so each one gets a single table entry however
        // often it is used.
        return int(m_fonts.indexOf(family));
    }

    int colourIndex(const QColor &colour)
    {
        if (!m_colours.contains(colour))
            m_colours.append(colour);
        return int(m_colours.indexOf(colour)) + 1;
    }

    QStringList m_fonts;
    QList<QColor> m_colours;
    int m_shapes = 0;
};

} // namespace

QByteArray rtfExport(const PreparedReport &report, const QString &creator)
{
    RtfWriter writer;
    QByteArray body;
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        if (i > 0)
            body += "\\pard\\plain\\page\\par\n";
        const WordPage page = wordPage(report.pages[i]);
        body += writer.shapes(page);
        for (const PlacedText &t : page.texts)
            body += writer.frame(t);
    }
    // The head is put in front only now, once the tables are complete. The last empty paragraph
    // and brace close the document.
    return writer.head(report, creator) + body + "\\pard\\plain\\par}\n";
}

} // namespace report
