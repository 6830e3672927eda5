#include "pdfexport.h"

#include "errors.h"
#include "pagepainter.h"
#include "reportfonts.h"

#include <QBuffer>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

// qpdf 11 without the old PointerHolder names: only std::shared_ptr is used here.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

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

std::string utf8(const QString &s)
{
    return s.toStdString();
}

} // namespace

QByteArray pdfBytes(const PreparedReport &report, const PdfInfo &info)
{
    const QByteArray raw = drawn(report, info);
    try {
        QPDF pdf;
        pdf.processMemoryFile("report", raw.constData(), size_t(raw.size()));
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle docInfo = trailer.getKey("/Info");
        if (!docInfo.isDictionary()) {
            docInfo = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", docInfo);
        }
        docInfo.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(utf8(info.title)));
        docInfo.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString(utf8(info.subject)));
        docInfo.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(utf8(info.creator)));
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setMinimumPDFVersion("1.7");
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
    } catch (const std::exception &e) {
        throw Error(QString("Das PDF konnte nicht fertiggestellt werden: %1").arg(QString::fromLocal8Bit(e.what())));
    }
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
