/*
 * Maps a file's extension to a writer and builds the save dialog's filter from the same table, so
 * the dialog offers exactly the formats exportPages accepts. Each entry pairs a filter text, its
 * extensions and a writer. exportPages lower-cases the file's suffix, finds the first entry that
 * lists it and calls that entry's writer with the pages, the PDF information and the file name.
 * Only the PDF writer takes the whole info; the others use its creator or nothing.
 */
#include "reportexport.h"

#include "docxexport.h"
#include "errors.h"
#include "exportfiles.h"
#include "htmlexport.h"
#include "imageexport.h"
#include "svgexport.h"
#include "rtfexport.h"
#include "textexport.h"
#include "xlsexport.h"
#include "xlsxexport.h"

#include <QFileInfo>
#include <functional>

namespace report {

namespace {

using Writer = std::function<void(const PreparedReport &, const PdfInfo &, const QString &)>;

struct Format {
    const char *filter; // name and patterns for the save dialog
    QStringList extensions;
    Writer write;
};

// In the order the save dialog offers them.
const QList<Format> &formats()
{
    // Built once, on first use. formatOf hands out pointers into this list, and they stay valid
    // because the list is const and static.
    static const QList<Format> list = {
        {"PDF Dokument (*.pdf)|*.pdf", {"pdf"},
         [](const PreparedReport &r, const PdfInfo &info, const QString &file) { writePdf(r, info, file); }},
        {"Word Dokument (*.rtf)|*.rtf", {"rtf"},
         [](const PreparedReport &r, const PdfInfo &info, const QString &file) {
             writeExportFile(file, rtfExport(r, info.creator));
         }},
        {"Word Dokument (*.docx)|*.docx", {"docx"},
         [](const PreparedReport &r, const PdfInfo &info, const QString &file) {
             writeExportFile(file, docxExport(r, info.creator));
         }},
        {"Excel 97 (*.xls)|*.xls", {"xls"},
         [](const PreparedReport &r, const PdfInfo &, const QString &file) { writeExportFile(file, xlsExport(r)); }},
        {"Excel (*.xlsx)|*.xlsx", {"xlsx"},
         [](const PreparedReport &r, const PdfInfo &info, const QString &file) {
             writeExportFile(file, xlsxExport(r, info.creator));
         }},
        {"HTML Dokument (*.htm,*.html)|*.htm;*.html", {"htm", "html"},
         [](const PreparedReport &r, const PdfInfo &info, const QString &file) {
             writeHtmlExport(r, file, info.creator);
         }},
        {"JPEG-Grafikdatei (*.jpg,*.jpeg)|*.jpg;*.jpeg", {"jpg", "jpeg"},
         [](const PreparedReport &r, const PdfInfo &, const QString &file) { writeImageExport(r, file, "jpg"); }},
        {"Gif-Datei (*.gif)|*.gif", {"gif"},
         [](const PreparedReport &r, const PdfInfo &, const QString &file) { writeImageExport(r, file, "gif"); }},
        {"Bitmaps (*.bmp)|*.bmp", {"bmp"},
         [](const PreparedReport &r, const PdfInfo &, const QString &file) { writeImageExport(r, file, "bmp"); }},
        {"SVG-Grafikdatei (*.svg)|*.svg", {"svg"},
         [](const PreparedReport &r, const PdfInfo &info, const QString &file) {
             writeExportFile(file, svgExport(r, info.creator));
         }},
        {"Text (*.txt)|*.txt", {"txt"},
         [](const PreparedReport &r, const PdfInfo &, const QString &file) { writeExportFile(file, textExport(r)); }},
    };
    return list;
}

// A linear search that stops at the first entry listing the extension. contains compares exactly,
// so "PDF" or ".pdf" finds nothing and gives nullptr.
const Format *formatOf(const QString &extension)
{
    for (const Format &f : formats())
        if (f.extensions.contains(extension))
            return &f;
    return nullptr;
}

} // namespace

// Each filter already holds "name|patterns", so joining with '|' gives "PDF Dokument
// (*.pdf)|*.pdf|Word Dokument (*.rtf)|*.rtf|…" in the table's order.
QString reportSaveFilter()
{
    QStringList parts;
    for (const Format &f : formats())
        parts.append(f.filter);
    return parts.join('|');
}

bool isExportFormat(const QString &extension)
{
    return formatOf(extension) != nullptr;
}

void exportPages(const PreparedReport &report, const PdfInfo &info, const QString &fileName)
{
    // suffix takes what follows the last dot, so "a.b.PDF" gives "pdf". A name without a dot gives
    // "", which leads to the error below.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    const Format *format = formatOf(extension);
    if (!format)
        throw Error(QString("Format nicht definiert (.%1)!").arg(extension));
    format->write(report, info, fileName);
}

} // namespace report
