#pragma once
// Prepared pages as a binary Excel workbook (".xls", the format of Excel 97 and later): one
// sheet with the cells of the grid (cellgrid) as the Excel export places them, texts as texts,
// amounts as numbers with their format, lines and boxes as borders and fills, a page break
// before each page. Pictures are left out.

#include "preparedpage.h"

#include <QByteArray>

namespace report {

// Raises Error when the workbook would be too large for the format.
QByteArray xlsExport(const PreparedReport &report);

} // namespace report
