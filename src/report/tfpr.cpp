/*
 * Runs report templates by name. exec(name, …) loads a template only when the name differs from
 * LastReport: first the file in the report folder, then the built-in resource, which DecodeRep
 * unscrambles when it does not begin with "<?xml". It then hands the loaded Report to the command
 * table or to the preview window. Report, ReportFileName, LastReport and Status are shared by
 * these paths, so execText and forgetLoaded clear the caches to make the next run by name load
 * again. SaveAllRep copies the templates named in ReportList from the resources into a folder.
 */
#include "tfpr.h"

#include "commandtable.h"
#include "encoding.h"
#include "errors.h"
#include "files.h"
#include "folders.h"
#include "messages.h"
#include "paths.h"
#include "reportlayout.h"
#include "reportoutput.h"
#include "settingsfile.h"
#include "templatexml.h"
#include "textfields.h"
#include "texts.h"
#include "tfprwindow.h"
#include "userformats.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

using namespace report;

TFPr *FPr = nullptr;

namespace {

// The system's printers: the printer keeps the one chosen in the set-up while it is still
// installed, otherwise it becomes the default printer.
bool lookUpInstalledPrinter(QPrinter &printer)
{
    // The chosen printer is kept only when it has a name and the system still lists a printer of
    // that name.
    if (!printer.printerName().isEmpty() && !QPrinterInfo::printerInfo(printer.printerName()).isNull())
        return true;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no default printer the QPrinter is left as it was and the caller reports the failure.
    if (info.isNull())
        return false;
    printer.setPrinterName(info.printerName());
    return true;
}

// Yes, no, cancel or yes to all. Asked without the message routines' "/n" line breaks, which a
// path such as /home/nina/report would break.
int askOverwrite(const QString &file)
{
    BoxRequest r;
    r.text = Tr("q_overwrite_rep", "Report überschreiben?") + "\n" + QDir::toNativeSeparators(file);
    r.caption = Tr("confirm", "Bestätigen");
    r.type = DlgType::Confirmation;
    r.buttons = mbYes | mbNo | mbCancel | mbYesToAll;
    return prompter().ask(r).result;
}

// A function-local static holding the test handler; while it is empty, setPrinter uses
// lookUpInstalledPrinter.
std::function<bool(QPrinter &)> &printerLookup()
{
    static std::function<bool(QPrinter &)> lookup;
    return lookup;
}

QString withExtension(QString name)
{
    // Only a name with no suffix at all gets ".fr3": "rechnung" becomes "rechnung.fr3", while
    // "rechnung.txt" stays as it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += ".fr3";
    return name;
}

// The name the status bar shows: the file's name without ".fr3".
QString baseName(const QString &file)
{
    QString base = QFileInfo(file).fileName();
    // The match ignores case, so "Rechnung.FR3" shows as "Rechnung".
    if (base.endsWith(".fr3", Qt::CaseInsensitive))
        base.chop(4);
    return base;
}

} // namespace

TFPr::TFPr() : ReportPath(defaultReportPath()), Title(AppTitle()) {}

TFPr::~TFPr() = default;

QString TFPr::defaultReportPath()
{
    QString path = IniRead({}, "ReportPath");
    if (path.isEmpty())
        path = WithTrailingSep(DocFolder()) + "report";
    return WithTrailingSep(ExpandFolderPath(path));
}

QString TFPr::fileInReportFolder(const QString &name) const
{
    // Markers are expanded against ReportPath first; absoluteFilePath then leaves an absolute
    // result as it is and puts a relative one under ReportPath.
    return QDir(ReportPath).absoluteFilePath(ExpandFilePath(name, ReportPath));
}

QByteArray TFPr::resourceTemplate(const QString &name)
{
    QString res = name;
    // Resource names replace dots and stars and are upper-cased: "re*.fr3" is looked up as
    // ":/reports/REX_FR3".
    res.replace('.', '_').replace('*', 'x');
    QFile f(":/reports/" + res.toUpper());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TFPr::LoadFromFile(const QString &name, bool reload)
{
    if (name.isEmpty())
        return false;
    const QString file = fileInReportFolder(withExtension(name));
    if (!QFileInfo(file).isFile())
        return false;
    // An already loaded file is not parsed again unless reload is set. ReportFileName changes only
    // after loadTemplate returns, so a throw leaves the old name.
    if (reload || file != ReportFileName) {
        Report = loadTemplate(ReadWholeFile(file), Names);
        ReportFileName = file;
    }
    return true;
}

QByteArray TFPr::builtInTemplateText(const QString &name)
{
    QByteArray xml = resourceTemplate(name);
    // Anything shorter than "<?xml" cannot be tested for the prefix and counts as no template.
    if (xml.size() < 5)
        return {};
    if (!xml.startsWith("<?xml")) {
        QBuffer in(&xml);
        QBuffer out;
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::ReadWrite);
        DecodeRep(in, out);
        xml = out.data();
    }
    return xml;
}

bool TFPr::LoadFromRes(const QString &name)
{
    // Cleared before loading, so a built-in Report never carries the name of a file loaded
    // earlier, even when this load fails.
    ReportFileName.clear();
    const QByteArray xml = builtInTemplateText(name);
    if (xml.isEmpty())
        return false;
    Report = loadTemplate(xml, Names);
    return true;
}

bool TFPr::DecodeRep(QIODevice &input, QIODevice &output)
{
    // Templates are UTF-8 XML: scrambled as UTF-8 text, every character of them survives.
    output.write(ScrambleText(QString::fromUtf8(input.readAll())).toUtf8());
    // The output is rewound so that a caller reading it starts at the unscrambled text.
    output.seek(0);
    return true;
}

