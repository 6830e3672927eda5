// The pending changes of a cached dataset and their write-back through the provider.
#include "dataset_p.h"

#include "dberror.h"

#include <algorithm>
#include <utility>

namespace db {

int Dataset::changeCount() const
{
    return int(m_log.size());
}

void Dataset::logChange(int kind, const std::shared_ptr<Row> &row, const QVector<QVariant> &original)
{
    const auto existing = std::find_if(m_log.begin(), m_log.end(),
                                       [&row](const Change &c) { return c.row == row; });
    if (kind == Change::Insert || existing == m_log.end()) {
        m_log.push_back({Change::Kind(kind), row, original});
        return;
    }
    if (kind == Change::Modify)
        return; // the first original is what the table still holds
    // Deleting: a row never written disappears; a changed one is deleted by its original.
    if (existing->kind == Change::Insert)
        m_log.erase(existing);
    else
        existing->kind = Change::Delete;
}

int Dataset::applyUpdates(int maxErrors)
{
    int errors = 0;
    if (!m_provider) {
        m_log.clear();
        return 0;
    }
    for (size_t i = 0; i < m_log.size();) {
        Change &c = m_log[i];
        try {
            switch (c.kind) {
            case Change::Insert: {
                const QVector<QVariant> before = denseOf(*c.row);
                RowValues written = before;
                m_provider->insertRow(written);
                c.row->values.assign(written);
                // The engine's number may decide the row's place in the order.
                for (int f : m_orderFields)
                    if (CompareValues(before.value(f), written.value(f), m_fields[f]->kind(), false) != 0) {
                        reposition(c.row.get());
                        break;
                    }
                break;
            }
            case Change::Modify: m_provider->updateRow(c.original, denseOf(*c.row)); break;
            case Change::Delete: m_provider->deleteRow(c.original); break;
            }
            if (c.kind != Change::Delete) {
                const int pos = viewIndexOf(c.row.get());
                if (pos >= 0)
                    notify(DatasetEvent::RowChanged, nullptr, pos);
            }
            if (m_keepWritten)
                m_written.push_back(c);
            m_log.erase(m_log.begin() + qsizetype(i));
        } catch (const Error &e) {
            m_lastApplyError = e.message();
            ++errors;
            ++i;
            if (maxErrors >= 0 && errors > maxErrors)
                break;
        }
    }
    if (errors == 0)
        notify(DatasetEvent::RecordChanged);
    return errors;
}

bool Dataset::undoLastChange()
{
    if (m_log.empty())
        return false;
    if (active() && m_state != DatasetState::Browse)
        cancel();
    const Change c = m_log.back();
    m_log.pop_back();
    const Row *follow = nullptr;
    switch (c.kind) {
    case Change::Insert:
        m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), c.row), m_rows.end());
        break;
    case Change::Modify:
        c.row->values.assign(c.original);
        follow = c.row.get();
        break;
    case Change::Delete:
        c.row->values.assign(c.original);
        m_rows.push_back(c.row);
        follow = c.row.get();
        break;
    }
    if (active()) {
        rebuildView(follow);
        m_bof = m_cursor <= 0;
        m_eof = m_view.empty();
        notify(DatasetEvent::LayoutChanged);
        notify(DatasetEvent::RecordChanged);
    }
    return true;
}

void Dataset::beginWriteBack()
{
    m_written.clear();
    m_keepWritten = true;
    m_editBeforeWrite.reset();
    if (m_state == DatasetState::Edit && m_bufferModified)
        m_editBeforeWrite = PostedInput{false, m_buffer, keyOf(*m_view[m_cursor])};
}

void Dataset::readBackWritten()
{
    const std::vector<Change> written = m_written; // a row gone from the table drops out
    for (const Change &c : written)
        if (c.kind == Change::Modify)
            readBackRow(c.row, denseOf(*c.row)); // located by its key as written
}

void Dataset::rereadRecord(const QString &keyField, const QVariant &value)
{
    if (!active() || !m_provider)
        return;
    const Field *key = fieldByName(keyField);
    const auto matches = [&](const Row *r) { return CompareValues(r->values[key->index()], value, key->kind(), false) == 0; };
    std::shared_ptr<Row> row;
    if (m_cursor >= 0 && m_cursor < recordCount() && matches(m_view[m_cursor]))
        row = sharedRow(m_view[m_cursor]);
    for (size_t i = 0; !row && i < m_rows.size(); ++i)
        if (matches(m_rows[i].get()))
            row = m_rows[i];
    if (!row || row == m_insertRow)
        return;
    const QVector<QVariant> before = denseOf(*row);
    if (m_keepWritten) {
        m_written.push_back({Change::Modify, row, before}); // read back with the written rows
        return;
    }
    readBackRow(row, before);
}

