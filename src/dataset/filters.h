#pragma once
// Conditions built from typed input, the page's base filter, the quick filter on one column,
// and the search through a dataset's records.

#include "dataset.h"

#include <QString>

// "[field] operator value " (always ending in a blank), or empty when no condition can be formed.
QString dbCondition(const db::Dataset *dataset, const QString &field, const QString &op,
                    const QString &value, const QString &dialect = {});
bool dbAddFilter(db::Dataset *dataset, const QString &base);
// False when the filter cannot be set (the one before stays); a record being edited that
// cannot be posted raises its error.
bool dbFieldFilter(db::Dataset *dataset, const QString &field, const QString &input);
// direction 0: from the first record on; > 0 from the next; < 0 backwards from the previous.
bool dbSearch(db::Dataset *dataset, const QString &searchText, int direction, bool exact);
