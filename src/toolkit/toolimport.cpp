// The import dialog: a delimited text file read into a dataset through the column pairing, its
// records written as one write when the data module holds them together, the lines that could
// not be taken shown afterwards.
#include "tdbtool.h"

#include "dbact.h"
#include "errors.h"
#include "fieldlists.h"
#include "messages.h"
#include "progress.h"
#include "textfields.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString kImportFilter = QStringLiteral("Textdatei (txt,csv)|*.txt;*.csv");

// The header line as the pairing shows it: quotes taken off, and a delimiter inside a quoted
// title blanked, so every title stays one column. The delimiter is found outside quotes.
QString pairingHeader(const QString &line)
{
    static const QRegularExpression quoted("\"[^\"]*\"");
    const QString delimiter = DetectDelimiter(QString(line).replace(quoted, "x"));
    QStringList titles = SplitDelimited(line, delimiter);
    for (QString &title : titles) {
        title.remove('"');
        for (const char *d : {"\t", ";", "¦", "|", "<br>", ","})
            title.replace(d, " ");
        title = title.trimmed();
    }
    return titles.join(delimiter);
}
} // namespace

int TdbTool::DBImport(db::Dataset *dataset, const QString &Felder)
{
    if (!dataset || !dataset->active())
        return 0;
    if (!dataset->canModify()) {
        Msg("Diese Tabelle kann nicht geändert werden: es wird nichts importiert.", "w");
        return 0;
    }
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.caption = "Import";
    request.filter = kImportFilter;
    request.defaultExtension = "txt";
    PresetFileDialog(request, {});
    const QString file = AskFile(request);
    if (file.isEmpty())
        return 0;
    if (!QFileInfo(file).isFile()) {
        MsgBox(QString("Die Datei \"%1\" gibt es nicht.").arg(file), "w");
        return 0;
    }
    QStringList lines;
    try {
        lines = dbLoadLines(file);
    } catch (const IoError &e) {
        MsgBox(e.message(), "e");
        return 0;
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.size() < 2) {
        MsgBox(QString("Die Datei \"%1\" enthält keine Datensätze: die erste Zeile nennt die Spalten, "
                       "jede weitere ist ein Datensatz.")
                   .arg(file),
               "w");
        return 0;
    }
    // The records are read by the same columns the pairing shows.
    lines.first() = pairingHeader(lines.first());
    if (!selFields(lines.first(), dataset, dbFields(dataset, Felder, ",")))
        return 0;
    if (!Fields.contains("->")) {
        MsgBox("Keine Spalte ist einem Feld zugeordnet: es wurde nichts importiert.", "w");
        return 0;
    }
    dbErrorLog().clear();
    int n = 0;
    try {
        const ProgressScope progress("Import aus " + QFileInfo(file).fileName());
        n = dbImportLines(lines, dataset, Fields, true, importWrite ? importWrite(*dataset) : ImportWrite());
    } catch (const Cancelled &) {
        const QStringList log = dbErrorLog();
        dbErrorLog().clear();
        MsgBox(QString("Der Import aus \"%1\" wurde abgebrochen: die Tabelle ist unverändert.").arg(file), "i");
        if (!log.isEmpty()) // records that could not be deleted again
            Dok(log);
        return 0;
    } catch (const ReportedError &) {
        // The reason has been shown; every record of the file has been taken back.
        dbErrorLog().clear();
        MsgBox(QString("Der Import aus \"%1\" wurde nicht geschrieben: die Tabelle ist unverändert.").arg(file),
               "e");
        return 0;
    }
    MsgBox(QString::number(n) + " importiert <- " + file, "");
    if (!dbErrorLog().isEmpty())
        Dok(dbErrorLog());
    return 0;
}
