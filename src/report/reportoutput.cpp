/*
 * Sends a report to a printer or to a file. Printing keeps the chosen page numbers, sets each
 * sheet's paper to that page's own size in millimetres, and paints the pages at the printer's
 * resolution. For export, a .pdf name has the pages streamed into a PDF writer as they are laid
 * out. Any other case prepares all pages and passes them to exportPages. exportPages asks for a
 * name through the prompter when none is given, checks the extension, and opens the folder
 * afterwards.
 */
#include "reportoutput.h"

#include "dates.h"
#include "errors.h"
#include "files.h"
#include "makerinfo.h"
#include "messages.h"
#include "pagepainter.h"
#include "pdfexport.h"
#include "reportexport.h"
#include "reportlayout.h"
#include "texts.h"
#include "userformats.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace report {

namespace {

QString creatorText(const QString &appTitle)
{
    return appTitle + " (" + MakerHomePage() + ")";
}

PdfInfo pdfInfo(const ReportTemplate &report, const QString &appTitle)
{
    return PdfInfo{report.name, appTitle, creatorText(appTitle)};
}

// The file name a run proposes: the report's name and the moment, "Auftrag_20260314_090500".
QString stampedName(const ReportTemplate &report, const QDateTime &moment = Now())
{
    return report.name + "_" + moment.toString("yyyyMMdd_HHmmss");
}

void setPaper(QPrinter &printer, const PreparedPage &page)
{
    // The paper matches the page exactly, with zero margins; a page wider than it is high prints
    // landscape.
    printer.setPageLayout(QPageLayout(QPageSize(page.size, QPageSize::Millimeter),
                                      page.size.width() > page.size.height() ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
}

} // namespace

QString filterExtension(const QString &filter, int index)
{
    return FilterExtension(filter, index);
}

bool printReport(const ReportTemplate &report, ReportData &data, QPrinter &printer)
{
    const PreparedReport pages = prepareReport(report, data);
    // One copy, whatever the printer was set to before.
    printer.setCopyCount(1);
    return printPages(pages, printer, report.name, allPageNumbers(int(pages.pages.size())));
}

QList<int> allPageNumbers(int count)
{
    QList<int> numbers;
    for (int n = 1; n <= count; ++n)
        numbers << n;
    return numbers;
}

bool printPages(const PreparedReport &pages, QPrinter &printer, const QString &docName, const QList<int> &numbers)
{
    QList<int> chosen;
    // Pages are taken in document order, each once, and only within range: numbers {5, 2, 2, 9} on
    // a 6-page report print pages 2 and 5.
    for (int n = 1; n <= int(pages.pages.size()); ++n)
        if (numbers.contains(n))
            chosen << n;
    if (chosen.isEmpty()) {
        // Starting the printer would still give a blank sheet.
        ShowError(QString("Im gewählten Bereich liegt keine Seite; der Bericht hat %1 Seiten.").arg(pages.pages.size()));
        return false;
    }
    printer.setDocName(docName);
    printer.setFullPage(true);
    // The paper must be set before begin(), which starts the job with the first sheet; later
    // sheets change it before newPage().
    setPaper(printer, pages.pages.at(chosen.first() - 1));
    // A printer that writes a file is named by the file.
    const QString device = printer.outputFileName().isEmpty() ? printer.printerName()
                                                              : QDir::toNativeSeparators(printer.outputFileName());
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError(QString("Der Drucker %1 kann nicht drucken.").arg(device));
        return false;
    }
    // Printer dots per millimetre, the scale paintPage takes: 600 dpi gives about 23.6.
    const double dotsPerMm = printer.resolution() / 25.4;
    for (int n : std::as_const(chosen)) {
        if (n != chosen.first()) {
            setPaper(printer, pages.pages.at(n - 1));
            printer.newPage();
        }
        paintPage(painter, pages.pages.at(n - 1), dotsPerMm);
    }
    if (!painter.end()) {
        ShowError(QString("Der Druck an %1 ist nicht gelungen.").arg(device));
        return false;
    }
    return true;
}

bool exportReport(const ReportTemplate &report, ReportData &data, const QString &appTitle, const QString &file)
{
    if (!file.isEmpty() && QFileInfo(file).suffix().compare("pdf", Qt::CaseInsensitive) == 0) {
        // The target is known: each page goes into the PDF as soon as it is laid out, so a long
        // report is never held whole.
        PdfPageWriter pdf(pdfInfo(report, appTitle));
        prepareReport(report, data, [&pdf](PreparedPage &&page) { pdf.addPage(page); });
        WriteFileAtomically(file, pdf.finish());
        return true;
    }
    // Any other extension, or no name at all, needs the whole report prepared first.
    return exportPages(prepareReport(report, data), report, appTitle, Now(), file);
}

bool exportPages(const PreparedReport &pages, const ReportTemplate &report, const QString &appTitle,
                 const QDateTime &started, const QString &file)
{
    QString target = file;
    if (target.isEmpty()) {
        const QString filter = reportSaveFilter();
        FileRequest r;
        r.kind = FileRequest::Kind::Save;
        r.filter = filter;
        r.defaultExtension = filterExtension(filter, 1);
        r.fileName = stampedName(report, started);
        const FileChoice choice = prompter().askFileChoice(r);
        target = choice.fileName;
        if (target.isEmpty())
            return false;
        // A name without extension takes the one of the format chosen (PDF when none is told).
        // The save dialog asked about replacing the name it gave; the name with the extension
        // added is asked about here.
        if (QFileInfo(target).suffix().isEmpty()) {
            // A filter index below 1 falls back to the first entry.
            target += "." + filterExtension(filter, qMax(choice.filterIndex, 1));
            if (QFileInfo::exists(target) && !Confirm(Tr("q_overwrite_file", "Datei überschreiben?")))
                return false;
        }
    }
    // Lower-cased, so PDF and pdf name the same format.
    const QString ext = QFileInfo(target).suffix().toLower();
    if (!isExportFormat(ext)) {
        ShowError(Tr("TFPr.e_not_format", "Format nicht definiert") + " (." + ext + ")!");
        return false;
    }
    exportPages(pages, pdfInfo(report, appTitle), target);
    // The folder is opened only when the user picked the file in the dialog.
    if (file.isEmpty())
        ShellOpen(QFileInfo(target).absolutePath());
    return true;
}

} // namespace report
