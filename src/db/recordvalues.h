#pragma once
// The values of one record apart from the cursor, read by field name: the row a delete took
// out of the dataset, or what a post wrote into it.

#include <QString>
#include <QVariant>
#include <QVector>

namespace db {

class Dataset;

class RecordValues {
public:
    RecordValues(const Dataset &dataset, QVector<QVariant> values) : m_dataset(dataset), m_values(std::move(values)) {}
    // The value of that field; DbError when the dataset has no such field.
    QVariant value(const QString &fieldName) const;

private:
    const Dataset &m_dataset;
    QVector<QVariant> m_values;
};

} // namespace db
