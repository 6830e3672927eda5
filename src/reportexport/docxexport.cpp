/*
 * Writes a prepared report as a Word .docx package. Each page is first passed through wordPage;
 * its boxes, lines and pictures then go as page-anchored drawings into one paragraph of their own,
 * and each placed text becomes a paragraph in a frame of exact size positioned from the paper's
 * top left. A page-break paragraph separates consecutive pages. Media gathers the picture files
 * and their relationships while the drawings are written, and lastId numbers the drawings across
 * the whole document. docxExport finally puts the document, its relations, the properties and the
 * fixed package parts into one zip archive.
 */
#include "docxexport.h"

#include "wordpage.h"
#include "ziparchive.h"

namespace report {

namespace {

QString twips(double mm)
{
    // 1440 twips to the inch: 10 mm give 567.
    return QString::number(qRound(mm / 25.4 * 1440));
}

QString emu(double mm)
{
    // 36 000 EMU to the millimetre: 10 mm give 360 000.
    return QString::number(qRound64(mm * 36000));
}

// Escaped, without the characters XML 1.0 does not allow (control characters pasted from
// elsewhere, half a character): Word refuses a document that holds them.
QString xml(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is kept whole and the index steps over its second half; a half without
        // its partner is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean += c;
            clean += text.at(++i);
        } else if (!c.isSurrogate() && (c.unicode() >= 0x20 || c == '\t' || c == '\n' || c == '\r') &&
                   c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) {
            clean += c;
        }
    }
    // Escaping comes after filtering, so the entities it adds are never filtered.
    return clean.toHtmlEscaped();
}

// A paragraph in a frame at a place on the page, of an exact size.
QString framed(const QRectF &r, const QString &more = {})
{
    // At least 0.1 mm each way so an empty area still makes a frame. The exact rule fixes the
    // height, and the page anchors measure x and y from the paper's edge; more goes inside pPr
    // after the frame.
    return QString("<w:pPr><w:framePr w:w=\"%1\" w:h=\"%2\" w:hRule=\"exact\" w:hAnchor=\"page\" w:vAnchor=\"page\" "
                   "w:x=\"%3\" w:y=\"%4\" w:wrap=\"none\"/>%5</w:pPr>")
        .arg(twips(std::max(r.width(), 0.1)), twips(std::max(r.height(), 0.1)), twips(r.left()), twips(r.top()), more);
}

QString alignment(HAlign a)
{
    // Justify maps to Word's "both"; Left leaves the switch for the shared "left".
    switch (a) {
    case HAlign::Right: return "right";
    case HAlign::Center: return "center";
    case HAlign::Justify: return "both";
    case HAlign::Left: break;
    }
    return "left";
}

QString textParagraph(const PlacedText &placed)
{
    const TextFrame &f = placed.frame;
    // The frame's height is shared evenly among its lines, set as an exact line height: a 12 mm
    // frame of three lines gives 4 mm, 227 twips.
    const double lineHeight = f.rect.height() / f.lines.size();
    QString spacing = QString("<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"%1\" w:lineRule=\"exact\"/><w:jc w:val=\"%2\"/>")
                          .arg(twips(lineHeight), alignment(f.align));
    // Shading comes before the spacing and alignment; colours are written as six upper-case hex
    // digits without the '#'.
    if (placed.background.isValid())
        spacing = QString("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%1\"/>").arg(placed.background.name().mid(1).toUpper()) +
                  spacing;
    QString run = QString("<w:rPr><w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\"/>").arg(xml(f.font.family()));
    if (f.font.bold())
        run += "<w:b/>";
    if (f.font.italic())
        run += "<w:i/>";
    if (f.font.underline())
        run += "<w:u w:val=\"single\"/>";
    // Word counts font sizes in half points: 10.5 pt gives 21.
    run += QString("<w:color w:val=\"%1\"/><w:sz w:val=\"%2\"/></w:rPr>")
               .arg(f.color.name().mid(1).toUpper())
               .arg(qRound(f.font.pointSizeF() * 2));
    // All lines go into one run separated by breaks; preserving space keeps leading and trailing
    // blanks.
    for (qsizetype i = 0; i < f.lines.size(); ++i)
        run += (i > 0 ? "<w:br/>" : "") + QString("<w:t xml:space=\"preserve\">%1</w:t>").arg(xml(f.lines[i].text));
    // The frame is placed at the text's area, not at the frame's own rectangle.
    return "<w:p>" + framed(placed.area, spacing) + "<w:r>" + run + "</w:r></w:p>\n";
}

