#pragma once
// Prepared pages as PDF: drawn by the page painter through QPdfWriter (fonts embedded, text
// extractable), then finished with the qpdf library for what Qt's writer cannot set (the
// subject, PDF 1.7).

#include "preparedpage.h"

#include <QByteArray>
#include <QString>

namespace report {

struct PdfInfo {
    QString title, subject, creator;
};

// Raises Error when the PDF cannot be finished.
QByteArray pdfBytes(const PreparedReport &report, const PdfInfo &info);
// Writes through a temporary file renamed into place, so a failure leaves the previous file
// as it was; raises IoError with a German message.
void writePdf(const PreparedReport &report, const PdfInfo &info, const QString &fileName);

} // namespace report