void Dataset::endWriteBack(bool committed)
{
    std::vector<Change> changes = std::move(m_written);
    m_written.clear();
    m_keepWritten = false;
    const std::optional<PostedInput> typed = std::exchange(m_editBeforeWrite, std::nullopt);
    if (!active() || committed)
        return;
    // Rolled back: every change is taken back, newest first; then the table has the last word.
    // An edit typed here when the write began, not part of it, is offered again as it was.
    if (m_state != DatasetState::Browse)
        cancel();
    for (Change &c : m_log)
        changes.push_back(std::move(c));
    m_log.clear();
    const Row *current = m_cursor >= 0 && m_cursor < recordCount() ? m_view[m_cursor] : nullptr;
    std::vector<std::pair<std::shared_ptr<Row>, QVector<QVariant>>> reread;
    for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
        if (c->kind == Change::Insert) {
            std::erase(m_rows, c->row);
            continue;
        }
        c->row->values.assign(c->original);
        if (c->kind == Change::Delete && std::find(m_rows.begin(), m_rows.end(), c->row) == m_rows.end())
            m_rows.push_back(c->row);
        reread.emplace_back(c->row, c->original);
    }
    // The cursor follows a deleted record that came back, as an undone change does.
    if (!changes.empty() && changes.back().kind == Change::Delete)
        current = changes.back().row.get();
    rebuildView(current);
    m_bof = m_cursor <= 0;
    m_eof = m_view.empty();
    notify(DatasetEvent::LayoutChanged);
    for (const auto &[row, locator] : reread)
        if (std::find(m_rows.begin(), m_rows.end(), row) != m_rows.end())
            readBackRow(row, locator);
    notify(DatasetEvent::RecordChanged);
    if (typed)
        restoreInput(*typed);
}

void Dataset::readBackRow(const std::shared_ptr<Row> &row, const QVector<QVariant> &locator)
{
    if (!m_provider)
        return;
    // A change of this row that still waits for its write is located by where it started.
    const auto pending = std::find_if(m_log.begin(), m_log.end(), [&](const Change &c) { return c.row == row; });
    std::optional<RowValues> fresh;
    try {
        fresh = m_provider->readRow(pending != m_log.end() ? pending->original : locator);
    } catch (const Error &) {
        return; // unreadable just now: the cache keeps what it has
    }
    const int pos = viewIndexOf(row.get());
    // The record being edited: what was not typed takes the table's value too, so that posting
    // the edit does not write back what the row held before (an invoice's old amounts).
    const bool edited = fresh && m_state == DatasetState::Edit && pos >= 0 && pos == m_cursor;
    const QVector<QVariant> untyped = edited ? denseOf(*row) : QVector<QVariant>();
    if (fresh && pending != m_log.end()) {
        // The table's values come in where that change left the row as it was, both in the
        // row and in what the change starts from.
        const QVector<QVariant> current = denseOf(*row);
        for (int i = 0; i < fieldCount(); ++i) {
            if (CompareValues(current.value(i), pending->original.value(i), m_fields[i]->kind(), false) != 0)
                continue; // changed here: the change keeps it
            row->values.set(i, fresh->value(i));
            pending->original[i] = fresh->value(i);
        }
    } else if (fresh) {
        row->values.assign(*fresh);
    }
    if (edited)
        for (int i = 0; i < fieldCount() && i < m_buffer.size(); ++i)
            if (CompareValues(m_buffer[i], untyped.value(i), m_fields[i]->kind(), false) == 0)
                m_buffer[i] = row->values.value(i);
    if (fresh || pending != m_log.end()) {
        if (pos >= 0)
            notify(DatasetEvent::RowChanged, nullptr, pos);
        return; // a row gone with a change waiting: its own write will tell
    }
    // Gone from the table (another instance deleted it): gone from the cache.
    std::erase(m_rows, row);
    if (pos < 0)
        return;
    removeFromView(pos);
    if (pos < m_cursor)
        --m_cursor;
    else
        moveTo(m_cursor);
    m_bof = m_cursor <= 0;
    m_eof = m_view.empty();
}

void Dataset::restoreInput(const PostedInput &input)
{
    requireActive();
    if (m_state != DatasetState::Browse)
        cancel();
    if (input.inserted) {
        QVector<QVariant> values = input.values;
        values.resize(fieldCount());
        for (const auto &f : m_fields)
            if (f->kind() == FieldKind::AutoInc)
                values[f->index()] = QVariant(); // the engine's number was rolled back
        auto row = std::make_shared<Row>();
        row->id = m_nextRowId++;
        m_rows.push_back(row);
        const int pos = recordCount();
        insertIntoView(pos, row.get());
        m_insertRow = row;
        m_cursorBeforeInsert = m_cursor;
        m_cursor = pos;
        m_buffer = values;
        m_bufferModified = true;
        m_bof = m_eof = false;
        setState(DatasetState::Insert);
        scrolled();
        return;
    }
    const auto at = std::find_if(m_view.begin(), m_view.end(), [&](const Row *r) { return keyOf(*r) == input.key; });
    if (at == m_view.end())
        return;
    m_cursor = int(at - m_view.begin());
    m_buffer = denseOf(**at); // keeps a hidden locating value behind the fields
    for (int i = 0; i < fieldCount() && i < input.values.size(); ++i)
        m_buffer[i] = input.values[i];
    m_bufferModified = true;
    m_bof = m_eof = false;
    setState(DatasetState::Edit);
    scrolled();
}

void Dataset::emptyDataset()
{
    if (active() && m_state != DatasetState::Browse)
        cancel();
    m_rows.clear();
    m_view.clear();
    m_log.clear();
    m_cursor = -1;
    m_bof = m_eof = true;
    notify(DatasetEvent::LayoutChanged);
    notify(DatasetEvent::RecordChanged);
}

void Dataset::cancelUpdates()
{
    while (undoLastChange()) {
    }
}

} // namespace db
