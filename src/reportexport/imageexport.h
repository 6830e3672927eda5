#pragma once
// Prepared pages as pictures, one file per page (see pageFileName), drawn by the page painter at
// 150 dpi: JPEG (quality 95), BMP, and GIF through our own writer.

#include "exportfiles.h"
#include "preparedpage.h"

namespace report {

// format: "jpg", "bmp" or "gif".
QList<ExportFile> imageExport(const PreparedReport &report, const QString &fileName, const QString &format);
// One page as a picture at the given resolution, on white.
QImage pageImage(const PreparedPage &page, double dpi);

} // namespace report
