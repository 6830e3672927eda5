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

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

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
    printer.setPageLayout(QPageLayout(QPageSize(page.size, QPageSize::Millimeter),
                                      page.size.width() > page.size.height() ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
}

} // namespace

void writeFileSafely(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !CommitSaveFile(f))
        throw IoError(QString("Die Datei %1 kann nicht geschrieben werden: %2").arg(fileName, f.errorString()));
}

QString filterExtension(const QString &filter, int index)
{
    return FilterExtension(filter, index);
}

bool printReport(const ReportTemplate &report, ReportData &data, QPrinter &printer)
{
    const PreparedReport pages = prepareReport(report, data);
    printer.setCopyCount(1);
    return printPages(pages, printer, report.name);
}

bool printPages(const PreparedReport &pages, QPrinter &printer, const QString &docName, int from, int to)
{
    from = std::max(from, 1);
    to = to < 1 ? int(pages.pages.size()) : std::min(to, int(pages.pages.size()));
    printer.setDocName(docName);
    printer.setFullPage(true);
    if (from <= to)
        setPaper(printer, pages.pages.at(from - 1));
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError(QString("Der Drucker %1 kann nicht drucken.").arg(printer.printerName()));
        return false;
    }
    const double dotsPerMm = printer.resolution() / 25.4;
    for (int i = from; i <= to; ++i) {
        if (i > from) {
            setPaper(printer, pages.pages.at(i - 1));
            printer.newPage();
        }
        paintPage(painter, pages.pages.at(i - 1), dotsPerMm);
    }
    return painter.end();
}

bool exportReport(const ReportTemplate &report, ReportData &data, const QString &appTitle, const QString &file)
{
    if (!file.isEmpty() && QFileInfo(file).suffix().compare("pdf", Qt::CaseInsensitive) == 0) {
        // The target is known: each page goes into the PDF as soon as it is laid out, so a long
        // report is never held whole.
        PdfPageWriter pdf(pdfInfo(report, appTitle));
        prepareReport(report, data, [&pdf](PreparedPage &&page) { pdf.addPage(page); });
        writeFileSafely(file, pdf.finish());
        return true;
    }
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
        if (QFileInfo(target).suffix().isEmpty())
            target += "." + filterExtension(filter, qMax(choice.filterIndex, 1));
        if (QFileInfo::exists(target) && !Confirm(Tr("q_overwrite_file", "Datei überschreiben?")))
            return false;
    }
    const QString ext = QFileInfo(target).suffix().toLower();
    if (!isExportFormat(ext)) {
        ShowError(Tr("TFPr.e_not_format", "Format nicht definiert") + " (." + ext + ")!");
        return false;
    }
    exportPages(pages, pdfInfo(report, appTitle), target);
    if (file.isEmpty())
        ShellOpen(QFileInfo(target).absolutePath());
    return true;
}

} // namespace report
