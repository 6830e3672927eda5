#include "dataset.h"

#include "dberror.h"
#include "rowdata.h"

#include <algorithm>

namespace db {

struct Dataset::Row {
    RowData values;
    quint64 id = 0;
};

struct Dataset::Change {
    enum Kind { Insert, Modify, Delete };
    Kind kind;
    std::shared_ptr<Row> row;
    QVector<QVariant> original;
};

struct Dataset::Bookmark {
    std::weak_ptr<Row> row;
    QVector<QVariant> key;
};

Dataset::Dataset(QString name) : m_name(std::move(name)) {}

Dataset::~Dataset() = default;

// ---- structure ---------------------------------------------------------------------------

void Dataset::setProvider(std::shared_ptr<Provider> provider)
{
    if (active())
        throw DbError("Die Datenmenge ist geöffnet: " + m_name);
    m_provider = std::move(provider);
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
        bool same = int(defs.size()) == fieldCount();
        for (int i = 0; same && i < defs.size(); ++i)
            same = defs[i].name == m_fields[i]->name();
        if (!same)
            setFieldDefs(defs); // keeps the Field objects (and their handlers) when unchanged
        m_fieldsOfProvider = true;
        if (m_keyFields.isEmpty())
            m_keyFields = m_provider->keyFields();
        // The filter and order are parsed against the fields, which exist only now.
        if (!m_filterText.isEmpty())
            setFilter(m_filterText);
        if (!m_indexFieldNames.isEmpty())
            m_orderFields = fieldIndexes(m_indexFieldNames);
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
    if (m_insertRow) {
        m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), m_insertRow), m_rows.end());
        m_insertRow.reset();
    }
    m_view.clear();
    if (m_provider) {
        m_rows.clear();
        m_log.clear();
    }
    m_cursor = -1;
    m_bof = m_eof = true;
    m_state = DatasetState::Inactive;
    notify(DatasetEvent::StateChanged);
    notify(DatasetEvent::LayoutChanged);
}

void Dataset::loadRows()
{
    QList<QPair<int, QVariant>> where;
    if (m_fetchByFilter && m_filtered) {
        if (const auto eq = m_filterExpr.equalities())
            where = *eq;
    }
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
    if (applyUpdates(0) > 0)
        throw DbError(m_lastApplyError);
    const BookmarkPtr here = bookmark();
    const int oldCursor = m_cursor;
    loadRows();
    rebuildView(nullptr);
    m_cursor = m_view.empty() ? -1 : std::clamp(oldCursor, 0, recordCount() - 1);
    if (here && !gotoBookmark(here))
        m_cursor = m_view.empty() ? -1 : std::clamp(oldCursor, 0, recordCount() - 1);
    m_bof = m_cursor <= 0;
    m_eof = m_view.empty();
    notify(DatasetEvent::LayoutChanged);
}

// ---- view --------------------------------------------------------------------------------

bool Dataset::passesFilter(const Row &row) const
{
    return m_filterExpr.matches([&row](int i) { return row.values.value(i); }, m_caseInsensitive);
}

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
    for (const auto &row : m_rows)
        if (row == m_insertRow || !filtering || passesFilter(*row))
            m_view.push_back(row.get());
    const auto less = [this](const Row *a, const Row *b) { return lessInOrder(a, b); };
    if (!m_orderFields.isEmpty() && !std::is_sorted(m_view.begin(), m_view.end(), less))
        std::stable_sort(m_view.begin(), m_view.end(), less);
    const int kept = keep ? viewIndexOf(keep) : -1;
    if (kept >= 0)
        m_cursor = kept;
    else
        m_cursor = m_view.empty() ? -1 : std::clamp(m_cursor, 0, recordCount() - 1);
}

