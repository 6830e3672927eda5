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
#include <QSaveFile>
#include <QTemporaryDir>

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
QString stampedName(const ReportTemplate &report)
{
    return report.name + "_" + Now().toString("yyyyMMdd_HHmmss");
}

// Previews are written here and stay until the program ends, so a viewer can still read them.
const QTemporaryDir &previewFolder()
{
    static const QTemporaryDir folder(QDir::tempPath() + "/kolvane-vorschau-XXXXXX");
    return folder;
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
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw IoError(QString("Die Datei %1 kann nicht geschrieben werden: %2").arg(fileName, f.errorString()));
}

QString filterExtension(const QString &filter, int index)
{
    const QStringList parts = filter.split('|');
    if (index < 1 || 2 * index - 1 >= parts.size())
        return {};
    const QString pattern = parts.at(2 * index - 1).section(';', 0, 0);
    return pattern.contains('.') ? pattern.section('.', 1) : QString();
}

bool printReport(const ReportTemplate &report, ReportData &data, QPrinter &printer)
{
    const PreparedReport pages = prepareReport(report, data);
    printer.setCopyCount(1);
    printer.setDocName(report.name);
    printer.setFullPage(true);
    if (!pages.pages.isEmpty())
        setPaper(printer, pages.pages.first());
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError(QString("Der Drucker %1 kann nicht drucken.").arg(printer.printerName()));
        return false;
    }
    const double dotsPerMm = printer.resolution() / 25.4;
    for (qsizetype i = 0; i < pages.pages.size(); ++i) {
        if (i > 0) {
            setPaper(printer, pages.pages.at(i));
            printer.newPage();
        }
        paintPage(painter, pages.pages.at(i), dotsPerMm);
    }
    return painter.end();
}

bool exportReport(const ReportTemplate &report, ReportData &data, const QString &appTitle, const QString &file)
{
    const PreparedReport pages = prepareReport(report, data);
    QString target = file;
    if (target.isEmpty()) {
        const QString filter = reportSaveFilter();
        FileRequest r;
        r.kind = FileRequest::Kind::Save;
        r.filter = filter;
        r.defaultExtension = filterExtension(filter, 1);
        r.fileName = stampedName(report);
        target = AskFile(r);
        if (target.isEmpty())
            return false;
        // The dialog tells no chosen entry, so a name without extension takes the first (PDF).
        if (QFileInfo(target).suffix().isEmpty())
            target += "." + filterExtension(filter, 1);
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

bool previewReport(const ReportTemplate &report, ReportData &data, const QString &appTitle)
{
    const PreparedReport pages = prepareReport(report, data);
    const QTemporaryDir &folder = previewFolder();
    if (!folder.isValid())
        throw IoError(QString("Für die Seitenansicht kann kein Ordner angelegt werden: %1").arg(folder.errorString()));
    QString file = folder.filePath(stampedName(report) + ".pdf");
    for (int n = 2; QFileInfo::exists(file); ++n) // a viewer may still show the one before
        file = folder.filePath(QString("%1_%2.pdf").arg(stampedName(report)).arg(n));
    writePdf(pages, pdfInfo(report, appTitle), file);
    if (ShellOpen(file))
        return true;
    MsgBox(QString("Die Seitenansicht kann nicht geöffnet werden: kein Programm zeigt PDF-Dateien an.\n"
                   "Die Rechnung liegt als PDF in\n%1")
               .arg(QDir::toNativeSeparators(file)),
           "e");
    return false;
}

} // namespace report
