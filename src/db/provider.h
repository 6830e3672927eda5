#pragma once
// What fills a dataset and takes its posted changes: a table of the database.

#include "field.h"

#include <QList>
#include <QPair>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

namespace db {

using RowValues = QVector<QVariant>;

class Provider {
public:
    virtual ~Provider() = default;
    virtual QList<FieldDef> fieldDefs() = 0;
    // The names of the fields that locate a row (empty: all fields do).
    virtual QStringList keyFields() = 0;
    // Hands every row (or only those whose fields, by index, equal the given values) to take,
    // one after the other; the values are valid only during the call.
    virtual void load(const QList<QPair<int, QVariant>> &where,
                      const std::function<void(const RowValues &)> &take) = 0;
    // Writes a new row; puts the values the database assigned (the autoinc number, defaults)
    // into values. An autoinc number given is kept when no row holds it.
    virtual void insertRow(RowValues &values) = 0;
    // Writes a changed row, located by the original values; DbError when it is gone.
    virtual void updateRow(const RowValues &original, const RowValues &values) = 0;
    virtual void deleteRow(const RowValues &original) = 0;
    // The row as the table holds it now, located as updateRow locates it; none when it is gone.
    virtual std::optional<RowValues> readRow(const RowValues &locator) = 0;
};

} // namespace db
