#pragma once
// What the source files of the cached dataset share: a cached row, a pending change, a bookmark.

#include "dataset.h"
#include "rowdata.h"

namespace db {

struct Dataset::Row : std::enable_shared_from_this<Dataset::Row> {
    RowData values;
    quint64 id = 0;
};

struct Dataset::Change {
    enum Kind { Insert, Modify, Delete };
    Kind kind;
    std::shared_ptr<Row> row;
    QVector<QVariant> original;
};

struct Dataset::Bookmark {
    std::weak_ptr<Row> row;
    QVector<QVariant> key;
};

} // namespace db