// A drawing anchored on the page, wrapping no text, behind the texts or in front of them.
QString anchored(const QRectF &r, int id, bool behind, const QString &name, const QString &graphic)
{
    // The id serves both as the drawing's id and as its stacking height, so drawings written later
    // lie above earlier ones; behind puts the drawing behind the text. Position and extent are in
    // EMU from the page's top left.
    return QString("<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" "
                   "relativeHeight=\"%1\" behindDoc=\"%2\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
                   "<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"page\"><wp:posOffset>%3</wp:posOffset></wp:positionH>"
                   "<wp:positionV relativeFrom=\"page\"><wp:posOffset>%4</wp:posOffset></wp:positionV>"
                   "<wp:extent cx=\"%5\" cy=\"%6\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/>"
                   "<wp:docPr id=\"%7\" name=\"%8\"/><wp:cNvGraphicFramePr/><a:graphic>%9</a:graphic></wp:anchor></w:drawing></w:r>")
        .arg(id)
        .arg(behind ? 1 : 0)
        .arg(emu(r.left()), emu(r.top()), emu(r.width()), emu(r.height()))
        .arg(id)
        .arg(xml(name), graphic);
}

QString solid(const QColor &c)
{
    return QString("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>").arg(c.name().mid(1).toUpper());
}

QString shape(const QString &geometry, bool flipV, const QRectF &r, const QString &look)
{
    // The shape's extent equals the anchor's, and flipV mirrors the preset shape vertically.
    return QString("<a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp>"
                   "<wps:cNvSpPr/><wps:spPr><a:xfrm%1><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%2\" cy=\"%3\"/></a:xfrm>"
                   "<a:prstGeom prst=\"%4\"><a:avLst/></a:prstGeom>%5</wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData>")
        .arg(flipV ? " flipV=\"1\"" : "", emu(r.width()), emu(r.height()), geometry, look);
}

QString picture(const PictureItem &p, int id)
{
    // The image's name and its relationship id rIdImage<id> must match the numbers Media::add
    // gives.
    return QString("<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                   "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"%1\" name=\"image%1.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
                   "<pic:blipFill><a:blip r:embed=\"rIdImage%1\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                   "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%2\" cy=\"%3\"/></a:xfrm>"
                   "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>")
        .arg(id)
        .arg(emu(p.rect.width()), emu(p.rect.height()));
}

// The package's pictures and the document's relations to them.
struct Media {
    QList<ExportFile> files;
    QString relations;
    int add(const PictureItem &p)
    {
        // Ids start at 1 and follow the order in which pictures are added; each picture gets its
        // own file, even when the same image is added again.
        const int id = int(files.size()) + 1;
        files.append({QString("word/media/image%1.png").arg(id), pngBytes(p)});
        relations += QString("<Relationship Id=\"rIdImage%1\" "
                             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                             "Target=\"media/image%1.png\"/>")
                         .arg(id);
        return id;
    }
};

