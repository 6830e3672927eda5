// Laying out one band instance: evaluating its objects, measuring their texts, letting growing
// objects push the ones below them and the band grow with them.

#include "layoutrun.h"
#include "reportfonts.h"
#include "richtext.h"
#include "textblock.h"
#include "valueformat.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace report {

namespace {
constexpr double kEpsilon = 0.001;
constexpr int kBackgroundTolerance = 24; // per colour channel, of 255

QByteArray bytesOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}
} // namespace

QString LayoutRun::evaluateText(const ReportObject &o, QVariant *value)
{
    const TextTemplate &t = textTemplate(o.text);
    QString text;
    for (const TextTemplate::Segment &s : t.segments()) {
        if (s.expression.isEmpty()) {
            text += s.literal;
            continue;
        }
        const QVariant v = s.expression.evaluate(*this);
        if (value && t.isSingleExpression())
            *value = v;
        text += formatValue(v, o.format, o.hideZero);
    }
    return text;
}

// Pictures and rich texts: the value of the one expression, or the text when there are several.
QVariant LayoutRun::evaluateValue(const ReportObject &o)
{
    const TextTemplate &t = textTemplate(o.text);
    if (t.isSingleExpression())
        return t.segments()[0].expression.evaluate(*this);
    return evaluateText(o, nullptr);
}

QImage LayoutRun::picture(const QVariant &value, bool transparent)
{
    QByteArray bytes = bytesOf(value);
    if (bytes.isEmpty())
        return {};
    const QByteArray key = (transparent ? "t" : "o") + bytes;
    auto it = m_pictures.constFind(key);
    if (it != m_pictures.constEnd())
        return *it;
    QImage image = QImage::fromData(bytes);
    if (!image.isNull() && transparent) {
        // The picture's background is the colour of its lower left pixel, give or take what a
        // lossy format (JPEG) made of it. The cleared pixels keep that colour, so that scaling
        // blends the picture's edge into the background instead of into black.
        image = image.convertToFormat(QImage::Format_ARGB32);
        const QRgb background = image.pixel(0, image.height() - 1);
        const QRgb clear = background & 0x00ffffff;
        auto near = [background](QRgb c) {
            return std::abs(qRed(c) - qRed(background)) <= kBackgroundTolerance &&
                   std::abs(qGreen(c) - qGreen(background)) <= kBackgroundTolerance &&
                   std::abs(qBlue(c) - qBlue(background)) <= kBackgroundTolerance;
        };
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (near(line[x]))
                    line[x] = clear;
        }
    }
    m_pictures.insert(key, image);
    return image;
}

// The letterhead comes again on every page: the same text in the same font and width is read
// and laid out once per run, and its pages share the document (drawing does not change it).
std::shared_ptr<QTextDocument> LayoutRun::richText(const QByteArray &value, const QFont &font, double widthMm)
{
    const QByteArray key = font.key().toUtf8() + '\x1f' + QByteArray::number(widthMm, 'g', 17) + '\x1f' + value;
    auto it = m_richTexts.constFind(key);
    if (it != m_richTexts.constEnd())
        return *it;
    auto doc = std::make_shared<QTextDocument>();
    loadRichText(*doc, value, font);
    doc->setTextWidth(widthMm * kDotsPerMm);
    m_richTexts.insert(key, doc);
    return doc;
}

// Texts of the same font share one QFont: it keeps the font engine it found, and prepared pages
// hold one copy of it instead of one per text.
const QFont &LayoutRun::font(const FontSpec &spec)
{
    for (const auto &[known, f] : m_fonts)
        if (known == spec)
            return f;
    m_fonts.append({spec, reportFont(spec)});
    return m_fonts.last().second;
}

namespace {
QRectF fitted(const QImage &image, const QRectF &area, PictureFit fit)
{
    if (fit == PictureFit::Stretch || image.isNull())
        return area;
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    QSizeF natural(image.width() / dpmX * 1000, image.height() / dpmY * 1000);
    if (fit == PictureFit::Aspect)
        natural.scale(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.topLeft(), natural);
}
} // namespace

namespace {
// The widest line of a text when only its line breaks end lines, mm.
double widestLine(const QString &text, TextStyle style)
{
    style.wordWrap = false;
    const TextBlock block(text, style, 0);
    double widest = 0;
    for (int i = 0; i < block.lineCount(); ++i)
        widest = std::max(widest, block.lineRect(i).width());
    return widest;
}
} // namespace

// The font of a text made smaller, in tenths of a point, until its widest line fits the width;
// never below floor points.
FontSpec LayoutRun::shrunk(const TextItem &t, FontSpec spec, double floor, double width)
{
    double widest = widestLine(t.text, t.style);
    if (widest <= width + kEpsilon)
        return spec;
    const double size = t.style.font.pointSizeF();
    // Widths grow with the size: start where the width says and correct for rounding.
    double fitted = std::max(floor, std::floor(size * width / widest * 10) / 10);
    TextStyle style = t.style;
    for (;;) {
        spec.size = fitted;
        style.font = font(spec);
        if (fitted <= floor || widestLine(t.text, style) <= width + kEpsilon)
            return spec;
        fitted = std::max(floor, fitted - 0.1);
    }
}

