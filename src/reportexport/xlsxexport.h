#pragma once
// Prepared pages as an Excel workbook (libxlsxwriter): one sheet, the texts in the cells of the
// grid (cellgrid), amounts as numbers with their format, lines and boxes as the cells' borders
// and fills, pictures as PNG where they stand, a page break before each page.

#include "preparedpage.h"

#include <QByteArray>

namespace report {

// Raises Error when the workbook cannot be made.
QByteArray xlsxExport(const PreparedReport &report, const QString &creator);

} // namespace report
