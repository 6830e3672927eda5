/*
 * Turns each prepared page into a standalone HTML document and writes them as one per-page export.
 * pageHtml emits the page's boxes, lines and pictures in item order, then the texts pageTexts
 * finds, each as an absolutely placed div or img whose position and size box() gives in
 * millimetres. The page div takes the paper's size, and the style sheet makes every child
 * absolute, unwrapped and clipped. writeHtmlExport builds every page before commit(), so a page
 * that fails to build leaves the earlier files as they were.
 */
#include "htmlexport.h"

#include "pagetexts.h"

namespace report {

namespace {

// Two decimals and the unit, so 12.5 becomes "12.50mm"; every length in the markup goes through
// here.
QString mm(double v)
{
    return QString::number(v, 'f', 2) + "mm";
}

QString box(const QRectF &r)
{
    return QString("left:%1;top:%2;width:%3;height:%4").arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

QString colour(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// A family that is missing on the reader's side falls back to sans-serif. A font that is both
// underlined and struck out gets only the underline, since a single text-decoration value is
// written.
QString fontStyle(const QFont &f)
{
    QString s = QString("font-family:'%1',sans-serif;font-size:%2pt").arg(f.family(), QString::number(f.pointSizeF(), 'f', 1));
    if (f.bold())
        s += ";font-weight:bold";
    if (f.italic())
        s += ";font-style:italic";
    if (f.underline() || f.strikeOut())
        s += QString(";text-decoration:%1").arg(f.underline() ? "underline" : "line-through");
    return s;
}

QString alignment(HAlign a)
{
    switch (a) {
    case HAlign::Right: return "right";
    case HAlign::Center: return "center";
    case HAlign::Justify: return "justify";
    case HAlign::Left: break;
    }
    return "left";
}

QString textDiv(const TextFrame &f)
{
    QStringList lines;
    for (const TextLine &l : f.lines)
        lines.append(l.text.toHtmlEscaped());
    const double lineHeight = f.rect.height() / f.lines.size();
    return QString("<div style=\"%1;%2;line-height:%3;color:%4;text-align:%5\">%6</div>\n")
        .arg(box(f.rect), fontStyle(f.font), mm(lineHeight), colour(f.color), alignment(f.align), lines.join("<br>"));
}

QString lineDiv(const LineItem &l)
{
    const QLineF &line = l.line;
    const QString border = QString("%1 solid %2").arg(mm(l.width), colour(l.color));
    // A horizontal line becomes a div of zero height whose top border is the stroke, raised by
    // half the width so the stroke is centred on the line: y 50 and width 0.4 give top 49.80mm.
    if (qFuzzyCompare(line.y1(), line.y2()))
        return QString("<div style=\"%1;border-top:%2\"></div>\n")
            .arg(box(QRectF(std::min(line.x1(), line.x2()), line.y1() - l.width / 2, std::abs(line.dx()), 0)), border);
    if (qFuzzyCompare(line.x1(), line.x2()))
        return QString("<div style=\"%1;border-left:%2\"></div>\n")
            .arg(box(QRectF(line.x1() - l.width / 2, std::min(line.y1(), line.y2()), 0, std::abs(line.dy()))), border);
    return {}; // no slanting lines in the layouts
}

QString rectDiv(const RectItem &r)
{
    // border-box keeps the borders inside the rectangle, so the div covers exactly r.rect
    // whichever sides are framed.
    QString style = box(r.rect) + ";box-sizing:border-box";
    if (r.fill.isValid())
        style += ";background:" + colour(r.fill);
    const QString border = QString("%1 solid %2").arg(mm(r.frame.width), colour(r.frame.color));
    if (r.frame.top)
        style += ";border-top:" + border;
    if (r.frame.bottom)
        style += ";border-bottom:" + border;
    if (r.frame.left)
        style += ";border-left:" + border;
    if (r.frame.right)
        style += ";border-right:" + border;
    return QString("<div style=\"%1\"></div>\n").arg(style);
}

QString pictureImg(const PictureItem &p)
{
    // The picture is cut to its clip area, and its PNG is embedded inline, so a page file needs no
    // other file beside it.
    return QString("<img style=\"%1\" src=\"data:image/png;base64,%2\" alt=\"%3\">\n")
        .arg(box(pictureArea(p)), QString::fromLatin1(pngBytes(p).toBase64()), p.name.toHtmlEscaped());
}

QString pageHtml(const PreparedReport &report, int index, const QString &generator)
{
    const PreparedPage &page = report.pages.at(index);
    QString body;
    // Boxes and lines first, so texts stand on their fills.
    for (const PageItem &item : page.items) {
        if (const auto *r = std::get_if<RectItem>(&item))
            body += rectDiv(*r);
        else if (const auto *l = std::get_if<LineItem>(&item))
            body += lineDiv(*l);
        else if (const auto *p = std::get_if<PictureItem>(&item))
            body += pictureImg(*p);
    }
    for (const TextFrame &f : pageTexts(page))
        body += textDiv(f);
    // The title reads "<report> – <page> / <pages>", for example "Rechnung – 2 / 3". The generator
    // and title are escaped, while body is markup already built from escaped texts.
    return QString("<!DOCTYPE html>\n"
                   "<html lang=\"de\">\n<head>\n"
                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
                   "<meta name=\"generator\" content=\"%1\">\n"
                   "<title>%2</title>\n"
                   "<style>\n"
                   "body { margin: 0; padding: 8mm 0; background: #808080; }\n"
                   ".page { position: relative; margin: 0 auto; background: #ffffff; overflow: hidden; width: %3; height: %4; }\n"
                   ".page div, .page img { position: absolute; margin: 0; padding: 0; white-space: pre; overflow: hidden; }\n"
                   "</style>\n</head>\n<body>\n<div class=\"page\">\n%5</div>\n</body>\n</html>\n")
        .arg(generator.toHtmlEscaped(), QString("%1 – %2 / %3").arg(report.name).arg(index + 1).arg(report.pages.size()).toHtmlEscaped(),
             mm(page.size.width()), mm(page.size.height()), body);
}

} // namespace

void writeHtmlExport(const PreparedReport &report, const QString &fileName, const QString &generator)
{
    ExportFileSet files;
    // The file names come from addPage: page 0 is fileName itself and later pages get a suffix
    // beside it.
    for (int i = 0; i < report.pages.size(); ++i)
        files.addPage(fileName, i, pageHtml(report, i, generator).toUtf8());
    files.commit();
}

} // namespace report
