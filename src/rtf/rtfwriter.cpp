/*
 * Writes a QTextDocument as RTF for the reader in this directory to load back. Writer walks the
 * blocks once and builds the body first, because the font and colour tables grow as fragments are
 * met. write() then joins the header, the font table, the colour table and the body. Lengths use
 * the same two scales as loading: paragraph indents come from the layout's paint device, while
 * spacing and pixel font sizes come from the default resolution.
 */
#include "rtfwriter.h"

#include "rtfencode.h"
#include "rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace {

// qRound rounds half away from zero, so 269.5 gives "270".
QByteArray number(qreal v) { return QByteArray::number(qRound(v)); }

class Writer {
public:
    explicit Writer(const QTextDocument &doc) : m_doc(doc)
    {
        const QPaintDevice *device = doc.documentLayout()->paintDevice();
        m_othersPerPoint = rtfLayoutUnitsPerPoint();
        m_indentsPerPoint = device ? device->logicalDpiX() / 72.0 : m_othersPerPoint;
        m_defaultFont = doc.defaultFont();
        // The default family is always entry 0, so \deff0, the \f0 of list markers and fragments
        // without a family all refer to it.
        m_fonts.append(m_defaultFont.family());
    }

    QByteArray write()
    {
        QByteArray body;
        const QTextBlock last = m_doc.lastBlock();
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
            body += block(b);
            // The reader ends the document's last paragraph itself; a paragraph mark there would
            // only be written for an empty last paragraph, which it would otherwise drop.
            if (b != last || (b.length() <= 1 && b != m_doc.begin()))
                body += "\\par\n";
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + rtf::encodeText(m_fonts[i]) + ";}";
        // The empty entry before the first ';' is the automatic colour, which is why colorIndex
        // counts from 1.
        out += "}\n{\\colortbl;";
        for (const QColor &c : m_colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                   + QByteArray::number(c.blue()) + ';';
        out += "}\n" + body + "}\n";
        return out;
    }

private:
    int fontIndex(const QString &family)
    {
        qsizetype i = m_fonts.indexOf(family);
        if (i < 0) {
            m_fonts.append(family);
            i = m_fonts.size() - 1;
        }
        return int(i);
    }

    int colorIndex(const QColor &color)
    {
        const QColor c = color.toRgb();
        // Alpha is dropped and colours are matched by red, green and blue only, so two alphas of
        // one colour share an entry.
        qsizetype i = m_colors.indexOf(QColor(c.red(), c.green(), c.blue()));
        if (i < 0) {
            m_colors.append(QColor(c.red(), c.green(), c.blue()));
            i = m_colors.size() - 1;
        }
        return int(i) + 1; // entry 0 is the automatic colour
    }

    // For example, 24 indent units at 1.333 units per point are 18 points, or 360 twips.
    QByteArray twips(qreal indentUnits) const { return number(indentUnits / m_indentsPerPoint * 20); }

    // The size is taken from the first source that is set and positive: the format's point size,
    // its pixel size converted, the default font's point size, then its pixel size.
    qreal pointSize(const QTextCharFormat &f) const
    {
        if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
            return f.fontPointSize();
        if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
            return f.intProperty(QTextFormat::FontPixelSize) / m_othersPerPoint;
        if (m_defaultFont.pointSizeF() > 0)
            return m_defaultFont.pointSizeF();
        return m_defaultFont.pixelSize() / m_othersPerPoint;
    }

    QByteArray charFormat(const QTextCharFormat &f)
    {
        QStringList families = f.fontFamilies().toStringList();
        QByteArray out = "\\f" + QByteArray::number(families.isEmpty() ? 0 : fontIndex(families.first()));
        // \fs takes half-points, so 10.5 pt is written as \fs21.
        out += "\\fs" + number(pointSize(f) * 2);
        if (f.fontWeight() >= QFont::DemiBold)
            out += "\\b";
        if (f.fontItalic())
            out += "\\i";
        if (f.fontUnderline())
            out += "\\ul";
        if (f.fontStrikeOut())
            out += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        // Colours are written only for explicit brushes; otherwise the reader keeps its default
        // colour.
        if (f.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colorIndex(f.foreground().color()));
        if (f.background().style() != Qt::NoBrush)
            out += "\\highlight" + QByteArray::number(colorIndex(f.background().color()));
        return out;
    }

    QByteArray image(const QTextImageFormat &f)
    {
        const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
        QSizeF size;
        // A size is passed only when both width and height are set, converted from layout units to
        // points; otherwise the size is left empty.
        if (f.width() > 0 && f.height() > 0)
            size = QSizeF(f.width(), f.height()) / m_othersPerPoint;
        return rtf::encodePicture(resource, size);
    }

    QByteArray listMarker(const QTextBlock &b)
    {
        const QTextList *list = b.textList();
        const QTextListFormat::Style style = list->format().style();
        // An undefined style is written as a bullet.
        const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
                            || style == QTextListFormat::ListSquare || style == QTextListFormat::ListStyleUndefined;
        QByteArray kind = "\\pnlvlblt";
        QByteArray marker = "\\'95";
        if (!bullet) {
            switch (style) {
            case QTextListFormat::ListLowerAlpha: kind = "\\pnlvlbody\\pnlcltr"; break;
            case QTextListFormat::ListUpperAlpha: kind = "\\pnlvlbody\\pnucltr"; break;
            case QTextListFormat::ListLowerRoman: kind = "\\pnlvlbody\\pnlcrm"; break;
            case QTextListFormat::ListUpperRoman: kind = "\\pnlvlbody\\pnucrm"; break;
            default: kind = "\\pnlvlbody\\pndec"; break;
            }
            // Numbered markers carry the list's own text for this item, such as "3.".
            marker = rtf::encodeText(list->itemText(b));
        }
        QByteArray out = "{\\pntext\\f0 " + marker + "\\tab}{\\*\\pn" + kind + "\\pnf0\\pnindent0";
        out += bullet ? "{\\pntxtb\\'95}}" : "\\pnstart1{\\pntxta .}}";
        return out;
    }

    QByteArray block(const QTextBlock &b)
    {
        const QTextBlockFormat f = b.blockFormat();
        QByteArray out = "\\pard\\plain";
        const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            out += "\\qc";
        else if (align & Qt::AlignJustify)
            out += "\\qj";
        else if (align & Qt::AlignRight)
            out += "\\qr";
        else
            out += "\\ql";
        qreal left = f.leftMargin();
        qreal first = f.textIndent();
        if (const QTextList *list = b.textList()) {
            // The item's text starts after the list's indentation; the marker hangs before it.
            left += list->format().indent() * m_doc.indentWidth();
            // The marker hangs at most 18 points before the text and never left of the margin; for
            // example, a left of 40 units at 1.333 units per point gives a first-line indent of
            // -24.
            first = -qMin(left, 18 * m_indentsPerPoint);
        }
        out += "\\li" + twips(left) + "\\ri" + twips(f.rightMargin()) + "\\fi" + twips(first);
        // Spacing is written only when positive, in twips at the default-resolution scale.
        if (f.topMargin() > 0)
            out += "\\sb" + number(f.topMargin() / m_othersPerPoint * 20);
        if (f.bottomMargin() > 0)
            out += "\\sa" + number(f.bottomMargin() / m_othersPerPoint * 20);
        out += ' ';
        if (b.textList())
            out += listMarker(b);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat cf = frag.charFormat();
            // Each fragment gets its own group, so its formatting does not carry over into the
            // next one.
            out += '{' + charFormat(cf);
            if (cf.isImageFormat()) {
                out += ' ';
                // An image fragment can span several characters, and each one writes the picture
                // again.
                for (qsizetype i = 0; i < frag.length(); ++i)
                    out += image(cf.toImageFormat());
            } else {
                const QByteArray text = rtf::encodeText(frag.text());
                // The space ends the preceding control word; text that starts with an escape needs
                // none.
                if (!text.startsWith('\\'))
                    out += ' ';
                out += text;
            }
            out += '}';
        }
        return out;
    }

    const QTextDocument &m_doc;
    qreal m_indentsPerPoint = 1;
    qreal m_othersPerPoint = 1;
    QFont m_defaultFont;
    QStringList m_fonts;
    QList<QColor> m_colors;
};

} // namespace

QByteArray saveRtf(const QTextDocument &doc)
{
    // Each call uses a new Writer, so the font and colour tables start out fresh.
    return Writer(doc).write();
}
