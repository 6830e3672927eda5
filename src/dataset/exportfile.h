#pragma once
// Tables written to files other programs read: delimited text, an HTML page, an XML file and
// the two spreadsheet forms. The form follows the file's extension.

#include "dataset.h"

#include <QString>
#include <QStringList>

// Writes the records (all when count is 0, otherwise count from the current one) to the file:
// ".xls" the spreadsheet stream and ".xlsx" a spreadsheet workbook (always all records), an
// extension that is a leading part of ".htm" the HTML page, of ".xml" the XML file, anything
// else delimited text with a header, the delimiter given or ";" for ".csv" and the tab
// otherwise. A relative name lands in the document folder. The file is replaced only when
// all of it was written; IoError says why not. Answers the number of records written.
// Delimited text is in the Western code page unless UTF-8 (with a byte-order mark) is asked for;
// dbCodePageMisses tells what the code page cannot hold.
enum class TextEncoding { Western, Utf8WithBom };
int dbExportFile(db::Dataset *dataset, const QString &fileName, const QString &fieldList, int count,
                 const QString &delimiter = {}, TextEncoding encoding = TextEncoding::Western);

// The table lines of the HTML page and of the XML file, appended to lines; the answer is the
// number of records. Values and titles are escaped, so any text is safe in them.
int dbHtmlTable(db::Dataset *dataset, QStringList &lines, const QString &fieldList, int count);
int dbXmlTable(db::Dataset *dataset, QStringList &lines, const QString &fieldList, int count);

// The file name's form, as dbExportFile chooses it: "xls", "xlsx", "htm", "xml" or "txt".
QString dbExportForm(const QString &fileName);