int Dataset::viewIndexOf(const Row *row) const
{
    const auto it = std::find(m_view.begin(), m_view.end(), row);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

std::shared_ptr<Dataset::Row> Dataset::sharedRow(const Row *row) const
{
    for (const auto &r : m_rows)
        if (r.get() == row)
            return r;
    return nullptr;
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
    if (active())
        checkBrowseMode();
    const bool changed = text != m_filterText;
    m_filterText = text;
    m_filterExpr = std::move(parsed);
    if (active() && m_filtered && changed) {
        const Row *current = m_cursor >= 0 ? m_view[m_cursor] : nullptr;
        if (m_fetchByFilter && m_provider && m_filterExpr.equalities()) {
            if (m_log.empty() || applyUpdates(0) == 0)
                loadRows();
            current = nullptr;
        }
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
    if (active())
        checkBrowseMode();
    m_filtered = on;
    if (!active())
        return;
    if (m_fetchByFilter && m_provider && m_filterExpr.equalities())
        loadRows(); // all rows when the filter goes off, only the matching ones when it comes on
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
    if (active() && m_filtered) {
        const Row *current = m_cursor >= 0 ? m_view[m_cursor] : nullptr;
        rebuildView(current);
        notify(DatasetEvent::LayoutChanged);
    }
}

void Dataset::setIndexFieldNames(const QString &names)
{
    QList<int> order;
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
    m_cursor = m_view.empty() ? -1 : std::clamp(index, 0, recordCount() - 1);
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
    moveTo(0);
    m_bof = true;
    m_eof = m_view.empty();
    scrolled();
    return !m_view.empty();
}

bool Dataset::last()
{
    requireActive();
    checkBrowseMode();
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
    return m_cursor < 0 ? 0 : m_cursor + 1;
}

bool Dataset::setRecNo(int recNo)
{
    requireActive();
    checkBrowseMode();
    if (m_view.empty() || recNo < 1 || recNo > recordCount())
        return false;
    moveTo(recNo - 1);
    m_bof = m_eof = false;
    scrolled();
    return true;
}

// ---- editing -----------------------------------------------------------------------------

void Dataset::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    notify(DatasetEvent::StateChanged);
}

void Dataset::checkBrowseMode()
{
    requireActive();
    if (m_state == DatasetState::Insert && !m_bufferModified)
        cancel();
    else if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        post();
}

void Dataset::edit()
{
    requireActive();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    if (!canModify())
        throw DbError("Die Datenmenge kann nicht geändert werden: " + m_name);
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
    auto row = std::make_shared<Row>();
    row->id = m_nextRowId++;
    m_rows.push_back(row);
    const int pos = atEnd || m_cursor < 0 ? recordCount() : m_cursor;
    insertIntoView(pos, row.get());
    m_insertRow = row;
    m_cursorBeforeInsert = atEnd ? m_cursor : pos;
    m_cursor = pos;
    m_buffer = QVector<QVariant>(fieldCount());
    m_bof = m_eof = false;
    setState(DatasetState::Insert);
    if (onNewRecord)
        onNewRecord(*this);
    m_bufferModified = false; // the values a new record starts with are no input
    scrolled();
}

void Dataset::post()
{
    requireActive();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    notify(DatasetEvent::UpdateData);
    if (beforePost)
        beforePost(*this);
    for (const auto &f : m_fields)
        if (f->required() && f->kind() != FieldKind::AutoInc &&
            (!m_buffer[f->index()].isValid() || m_buffer[f->index()].isNull()))
            throw DbError(QString("Feld '%1' muss einen Wert haben.").arg(f->displayLabel()));

    Row *row = m_view[m_cursor];
    const bool inserting = m_state == DatasetState::Insert;
    const QVector<QVariant> original = denseOf(*row);
    bool orderChanged = inserting;
    for (int f : m_orderFields)
        orderChanged = orderChanged || CompareValues(original[f], m_buffer[f], m_fields[f]->kind(), false) != 0;
    row->values.assign(m_buffer);
    const std::shared_ptr<Row> shared = inserting ? m_insertRow : sharedRow(row);
    m_insertRow.reset();
    logChange(inserting ? Change::Insert : Change::Modify, shared, original);
    m_buffer.clear();
    m_bufferModified = false;
    m_state = DatasetState::Browse;
    placeRowAfterPost(row, orderChanged);
    notify(DatasetEvent::StateChanged);
    if (afterPost)
        afterPost(*this);
}

void Dataset::placeRowAfterPost(Row *row, bool orderChanged)
{
    int pos = viewIndexOf(row);
    const bool filtering = m_filtered && !m_filterExpr.isEmpty();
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
    const auto at = std::upper_bound(others.begin(), others.end(), row,
                                     [this](const Row *a, const Row *b) { return lessInOrder(a, b); });
    const int newPos = int(at - others.begin());
    if (newPos == pos)
        return;
    removeFromView(pos);
    insertIntoView(newPos, row);
    if (wasCurrent)
        m_cursor = newPos;
    else if (pos < m_cursor && newPos >= m_cursor)
        --m_cursor;
    else if (pos > m_cursor && newPos <= m_cursor)
        ++m_cursor;
}

void Dataset::insertIntoView(int pos, Row *row)
{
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
    if (m_state == DatasetState::Edit)
        cancel();
    if (m_view.empty())
        throw DbError("Die Datenmenge ist leer: " + m_name);
    if (!canModify())
        throw DbError("Die Datenmenge kann nicht geändert werden: " + m_name);
    if (beforeDelete)
        beforeDelete(*this);
    const int pos = m_cursor;
    Row *row = m_view[pos];
    const std::shared_ptr<Row> shared = sharedRow(row);
    removeFromView(pos);
    m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), shared), m_rows.end());
    logChange(Change::Delete, shared, denseOf(*shared));
    moveTo(pos);
    m_eof = m_view.empty();
    m_bof = m_view.empty() || m_cursor == 0;
    if (afterDelete)
        afterDelete(*this);
    scrolled();
}

