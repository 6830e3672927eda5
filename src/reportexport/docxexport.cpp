#include "docxexport.h"

#include "pagetexts.h"
#include "ziparchive.h"

namespace report {

namespace {

QString twips(double mm)
{
    return QString::number(qRound(mm / 25.4 * 1440));
}

QString emu(double mm)
{
    return QString::number(qRound64(mm * 36000));
}

QString xml(const QString &text)
{
    return text.toHtmlEscaped();
}

// A paragraph in a frame at a place on the page, of an exact size.
QString framed(const QRectF &r, const QString &more = {})
{
    return QString("<w:pPr><w:framePr w:w=\"%1\" w:h=\"%2\" w:hRule=\"exact\" w:hAnchor=\"page\" w:vAnchor=\"page\" "
                   "w:x=\"%3\" w:y=\"%4\" w:wrap=\"around\"/>%5</w:pPr>")
        .arg(twips(std::max(r.width(), 0.1)), twips(std::max(r.height(), 0.1)), twips(r.left()), twips(r.top()), more);
}

QString alignment(HAlign a)
{
    switch (a) {
    case HAlign::Right: return "right";
    case HAlign::Center: return "center";
    case HAlign::Justify: return "both";
    case HAlign::Left: break;
    }
    return "left";
}

QString textParagraph(const TextFrame &f)
{
    const double lineHeight = f.rect.height() / f.lines.size();
    const QString spacing = QString("<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"%1\" w:lineRule=\"exact\"/><w:jc w:val=\"%2\"/>")
                                .arg(twips(lineHeight), alignment(f.align));
    QString run = QString("<w:rPr><w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\"/>").arg(xml(f.font.family()));
    if (f.font.bold())
        run += "<w:b/>";
    if (f.font.italic())
        run += "<w:i/>";
    if (f.font.underline())
        run += "<w:u w:val=\"single\"/>";
    run += QString("<w:color w:val=\"%1\"/><w:sz w:val=\"%2\"/></w:rPr>")
               .arg(f.color.name().mid(1).toUpper())
               .arg(qRound(f.font.pointSizeF() * 2));
    for (qsizetype i = 0; i < f.lines.size(); ++i)
        run += (i > 0 ? "<w:br/>" : "") + QString("<w:t xml:space=\"preserve\">%1</w:t>").arg(xml(f.lines[i].text));
    return "<w:p>" + framed(withRoom(f), spacing) + "<w:r>" + run + "</w:r></w:p>\n";
}

QString pictureParagraph(const PictureItem &p, int id)
{
    const QRectF area = pictureArea(p);
    const QString cx = emu(p.rect.width()), cy = emu(p.rect.height());
    return "<w:p>" + framed(area, "<w:spacing w:before=\"0\" w:after=\"0\"/>") +
           QString("<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
                   "<wp:extent cx=\"%1\" cy=\"%2\"/><wp:docPr id=\"%3\" name=\"%4\"/>"
                   "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                   "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"%3\" name=\"image%3.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
                   "<pic:blipFill><a:blip r:embed=\"rIdImage%3\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                   "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
                   "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
                   "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>\n")
               .arg(cx, cy)
               .arg(id)
               .arg(xml(p.name.isEmpty() ? QString("Bild") : p.name));
}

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
    QList<ExportFile> media;
    QString body, imageRelations;
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        if (i > 0)
            body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>\n";
        for (const PageItem &item : report.pages[i].items)
            if (const auto *p = std::get_if<PictureItem>(&item)) {
                const int id = int(media.size()) + 1;
                media.append({QString("word/media/image%1.png").arg(id), pngBytes(*p)});
                imageRelations += QString("<Relationship Id=\"rIdImage%1\" "
                                          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                                          "Target=\"media/image%1.png\"/>")
                                      .arg(id);
                body += pictureParagraph(*p, id);
            }
        for (const TextFrame &f : pageTexts(report.pages[i]))
            body += textParagraph(f);
    }
    const QSizeF paper = report.pages.isEmpty() ? QSizeF(210, 297) : report.pages.first().size;
    const QString document =
        QString("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>\n%1"
                "<w:p/><w:sectPr><w:pgSz w:w=\"%2\" w:h=\"%3\"/>"
                "<w:pgMar w:top=\"0\" w:right=\"0\" w:bottom=\"0\" w:left=\"0\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/>"
                "</w:sectPr></w:body></w:document>\n")
            .arg(body, twips(paper.width()), twips(paper.height()));
    const QString relations = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                              imageRelations + "</Relationships>\n";
    QString app;
    const QString core = properties(report, creator, &app);
    QList<ExportFile> files = {{"[Content_Types].xml", kContentTypes},
                               {"_rels/.rels", kPackageRelations},
                               {"docProps/core.xml", core.toUtf8()},
                               {"docProps/app.xml", app.toUtf8()},
                               {"word/document.xml", document.toUtf8()},
                               {"word/_rels/document.xml.rels", relations.toUtf8()}};
    return zipArchive(files + media);
}

} // namespace report
