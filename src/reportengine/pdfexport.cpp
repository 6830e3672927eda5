/*
 * Writes prepared pages into a PDF held in a memory buffer, then passes the bytes to finishPdf,
 * which sets the document information and the version. The QPdfWriter runs at the layout
 * resolution, so paintPage gets kDotsPerMm as the device resolution and draws at scale 1. Call
 * addPage once for each page, in order, and then finish. pdfBytes and writePdf drive a writer over
 * a whole report.
 */
#include "pdfexport.h"

#include "errors.h"
#include "files.h"
#include "pagepainter.h"
#include "pdffinish.h"
#include "reportfonts.h"

#include <QPageSize>
#include <QPdfWriter>

namespace report {

PdfPageWriter::PdfPageWriter(const PdfInfo &info) : m_info(info)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    // With the layout resolution the painter's scale is exactly 1, so text breaks into the same
    // lines it was measured with.
    m_writer->setResolution(int(kLayoutDpi));
    m_writer->setTitle(info.title);
    m_writer->setCreator(info.creator);
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
}

PdfPageWriter::~PdfPageWriter()
{
    // Ends a painter left active when finish was never reached, for example after an exception in
    // addPage.
    if (m_painter.isActive())
        m_painter.end();
}

void PdfPageWriter::addPage(const PreparedPage &page)
{
    // The paper is set before the painter begins for the first page, before newPage for the others.
    m_writer->setPageSize(QPageSize(page.size, QPageSize::Millimeter));
    if (!m_begun) {
        m_begun = true;
        if (!m_painter.begin(m_writer.get()))
            throw Error("Das PDF konnte nicht angelegt werden.");
    } else {
        m_writer->newPage();
    }
    paintPage(m_painter, page, kDotsPerMm);
}

QByteArray PdfPageWriter::finish()
{
    // A report with no pages still gives a valid PDF with one empty A4 page (210 × 297 mm).
    if (!m_begun)
        addPage(PreparedPage{QSizeF(210, 297), {}});
    m_painter.end();
    // The painter is ended and the writer released before the buffer's bytes are read.
    m_writer.reset();
    return finishPdf(m_buffer.data(), m_info.title, m_info.subject, m_info.creator);
}

QByteArray pdfBytes(const PreparedReport &report, const PdfInfo &info)
{
    PdfPageWriter writer(info);
    for (const PreparedPage &page : report.pages)
        writer.addPage(page);
    return writer.finish();
}

void writePdf(const PreparedReport &report, const PdfInfo &info, const QString &fileName)
{
    const QByteArray bytes = pdfBytes(report, info);
    WriteFileAtomically(fileName, bytes, "Die Datei %1 konnte nicht geschrieben werden: %2");
}

} // namespace report
