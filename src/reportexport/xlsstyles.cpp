/*
 * Collects, while the sheet's cells are written, the fonts, custom number formats, palette colours
 * and cell formats (XF records) those cells need, and later writes them out as the workbook's
 * global records. Each kind is stored only once and numbered the way the format numbers it.
 * cellFormat is the entry point: it resolves a frame's font and number format, turns the cell's
 * edges and fill into palette indices, and packs everything into XF bytes that also serve as the
 * lookup key. records() writes only what has been collected, so it must come after the last
 * cellFormat call.
 */
#include "xlsstyles.h"

#include "xlsrecords.h"

#include <algorithm>

namespace report {

namespace {

// Record types, and the first number for custom number formats; numbers below 164 name built-in
// formats.
constexpr int kFont = 0x0031, kFormat = 0x041E, kXf = 0x00E0, kStyle = 0x0293, kPalette = 0x0092;
constexpr int kFirstCustomFormat = 164;
// Palette entries are addressed from index 8 onward, and a custom palette holds 56 of them.
constexpr int kFirstColor = 8, kPaletteSize = 56;
// The colour index meaning automatic, used by the four default fonts.
constexpr int kAutomaticColor = 0x7FFF;
// Font 4 does not exist in this format: the fifth FONT record is font 5.
constexpr int kFirstOwnFont = 5;

// A text as this format's records store it: its length, whether its characters take two bytes,
// the characters.
QByteArray unicodeText(const QString &text, int lengthBytes)
{
    QByteArray b;
    lengthBytes == 1 ? xls::put8(b, int(text.size())) : xls::put16(b, int(text.size()));
    xls::put8(b, 1);
    for (QChar c : text)
        xls::put16(b, c.unicode());
    return b;
}

QByteArray fontRecord(const QString &family, double points, bool bold, bool italic, int color)
{
    // The height is stored in twentieths of a point and rounded, so 10.5 points becomes 210;
    // weight 700 marks bold and 400 normal.
    QByteArray d;
    xls::put16(d, int(points * 20 + 0.5));
    xls::put16(d, italic ? 0x0002 : 0);
    xls::put16(d, color);
    xls::put16(d, bold ? 700 : 400);
    xls::put16(d, 0); // no super- or subscript
    xls::put8(d, 0);  // not underlined
    xls::put8(d, 0);  // family
    xls::put8(d, 1);  // character set: the default
    xls::put8(d, 0);
    // The name is cut to 255 characters because its length is stored in a single byte.
    d += unicodeText(family.left(255), 1);
    return xls::record(kFont, d);
}

// Maps widths to line style codes: 0.3 mm gives 1, 0.5 mm gives 2, 1.0 mm gives 5, and a width of
// zero or less gives no line.
int lineStyle(const CellEdge &edge)
{
    if (edge.widthMm <= 0)
        return 0;
    return edge.widthMm < 0.4 ? 1 : edge.widthMm < 0.8 ? 2 : 5; // thin, medium, thick
}

// A cell format: font, number format, alignment, borders and fill, in the order of the record.
QByteArray xfData(int font, int format, bool style, int alignment)
{
    // These are the first ten bytes of an XF; every caller appends the ten bytes of borders and
    // fill.
    QByteArray d;
    xls::put16(d, font);
    xls::put16(d, format);
    xls::put16(d, style ? 0xFFF5 : 0x0001); // locked; a style has no parent
    xls::put8(d, alignment);
    xls::put8(d, 0); // not rotated
    xls::put8(d, 0);
    xls::put8(d, style ? 0 : 0xFC); // a cell's own font, format, alignment, borders and fill
    return d;
}

} // namespace

int XlsStyles::color(const QColor &c)
{
    // Alpha is masked off, so colours that differ only in transparency share one palette entry.
    const QRgb rgb = c.rgb() & 0xFFFFFF;
    qsizetype at = m_colors.indexOf(rgb);
    // A new colour takes the next slot while fewer than 56 are used.
    if (at < 0 && m_colors.size() < kPaletteSize) {
        m_colors.append(rgb);
        at = m_colors.size() - 1;
    }
    if (at < 0) { // the palette is full: the nearest colour in it
        const auto distance = [rgb](QRgb other) {
            const int r = qRed(rgb) - qRed(other), g = qGreen(rgb) - qGreen(other), b = qBlue(rgb) - qBlue(other);
            return r * r + g * g + b * b;
        };
        // Once the palette is full, the stored entry with the smallest squared RGB distance is
        // used: (250,0,0) against a stored (255,0,0) has distance 25.
        at = std::min_element(m_colors.cbegin(), m_colors.cend(),
                              [&](QRgb a, QRgb b) { return distance(a) < distance(b); }) - m_colors.cbegin();
    }
    // Stored positions are offset by 8, so the first entry is index 8 and the second is 9.
    return kFirstColor + int(at);
}

int XlsStyles::font(const TextFrame &frame)
{
    const QFont &f = frame.font;
    // The key includes the text colour, so the same face in two colours yields two FONT records.
    const QString key = QString("%1|%2|%3|%4|%5").arg(f.family()).arg(f.pointSizeF()).arg(f.bold()).arg(f.italic())
                            .arg(frame.color.rgb());
    if (const auto it = m_fontIndex.constFind(key); it != m_fontIndex.cend())
        return *it;
    // A size that is not positive, as pointSizeF reports for a font set in pixels, falls back to
    // 10 points.
    m_fonts.append(fontRecord(f.family(), f.pointSizeF() > 0 ? f.pointSizeF() : 10, f.bold(), f.italic(), color(frame.color)));
    // The first collected font gets index 5 and the second 6, because index 4 is skipped after the
    // four default fonts.
    const int index = kFirstOwnFont + int(m_fonts.size()) - 1;
    m_fontIndex.insert(key, index);
    return index;
}

int XlsStyles::numberFormat(const QString &format)
{
    // Empty or "General" maps to built-in format 0; any other text is stored once and numbered
    // from 164 in order of first use.
    if (format.isEmpty() || format == "General")
        return 0;
    qsizetype at = m_numberFormats.indexOf(format);
    if (at < 0) {
        m_numberFormats.append(format);
        at = m_numberFormats.size() - 1;
    }
    return kFirstCustomFormat + int(at);
}

int XlsStyles::cellFormat(const TextFrame *frame, const QString &format, const CellLook &look)
{
    int alignment = 0; // general, top
    if (frame) {
        // Horizontal codes are 1 left, 2 centre and 3 right, with the vertical field left at 0
        // (top); a frame with more than one line also sets the wrap bit.
        alignment = frame->align == HAlign::Right ? 3 : frame->align == HAlign::Center ? 2 : 1;
        if (frame->lines.size() > 1)
            alignment |= 0x08; // wrapped
    }
    // A cell without a frame uses font 0, the first default font.
    QByteArray d = xfData(frame ? font(*frame) : 0, numberFormat(format), false, alignment);
    const auto colorOf = [this](const CellEdge &e) { return lineStyle(e) ? color(e.color) : 0; };
    // The first border word holds the styles of left, right, top and bottom in four-bit fields,
    // then the palette indices of the left and right colours at bits 16 and 23; an edge without a
    // line gets colour 0.
    xls::put32(d, quint32(lineStyle(look.left)) | quint32(lineStyle(look.right)) << 4 | quint32(lineStyle(look.top)) << 8 |
                      quint32(lineStyle(look.bottom)) << 12 | quint32(colorOf(look.left)) << 16 |
                      quint32(colorOf(look.right)) << 23);
    const bool filled = look.fill.isValid();
    // The second word holds the top and bottom colours at bits 0 and 7, and pattern 1 (solid) at
    // bit 26 when a fill is set.
    xls::put32(d, quint32(colorOf(look.top)) | quint32(colorOf(look.bottom)) << 7 | quint32(filled ? 1 : 0) << 26);
    // The foreground is the fill's palette index, or 0x40 when there is no fill; the background is
    // 0x41, from bit 7 on.
    xls::put16(d, (filled ? color(look.fill) : 0x40) | 0x41 << 7);
    // The whole record is the key, so cells that match in font, number format, alignment, borders
    // and fill share one XF.
    if (const auto it = m_cellFormatIndex.constFind(d); it != m_cellFormatIndex.cend())
        return *it;
    m_cellFormats.append(d);
    // Numbering continues after the 15 style XFs and the default XF 15, so the first collected
    // format is 16.
    const int index = kDefaultFormat + int(m_cellFormats.size());
    m_cellFormatIndex.insert(d, index);
    return index;
}

QByteArray XlsStyles::records() const
{
    QByteArray out;
    // The four default fonts take indices 0 to 3; font 0 is the one xfData uses for frameless
    // cells and styles.
    for (int i = 0; i < 4; ++i)
        out += fontRecord("Arial", 10, false, false, kAutomaticColor);
    for (const QByteArray &f : m_fonts)
        out += f;
    for (qsizetype i = 0; i < m_numberFormats.size(); ++i) {
        QByteArray d;
        xls::put16(d, kFirstCustomFormat + int(i));
        d += unicodeText(m_numberFormats[i], 2);
        out += xls::record(kFormat, d);
    }
    // Fifteen style formats and the default cell format, which every workbook begins with.
    QByteArray plain;
    xls::put32(plain, 0);
    xls::put32(plain, 0);
    xls::put16(plain, 0x40 | 0x41 << 7);
    // XFs 0 to 14 are style formats and XF 15 is the default cell format; the collected ones
    // follow in the order cellFormat numbered them.
    for (int i = 0; i < kDefaultFormat; ++i)
        out += xls::record(kXf, xfData(0, 0, true, 0x20) + plain);
    out += xls::record(kXf, xfData(0, 0, false, 0x20) + plain);
    for (const QByteArray &xf : m_cellFormats)
        out += xls::record(kXf, xf);
    QByteArray normal;
    xls::put16(normal, 0x8000); // the built-in style "Normal" on format 0
    xls::put8(normal, 0);
    xls::put8(normal, 0xFF);
    out += xls::record(kStyle, normal);
    // The palette is written only when some colour was used, and any of the 56 slots left unused
    // are padded with white.
    if (!m_colors.isEmpty()) {
        QByteArray palette;
        xls::put16(palette, kPaletteSize);
        for (int i = 0; i < kPaletteSize; ++i) {
            const QRgb c = i < m_colors.size() ? m_colors[i] : 0xFFFFFF;
            xls::put8(palette, qRed(c));
            xls::put8(palette, qGreen(c));
            xls::put8(palette, qBlue(c));
            xls::put8(palette, 0);
        }
        out += xls::record(kPalette, palette);
    }
    return out;
}

} // namespace report
