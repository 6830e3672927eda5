// Bookmarks, locate and lookup of a cached dataset.
#include "dataset_p.h"

#include "dberror.h"

#include <algorithm>

namespace db {

// ---- bookmarks and searching -------------------------------------------------------------

QVector<QVariant> Dataset::denseOf(const Row &row) const
{
    return row.values.dense(fieldCount());
}

// With no key fields the whole row is the key. A key field name that is not found is skipped, so
// the key then has fewer entries than there are names.
QVector<QVariant> Dataset::keyOf(const Row &row) const
{
    if (m_keyFields.isEmpty())
        return denseOf(row);
    QVector<QVariant> key;
    for (const QString &k : m_keyFields)
        if (const Field *f = findField(k))
            key.append(row.values.value(f->index()));
    return key;
}

QVector<QVariant> Dataset::keyOfValues(const QVector<QVariant> &values) const
{
    // Same rule as keyOf, for a plain vector indexed by field position; values.value gives an
    // invalid QVariant past its end.
    if (m_keyFields.isEmpty())
        return values;
    QVector<QVariant> key;
    for (const QString &k : m_keyFields)
        if (const Field *f = findField(k))
            key.append(values.value(f->index()));
    return key;
}

// Null for an index outside the view. The bookmark holds the row weakly plus its key, so it can
// still find an equal-keyed row after the original row object is gone.
Dataset::BookmarkPtr Dataset::bookmarkAt(int row) const
{
    if (row < 0 || row >= recordCount())
        return nullptr;
    auto b = std::make_shared<Bookmark>();
    b->row = sharedRow(m_view[row]);
    b->key = keyOf(*m_view[row]);
    return b;
}

Dataset::BookmarkPtr Dataset::bookmark() const
{
    if (m_cursor < 0 || m_cursor >= recordCount())
        return nullptr;
    auto b = std::make_shared<Bookmark>();
    const Row *row = m_view[m_cursor];
    b->row = sharedRow(row);
    b->key = keyOf(*row);
    return b;
}

bool Dataset::bookmarkValid(const BookmarkPtr &b) const
{
    if (!b || !active())
        return false;
    // The row itself is tried first; only if it is dead or out of view does the slower key walk
    // through the whole view decide.
    if (const auto row = b->row.lock(); row && viewIndexOf(row.get()) >= 0)
        return true;
    return std::any_of(m_view.begin(), m_view.end(), [&](const Row *r) { return keyOf(*r) == b->key; });
}

bool Dataset::atBookmark(const BookmarkPtr &b) const
{
    if (!b || m_cursor < 0 || m_cursor >= recordCount())
        return false;
    // Only row identity counts here, so a bookmark that gotoBookmark would resolve by key alone is
    // not "at" the current record.
    return b->row.lock().get() == m_view[m_cursor];
}

bool Dataset::gotoBookmark(const BookmarkPtr &b)
{
    if (!b || !active())
        return false;
    checkBrowseMode();
    aboutToScroll();
    // Same lookup order as bookmarkValid. When nothing is found the cursor stays put, and
    // beforeScroll has fired without a matching afterScroll.
    int pos = -1;
    if (const auto row = b->row.lock())
        pos = viewIndexOf(row.get());
    for (int i = 0; pos < 0 && i < recordCount(); ++i)
        if (keyOf(*m_view[i]) == b->key)
            pos = i;
    if (pos < 0)
        return false;
    m_cursor = pos;
    m_bof = m_eof = false;
    scrolled();
    return true;
}

namespace {
// A partial match on a text field is a prefix test, e.g. stored "Smithers", wanted "smi", ci →
// true. Otherwise the wanted value is converted to the field's kind first, and a value that cannot
// be converted matches nothing instead of throwing.
bool valueMatches(const QVariant &stored, const QVariant &wanted, FieldKind kind, bool ci, bool partial)
{
    if (partial && isTextKind(kind) && stored.isValid())
        return stored.toString().startsWith(wanted.toString(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
    QVariant w = wanted;
    try {
        w = Field::convert(wanted, kind, QString());
    } catch (const Error &) {
        return false;
    }
    return CompareValues(stored, w, kind, ci) == 0;
}
} // namespace

bool Dataset::locate(const QString &fieldNames, const QVariantList &values, bool caseInsensitive,
                     bool partialKey)
{
    requireActive();
    checkBrowseMode();
    aboutToScroll();
    // Values pair with fields by position; a missing value is an invalid QVariant. The first match
    // in view order wins, and the cursor stays if none matches.
    const QList<int> idx = fieldIndexes(fieldNames);
    for (int i = 0; i < recordCount(); ++i) {
        bool all = true;
        for (int k = 0; all && k < idx.size(); ++k)
            all = valueMatches(m_view[i]->values[idx[k]], values.value(k), m_fields[idx[k]]->kind(),
                               caseInsensitive, partialKey);
        if (all) {
            m_cursor = i;
            m_bof = m_eof = false;
            scrolled();
            return true;
        }
    }
    return false;
}

QVariant Dataset::lookup(const QString &keyFields, const QVariantList &keyValues,
                         const QString &resultFields) const
{
    // Does not move the cursor and matches exactly and case-sensitively. One result field gives
    // its bare value, several give a list; no match gives an invalid QVariant.
    if (!active())
        return {};
    const QList<int> idx = fieldIndexes(keyFields);
    const QList<int> result = fieldIndexes(resultFields);
    for (const Row *row : m_view) {
        bool all = true;
        for (int k = 0; all && k < idx.size(); ++k)
            all = valueMatches(row->values[idx[k]], keyValues.value(k), m_fields[idx[k]]->kind(), false, false);
        if (!all)
            continue;
        if (result.size() == 1)
            return row->values[result[0]];
        QVariantList out;
        for (int r : result)
            out.append(row->values[r]);
        return out;
    }
    return {};
}

} // namespace db
