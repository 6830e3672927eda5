#pragma once
// One painter for every device (preview, printer, PDF, pictures): it draws a prepared page
// with the painter's unit scaled from the layout device's dots, so every device shows the
// lines as they were measured.

#include "preparedpage.h"

class QPainter;

namespace report {

// Draws the page with its top left corner at the painter's origin; deviceDotsPerMm is the
// resolution of the painter's device.
void paintPage(QPainter &painter, const PreparedPage &page, double deviceDotsPerMm);

} // namespace report
