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
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return m_rows[m_row].value(i);
    return {};
}

} // namespace report
