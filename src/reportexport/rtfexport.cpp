#include "rtfexport.h"

#include "pagetexts.h"

namespace report {

namespace {

int twips(double mm)
{
    return qRound(mm / 25.4 * 1440);
}

// Text in RTF: ASCII as it stands (with the three special characters escaped), everything
// else as a Unicode control word with "?" for readers without Unicode.
QByteArray escaped(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += '\\' + QByteArray(1, char(u));
        else if (u == '\t')
            out += "\\tab ";
        else if (u >= 0x20 && u < 0x80)
            out += char(u);
        else if (u >= 0x20)
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    return out;
}

class RtfWriter {
public:
    QByteArray frame(const TextFrame &f)
    {
        const double lineHeight = f.rect.height() / f.lines.size();
        QByteArray out = placed(withRoom(f));
        out += f.align == HAlign::Right ? "\\qr" : f.align == HAlign::Center ? "\\qc" : f.align == HAlign::Justify ? "\\qj" : "\\ql";
        out += "\\sl-" + QByteArray::number(twips(lineHeight)) + "\\slmult0";
        out += "\\f" + QByteArray::number(fontIndex(f.font.family()));
        out += "\\fs" + QByteArray::number(qRound(f.font.pointSizeF() * 2));
        out += "\\cf" + QByteArray::number(colourIndex(f.color));
        if (f.font.bold())
            out += "\\b";
        if (f.font.italic())
            out += "\\i";
        if (f.font.underline())
            out += "\\ul";
        out += ' ';
        for (qsizetype i = 0; i < f.lines.size(); ++i)
            out += (i > 0 ? "\\line " : "") + escaped(f.lines[i].text);
        return out + "\\par}\n";
    }

    QByteArray picture(const PictureItem &p)
    {
        const QRectF area = pictureArea(p);
        const QImage png = QImage::fromData(pngBytes(p), "PNG");
        QByteArray out = placed(area) + "{\\pict\\pngblip";
        out += "\\picw" + QByteArray::number(png.width()) + "\\pich" + QByteArray::number(png.height());
        out += "\\picwgoal" + QByteArray::number(twips(p.rect.width())) + "\\pichgoal" + QByteArray::number(twips(p.rect.height()));
        out += '\n' + pngBytes(p).toHex() + "}\\par}\n";
        return out;
    }

    QByteArray head(const PreparedReport &report, const QString &creator) const
    {
        const QSizeF paper = report.pages.isEmpty() ? QSizeF(210, 297) : report.pages.first().size;
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil " + escaped(m_fonts[i]) + ";}";
        out += "}\n{\\colortbl;";
        for (const QColor &c : m_colours)
            out += QString("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue()).toLatin1();
        out += "}\n{\\info{\\title " + escaped(report.name) + "}{\\doccomm " + escaped(creator) + "}}\n";
        out += "\\paperw" + QByteArray::number(twips(paper.width())) + "\\paperh" + QByteArray::number(twips(paper.height()));
        out += "\\margl0\\margr0\\margt0\\margb0\n";
        return out;
    }

private:
    // A paragraph in a frame at a place on the page, of an exact size.
    static QByteArray placed(const QRectF &r)
    {
        return "{\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(twips(r.left())) + "\\posy" +
               QByteArray::number(twips(r.top())) + "\\absw" + QByteArray::number(std::max(1, twips(r.width()))) +
               "\\absh-" + QByteArray::number(std::max(1, twips(r.height()))) + "\\nowrap\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0";
    }

    int fontIndex(const QString &family)
    {
        if (!m_fonts.contains(family))
            m_fonts.append(family);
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
};

} // namespace

QByteArray rtfExport(const PreparedReport &report, const QString &creator)
{
    RtfWriter writer;
    QByteArray body;
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        if (i > 0)
            body += "\\pard\\plain\\page\\par\n";
        for (const PageItem &item : report.pages[i].items)
            if (const auto *p = std::get_if<PictureItem>(&item))
                body += writer.picture(*p);
        for (const TextFrame &f : pageTexts(report.pages[i]))
            body += writer.frame(f);
    }
    return writer.head(report, creator) + body + "\\pard\\plain\\par}\n";
}

} // namespace report
