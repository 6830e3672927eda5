// Structure, opening and closing, editing, and the observers of a cached dataset.
#include "dataset_p.h"

#include "dberror.h"

#include <algorithm>

namespace db {

Dataset::Dataset(QString name) : m_name(std::move(name)) {}

Dataset::~Dataset() = default;

// ---- structure ---------------------------------------------------------------------------

void Dataset::setProvider(std::shared_ptr<Provider> provider)
{
    if (active())
        throw DbError("Die Datenmenge ist geöffnet: " + m_name);
    m_provider = std::move(provider);
    // The fields kept now came from the former provider, so fieldsKnown reports false until the
    // dataset opens again.
    m_fieldsOfProvider = false;
    m_keyFields.clear(); // the new provider's are taken when the dataset opens
}

bool Dataset::fieldsKnown() const
{
    // A closed dataset on a table keeps the fields of its last opening, which may have been
    // another file's table: its provider says what they are when it opens.
    return fieldCount() > 0 && (!m_provider || m_fieldsOfProvider);
}

void Dataset::setFieldDefs(const QList<FieldDef> &defs)
{
    if (active())
        throw DbError("Die Datenmenge ist geöffnet: " + m_name);
    // The old Field objects are destroyed, so any Field pointer taken before this call no longer
    // points to a live object.
    m_fields.clear();
    for (int i = 0; i < defs.size(); ++i)
        m_fields.push_back(std::make_unique<Field>(this, i, defs[i]));
}

Field *Dataset::field(int index) const
{
    return index >= 0 && index < fieldCount() ? m_fields[index].get() : nullptr;
}

Field *Dataset::findField(const QString &name) const
{
    // The comparison ignores case and the first match wins, so "kunde" finds a field named
    // "KUNDE".
    for (const auto &f : m_fields)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field *Dataset::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw DbError(QString("%1: Feld '%2' nicht gefunden").arg(m_name, name));
    return f;
}

QVariant RecordValues::value(const QString &fieldName) const
{
    // An unknown name throws through fieldByName; an index past the stored values yields an
    // invalid QVariant.
    return m_values.value(m_dataset.fieldByName(fieldName)->index());
}

QList<Field *> Dataset::fields() const
{
    QList<Field *> out;
    for (const auto &f : m_fields)
        out.append(f.get());
    return out;
}

void Dataset::setKeyFields(const QStringList &names)
{
    m_keyFields = names;
}

QStringList Dataset::keyFields() const
{
    return m_keyFields;
}

QList<int> Dataset::fieldIndexes(const QString &names) const
{
    QList<int> out;
    // "AuftrNr; SortNr" gives two indexes: parts are trimmed, empty parts are skipped, and an
    // unknown name throws.
    for (const QString &n : names.split(';', Qt::SkipEmptyParts))
        out.append(fieldByName(n.trimmed())->index());
    return out;
}

void Dataset::requireActive() const
{
    if (!active())
        throw DbError("Die Datenmenge ist nicht geöffnet: " + m_name);
}

// ---- opening -----------------------------------------------------------------------------

void Dataset::open()
{
    if (active())
        return;
    if (m_provider) {
        const QList<FieldDef> defs = m_provider->fieldDefs();
        // Fields are compared by name and position only. A provider giving A,B to a dataset
        // holding A,B keeps the existing Field objects, even if their types differ.
        bool same = int(defs.size()) == fieldCount();
        for (int i = 0; same && i < defs.size(); ++i)
            same = defs[i].name == m_fields[i]->name();
        if (!same)
            setFieldDefs(defs); // keeps the Field objects (and their handlers) when unchanged
        m_fieldsOfProvider = true;
        // Key fields set with setKeyFields before opening take precedence over the provider's.
        if (m_keyFields.isEmpty())
            m_keyFields = m_provider->keyFields();
        // The filter and order are parsed against the fields, which exist only now.
        if (!m_filterText.isEmpty())
            setFilter(m_filterText);
        if (!m_indexFieldNames.isEmpty())
            m_orderFields = fieldIndexes(m_indexFieldNames);
        // The rows must be loaded before rebuildView builds the filtered, ordered view from them.
        loadRows();
    }
    m_state = DatasetState::Browse;
    rebuildView(nullptr);
    m_cursor = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    notify(DatasetEvent::StateChanged);
    notify(DatasetEvent::LayoutChanged);
    if (afterOpen)
        afterOpen(*this);
}

void Dataset::close()
{
    if (!active())
        return;
    if (beforeClose)
        beforeClose(*this);
    m_buffer.clear();
    m_bufferModified = false;
    // An unposted insert row is also held in m_rows, so it is taken out of m_rows before the view
    // is cleared.
    if (m_insertRow) {
        m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), m_insertRow), m_rows.end());
        m_insertRow.reset();
    }
    m_view.clear();
    // A dataset without a provider keeps its rows and pending log, so the next open rebuilds the
    // same view from them.
    if (m_provider) {
        m_rows.clear();
        m_log.clear();
        m_written.clear();
        m_keepWritten = false;
    }
    m_lastPosted.reset();
    m_cursor = -1;
    m_bof = m_eof = true;
    m_state = DatasetState::Inactive;
    notify(DatasetEvent::StateChanged);
    notify(DatasetEvent::LayoutChanged);
}

