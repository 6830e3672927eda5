#pragma once
// The spreadsheet stream (".xls"): the small binary record format every spreadsheet program
// still reads. It has two limits: a text is cut at kXlsMaxText bytes, the most a spreadsheet
// cell holds (past 65 527 the record's length field would wrap), and a sheet of this format holds
// 16 384 rows (readers refuse a file with more; past 65 535 the row field wraps).

#include "dataset.h"

#include <QString>

constexpr int kXlsMaxText = 32767;
constexpr int kXlsMaxRow = 16383; // the last row; row 0 holds the titles

struct XlsExportReport {
    int rows = 0;         // data rows written
    int textsCut = 0;     // texts cut at the limit
    int recordsLeft = 0;  // records past the last row
};

// Writes all records (count 0) or count records from the current one: the titles in row 0, then
// one row per record. Creates or replaces the file (only when all of it was written; IoError
// otherwise), only for an open dataset. Answers the number of rows written.
int dbExportXls(db::Dataset *dataset, const QString &fileName, const QString &fieldList, int count,
                XlsExportReport *report = nullptr);
