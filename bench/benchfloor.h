#pragma once
// The floor of the report benchmarks: every primitive of prepared pages drawn straight to
// QPdfWriter with QPainter (no layout of its own, no finishing), to compare the engine's PDF with.

#include "preparedpage.h"

class QIODevice;

// Draws report's pages into device (open for writing).
void floorPdf(const report::PreparedReport &report, QIODevice *device);
