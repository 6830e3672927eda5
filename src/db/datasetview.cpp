// The view of a cached dataset (filtered, then ordered) and the cursor over it.
#include "dataset_p.h"

#include "dberror.h"

#include <algorithm>

namespace db {

// ---- view --------------------------------------------------------------------------------

bool Dataset::passesFilter(const Row &row) const
{
    return m_filterExpr.matches([&row](int i) { return row.values.find(i); }, m_caseInsensitive);
}

// Order fields are compared in turn and the first difference decides. E.g. order [2,0],
// a=(1,"x",5), b=(0,"x",5): field 2 ties, field 0 gives 1>0, so false. Rows equal on all fields
// return false, so stable_sort keeps their m_rows order.
bool Dataset::lessInOrder(const Row *a, const Row *b) const
{
    for (int f : m_orderFields) {
        const int c = CompareValues(a->values[f], b->values[f], m_fields[f]->kind(), true);
        if (c != 0)
            return c < 0;
    }
    return false;
}

void Dataset::rebuildView(const Row *keep)
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    const bool filtering = m_filtered && !m_filterExpr.isEmpty();
    // The row being inserted stays in the view even when it fails the filter, so the cursor can
    // stay on it.
    for (const auto &row : m_rows)
        if (row == m_insertRow || !filtering || passesFilter(*row))
            m_view.push_back(row.get());
    const auto less = [this](const Row *a, const Row *b) { return lessInOrder(a, b); };
    // Sorting is skipped when the view is already in order, which avoids the sort on most
    // rebuilds.
    if (!m_orderFields.isEmpty() && !std::is_sorted(m_view.begin(), m_view.end(), less))
        std::stable_sort(m_view.begin(), m_view.end(), less);
    // The cursor follows keep if it is still visible; otherwise the old index is clamped, e.g.
    // cursor 7 in a view shrunk to 5 rows becomes 4, and an empty view gives -1.
    const int kept = keep ? viewIndexOf(keep) : -1;
    if (kept >= 0)
        m_cursor = kept;
    else
        m_cursor = m_view.empty() ? -1 : std::clamp(m_cursor, 0, recordCount() - 1);
}

int Dataset::viewIndexOf(const Row *row) const
{
    // Returns -1 for a row not in the view, e.g. one filtered out.
    if (m_cursor >= 0 && m_cursor < recordCount() && m_view[m_cursor] == row)
        return m_cursor; // the usual case, without a walk through a large view
    const auto it = std::find(m_view.begin(), m_view.end(), row);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

std::shared_ptr<Dataset::Row> Dataset::sharedRow(const Row *row) const
{
    // Row derives from enable_shared_from_this, so this needs a row owned by a shared_ptr, as the
    // rows in m_rows are.
    return row ? const_cast<Row *>(row)->shared_from_this() : nullptr;
}

void Dataset::setFilter(const QString &text)
{
    FieldResolver resolve = [this](const QString &name) -> std::optional<FilterField> {
        if (const Field *f = findField(name))
            return FilterField{f->index(), f->kind()};
        return std::nullopt;
    };
    // Parsed before anything changes: an invalid text leaves the old filter in force.
    // Before the fields are known (not yet opened) the text is parsed when the dataset opens.
    FilterExpression parsed = fieldsKnown() ? FilterExpression::parse(text, resolve) : FilterExpression();
    const bool changed = text != m_filterText;
    if (active()) {
        checkBrowseMode();
        if (m_filtered && changed)
            aboutToScroll();
    }
    const Row *current = active() && m_cursor >= 0 ? m_view[m_cursor] : nullptr;
    // With fetch-by-filter and an equality filter, rows are reloaded from the provider. The old
    // row object may be gone, so the cursor goes to the first record.
    if (active() && m_filtered && changed && m_fetchByFilter && m_provider && parsed.equalities()) {
        // Read first: a table that cannot be read leaves the old filter and rows in force.
        // Pending changes are written first, unless a write-back in progress decides on them.
        if (m_log.empty() || (!m_keepWritten && applyUpdates(0) == 0))
            loadRowsWhere(*parsed.equalities());
        current = nullptr;
    }
    m_filterText = text;
    m_filterExpr = std::move(parsed);
    if (active() && m_filtered && changed) {
        rebuildView(current);
        if (!current)
            m_cursor = m_view.empty() ? -1 : 0;
        m_bof = m_cursor <= 0;
        m_eof = m_view.empty();
        notify(DatasetEvent::LayoutChanged);
        scrolled();
    }
}

void Dataset::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (active()) {
        checkBrowseMode();
        aboutToScroll();
    }
    m_filtered = on;
    if (!active())
        return;
    if (m_fetchByFilter && m_provider && m_filterExpr.equalities())
        loadRows(); // all rows when the filter goes off, only the matching ones when it comes on
    // The cursor is captured after any reload, so it follows the same row object only if that row
    // survived.
    const Row *current = m_cursor >= 0 && m_cursor < recordCount() ? m_view[m_cursor] : nullptr;
    rebuildView(current);
    m_bof = m_cursor <= 0;
    m_eof = m_view.empty();
    notify(DatasetEvent::LayoutChanged);
    scrolled();
}

