#pragma once
// A cached dataset: the rows of a table in memory, a cursor over the filtered and ordered view
// of them, the edit and insert states, and the events the business rules hook. Posted and
// deleted rows are kept as pending changes until applyUpdates writes them through the provider.

#include "field.h"
#include "filterexpression.h"
#include "provider.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {

enum class DatasetState { Inactive, Browse, Edit, Insert };

enum class DatasetEvent {
    StateChanged,  // edit, insert, browse, open, close
    RecordChanged, // the cursor moved or the current record's values changed
    FieldChanged,  // one field of the current record was set
    LayoutChanged, // the view was rebuilt (filter, order, refresh, open)
    RowAboutToBeInserted, // row (0-based view position) is about to appear
    RowInserted,          // it appeared
    RowAboutToBeRemoved,  // row is about to disappear
    RowRemoved,           // it disappeared
    RowChanged,    // row's values changed
    UpdateData,    // controls are to write their pending input into the fields (before a post)
};

class DatasetObserver {
public:
    virtual ~DatasetObserver() = default;
    virtual void datasetEvent(DatasetEvent event, Field *field, int row) = 0;
};

class Dataset;

// The values of one record apart from the cursor, read by field name: the row a delete took
// out of the dataset, or what a post wrote into it.
class RecordValues {
public:
    RecordValues(const Dataset &dataset, QVector<QVariant> values) : m_dataset(dataset), m_values(std::move(values)) {}
    // The value of that field; DbError when the dataset has no such field.
    QVariant value(const QString &fieldName) const;

private:
    const Dataset &m_dataset;
    QVector<QVariant> m_values;
};

class Dataset {
public:
    using Event = std::function<void(Dataset &)>;

    explicit Dataset(QString name = {});
    ~Dataset();
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    const QString &name() const { return m_name; }

    // Structure: from the provider when the dataset opens, or defined here for a dataset
    // without one.
    void setProvider(std::shared_ptr<Provider> provider);
    Provider *provider() const { return m_provider.get(); }
    void setFieldDefs(const QList<FieldDef> &defs);
    int fieldCount() const { return int(m_fields.size()); }
    Field *field(int index) const;
    Field *findField(const QString &name) const; // ignoring case; null when missing
    Field *fieldByName(const QString &name) const; // raises DbError when missing
    QList<Field *> fields() const;
    void setKeyFields(const QStringList &names);
    QStringList keyFields() const;

    // Opening and closing
    void open();
    void close();
    bool active() const { return m_state != DatasetState::Inactive; }
    DatasetState state() const { return m_state; }
    // In edit or insert state: the current record is a buffer not yet posted.
    bool isEditing() const
    {
        return m_state == DatasetState::Edit || m_state == DatasetState::Insert;
    }
    // Reads all rows again (pending changes are written first); the cursor stays on its row.
    void refresh();
    // When set, a filter made only of "field = constant" conditions fetches just the matching
    // rows from the provider (for tables always filtered to a small part).
    void setFetchByFilter(bool on) { m_fetchByFilter = on; }

