#pragma once
// The report runner: finds a template by name (a file in the report folder before the copy
// built into the program), runs it on the report engine and prints it or writes it as PDF.
// It also writes the built-in templates out to the report folder.

#include "reportdata.h"
#include "reporttemplate.h"

#include <QString>
#include <functional>

namespace report {
struct PreparedReport;
}

class TFPr {
public:
    TFPr();

    QString ReportPath; // the report folder, ending with a separator
    QString LastReport; // name (with ".fr3") of the template loaded last
    QString Title;      // report name put into every run
    QString Status;     // what the status bar shows: the template's name with "(f)" or "(r)"
    // When set, "e" writes the PDF to this file without asking (the command line).
    QString ExportFile;

    report::ReportTemplate Report;
    QString ReportFileName; // the file Report was loaded from; empty for a built-in one

    // Finds and loads the template, then runs it with command; false when it was not found,
    // could not be read (the fault with its line and column is shown) or did not print.
    bool exec(const QString &name, const QString &command, report::ReportData &data);
    // Runs the loaded report: "p" prints, "e" writes a PDF; others are not built yet.
    bool exec(const QString &command, report::ReportData &data);

    // True when the file exists in the report folder and was loaded (or was loaded already).
    // Raises TemplateError when it exists but cannot be read.
    bool LoadFromFile(const QString &name, bool reload = false);
    // True when a built-in template of that name was loaded.
    bool LoadFromRes(const QString &name);
    // Writes built-in templates (all of the list, or those named in the comma list names) to
    // folder; option 0 skips existing files, 1 asks, 2 overwrites. Returns how many were written.
    int SaveAllRep(const QString &folder = {}, int option = 0, const QString &names = {});

    // The built-in template's text, or empty when there is none (resource name rule applied).
    static QByteArray resourceTemplate(const QString &name);
    // The setting ReportPath, or the document folder's subfolder "report".
    static QString defaultReportPath();

private:
    QString fileInReportFolder(const QString &name) const;
};