void Dataset::loadRows()
{
    QList<QPair<int, QVariant>> where;
    // Rows are fetched by condition only when fetch-by-filter is on, the filter is active, and the
    // filter consists solely of equalities. In every other case the empty list loads all rows.
    if (m_fetchByFilter && m_filtered) {
        if (const auto eq = m_filterExpr.equalities())
            where = *eq;
    }
    loadRowsWhere(where);
}

void Dataset::loadRowsWhere(const QList<QPair<int, QVariant>> &where)
{
    std::vector<std::shared_ptr<Row>> rows;
    m_provider->load(where, [&](const RowValues &values) {
        auto row = std::make_shared<Row>();
        row->values.assign(values); // a provider may carry hidden values behind the fields
        row->id = m_nextRowId++;
        rows.push_back(std::move(row));
    });
    m_rows = std::move(rows); // the old rows stay until the new ones are all read
}

void Dataset::refresh()
{
    requireActive();
    checkBrowseMode();
    if (!m_provider)
        return;
    // With maxErrors 0, the first failed pending change stops the refresh with its message, before
    // the rows are reloaded.
    if (applyUpdates(0) > 0)
        throw DbError(m_lastApplyError);
    aboutToScroll();
    const BookmarkPtr here = bookmark();
    const int oldCursor = m_cursor;
    loadRows();
    rebuildView(nullptr);
    // This clamp is the fallback position: an old cursor of 7 over 5 reloaded rows becomes 4.
    m_cursor = m_view.empty() ? -1 : std::clamp(oldCursor, 0, recordCount() - 1);
    // When the bookmarked row did not survive the reload, the cursor falls back to the clamped old
    // position.
    if (here && !gotoBookmark(here))
        m_cursor = m_view.empty() ? -1 : std::clamp(oldCursor, 0, recordCount() - 1);
    m_bof = m_cursor <= 0;
    m_eof = m_view.empty();
    notify(DatasetEvent::LayoutChanged);
    if (afterRefresh)
        afterRefresh(*this);
}

// ---- editing -----------------------------------------------------------------------------

void Dataset::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    notify(DatasetEvent::StateChanged);
}

void Dataset::updateRecord()
{
    if (isEditing())
        notify(DatasetEvent::UpdateData);
}

void Dataset::checkBrowseMode()
{
    requireActive();
    // Typed text still in a control counts as input: it decides between post and cancel.
    updateRecord();
    // An insert with nothing typed is dropped instead of being posted as an empty record.
    if (m_state == DatasetState::Insert && !m_bufferModified)
        cancel();
    else if (isEditing())
        post();
}

