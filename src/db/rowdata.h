#pragma once
// The values of one cached row, kept compactly: only the values that are not null are stored,
// with one bit per field telling which ones are there. Most columns of a wide table (an invoice
// header has 66) are empty, so a loaded table needs about half the memory.

#include <QVariant>
#include <QVector>

#include <array>

namespace db {

class RowData {
public:
    QVariant value(int index) const;
    // The stored value, or null when the field is null: for readers that must not copy (filters).
    const QVariant *find(int index) const;
    QVariant operator[](int index) const { return value(index); }
    void set(int index, const QVariant &value);
    void assign(const QVector<QVariant> &dense);
    // The values 0 .. count-1 (at least every stored one).
    QVector<QVariant> dense(int count) const;
    // One past the highest stored index.
    int size() const;
    // How many values the row keeps: what it costs in memory.
    int keptValues() const { return int(m_values.size()); }

private:
    int slotOf(int index) const; // place in m_values of a stored index
    bool stored(int index) const;
    // Two words: an invoice header has grown past 64 columns, and a row past the mask keeps
    // every value, which doubles what a loaded table needs.
    static constexpr int kMaskWords = 2;
    static constexpr int kMaskBits = 64 * kMaskWords;
    std::array<quint64, kMaskWords> m_mask{};
    bool m_dense = false; // more fields than bits: every value kept
    QVector<QVariant> m_values;
};

} // namespace db
