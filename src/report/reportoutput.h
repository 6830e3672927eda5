#pragma once
// What a run of the report runner produces: one copy on the default printer, or a PDF written
// through the save dialog.

#include "reportdata.h"
#include "reporttemplate.h"

#include <QByteArray>
#include <QString>

namespace report {

// Prints one copy on the default printer; false (with a message) when there is no printer.
bool printReport(const ReportTemplate &report, ReportData &data);
// Prepares the report and writes it as PDF: to file when given, otherwise to the file the user
// chooses in the save dialog. False when the user cancels or the file cannot be written (the
// error is shown; the previous file stays as it was).
bool exportReport(const ReportTemplate &report, ReportData &data, const QString &appTitle, const QString &file = {});
// Writes through a temporary file renamed into place; raises IoError with a German message.
void writeFileSafely(const QString &fileName, const QByteArray &bytes);

} // namespace report
