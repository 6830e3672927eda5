#pragma once
// Prepared pages as HTML: one file per page (the first is the chosen file, the others beside it,
// see pageFileName; the later pages of an older, longer export of that name go), a page of the
// paper's size with every text, picture, line and box placed absolutely in millimetres;
// pictures embedded as PNG.

#include "exportfiles.h"
#include "preparedpage.h"

namespace report {

// generator: the creator text the documents name in their generator tag. Raises IoError.
void writeHtmlExport(const PreparedReport &report, const QString &fileName, const QString &generator);

} // namespace report