QVariant Dataset::fieldValue(int index) const
{
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return m_buffer.value(index);
    if (m_cursor < 0 || m_cursor >= recordCount())
        return {};
    return m_view[m_cursor]->values.value(index);
}

void Dataset::setFieldValue(int index, const QVariant &value)
{
    Field *f = field(index);
    if (!f)
        throw DbError(QString("%1: Feld %2 nicht gefunden").arg(m_name).arg(index));
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        throw DbError(QString("%1: Datensatz ist nicht im Bearbeitungsmodus (Feld '%2')")
                          .arg(m_name, f->name()));
    if (f->readOnly())
        throw DbError(QString("Feld '%1' kann nicht geändert werden.").arg(f->displayLabel()));
    QVariant v = value;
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
    if (row == m_cursor && (m_state == DatasetState::Edit || m_state == DatasetState::Insert))
        return m_buffer.value(fieldIndex);
    return m_view[row]->values.value(fieldIndex);
}

// ---- pending changes ---------------------------------------------------------------------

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

// ---- bookmarks and searching -------------------------------------------------------------

QVector<QVariant> Dataset::denseOf(const Row &row) const
{
    return row.values.dense(fieldCount());
}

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
    if (const auto row = b->row.lock(); row && viewIndexOf(row.get()) >= 0)
        return true;
    return std::any_of(m_view.begin(), m_view.end(), [&](const Row *r) { return keyOf(*r) == b->key; });
}

bool Dataset::gotoBookmark(const BookmarkPtr &b)
{
    if (!b || !active())
        return false;
    checkBrowseMode();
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

// ---- controls ----------------------------------------------------------------------------

void Dataset::disableControls()
{
    ++m_disableCount;
}

void Dataset::enableControls()
{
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
        m_layoutPending = true;
        return;
    }
    const auto observers = m_observers; // an observer may remove itself
    for (DatasetObserver *o : observers)
        o->datasetEvent(event, field, row);
}

} // namespace db

namespace db {

int Dataset::changeCount() const
{
    return int(m_log.size());
}

} // namespace db
