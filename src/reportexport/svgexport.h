#pragma once
// Prepared pages as one SVG drawing: the pages one below the other, drawn by the page painter
// (texts as text, pictures embedded as PNG).

#include "preparedpage.h"

#include <QByteArray>

namespace report {

QByteArray svgExport(const PreparedReport &report, const QString &description);

} // namespace report