    // Cursor
    bool first();
    bool prior();
    bool next();
    bool last();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    int recNo() const; // 1-based place in the view; 0 when empty
    bool setRecNo(int recNo);
    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }

    // Editing
    bool canModify() const { return active() && !m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    void edit();
    void append();
    void insert();
    void post();
    void cancel();
    void del();
    bool modified() const { return m_bufferModified; }
    // Asks the controls to hand over their pending input (while editing or inserting).
    void updateRecord();
    // Leaves edit or insert state: the controls hand over their input first; then a pending
    // edit is posted, or an insert that nothing was typed into is cancelled.
    void checkBrowseMode();

    // Filter and order
    void setFilter(const QString &text); // parsed at once; an invalid text raises and the old
                                         // filter stays
    const QString &filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    void setFilterCaseInsensitive(bool on);
    bool filterCaseInsensitive() const { return m_caseInsensitive; }
    void setIndexFieldNames(const QString &names); // "AuftrNr;SortNr"
    const QString &indexFieldNames() const { return m_indexFieldNames; }

    // Bookmarks
    struct Bookmark;
    using BookmarkPtr = std::shared_ptr<Bookmark>;
    BookmarkPtr bookmark() const;
    BookmarkPtr bookmarkAt(int row) const; // of the record at a view position (0-based)
    bool bookmarkValid(const BookmarkPtr &b) const;
    bool gotoBookmark(const BookmarkPtr &b);
    bool atBookmark(const BookmarkPtr &b) const; // the cursor stands on that record

    // Searching: fields separated by ";"; values in the same order.
    bool locate(const QString &fieldNames, const QVariantList &values, bool caseInsensitive = false,
                bool partialKey = false);
    QVariant lookup(const QString &keyFields, const QVariantList &keyValues,
                    const QString &resultFields) const;

    // Controls
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }
    void addObserver(DatasetObserver *observer);
    void removeObserver(DatasetObserver *observer);

    // Pending changes
    int changeCount() const;
    // Writes the pending changes in order; stops after more than maxErrors failures (a
    // negative limit never stops). Returns the number of failures; failed changes stay pending.
    int applyUpdates(int maxErrors = 0);
    const QString &lastApplyError() const { return m_lastApplyError; }
    // Takes the newest pending change back in the cache; the cursor follows that row.
    bool undoLastChange();
    void cancelUpdates(); // all pending changes taken back

    // A write-back inside a transaction of the caller's: the changes written from
    // beginWriteBack on are kept until endWriteBack. Committed: the rows written are read back
    // from the table, so the cache holds what the file holds. Not committed (rolled back):
    // every written and pending change is taken back, and the rows involved take their state
    // from the table again (a row another instance deleted drops out); an edit in progress
    // when the write-back began is editing again as it was. A row read back while it is being
    // edited passes the table's values on to the fields not typed.
    void beginWriteBack();
    void readBackWritten(); // inside the transaction, before the commit
    void endWriteBack(bool committed);
    // The record whose key field has that value takes its state from the table again (gone
    // there: gone here); inside a write-back that happens with the rows written, and it is
    // taken back like them on failure.
    void rereadRecord(const QString &keyField, const QVariant &value);

    // What the last post wrote into the cache, so that a post whose write-back failed can be
    // offered again for editing with the values the user typed.
    struct PostedInput {
        bool inserted = false;
        QVector<QVariant> values;
        QVector<QVariant> key; // of the row before the post (edits)
    };
    std::optional<PostedInput> lastPostedInput() const { return m_lastPosted; }
    // Back into insert or edit state with those values (no events run); an edited row that no
    // longer exists stays gone.
    void restoreInput(const PostedInput &input);
    // Empties a dataset that keeps its rows in memory only (no provider).
    void emptyDataset();

    // The value of a field of the row at a view position (no cursor move).
    QVariant valueAt(int row, int fieldIndex) const;

    // Events, in the order the dataset runs them.
    // beforeScroll runs before the cursor may leave the current record (moves, searches,
    // inserts, deletes, filter changes), after a pending edit was posted.
    Event beforeInsert, onNewRecord, beforePost, afterPost, beforeDelete,
        beforeScroll, afterScroll, afterOpen, beforeClose, afterRefresh;
    // After beforeDelete: told the values of the record deleted, the cursor already off it.
    std::function<void(Dataset &, const RecordValues &deleted)> afterDelete;

    // Used by Field.
    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant &value);
    // A new record may bring the number of its counter field (an import keeping its keys):
    // the table keeps it when no row holds it yet, otherwise it numbers the record as usual.
    void setCounterValue(int index, qlonglong value);

    struct Row;

private:
    struct Change;
    void notify(DatasetEvent event, Field *field = nullptr, int row = -1);
    void setState(DatasetState state);
    bool fieldsKnown() const;
    void loadRows();
    void loadRowsWhere(const QList<QPair<int, QVariant>> &where);
    void rebuildView(const Row *keep);
    bool passesFilter(const Row &row) const;
    bool lessInOrder(const Row *a, const Row *b) const;
    int viewIndexOf(const Row *row) const;
    void moveTo(int index);
    void aboutToScroll();
    void scrolled();
    void readBackRow(const std::shared_ptr<Row> &row, const QVector<QVariant> &locator);
    void logChange(int kind, const std::shared_ptr<Row> &row, const QVector<QVariant> &original);
    std::shared_ptr<Row> sharedRow(const Row *row) const;
    QVector<QVariant> keyOf(const Row &row) const;
    QVector<QVariant> keyOfValues(const QVector<QVariant> &values) const;
    QVector<QVariant> denseOf(const Row &row) const;
    QList<int> fieldIndexes(const QString &names) const;
    void startInsert(bool atEnd);
    void placeRowAfterPost(Row *row, bool orderChanged);
    void reposition(Row *row); // moves a row to its place in the order
    // The view changed one row at a time, observers told before and after.
    void insertIntoView(int pos, Row *row);
    void removeFromView(int pos);
    void requireActive() const;

    QString m_name;
    std::shared_ptr<Provider> m_provider;
    std::vector<std::unique_ptr<Field>> m_fields;
    QStringList m_keyFields;
    bool m_fieldsOfProvider = false; // the fields are those the provider gave when it opened
    std::vector<std::shared_ptr<Row>> m_rows;
    std::vector<Row *> m_view;
    int m_cursor = -1; // view position of the current record
    int m_cursorBeforeInsert = -1;
    bool m_bof = true;
    bool m_eof = true;
    DatasetState m_state = DatasetState::Inactive;
    QVector<QVariant> m_buffer; // edit buffer
    bool m_bufferModified = false;
    std::shared_ptr<Row> m_insertRow; // the row being inserted (in the view, not yet posted)
    bool m_readOnly = false;
    QString m_filterText;
    FilterExpression m_filterExpr;
    bool m_filtered = false;
    bool m_caseInsensitive = false;
    bool m_fetchByFilter = false;
    QString m_indexFieldNames;
    QList<int> m_orderFields;
    int m_disableCount = 0;
    bool m_layoutPending = false;
    std::vector<DatasetObserver *> m_observers;
    std::vector<Change> m_log;
    std::vector<Change> m_written; // written inside the caller's transaction, not yet committed
    bool m_keepWritten = false;
    std::optional<PostedInput> m_editBeforeWrite; // an edit typed when the write-back began
    std::optional<PostedInput> m_lastPosted;
    QString m_lastApplyError;
    quint64 m_nextRowId = 1;
};

} // namespace db
