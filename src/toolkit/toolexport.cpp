// Tables written to files: the save-file question, the export dialog (field choice, file, count)
// and the workbook opened in the desktop's spreadsheet program, with the spreadsheet stream as
// the way out when no program opens it.
#include "tdbtool.h"

#include "codepagecheck.h"
#include "errors.h"
#include "exportfile.h"
#include "exportxls.h"
#include "exportxlsx.h"
#include "fieldlists.h"
#include "files.h"
#include "messages.h"
#include "paths.h"
#include "progress.h"
#include "texts.h"
#include "userformats.h"
#include "widgetprompter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>

namespace {

const QString kExportFilter = QStringLiteral(
    "Textdatei (txt)|*.txt|Datei (csv)|*.csv|Excel (xls)|*.xls|Excel-Arbeitsmappe (xlsx)|*.xlsx|"
    "HTML (htm)|*.htm|XML (xml)|*.xml");
const QString kExcelFilter = QStringLiteral("Exceldatei (xls)|*.xls|Excel-Arbeitsmappe (xlsx)|*.xlsx");

// Whether the desktop names a program for workbooks. Opening through the desktop reports only
// whether its opener started, not whether anything could show the file.
bool hasSpreadsheetHandler()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QProcess p;
    p.start("xdg-mime", {"query", "default", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"});
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    return !p.readAllStandardOutput().trimmed().isEmpty();
#else
    return true;
#endif
}

std::function<bool(const QString &)> &spreadsheetOpener()
{
    static std::function<bool(const QString &)> opener;
    return opener;
}

bool openInSpreadsheet(const QString &file)
{
    if (spreadsheetOpener())
        return spreadsheetOpener()(file);
    return hasSpreadsheetHandler() && ShellOpen(file);
}

// Workbooks for the spreadsheet program are written here. The folder outlives the program: the
// spreadsheet program may still hold the file when this one ends.
QString workbookFolder()
{
    static QString folder = [] {
        QTemporaryDir dir(QDir::tempPath() + "/kolvane-tabellen-XXXXXX");
        dir.setAutoRemove(false);
        return dir.isValid() ? dir.path() : QString();
    }();
    if (folder.isEmpty())
        throw IoError("Für die Tabelle kann kein Ordner angelegt werden.");
    return folder;
}

QString newWorkbookName()
{
    const QString stamp = Now().toString("yyyyMMdd_HHmmss");
    QString file = workbookFolder() + "/Tabelle_" + stamp + ".xlsx";
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = workbookFolder() + QString("/Tabelle_%1_%2.xlsx").arg(stamp).arg(n);
    return file;
}

// Writes the spreadsheet stream; the count and, when the format's limits were met, what
// was left out, for the message.
std::pair<int, QString> writeXls(db::Dataset *dataset, const QString &file, const QString &fields)
{
    XlsExportReport report;
    const int n = dbExportXls(dataset, ExpandFilePath(file), fields, 0, &report);
    QStringList notes;
    if (report.textsCut > 0)
        notes.append(QString("%1 Texte auf %2 Zeichen gekürzt.").arg(report.textsCut).arg(kXlsMaxText));
    if (report.recordsLeft > 0)
        notes.append(QString("%1 Datensätze nicht geschrieben: eine Tabelle dieses Formats hat höchstens %2 Zeilen.")
                         .arg(report.recordsLeft)
                         .arg(kXlsMaxRow));
    return {n, notes.join('\n')};
}

// Writes the file in the form its extension names; the count and a note for the message.
std::pair<int, QString> writeTable(db::Dataset *dataset, const QString &file, const QString &fields,
                                   TextEncoding encoding)
{
    const QString form = dbExportForm(file);
    if (form == "xls")
        return writeXls(dataset, file, fields);
    if (form == "xlsx") {
        const XlsxExportResult r = dbExportXlsx(dataset, ExpandFilePath(file), fields);
        return {r.records, r.textsCut > 0 ? QString("%1 Texte auf %2 Zeichen gekürzt.").arg(r.textsCut).arg(kXlsMaxText) : QString()};
    }
    return {dbExportFile(dataset, file, fields, 0, {}, encoding), {}};
}

// What the file is written as when the Western code page cannot hold everything.
struct WriteChoice {
    QString file; // empty: the user cancelled
    TextEncoding encoding = TextEncoding::Western;
};

// Values the file's code page cannot hold are named to the user, who chooses a form that holds
// them (UTF-8 for delimited text, the workbook for the spreadsheet stream) or the code page with
// "?" in their place.
WriteChoice chooseEncoding(db::Dataset *dataset, const QString &file, const QString &fields)
{
    const QList<CodePageMiss> misses = dbCodePageMisses(dataset, file, fields, 0);
    if (misses.isEmpty())
        return {file};
    const bool xls = dbExportForm(file) == "xls";
    const QString workbook = file.left(file.size() - QFileInfo(file).suffix().size()) + "xlsx";
    QString text = CodePageMissCount(misses) + QString("; in %1 stünde an ihrer Stelle „?“:\n\n%2\n\n")
                                                   .arg(QFileInfo(file).fileName(), CodePageMissLines(misses, 12));
    text += xls ? QString("Stattdessen die Excel-Arbeitsmappe %1 schreiben, die alle Zeichen hält? "
                          "„Nein“ schreibt %2 mit „?“.")
                      .arg(QFileInfo(workbook).fileName(), QFileInfo(file).fileName())
                : QString("Die Datei in UTF-8 (mit Byte-Order-Mark) schreiben, das alle Zeichen hält? "
                          "„Nein“ schreibt sie im Windows-Zeichensatz mit „?“.");
    switch (ShowDlg(text, DlgType::Confirmation, mbYes | mbNo | mbCancel)) {
    case mrYes:
        if (!xls)
            return {file, TextEncoding::Utf8WithBom};
        if (QFileInfo::exists(ExpandFilePath(workbook)) &&
            !Confirm(QFileInfo(workbook).fileName() + ": " + Tr("q_overwrite_file", "Datei überschreiben?")))
            return {};
        return {workbook};
    case mrNo:
        return {file};
    default:
        return {};
    }
}

// The fields of the list the grids show.
QString visibleFields(const db::Dataset *dataset, const QString &fields)
{
    QStringList shown;
    for (const QString &name : fields.split(',', Qt::SkipEmptyParts)) {
        const db::Field *f = dbField(dataset, name.section("->", 0, 0).trimmed());
        if (f && f->visible())
            shown.append(name);
    }
    return shown.join(',');
}

// The dataset's controls stay still while a walk over its records writes them out; afterwards
// the record that was current before is current again.
class QuietWalk {
public:
    explicit QuietWalk(db::Dataset *dataset) : m_dataset(dataset), m_mark(dataset->bookmark())
    {
        m_dataset->disableControls();
    }
    ~QuietWalk()
    {
        if (m_mark && m_dataset->bookmarkValid(m_mark))
            m_dataset->gotoBookmark(m_mark);
        else
            m_dataset->first();
        m_dataset->enableControls();
    }
    QuietWalk(const QuietWalk &) = delete;
    QuietWalk &operator=(const QuietWalk &) = delete;

private:
    db::Dataset *m_dataset;
    db::Dataset::BookmarkPtr m_mark;
};

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

void TdbTool::setSpreadsheetOpener(std::function<bool(const QString &)> opener)
{
    spreadsheetOpener() = std::move(opener);
}

QString TdbTool::getSvFile(const QString &fileName, const QString &defaultExt, const QString &filter)
{
    FileRequest r;
    r.kind = FileRequest::Kind::Save;
    r.caption = "Speichern";
    r.filter = filter;
    r.defaultExtension = defaultExt;
    PresetFileDialog(r, fileName);
    const FileChoice choice = prompter().askFileChoice(r);
    QString file = choice.fileName;
    if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty())
        return file;
    // A name without extension takes the one of the filter entry chosen; an entry for any file
    // ("*.*") or none known leaves the default extension.
    QString ext = FilterExtension(filter, choice.filterIndex);
    if (ext.isEmpty() || ext.contains('*') || ext.contains('?'))
        ext = defaultExt;
    if (ext.isEmpty())
        return file;
    file += "." + ext;
    // The dialog asked about replacing the name without it.
    if (QFileInfo::exists(file) && !Confirm(Tr("q_overwrite_file", "Datei überschreiben?")))
        return {};
    return file;
}

int TdbTool::DBExport(db::Dataset *dataset, const QString &ExportFelder)
{
    if (!dataset || !dataset->active())
        return 0;
    QString fields;
    if (!selField(dbFields(dataset, ExportFelder, ","), fields))
        return 0;
    if (fields.isEmpty()) {
        Msg(Tr("TdbTool.e_no_fields", "Keine Felder gewählt: nichts exportiert."), "w");
        return 0;
    }
    const QString file = getSvFile({}, "txt", kExportFilter);
    if (file.isEmpty())
        return 0;
    const WriteChoice choice = chooseEncoding(dataset, file, fields);
    if (choice.file.isEmpty())
        return 0;
    int n = 0;
    QString note;
    try {
        const WaitCursor wait;
        const ProgressScope progress("Export nach " + QFileInfo(choice.file).fileName());
        std::tie(n, note) = writeTable(dataset, choice.file, fields, choice.encoding);
    } catch (const Cancelled &) {
        // The file is replaced only when it is complete: an older one stays as it was.
        MsgBox(QString("Der Export nach \"%1\" wurde abgebrochen; die Datei wurde nicht geschrieben.").arg(choice.file),
               "i");
        return 0;
    } catch (const IoError &e) {
        MsgBox(e.message(), "e");
        return 0;
    }
    MsgBox(QString::number(n) + " exportiert -> " + choice.file + (note.isEmpty() ? QString() : "\n" + note), "i");
    return n;
}

void TdbTool::ExportToExcel(db::Dataset *dataset, const QString &Felder)
{
    if (!dataset || !dataset->active())
        return;
    const QString fields = visibleFields(dataset, dbFields(dataset, Felder, ","));
    if (fields.isEmpty()) {
        Msg(Tr("TdbTool.e_no_fields", "Keine Felder gewählt: nichts exportiert."), "w");
        return;
    }
    QuietWalk walk(dataset);
    {
        QProgressDialog progress("Export to Excel", "Abbrechen", 0, dataset->recordCount(), DialogOwner());
        progress.setObjectName("ExcelProgress");
        progress.setWindowTitle(AppTitle());
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setAutoClose(false);
        progress.setValue(0);
        progress.show();
        XlsxExportResult result;
        QString file;
        bool written = false;
        try {
            const WaitCursor wait;
            file = newWorkbookName();
            result = dbExportXlsx(dataset, file, fields, [&progress](int done) {
                progress.setValue(done);
                QCoreApplication::processEvents();
                return !progress.wasCanceled();
            });
            written = !result.cancelled;
        } catch (const IoError &e) {
            // Told, then as for a workbook no program opens: the user chooses a file instead.
            progress.hide();
            MsgBox(e.message(), "w");
        }
        if (result.cancelled)
            return;
        if (written && openInSpreadsheet(file))
            return;
        if (written)
            QFile::remove(file);
    }
    // The file's content follows its extension, whichever entry of the filter was chosen.
    const QString file = getSvFile({}, "xls", kExcelFilter);
    if (file.isEmpty())
        return;
    const WriteChoice choice = chooseEncoding(dataset, file, fields);
    if (choice.file.isEmpty())
        return;
    try {
        const WaitCursor wait;
        const QString note = writeTable(dataset, choice.file, fields, choice.encoding).second;
        MsgBox("\"" + choice.file + "\" " + Tr("i_save", "gesichert") + (note.isEmpty() ? QString() : "\n" + note), "i");
    } catch (const IoError &e) {
        MsgBox(e.message(), "e");
    }
}