void Dataset::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (!canModify())
        throw DbError("Die Datenmenge kann nicht geändert werden: " + m_name);
    // Editing an empty dataset starts an append instead.
    if (m_view.empty()) {
        append();
        return;
    }
    m_buffer = denseOf(*m_view[m_cursor]);
    m_bufferModified = false;
    setState(DatasetState::Edit);
}

void Dataset::append()
{
    startInsert(true);
}

void Dataset::insert()
{
    startInsert(false);
}

void Dataset::startInsert(bool atEnd)
{
    requireActive();
    if (!canModify())
        throw DbError("Die Datenmenge kann nicht geändert werden: " + m_name);
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    aboutToScroll();
    auto row = std::make_shared<Row>();
    row->id = m_nextRowId++;
    m_rows.push_back(row);
    // insert places the new row at the cursor; append, or a dataset with no current record, places
    // it at the end.
    const int pos = atEnd || m_cursor < 0 ? recordCount() : m_cursor;
    insertIntoView(pos, row.get());
    m_insertRow = row;
    // cancel returns the cursor here. After append, that is the old current record. After insert,
    // it is pos, which holds the old current record again once the new row is removed.
    m_cursorBeforeInsert = atEnd ? m_cursor : pos;
    m_cursor = pos;
    m_buffer = QVector<QVariant>(fieldCount());
    m_bof = m_eof = false;
    setState(DatasetState::Insert);
    if (onNewRecord)
        onNewRecord(*this);
    // Reset after onNewRecord, so the defaults it sets still count as "nothing typed" for
    // checkBrowseMode.
    m_bufferModified = false; // the values a new record starts with are no input
    scrolled();
}

void Dataset::post()
{
    requireActive();
    if (!isEditing())
        return;
    notify(DatasetEvent::UpdateData);
    if (beforePost)
        beforePost(*this);
    if (!isEditing())
        return; // posted meanwhile, by what beforePost set off
    // A missing required value throws while the dataset is still editing, so the buffer survives
    // for correction. AutoInc fields are exempt because the table numbers them.
    for (const auto &f : m_fields)
        if (f->required() && f->kind() != FieldKind::AutoInc &&
            (!m_buffer[f->index()].isValid() || m_buffer[f->index()].isNull()))
            throw DbError(QString("Feld '%1' muss einen Wert haben.").arg(f->displayLabel()));

    Row *row = m_view[m_cursor];
    const bool inserting = m_state == DatasetState::Insert;
    const QVector<QVariant> original = denseOf(*row);
    // An insert is always placed in the order; an edit is re-placed only if an order field's value
    // changed.
    bool orderChanged = inserting;
    for (int f : m_orderFields)
        orderChanged = orderChanged || CompareValues(original[f], m_buffer[f], m_fields[f]->kind(), false) != 0;
    row->values.assign(m_buffer);
    const std::shared_ptr<Row> shared = inserting ? m_insertRow : sharedRow(row);
    m_insertRow.reset();
    // The key is taken from the values before the post, so restoreInput can find the edited row
    // afterwards.
    m_lastPosted = PostedInput{inserting, m_buffer, inserting ? QVector<QVariant>() : keyOfValues(original)};
    logChange(inserting ? Change::Insert : Change::Modify, shared, original);
    m_buffer.clear();
    m_bufferModified = false;
    m_state = DatasetState::Browse;
    try {
        placeRowAfterPost(row, orderChanged);
        notify(DatasetEvent::StateChanged);
    } catch (...) {
        // What followed the move failed (a dependent dataset's post): this post is taken back,
        // and what was typed is offered again.
        if (!m_log.empty() && m_log.back().row == shared)
            undoLastChange();
        // m_lastPosted was set just above, so dereferencing it here is valid.
        const PostedInput input = *m_lastPosted;
        try {
            // A failure to restore is swallowed so that the original exception is the one
            // rethrown.
            restoreInput(input);
        } catch (const Error &) {
        }
        throw;
    }
    if (afterPost)
        afterPost(*this);
}

