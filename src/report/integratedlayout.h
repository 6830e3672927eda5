#pragma once
// The start-of-page routine of the integrated invoice layout: places the columns, the
// letterhead, the logo, the address and the place and date where the company's layout
// parameters say, and applies its title colour, footer height, font and address repetition.
// A parameter of 0 (the layout page's "automatisch") keeps the design position and size.

#include <QHash>
#include <QString>

namespace report {

struct ReportTemplate;

// name=value lines (the variable "Params") into a table.
QHash<QString, QString> parameterTable(const QString &lines);

void applyLayoutParameters(ReportTemplate &report, const QHash<QString, QString> &params, int footerLines);

// The address child's routine: the address block (and, when its parameter says, the place and
// date) at its distance from the paper's top edge, measured from where the band begins, which
// moves with the letterhead above it.
void placeAddress(ReportTemplate &report, const QHash<QString, QString> &params, double bandTop);

} // namespace report
