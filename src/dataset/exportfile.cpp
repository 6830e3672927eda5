/*
 * Writes a dataset's records to a file in a form chosen from its extension. The spreadsheet forms
 * go to their own writers, while HTML, XML and delimited text pass line by line through a LineSink
 * into a LineFile, committed once every line is out. htmlTable and xmlTable write a header row of
 * titles and then one row per record through dbWalkRecords, escaping each value for their file's
 * encoding. The HTML page and the XML file also carry a comment with product code, version and
 * time stamp.
 */
#include "exportfile.h"

#include "exportlines.h"
#include "exportxls.h"
#include "exportxlsx.h"
#include "fieldlists.h"
#include "encoding.h"
#include "fieldvalues.h"
#include "linefile.h"
#include "makerinfo.h"
#include "paths.h"
#include "userformats.h"
#include "version.h"

#include <QFileInfo>
#include <algorithm>

using db::Dataset;

namespace {

QString stamp()
{
    const UserFormats &uf = userFormats();
    return Now().toString(uf.shortDateFormat + " " + uf.timeFormat);
}

QString comment()
{
    return QString("<!-- %1 / %2 / %3 -->").arg(ProductCode(), QString(KOLVANE_VERSION), stamp());
}

// The character at i (a surrogate pair read as one, i moved past it); a lone surrogate is the
// replacement character.
char32_t nextCodePoint(const QString &text, qsizetype &i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[++i]);
    // A high surrogate with no low one after it, or a lone low one, becomes U+FFFD, and i then
    // moves only one place.
    return c.isSurrogate() ? 0xFFFD : c.unicode();
}

// Every character that is not plain ASCII as a numeric reference, so the text reads the same
// in whatever code page the file is opened.
QString asciiReferences(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // nextCodePoint has already moved i onto the second half of a pair, so the loop's ++i
        // steps past the whole character.
        const char32_t c = nextCodePoint(text, i);
        if (c < 0x80)
            out += QChar(c);
        else
            out += QString("&#%1;").arg(uint(c));
    }
    return out;
}

QString htmlText(const QString &value)
{
    QString v = value.trimmed();
    // A blank value becomes a non-breaking space, so the cell still has content.
    if (v.isEmpty())
        return "&nbsp;";
    const auto plain = [](QChar c) {
        return c.unicode() < 0x80 && c != '&' && c != '<' && c != '>' && c != '"' && c != ' ' && c != '\r' && c != '\n';
    };
    // Pure ASCII with no markup character, space or line break is returned as it stands.
    if (std::all_of(v.begin(), v.end(), plain))
        return v;
    // Ampersands are escaped first, then every CR LF, lone CR or lone LF becomes CR LF before the
    // text goes to HtmlEntities and what is left above ASCII becomes a numeric reference.
    v.replace('&', "&amp;").replace("\r\n", "\n").replace('\r', '\n').replace('\n', "\r\n");
    return asciiReferences(HtmlEntities(v, 2));
}

// Text for XML 1.0 in an ISO-8859-1 file: markup characters escaped, line breaks and characters
// beyond Latin-1 as references (so each value stays on its line), characters XML forbids as
// the replacement character.
QString xmlText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        char32_t c = nextCodePoint(value, i);
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        case '\'': out += "&apos;"; continue;
        case '\n': out += "&#10;"; continue;
        case '\r': out += "&#13;"; continue;
        default: break;
        }
        // Control characters other than tab, and U+FFFE and U+FFFF, are not allowed in XML 1.0
        // text, so they become U+FFFD, which, like anything above 0xFF, is written as a reference:
        // U+20AC gives "&#8364;".
        if ((c < 0x20 && c != '\t') || c == 0xFFFE || c == 0xFFFF)
            c = 0xFFFD;
        if (c < 0x100)
            out += QChar(c);
        else
            out += QString("&#%1;").arg(uint(c));
    }
    return out;
}

// A field name as an element name: characters a name cannot hold become "_".
QString xmlName(const QString &name)
{
    QString n = name;
    // Non-ASCII letters are replaced too, so "Größe" becomes "Gr__e".
    for (QChar &c : n)
        if (!(c.isLetterOrNumber() || c == '_' || c == '-' || c == '.') || c.unicode() > 0x7F)
            c = '_';
    // A name that is empty, starts with a digit, "-" or ".", or starts with "xml" in any case gets
    // a leading underscore: "1st" gives "_1st".
    if (n.isEmpty() || !(n[0].isLetter() || n[0] == '_') || n.startsWith("xml", Qt::CaseInsensitive))
        n.prepend('_');
    return n;
}

int htmlTable(Dataset *ds, const QString &fieldList, int count, const LineSink &out)
{
    if (!ds || !ds->active())
        return 0;
    const QList<ExportColumn> columns = dbExportColumns(ds, fieldList);
    QStringList cls;
    out("<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" bordercolor=\"#C0C0C0\" width=\"100%\">");
    out(" <tr>");
    for (const ExportColumn &c : columns) {
        // Each column's type code from dbFieldType becomes the th_ and td_ class suffix, which the
        // page's .td_n and .td_b rules pick up.
        cls.append(dbFieldType(ds, c.field));
        out(QString("  <th class=\"th_%1\">%2</th>").arg(cls.last(), htmlText(c.title)));
    }
    out(" </tr>");
    int n = 0;
    // When a record throws, the table is still closed before the exception goes on, so the lines
    // written so far end in a complete table.
    try {
        n = dbWalkRecords(ds, count, [&] {
            out(" <tr>");
            for (qsizetype i = 0; i < columns.size(); ++i)
                out(QString("  <td class=\"td_%1\">%2</td>").arg(cls[i], htmlText(dbFieldText(columns[i].f))));
            out(" </tr>");
            return true;
        });
    } catch (...) {
        out("</table>");
        throw;
    }
    out("</table>");
    return n;
}

