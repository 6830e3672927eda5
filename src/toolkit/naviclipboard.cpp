// Copying records to the clipboard as tab-separated lines with a header, and pasting such
// lines back as new records.
#include "tdbnavi.h"

#include "dbact.h"
#include "exportlines.h"
#include "fieldlists.h"
#include "messages.h"
#include "tdbtool.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

// count goes to dbExportLines: actCopy passes 1 and actCopyAll 0. The lines are joined with CRLF,
// with a final CRLF, and the message reports how many rows were written.
void TDBNavi::copyLines(int count)
{
    if (!tableOpen())
        return;
    QString chosen;
    if (!dbTool->selField(dbFields(dataset(), ExportFelder, ","), chosen))
        return;
    QStringList lines;
    const int n = dbExportLines(dataset(), lines, chosen, true, count, "\t");
    QGuiApplication::clipboard()->setText(lines.join("\r\n") + "\r\n");
    Msg("Copy: " + QString::number(n));
}

void TDBNavi::actCopy()
{
    copyLines(1);
}

void TDBNavi::actCopyAll()
{
    copyLines(0);
}

void TDBNavi::actPaste()
{
    if (!tableOpen())
        return;
    // Built once. It splits CRLF, LF and CR line ends alike, so text copied on any platform is cut
    // into the same lines.
    static const QRegularExpression lineBreak("\r\n|\n|\r");
    QStringList lines = QGuiApplication::clipboard()->text().split(lineBreak);
    // Trailing blank lines are dropped first, so a header alone leaves one line and is refused
    // below.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.size() < 2) {
        Msg("Die Zwischenablage enthält keine Datensätze zum Einfügen.", "w");
        return;
    }
    // The first line, the header, is what selFields matches against the importable fields.
    if (!dbTool->selFields(lines.first(), dataset(), dbFields(dataset(), fieldsToImport(), ",")))
        return;
    dbErrorLog().clear();
    const int n = dbImportLines(lines, dataset(), dbTool->Fields, true);
    Msg("Import: " + QString::number(n));
    if (!dbErrorLog().isEmpty())
        dbTool->Dok(dbErrorLog());
}
