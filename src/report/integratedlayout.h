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

} // namespace report
