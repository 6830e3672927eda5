#include "rowdata.h"

#include <bit>

namespace db {

namespace {
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}
} // namespace

int RowData::slotOf(int index) const
{
    const quint64 below = index == 0 ? 0 : (m_mask & (~quint64(0) >> (kMaskBits - index)));
    return std::popcount(below);
}

const QVariant *RowData::find(int index) const
{
    if (m_dense)
        return index >= 0 && index < m_values.size() ? &m_values[index] : nullptr;
    if (index < 0 || index >= kMaskBits || !(m_mask & (quint64(1) << index)))
        return nullptr;
    return &m_values[slotOf(index)];
}

QVariant RowData::value(int index) const
{
    const QVariant *v = find(index);
    return v ? *v : QVariant();
}

void RowData::set(int index, const QVariant &value)
{
    if (index < 0)
        return;
    if (!m_dense && index >= kMaskBits) {
        assign(dense(index + 1)); // too wide for the mask: keep every value from now on
        m_dense = true;
    }
    if (m_dense) {
        if (m_values.size() <= index)
            m_values.resize(index + 1);
        m_values[index] = value;
        return;
    }
    const quint64 bit = quint64(1) << index;
    const int slot = slotOf(index);
    if (isNull(value)) {
        if (m_mask & bit) {
            m_values.removeAt(slot);
            m_mask &= ~bit;
        }
    } else if (m_mask & bit) {
        m_values[slot] = value;
    } else {
        m_values.insert(slot, value);
        m_mask |= bit;
    }
}

void RowData::assign(const QVector<QVariant> &dense)
{
    m_mask = 0;
    m_dense = dense.size() > kMaskBits;
    if (m_dense) {
        m_values = dense;
        return;
    }
    // Every loaded row comes through here: each value is looked at once, and the stored ones
    // are copied into places made in one allocation.
    const QVariant *in = dense.constData();
    const int count = int(dense.size());
    int present = 0;
    for (int i = 0; i < count; ++i)
        if (!in[i].isNull()) { // also true for an invalid value
            m_mask |= quint64(1) << i;
            ++present;
        }
    m_values.clear();
    m_values.resize(present);
    QVariant *out = m_values.data();
    for (quint64 rest = m_mask; rest != 0; rest &= rest - 1)
        *out++ = in[std::countr_zero(rest)];
}

QVector<QVariant> RowData::dense(int count) const
{
    QVector<QVariant> out(std::max(count, size()));
    if (m_dense) {
        for (int i = 0; i < m_values.size(); ++i)
            out[i] = m_values[i];
        return out;
    }
    int slot = 0;
    for (int i = 0; i < kMaskBits; ++i)
        if (m_mask & (quint64(1) << i))
            out[i] = m_values[slot++];
    return out;
}

int RowData::size() const
{
    if (m_dense)
        return int(m_values.size());
    return m_mask == 0 ? 0 : kMaskBits - std::countl_zero(m_mask);
}

} // namespace db
