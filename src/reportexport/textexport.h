#pragma once
// Prepared pages as plain text: UTF-8 with a byte-order mark (so Windows editors take it as
// UTF-8 too), every line of text snapped to a character grid, no frames, no empty lines, and
// columns no line uses closed up to one blank; pages are divided by a form feed.

#include "preparedpage.h"

#include <QByteArray>

namespace report {

QByteArray textExport(const PreparedReport &report);

} // namespace report
