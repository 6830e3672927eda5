/*
 * Stores a row sparsely: a two-word bit mask marks which field indexes hold a non-null value, and
 * m_values keeps only those values in index order, so a field's slot is the number of set bits
 * below its index. assign builds this from a full vector, set inserts, replaces or removes single
 * values, and dense rebuilds the full vector. A row wider than the mask keeps every value, nulls
 * too, with m_values indexed directly.
 */
#include "rowdata.h"

#include <bit>

namespace db {

namespace {
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}
} // namespace

bool RowData::stored(int index) const
{
    return index >= 0 && index < kMaskBits && (m_mask[index / 64] >> (index % 64)) & 1;
}

int RowData::slotOf(int index) const
{
    int slot = 0;
    for (int w = 0; w < index / 64; ++w)
        slot += std::popcount(m_mask[w]);
    const int bit = index % 64;
    if (bit > 0)
        slot += std::popcount(m_mask[index / 64] & (~quint64(0) >> (64 - bit)));
    return slot;
}

const QVariant *RowData::find(int index) const
{
    if (m_dense)
        return index >= 0 && index < m_values.size() ? &m_values[index] : nullptr;
    if (!stored(index))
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
    // Once dense, a row stays dense for the rest of its life; only assign can make it sparse
    // again.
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
    quint64 &word = m_mask[index / 64];
    const quint64 bit = quint64(1) << (index % 64);
    const int slot = slotOf(index);
    // Sparse mode never stores a null. Setting one removes the slot and clears the bit, so every
    // later slot moves down by one.
    if (isNull(value)) {
        if (word & bit) {
            m_values.removeAt(slot);
            word &= ~bit;
        }
    } else if (word & bit) {
        m_values[slot] = value;
    } else {
        m_values.insert(slot, value);
        word |= bit;
    }
}

void RowData::assign(const QVector<QVariant> &dense)
{
    m_mask = {};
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
            m_mask[i / 64] |= quint64(1) << (i % 64);
            ++present;
        }
    m_values.clear();
    m_values.resize(present);
    QVariant *out = m_values.data();
    // rest &= rest - 1 drops the lowest set bit, so values are copied lowest index first, in the
    // order slotOf counts.
    for (int w = 0; w < kMaskWords; ++w)
        for (quint64 rest = m_mask[w]; rest != 0; rest &= rest - 1)
            *out++ = in[w * 64 + std::countr_zero(rest)];
}

QVector<QVariant> RowData::dense(int count) const
{
    // A count below size() still gives every stored value; positions that are not stored stay
    // invalid.
    QVector<QVariant> out(std::max(count, size()));
    if (m_dense) {
        for (int i = 0; i < m_values.size(); ++i)
            out[i] = m_values[i];
        return out;
    }
    int slot = 0;
    for (int w = 0; w < kMaskWords; ++w)
        for (quint64 rest = m_mask[w]; rest != 0; rest &= rest - 1)
            out[w * 64 + std::countr_zero(rest)] = m_values[slot++];
    return out;
}

int RowData::size() const
{
    if (m_dense)
        return int(m_values.size());
    // For example, if the highest set bit in word 1 is bit 3, this returns 64 + 64 - 60 = 68, one
    // past index 67.
    for (int w = kMaskWords - 1; w >= 0; --w)
        if (m_mask[w] != 0)
            return w * 64 + 64 - std::countl_zero(m_mask[w]);
    return 0;
}

} // namespace db