// The page's boxes and lines behind its texts and its pictures, in a paragraph of their own.
QString drawings(const WordPage &page, Media &media, int &lastId)
{
    // Boxes first, then lines, both behind the text, then pictures in front of it.
    QString runs;
    for (const FilledBox &b : page.boxes)
        runs += anchored(b.rect, ++lastId, true, "Fläche", shape("rect", false, b.rect, solid(b.fill) + "<a:ln><a:noFill/></a:ln>"));
    for (const DrawnLine &l : page.lines) {
        // A line is drawn inside its bounding rectangle. The flip is needed only when x and y
        // change in opposite directions, for example from bottom left to top right; horizontal and
        // vertical lines are never flipped.
        const QRectF r = QRectF(l.line.p1(), l.line.p2()).normalized();
        const bool flipV = (l.line.dx() < 0) != (l.line.dy() < 0) && l.line.dx() != 0 && l.line.dy() != 0;
        const QString look = QString("<a:noFill/><a:ln w=\"%1\">%2</a:ln>").arg(emu(l.width), solid(l.color));
        runs += anchored(r, ++lastId, true, "Linie", shape("line", flipV, r, look));
    }
    for (const PictureItem &p : page.pictures) {
        const int image = media.add(p);
        runs += anchored(p.rect, ++lastId, false, p.name.isEmpty() ? QString("Bild") : p.name, picture(p, image));
    }
    // A page with nothing drawn gets no paragraph at all.
    if (runs.isEmpty())
        return runs;
    // An exact line height of 20 twentieths of a point keeps the carrying paragraph about 1 pt
    // high.
    return "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/></w:pPr>" + runs +
           "</w:p>\n";
}

// The png default covers every image added by Media; the overrides name the three XML parts
// written below.
const char *const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "<Override PartName=\"/docProps/app.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
    "</Types>\n";

const char *const kPackageRelations =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
    "Target=\"docProps/core.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" "
    "Target=\"docProps/app.xml\"/>"
    "</Relationships>\n";

// Returns the core properties and writes the application properties through app; the creator
// appears in both, and the report's name is the title.
QString properties(const PreparedReport &report, const QString &creator, QString *app)
{
    *app = QString("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
                   "<Application>%1</Application></Properties>\n")
               .arg(xml(creator));
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                   "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>%1</dc:title><dc:creator>%2</dc:creator>"
                   "</cp:coreProperties>\n")
        .arg(xml(report.name), xml(creator));
}

} // namespace

QByteArray docxExport(const PreparedReport &report, const QString &creator)
{
    Media media;
    QString body;
    int lastId = 0;
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        // The break stands between pages, never before the first one.
        if (i > 0)
            body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>\n";
        const WordPage page = wordPage(report.pages[i]);
        body += drawings(page, media, lastId);
        for (const PlacedText &t : page.texts)
            body += textParagraph(t);
    }
    // One section for the whole document, sized like the first page, or A4 when there are no
    // pages.
    const QSizeF paper = report.pages.isEmpty() ? QSizeF(210, 297) : report.pages.first().size;
    // Zero margins, and a last empty paragraph before the section's properties.
    const QString document =
        QString("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
                "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><w:body>\n%1"
                "<w:p/><w:sectPr><w:pgSz w:w=\"%2\" w:h=\"%3\"/>"
                "<w:pgMar w:top=\"0\" w:right=\"0\" w:bottom=\"0\" w:left=\"0\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/>"
                "</w:sectPr></w:body></w:document>\n")
            .arg(body, twips(paper.width()), twips(paper.height()));
    // The document's relations are only its images.
    const QString relations = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                              media.relations + "</Relationships>\n";
    QString app;
    const QString core = properties(report, creator, &app);
    QList<ExportFile> files = {{"[Content_Types].xml", kContentTypes},
                               {"_rels/.rels", kPackageRelations},
                               {"docProps/core.xml", core.toUtf8()},
                               {"docProps/app.xml", app.toUtf8()},
                               {"word/document.xml", document.toUtf8()},
                               {"word/_rels/document.xml.rels", relations.toUtf8()}};
    // The picture files follow the fixed parts in the archive.
    return zipArchive(files + media.files);
}

} // namespace report