void Dataset::setFilterCaseInsensitive(bool on)
{
    m_caseInsensitive = on;
    // The view is rebuilt without updating bof/eof or firing the scroll callbacks.
    if (active() && m_filtered) {
        const Row *current = m_cursor >= 0 ? m_view[m_cursor] : nullptr;
        rebuildView(current);
        notify(DatasetEvent::LayoutChanged);
    }
}

void Dataset::setIndexFieldNames(const QString &names)
{
    QList<int> order;
    // Before the fields are known the order stays empty and only the names are kept.
    if (fieldsKnown())
        order = fieldIndexes(names);
    if (active())
        checkBrowseMode();
    m_indexFieldNames = names;
    m_orderFields = order;
    if (active()) {
        const Row *current = m_cursor >= 0 ? m_view[m_cursor] : nullptr;
        rebuildView(current);
        notify(DatasetEvent::LayoutChanged);
    }
}

// ---- cursor ------------------------------------------------------------------------------

void Dataset::moveTo(int index)
{
    // Clamps into the view; an empty view gives -1.
    m_cursor = m_view.empty() ? -1 : std::clamp(index, 0, recordCount() - 1);
}

void Dataset::aboutToScroll()
{
    if (beforeScroll)
        beforeScroll(*this);
}

void Dataset::scrolled()
{
    if (afterScroll)
        afterScroll(*this);
    notify(DatasetEvent::RecordChanged);
}

bool Dataset::first()
{
    requireActive();
    checkBrowseMode();
    aboutToScroll();
    moveTo(0);
    // bof is set even on a non-empty view; the result says whether any record exists.
    m_bof = true;
    m_eof = m_view.empty();
    scrolled();
    return !m_view.empty();
}

bool Dataset::last()
{
    requireActive();
    checkBrowseMode();
    aboutToScroll();
    moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = m_view.empty();
    scrolled();
    return !m_view.empty();
}

bool Dataset::next()
{
    requireActive();
    checkBrowseMode();
    aboutToScroll();
    // At the end eof is set and false returned without afterScroll, though beforeScroll has
    // already fired.
    if (m_view.empty() || m_cursor >= recordCount() - 1) {
        m_eof = true;
        return false;
    }
    ++m_cursor;
    m_bof = m_eof = false;
    scrolled();
    return true;
}

bool Dataset::prior()
{
    requireActive();
    checkBrowseMode();
    aboutToScroll();
    if (m_view.empty() || m_cursor <= 0) {
        m_bof = true;
        return false;
    }
    --m_cursor;
    m_bof = m_eof = false;
    scrolled();
    return true;
}

int Dataset::recNo() const
{
    // One-based; 0 means no current record.
    return m_cursor < 0 ? 0 : m_cursor + 1;
}

bool Dataset::setRecNo(int recNo)
{
    requireActive();
    checkBrowseMode();
    aboutToScroll();
    // An out-of-range number leaves the cursor where it was and returns false.
    if (m_view.empty() || recNo < 1 || recNo > recordCount())
        return false;
    moveTo(recNo - 1);
    m_bof = m_eof = false;
    scrolled();
    return true;
}

} // namespace db
