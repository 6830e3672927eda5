#pragma once
// The report runner: finds a template by name (a file in the report folder before the copy
// built into the program), runs it on the report engine and prints it, shows it in the preview
// window or writes it to a file. It also writes the built-in templates out to the report folder.

#include "reportdata.h"
#include "reporttemplate.h"
#include "templatenames.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;
class QPrinter;
class TFPrWindow;
template <typename Handler>
class CommandTable;

class TFPr {
public:
    TFPr();
    ~TFPr();

    QString ReportPath; // the report folder, ending with a separator
    QString LastReport; // name (with ".fr3") of the template loaded last
    QString Title;      // report name put into every run
    QString Status;     // what the status bar shows: the template's name with "(f)" or "(r)"
    // When set, "e" writes the PDF to this file without asking (the command line).
    QString ExportFile;
    bool Modal = false; // the preview is shown modally
    int PageNr = 0;     // the page the preview shows
    QDateTime FRDatum;  // when the last run started; the proposed export name carries it

    // The names templates may use (null: any); a template naming others is not read.
    const report::TemplateNames *Names = nullptr;
    report::ReportTemplate Report;
    QString ReportFileName; // the file Report was loaded from; empty for a built-in one
    // The built-in list of the templates SaveAllRep writes out, one name a line; lines with "*"
    // or ";" are comments.
    QString ReportList = ":/reports/_REPORTS";

    // Finds and loads the template, then runs it with command; false when it was not found,
    // could not be read (the fault with its line and column is shown) or did not print.
    bool exec(const QString &name, const QString &command, report::ReportData &data);
    // Runs the loaded report: "p" prints one copy on the printer, "e" writes a file through the
    // save dialog, "m" shows the preview window modally, any other command shows it modally
    // when Modal is set, otherwise beside the program's window.
    bool exec(const QString &command, report::ReportData &data);
    // The commands exec knows besides the preview it shows for any other word.
    static QStringList commandWords();
    // Runs a template given as its text (the template editor's unsaved text) as if loaded from
    // fileName, which is not read. The next run by name reads its file again. False (with the
    // fault shown) when the text cannot be read.
    bool execText(const QByteArray &text, const QString &fileName, const QString &command, report::ReportData &data);

    // A template file changed (the template editor saved it): the next run by name reads it.
    void forgetLoaded();

    // True when the file exists in the report folder and was loaded (or was loaded already).
    // Raises TemplateError when it exists but cannot be read.
    bool LoadFromFile(const QString &name, bool reload = false);
    // True when a built-in template of that name was loaded; one that does not begin with
    // "<?xml" is unscrambled first.
    bool LoadFromRes(const QString &name);
    // Unscrambles a template (the scrambler is its own inverse, so it also scrambles one): all
    // of input, taken as UTF-8 text, into output, which is rewound. Always true.
    static bool DecodeRep(QIODevice &input, QIODevice &output);
    // Writes built-in templates (all of the list, or those named in the comma list names) to
    // folder; option 0 skips existing files, 1 asks (yes, no, cancel, yes to all), 2 overwrites.
    // Returns how many were written; a file that cannot be written is not counted, and its
    // message goes to failures when given.
    int SaveAllRep(const QString &folder = {}, int option = 0, const QString &names = {},
                   QStringList *failures = nullptr);

    // The printer the reports print on, kept for the run (made when first asked for).
    QPrinter &printer();
    // The report's printer becomes the system's default printer, unless the printer chosen in
    // the printer set-up is still installed. False, after telling the user, when no printer is
    // installed; the report then keeps its printer.
    bool setPrinter();
    // Test seam: replaces the look-up of the installed printers. The handler sets up the
    // printer it is given and answers whether there is one to print on.
    static void setPrinterLookup(std::function<bool(QPrinter &)> lookup);

    // A name of the layout as the runner finds it: markers expanded, a relative name in the
    // report folder.
    QString fileInReportFolder(const QString &name) const;

    // The built-in template's text, or empty when there is none (resource name rule applied).
    static QByteArray resourceTemplate(const QString &name);
    // The same unscrambled: the template's plain text, or empty when there is none.
    static QByteArray builtInTemplateText(const QString &name);
    // The setting ReportPath, or the document folder's subfolder "report".
    static QString defaultReportPath();

    // The preview window, made at the first preview; null before.
    TFPrWindow *window() const { return m_window.get(); }

private:
    using Run = bool (*)(TFPr &, report::ReportData &);
    static const CommandTable<Run> &runCommands();
    bool preview(report::ReportData &data, bool modal);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<TFPrWindow> m_window;
};

// The report runner of the program, made with the other windows.
extern TFPr *FPr;