int xmlTable(Dataset *ds, const QString &fieldList, int count, const LineSink &out)
{
    if (!ds || !ds->active())
        return 0;
    const QList<ExportColumn> columns = dbExportColumns(ds, fieldList);
    QStringList cls, names;
    out(" <table>");
    out(" <tr>");
    for (const ExportColumn &c : columns) {
        cls.append(dbFieldType(ds, c.field));
        // Each value becomes an element named after its field, while the header row keeps th
        // elements holding the titles.
        names.append(xmlName(c.field));
        out(QString("  <th class=\"th_%1\">%2</th>").arg(cls.last(), xmlText(c.title)));
    }
    out(" </tr>");
    int n = 0;
    try {
        n = dbWalkRecords(ds, count, [&] {
            out(" <tr>");
            for (qsizetype i = 0; i < columns.size(); ++i)
                out(QString("  <%1 class=\"td_%2\">%3</%1>")
                        .arg(names[i], cls[i], xmlText(dbFieldText(columns[i].f).trimmed())));
            out(" </tr>");
            return true;
        });
    } catch (...) {
        out(" </table>");
        throw;
    }
    out(" </table>");
    return n;
}

// The heading of the HTML page: the dataset's name without its leading lower-case letters.
QString tableName(const Dataset *ds, const QString &fileName)
{
    QString name = ds->name();
    // "tblKunden" gives "Kunden"; a name of only lower-case letters is used up and the file's base
    // name takes its place.
    while (!name.isEmpty() && name[0].isLower())
        name.remove(0, 1);
    return name.isEmpty() ? QFileInfo(fileName).completeBaseName() : name;
}

} // namespace

QString dbExportForm(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == "xls" || ext == "xlsx")
        return ext;
    // Any non-empty leading part of "htm" matches, so "h", "ht" and "htm" do, while "html" does
    // not and falls through to "txt".
    if (!ext.isEmpty() && QString("htm").startsWith(ext))
        return "htm";
    if (!ext.isEmpty() && QString("xml").startsWith(ext))
        return "xml";
    return "txt";
}

int dbHtmlTable(Dataset *dataset, QStringList &lines, const QString &fieldList, int count)
{
    return htmlTable(dataset, fieldList, count, [&](const QString &l) { lines.append(l); });
}

int dbXmlTable(Dataset *dataset, QStringList &lines, const QString &fieldList, int count)
{
    return xmlTable(dataset, fieldList, count, [&](const QString &l) { lines.append(l); });
}

int dbExportFile(Dataset *dataset, const QString &fileName, const QString &fieldList, int count,
                 const QString &delimiter, TextEncoding encoding)
{
    if (fileName.isEmpty() || !dataset || !dataset->active())
        return 0;
    const QString path = ExpandFilePath(fileName);
    const QString form = dbExportForm(fileName);
    // Neither spreadsheet writer is given count, so both write every record.
    if (form == "xls")
        return dbExportXls(dataset, path, fieldList, 0);
    if (form == "xlsx")
        return dbExportXlsx(dataset, path, fieldList).records;
    // HTML carries only ASCII (references for the rest); XML declares and is ISO-8859-1;
    // delimited text is in the Western code page or, when asked, UTF-8.
    const LineFile::Encoding bytes = form == "xml"                                            ? LineFile::Latin1
                                     : form == "txt" && encoding == TextEncoding::Utf8WithBom ? LineFile::Utf8WithBom
                                                                                              : LineFile::Western;
    // Only the txt form can be UTF-8; a UTF-8 request for HTML or XML is not followed.
    LineFile file(path, bytes);
    const LineSink out = [&](const QString &line) { file.write(line); };
    int n = 0;
    if (form == "htm") {
        out("<!DOCTYPE html>");
        out("<html>");
        out(comment());
        out("<head>");
        out("<title>Tabelle</title>");
        out("<style>");
        out("<!--");
        out(".td_n {text-align: right}");
        out(".td_b {text-align: center}");
        out("-->");
        out("</style>");
        out("</head>");
        out("<body>");
        out("<h1>" + htmlText(tableName(dataset, fileName)) + "</h1>");
        n = htmlTable(dataset, fieldList, count, out);
        // The time stamp is written after the table, below the records.
        out("<p>" + stamp() + "</p>");
        out("</body>");
        out("</html>");
    } else if (form == "xml") {
        out("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
        out(comment());
        n = xmlTable(dataset, fieldList, count, out);
    } else {
        // A delimiter given wins; otherwise ".csv" gets ";" and every other extension, or none,
        // gets a tab.
        const QString d = !delimiter.isEmpty() ? delimiter
                          : QFileInfo(fileName).suffix().toLower() == "csv" ? QString(";")
                                                                            : QString("\t");
        // true asks dbWriteDelimited for the header row of titles.
        n = dbWriteDelimited(dataset, fieldList, true, count, d, out);
    }
    // An exception from any table writer leaves this call out, so the file is committed only after
    // every line was written.
    file.commit();
    return n;
}
