#pragma once
// Prepared pages as RTF: every text and picture in a frame placed on its page as on paper
// (pictures as PNG), one page after the other, the creator in the document's comment.

#include "preparedpage.h"

#include <QByteArray>

namespace report {

QByteArray rtfExport(const PreparedReport &report, const QString &creator);

} // namespace report
