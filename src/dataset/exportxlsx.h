#pragma once
// The spreadsheet workbook (".xlsx") of a table: the fields shown in grids, titles in bold,
// numbers as numbers (amounts with "#,##0.00"), dates as dates. Written row by row in constant
// memory.

#include "dataset.h"

#include <QString>
#include <functional>

struct XlsxExportResult {
    int records = 0;
    int textsCut = 0;      // texts over a cell's 32 767 characters
    bool cancelled = false;
};

// Progress: called with the records written so far, every 100 records; answering false cancels
// the export, and no file is written.
using ExportProgress = std::function<bool(int done)>;

// Writes all records from the first one; the cursor stays after the last. The file is replaced
// only when the workbook was completely written; IoError says why it was not.
XlsxExportResult dbExportXlsx(db::Dataset *dataset, const QString &fileName, const QString &fieldList,
                              const ExportProgress &progress = {});