void Dataset::placeRowAfterPost(Row *row, bool orderChanged)
{
    int pos = viewIndexOf(row);
    const bool filtering = m_filtered && !m_filterExpr.isEmpty();
    // A row that no longer passes the filter leaves the view, and the cursor moves to the row that
    // now takes its place.
    if (filtering && !passesFilter(*row)) {
        removeFromView(pos);
        moveTo(pos);
        m_eof = m_view.empty();
        notify(DatasetEvent::RecordChanged);
        return;
    }
    m_cursor = pos;
    if (orderChanged)
        reposition(row); // the cursor follows the row
    pos = m_cursor;
    notify(DatasetEvent::RowChanged, nullptr, pos);
    notify(DatasetEvent::RecordChanged);
}

void Dataset::reposition(Row *row)
{
    const int pos = viewIndexOf(row);
    if (pos < 0 || m_orderFields.isEmpty())
        return;
    const bool wasCurrent = pos == m_cursor;
    std::vector<Row *> others = m_view;
    others.erase(others.begin() + pos);
    // upper_bound places the row after any rows that compare equal, so ties keep their earlier
    // order.
    const auto at = std::upper_bound(others.begin(), others.end(), row,
                                     [this](const Row *a, const Row *b) { return lessInOrder(a, b); });
    const int newPos = int(at - others.begin());
    if (newPos == pos)
        return;
    removeFromView(pos);
    insertIntoView(newPos, row);
    // For example, with the cursor at 5, a row moving from 2 to 6 shifts rows 3 to 6 up by one, so
    // the cursor becomes 4.
    if (wasCurrent)
        m_cursor = newPos;
    else if (pos < m_cursor && newPos >= m_cursor)
        --m_cursor;
    else if (pos > m_cursor && newPos <= m_cursor)
        ++m_cursor;
}

void Dataset::insertIntoView(int pos, Row *row)
{
    // Observers are told before and after each single change, so a model can bracket its row
    // insertion or removal.
    notify(DatasetEvent::RowAboutToBeInserted, nullptr, pos);
    m_view.insert(m_view.begin() + pos, row);
    notify(DatasetEvent::RowInserted, nullptr, pos);
}

void Dataset::removeFromView(int pos)
{
    notify(DatasetEvent::RowAboutToBeRemoved, nullptr, pos);
    m_view.erase(m_view.begin() + pos);
    notify(DatasetEvent::RowRemoved, nullptr, pos);
}

void Dataset::cancel()
{
    requireActive();
    if (m_state == DatasetState::Browse)
        return;
    if (m_state == DatasetState::Insert) {
        const int pos = m_cursor;
        removeFromView(pos);
        m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), m_insertRow), m_rows.end());
        m_insertRow.reset();
        moveTo(m_cursorBeforeInsert);
        m_eof = m_view.empty();
        // bof and eof both stay true only for an empty view.
        m_bof = m_view.empty();
    }
    m_buffer.clear();
    m_bufferModified = false;
    setState(DatasetState::Browse);
    notify(DatasetEvent::RecordChanged);
}

