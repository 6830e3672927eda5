#include "pdfexport.h"

#include "errors.h"
#include "pagepainter.h"
#include "pdffinish.h"
#include "reportfonts.h"

#include <QBuffer>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>


namespace report {

namespace {

QByteArray drawn(const PreparedReport &report, const PdfInfo &info)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(int(kLayoutDpi));
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        const QSizeF first = report.pages.isEmpty() ? QSizeF(210, 297) : report.pages.first().size;
        writer.setPageSize(QPageSize(first, QPageSize::Millimeter));
        QPainter painter(&writer);
        if (!painter.isActive())
            throw Error("Das PDF konnte nicht angelegt werden.");
        for (qsizetype i = 0; i < report.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageSize(QPageSize(report.pages[i].size, QPageSize::Millimeter));
                writer.newPage();
            }
            paintPage(painter, report.pages[i], kDotsPerMm);
        }
        painter.end();
    }
    return buffer.data();
}

} // namespace

QByteArray pdfBytes(const PreparedReport &report, const PdfInfo &info)
{
    const QByteArray raw = drawn(report, info);
    return finishPdf(raw, info.title, info.subject, info.creator);
}

void writePdf(const PreparedReport &report, const PdfInfo &info, const QString &fileName)
{
    const QByteArray bytes = pdfBytes(report, info);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw IoError(QString("Die Datei %1 konnte nicht geschrieben werden: %2")
                          .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

} // namespace report