QPrinter &TFPr::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool TFPr::setPrinter()
{
    QPrinter &p = printer();
    // An installed handler replaces the system look-up completely.
    if (printerLookup() ? printerLookup()(p) : lookUpInstalledPrinter(p))
        return true;
    ShowError("Kein Drucker installiert: der Bericht kann nicht gedruckt werden.");
    return false;
}

void TFPr::setPrinterLookup(std::function<bool(QPrinter &)> lookup)
{
    printerLookup() = std::move(lookup);
}

bool TFPr::exec(const QString &name, const QString &command, ReportData &data)
{
    if (name.isEmpty())
        return false;
    const QString full = withExtension(name);
    Status = baseName(full);
    try {
        // LastReport works as a cache: the same full name skips loading, which is why a saved
        // template needs forgetLoaded.
        if (full != LastReport) {
            // The report folder wins over the resources. The resource is looked up by the file
            // name alone, with any folder dropped, and Status records which source was used.
            if (LoadFromFile(full))
                Status += "(f)";
            else if (LoadFromRes(QFileInfo(full).fileName()))
                Status += "(r)";
            else {
                // Cleared so that the next call with this name tries loading again instead of
                // running the old Report.
                LastReport.clear();
                MsgBox(Tr("TFPr.e_repnotfound", "Report nicht gefunden!") + "\n" + name, "e");
                return false;
            }
            LastReport = full;
        }
    } catch (const Error &e) {
        LastReport.clear();
        MsgBox(QString("%1\n%2").arg(full, e.message()), "e");
        return false;
    }
    return exec(command, data);
}

void TFPr::forgetLoaded()
{
    LastReport.clear();
    ReportFileName.clear();
}

bool TFPr::execText(const QByteArray &text, const QString &fileName, const QString &command, ReportData &data)
{
    // Neither this text nor its file may stand for the file at the next run by name.
    forgetLoaded();
    try {
        Report = loadTemplate(text, Names);
    } catch (const Error &e) {
        MsgBox(QString("%1\n%2").arg(fileName, e.message()), "e");
        return false;
    }
    Status = baseName(fileName) + " (Editor)";
    ReportFileName = fileName; // the preview's edit button opens this file
    const bool done = exec(command, data);
    // The file name is dropped after the run, so a later LoadFromFile of that file parses it
    // rather than trusting this text.
    ReportFileName.clear();
    return done;
}

bool TFPr::exec(const QString &command, ReportData &data)
{
    // A visible preview is closed before its Report is replaced by the new run.
    if (m_window && m_window->isVisible())
        m_window->close();
    FRDatum = Now();
    // A template without a name takes the program title.
    if (Report.name.isEmpty())
        Report.name = Title;
    try {
        // A word missing from the table falls through to the preview, modal only when Modal is
        // set.
        if (const Run *run = runCommands().find(command))
            return (*run)(*this, data);
        return preview(data, Modal);
    } catch (const Error &e) {
        MsgBox(e.message(), "e"); // names a file: no "/n" line breaks taken from its path
    }
    return false;
}

const CommandTable<TFPr::Run> &TFPr::runCommands()
{
    static const CommandTable<Run> table = {
        {{"p"}, [](TFPr &r, ReportData &data) { return r.setPrinter() && printReport(r.Report, data, r.printer()); }},
        {{"e"}, [](TFPr &r, ReportData &data) { return exportReport(r.Report, data, r.Title, r.ExportFile); }},
        {{"m"}, [](TFPr &r, ReportData &data) { return r.preview(data, true); }},
    };
    return table;
}

QStringList TFPr::commandWords()
{
    return runCommands().words();
}

bool TFPr::preview(ReportData &data, bool modal)
{
    // The prepared pages are shared with the window as const. PageNr restarts at the first page.
    auto pages = std::make_shared<const PreparedReport>(prepareReport(Report, data));
    PageNr = 0;
    if (!m_window)
        m_window = std::make_unique<TFPrWindow>(*this);
    m_window->showReport(pages, modal);
    return true;
}

int TFPr::SaveAllRep(const QString &folder, int option, const QString &names, QStringList *failures)
{
    QFile list(ReportList);
    // Without a readable list, nothing is written and 0 is returned.
    if (!list.open(QIODevice::ReadOnly))
        return 0;
    const QString target = folder.isEmpty() ? ReportPath : WithTrailingSep(ExpandFolderPath(folder));
    QDir().mkpath(target);
    int written = 0;
    for (QString line : QString::fromUtf8(list.readAll()).split('\n')) {
        line = line.trimmed();
        // Blank lines, and lines holding "*" or ";", are skipped.
        if (line.isEmpty() || line.contains('*') || line.contains(';'))
            continue;
        if (!names.isEmpty() && !InList(line, names))
            continue;
        const QString file = QDir(target).absoluteFilePath(line);
        if (QFileInfo::exists(file)) {
            if (option == 0)
                continue;
            if (option == 1) {
                const int answer = askOverwrite(file);
                // Cancel ends the loop; files already written stay counted.
                if (answer == mrCancel)
                    break;
                if (answer == mrYesToAll)
                    option = 2; // this file and every later one
                else if (answer != mrYes)
                    continue;
            }
        }
        try {
            // The resource's bytes are written as stored, without DecodeRep, through a temporary
            // file so a failed write leaves any existing file.
            WriteFileAtomically(file, resourceTemplate(line));
            ++written;
        } catch (const IoError &e) {
            if (failures) // not counted; the caller tells the user when it asked for them
                failures->append(e.message());
        }
    }
    return written;
}
