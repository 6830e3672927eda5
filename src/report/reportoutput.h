#pragma once
// What a run of the report runner produces: one copy on the printer, a PDF written through the
// save dialog, or a PDF shown in the desktop's viewer.

#include "reportdata.h"
#include "reporttemplate.h"

#include <QByteArray>
#include <QString>

class QPrinter;

namespace report {

// Prepares the report and prints one copy on printer, without a dialog, on the template's
// paper. False (with a message) when the printer cannot print.
bool printReport(const ReportTemplate &report, ReportData &data, QPrinter &printer);
// Prepares the report and writes it in the format its extension names: to file when given, otherwise to the file the user
// chooses in the save dialog, whose folder is then opened. False when the user cancels or the
// file cannot be written (the error is shown; the previous file stays as it was).
bool exportReport(const ReportTemplate &report, ReportData &data, const QString &appTitle, const QString &file = {});
// Prepares the report, writes it as PDF into a folder kept until the program ends and opens
// it with the desktop's viewer. False (with a message) when it cannot be written or opened.
bool previewReport(const ReportTemplate &report, ReportData &data, const QString &appTitle);
// The extension of the index-th (from 1) entry of a "name|patterns|..." file filter: its first
// pattern, after the first "."; empty when there is no such entry.
QString filterExtension(const QString &filter, int index);
// Writes through a temporary file renamed into place; raises IoError with a German message.
void writeFileSafely(const QString &fileName, const QByteArray &bytes);

} // namespace report
