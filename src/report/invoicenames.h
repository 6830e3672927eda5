#pragma once
// What the invoice print offers its templates: "DBAuftrag", "DBPos" and "DBFirma" with the
// columns of their tables, "DBVar" with its variables, the function setPage and the routines of
// the integrated layout. Templates of the invoice print are read against these names.

#include "templatenames.h"

namespace report {

// The variables of "DBVar", as the invoice print computes them.
const QStringList &invoiceVariables();
const TemplateNames &invoiceTemplateNames();

} // namespace report