void LayoutRun::layoutObject(const ReportObject &o, const FontSpec &bandFont, double bandWidth,
                             QList<PageItem> &items, QList<PlacedObject> &placed)
{
    if (!rule(o.visible))
        return;
    const double x = o.rightAnchored ? bandWidth - o.w : o.x;
    QRectF rect(x, o.y, o.w, o.h);
    PlacedObject p;
    p.firstItem = items.size();
    p.top = o.y;
    p.designBottom = o.y + std::max(0.0, o.h);
    p.grows = o.grows;
    switch (o.kind) {
    case ObjectKind::Text: {
        TextItem t;
        t.name = o.name;
        t.format = o.format;
        t.text = evaluateText(o, &t.value);
        t.style.font = font(o.font.inherit(bandFont));
        t.style.color = o.color;
        t.style.align = o.align;
        t.style.valign = o.valign;
        t.style.wordWrap = o.wordWrap;
        t.style.html = o.html;
        if (o.shrink > 0)
            t.style.font = font(shrunk(t, o.font.inherit(bandFont), o.shrink, o.w));
        t.lineBottoms = TextBlock(t.text, t.style, o.w).lineBottoms();
        if (o.grows && t.textHeight() > rect.height()) {
            p.growth = t.textHeight() - rect.height();
            rect.setHeight(t.textHeight());
        }
        // A text cut at its lower edge keeps only the lines that show, so that no reader of the
        // PDF finds the hidden ones.
        while (t.lineBottoms.size() > 1 && t.lineBottoms.last() > rect.height() + kEpsilon)
            t.lineBottoms.removeLast();
        t.endLine = int(t.lineBottoms.size());
        t.rect = rect;
        items.append(std::move(t));
        break;
    }
    case ObjectKind::RichText: {
        std::shared_ptr<QTextDocument> doc = richText(bytesOf(evaluateValue(o)), font(o.font.inherit(bandFont)), o.w);
        const double height = doc->size().height() / kDotsPerMm;
        if (o.grows && height > rect.height()) {
            p.growth = height - rect.height();
            rect.setHeight(height);
        }
        items.append(RichTextItem{rect, o.name, std::move(doc), -1});
        break;
    }
    case ObjectKind::Picture: {
        const QImage image = picture(evaluateValue(o), o.transparent);
        if (!image.isNull())
            items.append(PictureItem{fitted(image, rect, o.fit), rect, o.name, image});
        break;
    }
    case ObjectKind::Line:
        p.designBottom = std::max(o.y, o.y + o.h);
        p.top = std::min(o.y, o.y + o.h);
        items.append(LineItem{QLineF(x, o.y, x + o.w, o.y + o.h), o.lineWidth, o.color});
        break;
    case ObjectKind::Rect:
        items.append(RectItem{rect, o.fill, o.frame});
        break;
    }
    if (o.kind != ObjectKind::Rect && o.frame.any())
        items.append(RectItem{rect, QColor(), o.frame});
    p.itemCount = items.size() - p.firstItem;
    placed.append(p);
}

LaidBand LayoutRun::layoutBand(const Band &band)
{
    const FontSpec bandFont = band.font.inherit(m_report.font);
    const double bandWidth = m_report.page.printableWidth();
    QList<PageItem> items;
    items.reserve(band.objects.size());
    QList<PlacedObject> placed;
    placed.reserve(band.objects.size());
    for (qsizetype i = 0; i < band.objects.size(); ++i)
        layoutObject(band.objects[i], bandFont, bandWidth, items, placed);

    // A growing band holds its growing objects and the ones they pushed; other objects may lie
    // outside it on purpose. An object is pushed down by every growing object that ends above it, by as much as that
    // one grew and was pushed itself.
    const auto above = [](const PlacedObject &a, const PlacedObject &b) { return a.top < b.top; };
    if (!std::is_sorted(placed.begin(), placed.end(), above)) // most bands are; sorting allocates
        std::stable_sort(placed.begin(), placed.end(), above);
    QList<double> shift(placed.size(), 0.0);
    for (qsizetype i = 0; i < placed.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (placed[j].growth > 0 && placed[j].top < placed[i].top - kEpsilon &&
                placed[j].designBottom <= placed[i].top + kEpsilon)
                shift[i] = std::max(shift[i], shift[j] + placed[j].growth);

    LaidBand laid;
    laid.height = band.height;
    laid.items.reserve(items.size());
    for (qsizetype i = 0; i < placed.size(); ++i) {
        for (qsizetype k = placed[i].firstItem; k < placed[i].firstItem + placed[i].itemCount; ++k) {
            PageItem &item = items[k];
            if (shift[i] > 0)
                moveItem(item, QPointF(0, shift[i]));
            if (band.grows && (shift[i] > 0 || placed[i].grows))
                laid.height = std::max(laid.height, itemBottom(item));
            laid.items.append(std::move(item));
        }
    }
    return laid;
}

} // namespace report
