#pragma once
// What a run of the report runner produces: one copy on the printer, or a file written through
// the save dialog.

#include "preparedpage.h"
#include "reportdata.h"
#include "reporttemplate.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QPrinter;

namespace report {

// Prepares the report and prints one copy on printer, without a dialog, on the template's
// paper. False (with a message) when the printer cannot print.
bool printReport(const ReportTemplate &report, ReportData &data, QPrinter &printer);
// Prints the prepared pages of the given numbers (from 1; numbers beyond the last left out)
// on the printer as it is set up. False, with a message, when none is left or the printer
// fails.
bool printPages(const PreparedReport &pages, QPrinter &printer, const QString &docName, const QList<int> &numbers);
// The numbers of all pages, 1 to count.
QList<int> allPageNumbers(int count);
// Prepares the report and writes it in the format its extension names: to file when given, otherwise to the file the user
// chooses in the save dialog, whose folder is then opened. False when the user cancels or the
// file cannot be written (the error is shown; the previous file stays as it was).
bool exportReport(const ReportTemplate &report, ReportData &data, const QString &appTitle, const QString &file = {});
// The same for pages prepared already (the preview's); the proposed name carries the moment
// the run started.
bool exportPages(const PreparedReport &pages, const ReportTemplate &report, const QString &appTitle,
                 const QDateTime &started, const QString &file = {});
// The extension of the index-th (from 1) entry of a "name|patterns|..." file filter: its first
// pattern, after the first "."; empty when there is no such entry.
QString filterExtension(const QString &filter, int index);

} // namespace report
