#pragma once
// Prepared pages written to a file whose extension names the format. Every format walks the
// same pages, so the pages a preview shows and the report itself give the same file.

#include "pdfexport.h"
#include "preparedpage.h"

#include <QString>

namespace report {

// The save dialog's filter ("name|patterns|name|patterns..."): every format that can be written.
QString reportSaveFilter();
// Whether a lower-case extension without its dot names a format that can be written.
bool isExportFormat(const QString &extension);
// Writes the pages in the format of the file's extension (PDF takes info as document
// information; the others name the creator where their format has room for it). Raises Error
// for an unknown extension and IoError when a file cannot be written; a failure leaves the
// files as they were.
void exportPages(const PreparedReport &report, const PdfInfo &info, const QString &fileName);

} // namespace report
