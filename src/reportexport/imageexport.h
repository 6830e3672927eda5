#pragma once
// Prepared pages as pictures, one file per page (see ExportFileSet::addPage), drawn by the page
// painter at 150 dpi: JPEG (quality 95), BMP, and GIF through our own writer.

#include "exportfiles.h"
#include "preparedpage.h"

namespace report {

// Writes the files; format: "jpg", "bmp" or "gif". Each page is drawn, encoded and written
// before the next, so only one page is held.
void writeImageExport(const PreparedReport &report, const QString &fileName, const QString &format);
// One page as a picture at the given resolution, on white, drawn into image (reused when it
// has the page's size).
void paintPageImage(QImage &image, const PreparedPage &page, double dpi);

} // namespace report
