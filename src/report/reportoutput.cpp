#include "reportoutput.h"

#include "dates.h"
#include "errors.h"
#include "files.h"
#include "makerinfo.h"
#include "messages.h"
#include "pagepainter.h"
#include "pdfexport.h"
#include "reportlayout.h"
#include "texts.h"
#include "userformats.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace report {

namespace {

const char *const kSaveFilter = "PDF Dokument (*.pdf)|*.pdf";

QString creatorText(const QString &appTitle)
{
    return appTitle + " (" + MakerHomePage() + ")";
}

} // namespace

void writeFileSafely(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw IoError(QString("Die Datei %1 kann nicht geschrieben werden: %2").arg(fileName, f.errorString()));
}

bool printReport(const ReportTemplate &report, ReportData &data)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        ShowError("Kein Drucker installiert: der Bericht kann nicht gedruckt werden.");
        return false;
    }
    const PreparedReport pages = prepareReport(report, data);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setDocName(report.name);
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError(QString("Der Drucker %1 kann nicht drucken.").arg(info.printerName()));
        return false;
    }
    const double dotsPerMm = printer.resolution() / 25.4;
    for (qsizetype i = 0; i < pages.pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        paintPage(painter, pages.pages.at(i), dotsPerMm);
    }
    return painter.end();
}

bool exportReport(const ReportTemplate &report, ReportData &data, const QString &appTitle, const QString &file)
{
    const PreparedReport pages = prepareReport(report, data);
    QString target = file;
    if (target.isEmpty()) {
        FileRequest r;
        r.kind = FileRequest::Kind::Save;
        r.filter = kSaveFilter;
        r.defaultExtension = "pdf";
        r.fileName = report.name + "_" + Now().toString("yyyyMMdd_HHmmss");
        target = AskFile(r);
        if (target.isEmpty())
            return false;
        if (QFileInfo(target).suffix().isEmpty())
            target += ".pdf";
        if (QFileInfo::exists(target) && !Confirm(Tr("q_overwrite_file", "Datei überschreiben?")))
            return false;
    }
    const QString ext = QFileInfo(target).suffix().toLower();
    if (ext != "pdf") {
        ShowError(Tr("TFPr.e_not_format", "Format nicht definiert") + " (." + ext + ")!");
        return false;
    }
    writePdf(pages, PdfInfo{report.name, appTitle, creatorText(appTitle)}, target);
    if (file.isEmpty())
        ShellOpen(QFileInfo(target).absolutePath());
    return true;
}

} // namespace report
