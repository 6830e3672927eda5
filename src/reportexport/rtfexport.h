#pragma once
// Prepared pages as RTF: every text in a frame placed on its page as on paper, the pictures (as
// PNG), lines and filled boxes as shapes anchored on the page, one page after the other, the
// creator in the document's comment.

#include "preparedpage.h"

#include <QByteArray>

namespace report {

QByteArray rtfExport(const PreparedReport &report, const QString &creator);

} // namespace report