void Dataset::del()
{
    requireActive();
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    // A pending edit is discarded, not posted, and then the record being edited is deleted.
    if (m_state == DatasetState::Edit)
        cancel();
    if (m_view.empty())
        throw DbError("Die Datenmenge ist leer: " + m_name);
    if (!canModify())
        throw DbError("Die Datenmenge kann nicht geändert werden: " + m_name);
    if (beforeDelete)
        beforeDelete(*this);
    aboutToScroll();
    m_lastPosted.reset();
    const int pos = m_cursor;
    Row *row = m_view[pos];
    const std::shared_ptr<Row> shared = sharedRow(row);
    removeFromView(pos);
    m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), shared), m_rows.end());
    // The deleted values are taken from the shared row, which stays alive through the log after
    // leaving m_rows.
    const QVector<QVariant> deleted = denseOf(*shared);
    logChange(Change::Delete, shared, deleted);
    // The next record moves up into the deleted row's place and becomes current.
    moveTo(pos);
    m_eof = m_view.empty();
    m_bof = m_view.empty() || m_cursor == 0;
    if (afterDelete)
        afterDelete(*this, RecordValues(*this, deleted));
    scrolled();
}

QVariant Dataset::fieldValue(int index) const
{
    // While editing, every field reads from the buffer, including fields not yet typed.
    if (isEditing())
        return m_buffer.value(index);
    if (m_cursor < 0 || m_cursor >= recordCount())
        return {};
    return m_view[m_cursor]->values.value(index);
}

void Dataset::setCounterValue(int index, qlonglong value)
{
    Field *f = field(index);
    // This is accepted only for an AutoInc field of a record being inserted.
    if (!f || f->kind() != FieldKind::AutoInc || m_state != DatasetState::Insert)
        throw DbError(QString("%1: nur ein neuer Datensatz kann seine Nummer mitbringen").arg(m_name));
    m_buffer[index] = value;
    m_bufferModified = true;
    notify(DatasetEvent::FieldChanged, f);
}

void Dataset::setFieldValue(int index, const QVariant &value)
{
    Field *f = field(index);
    if (!f)
        throw DbError(QString("%1: Feld %2 nicht gefunden").arg(m_name).arg(index));
    if (!isEditing())
        throw DbError(QString("%1: Datensatz ist nicht im Bearbeitungsmodus (Feld '%2')")
                          .arg(m_name, f->name()));
    if (f->readOnly())
        throw DbError(QString("Feld '%1' kann nicht geändert werden.").arg(f->displayLabel()));
    QVariant v = value;
    // Strings are cut to the field size: with size 10, a 12-character text keeps its first 10
    // characters.
    if (f->kind() == FieldKind::String && f->size() > 0 && v.typeId() == QMetaType::QString &&
        v.toString().size() > f->size())
        v = v.toString().left(f->size());
    m_buffer[index] = v;
    m_bufferModified = true;
    notify(DatasetEvent::FieldChanged, f);
}

QVariant Dataset::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= recordCount())
        return {};
    // Only the current row shows unposted buffer values; every other row shows its cached values.
    if (row == m_cursor && isEditing())
        return m_buffer.value(fieldIndex);
    return m_view[row]->values.value(fieldIndex);
}

// ---- controls ----------------------------------------------------------------------------

void Dataset::disableControls()
{
    ++m_disableCount;
}

void Dataset::enableControls()
{
    // Calls nest. Only the last enableControls sends events, and only if some were suppressed; it
    // sends one LayoutChanged and one RecordChanged instead of replaying each event.
    if (m_disableCount > 0 && --m_disableCount == 0 && m_layoutPending) {
        m_layoutPending = false;
        notify(DatasetEvent::LayoutChanged);
        notify(DatasetEvent::RecordChanged);
    }
}

void Dataset::addObserver(DatasetObserver *observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Dataset::removeObserver(DatasetObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void Dataset::notify(DatasetEvent event, Field *field, int row)
{
    if (m_disableCount > 0) {
        // A suppressed UpdateData does not mark a pending layout, because it asks for input rather
        // than reporting a change.
        if (event != DatasetEvent::UpdateData)
            m_layoutPending = true;
        return;
    }
    // Working from a copy, observers added during the loop are not called for this event.
    const auto observers = m_observers; // an observer may remove itself
    for (DatasetObserver *o : observers)
        o->datasetEvent(event, field, row);
}

} // namespace db
