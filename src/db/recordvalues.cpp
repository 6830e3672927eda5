/*
 * Maps a field name to its index and returns that value.
 */
#include "recordvalues.h"

#include "dataset.h"

namespace db {

QVariant RecordValues::value(const QString &fieldName) const
{
    return m_values.value(m_dataset.fieldByName(fieldName)->index());
}

} // namespace db
