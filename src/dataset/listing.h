#pragma once
// A plain-text listing of records, one block per record: each field with its name and value,
// long values and further lines indented below, records parted by a line of hyphens.

#include "dataset.h"

#include <QString>
#include <QStringList>

// Appends the listing of the fields (a field list; empty: all) to lines. count 0: every
// record from the first; otherwise count records from the current one, without separator
// lines when count is 1. A value line wider than width - 14 is cut into several lines (a width
// of 14 or less cuts nothing). The cursor returns to its record. Answers the records listed.
int dbListing(db::Dataset *dataset, QStringList &lines, const QString &fieldList, int width, int count);
