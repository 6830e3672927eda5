#include "reportdata.h"

namespace report {

MemoryDataset::MemoryDataset(QStringList fields, QList<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

QVariant MemoryDataset::value(const QString &field) const
{
    if (eof())
        return {};
    // A template reads the same few fields on every row, spelt the same way each time.
    if (const auto known = m_columns.constFind(field); known != m_columns.constEnd())
        return m_rows[m_row].value(*known);
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0) {
            m_columns.insert(field, i);
            return m_rows[m_row].value(i);
        }
    return {};
}

} // namespace report
