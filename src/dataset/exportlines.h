#pragma once
// Records as delimited lines and back: what the navigator's copy and paste put on and take from
// the clipboard, and the columns and record walk every export shares. A line break inside a
// value travels as "¦"; a value holding the delimiter or a double quote is quoted the usual CSV
// way, every other value is written as it is.

#include "dataset.h"
#include "delimitedrecords.h"

#include <QString>
#include <QStringList>
#include <functional>

// One column of an export: the field read and the title written.
struct ExportColumn {
    QString field;
    QString title;
    const db::Field *f = nullptr; // null when the item names no field
};
// The field list expanded against the dataset; "field->title" items set the title.
QList<ExportColumn> dbExportColumns(const db::Dataset *dataset, const QString &fieldList);
// Calls each for every record to export: all from the first when count is 0, otherwise count
// records from the current one, until each answers false. Bound controls do not repaint
// meanwhile; the cursor stays after the last record. Answers how many records each took.
// Tells its progress (progress.h): a user's stop raises Cancelled out of it.
int dbWalkRecords(db::Dataset *dataset, int count, const std::function<bool()> &each);

// A value in delimited text (read back by SplitDelimited).
QString DelimitedValue(const QString &value, const QString &delimiter);

using LineSink = std::function<void(const QString &line)>;
// Delimited lines to out: the header of column titles when asked, then one line per record
// (count as in dbWalkRecords). The cursor returns to where it was. Answers the records written.
int dbWriteDelimited(db::Dataset *dataset, const QString &fieldList, bool withHeader, int count,
                     const QString &delimiter, const LineSink &out);
// Fills lines (emptied first) with a header of the column titles, when asked, and one line per
// record: all records from the first when count is 0, otherwise count records from the current
// one. Items "field->title" write field under title. The cursor returns to where it was.
// Answers the number of records written.
int dbExportLines(db::Dataset *dataset, QStringList &lines, const QString &fieldList, bool withHeader,
                  int count, const QString &delimiter);

// Appends one record per data line; the first line is the header naming the columns. A field
// list replaces the column names in order (items "column->field" send the column to field;
// empty items leave a column out). Read-only fields take no column, except the counter that
// numbers the records: a number the table does not hold yet is kept, another one is logged
// with the number the record got instead. With postEach false only the first data line is
// written and left unposted. A record that cannot be posted is discarded and its line logged
// in dbErrorLog, and so is every value a field cannot take (line, field, value; the record is
// still posted without it) and a line with more values than the header has columns (not
// taken). A quoted value may run over several lines. A record being edited before is posted
// first; when that fails, its error is raised and no line is taken.
// together, when given, runs all posts as one write: a write the file refuses raises out of it
// and the caller's transaction takes every record back. The import tells its progress
// (progress.h); when the user stops it, Cancelled is raised, with every record taken back
// (by the caller's transaction, or deleted again). Answers the number of records posted.
using ImportWrite = std::function<void(const std::function<void()> &posts)>;
int dbImportLines(const QStringList &lines, db::Dataset *dataset, const QString &fieldList, bool postEach,
                  const ImportWrite &together = {});
// The lines of a text file: a byte-order mark chooses UTF-8 or UTF-16, valid UTF-8 is read as
// UTF-8, anything else as the Western code page. Raises IoError when it cannot be read.
QStringList dbLoadLines(const QString &fileName);

// The delimited form of a value and back.
QString LineBreaksToMark(const QString &value);
QString MarksToLineBreaks(const QString &value);
