#pragma once
// Prepared pages as PDF: drawn by the page painter through QPdfWriter (fonts embedded, text
// extractable), then finished with the qpdf library for what Qt's writer cannot set (the
// subject, PDF 1.7).

#include "preparedpage.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QString>
#include <memory>

class QPdfWriter;

namespace report {

struct PdfInfo {
    QString title, subject, creator;
};

// Draws pages one at a time, so a long report need not be held whole while it is written.
class PdfPageWriter {
public:
    explicit PdfPageWriter(const PdfInfo &info);
    ~PdfPageWriter();
    // Raises Error when the PDF cannot be begun.
    void addPage(const PreparedPage &page);
    // The finished document (an empty A4 page when none was added); raises Error when it cannot
    // be finished.
    QByteArray finish();

private:
    PdfInfo m_info;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    bool m_begun = false;
};

// Raises Error when the PDF cannot be finished.
QByteArray pdfBytes(const PreparedReport &report, const PdfInfo &info);
// Writes through a temporary file renamed into place, so a failure leaves the previous file
// as it was; raises IoError with a German message.
void writePdf(const PreparedReport &report, const PdfInfo &info, const QString &fileName);

} // namespace report
