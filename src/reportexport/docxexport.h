#pragma once
// Prepared pages as a Word document (WordprocessingML, zipped): every text in a frame placed on
// its page as on paper, the pictures (as PNG), lines and filled boxes as drawings anchored on
// the page, a page break between pages.

#include "preparedpage.h"

#include <QByteArray>

namespace report {

// Raises Error when the archive cannot be made.
QByteArray docxExport(const PreparedReport &report, const QString &creator);

} // namespace report
