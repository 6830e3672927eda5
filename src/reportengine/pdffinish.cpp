// Compiled as C++17 (see CMakeLists.txt): qpdf 11's headers do not build as C++20 with clang.
#include "pdffinish.h"

#include "errors.h"

// qpdf 11 without the old PointerHolder names: only std::shared_ptr is used here.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

namespace report {

// Adds the document information to the PDF and rewrites it. Any std::exception thrown by qpdf
// becomes an Error, with qpdf's message appended.
QByteArray finishPdf(const QByteArray &raw, const QString &title, const QString &subject, const QString &creator)
{
    try {
        QPDF pdf;
        // Parses the raw bytes in memory; "report" is only the name qpdf uses in its messages.
        pdf.processMemoryFile("report", raw.constData(), size_t(raw.size()));
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        // When the trailer has no /Info dictionary, a new indirect one is created and linked, so
        // the three keys always have a place.
        if (!info.isDictionary()) {
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        // toStdString gives UTF-8, which newUnicodeString expects, so non-ASCII titles keep their
        // characters.
        info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title.toStdString()));
        info.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString(subject.toStdString()));
        info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(creator.toStdString()));
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // Raises the version to at least 1.7; a file that is already newer keeps its own version.
        writer.setMinimumPDFVersion("1.7");
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
    } catch (const std::exception &e) {
        throw Error(QString("Das PDF konnte nicht fertiggestellt werden: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

} // namespace report
