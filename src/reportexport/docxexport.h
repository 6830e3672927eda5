#pragma once
// Prepared pages as a Word document (WordprocessingML, zipped): every text and picture in a
// frame placed on its page as on paper, pictures as PNG, a page break between pages.

#include "preparedpage.h"

#include <QByteArray>

namespace report {

// Raises Error when the archive cannot be made.
QByteArray docxExport(const PreparedReport &report, const QString &creator);

} // namespace report
