#pragma once
// Finishing a PDF that QPdfWriter wrote, with the qpdf library: the document information
// (title, subject, creator) and PDF 1.7. Raises Error with a German message.

#include <QByteArray>
#include <QString>

namespace report {

QByteArray finishPdf(const QByteArray &pdf, const QString &title, const QString &subject, const QString &creator);

} // namespace report
