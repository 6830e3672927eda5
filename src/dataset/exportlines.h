#pragma once
// Records as delimited lines and back: what the navigator's copy and paste put on and take from
// the clipboard. Values are never quoted; a line break inside a value travels as "¦".

#include "dataset.h"

#include <QString>
#include <QStringList>

// Fills lines (emptied first) with a header of the column titles, when asked, and one line per
// record: all records from the first when count is 0, otherwise count records from the current
// one. Items "field->title" write field under title. The cursor returns to where it was.
// Answers the number of records written.
int dbExportLines(db::Dataset *dataset, QStringList &lines, const QString &fieldList, bool withHeader,
                  int count, const QString &delimiter);

// Appends one record per data line; the first line is the header naming the columns. A field
// list replaces the column names in order (items "column->field" send the column to field;
// empty items leave a column out). With postEach false only the first data line is written
// and left unposted. A record that cannot be posted is discarded and its line logged in
// dbErrorLog. A record being edited before is posted first; when that fails, its error is
// raised and no line is taken. Answers the number of records posted.
int dbImportLines(const QStringList &lines, db::Dataset *dataset, const QString &fieldList, bool postEach);

// The delimited form of a value and back.
QString LineBreaksToMark(const QString &value);
QString MarksToLineBreaks(const QString &value);
