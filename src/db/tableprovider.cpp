/*
 * Reads and writes one SQLite table for a dataset. readStructure reads the columns and the key
 * once, on the first call of any public method. load and readRow select rows through the engine's
 * statement calls, while insertRow, updateRow and deleteRow use QSqlQuery with values converted by
 * toSqlValue. A row has one slot per column in table order, plus a trailing rowid slot when the
 * table has no key. Updates and deletes locate a row by the values it had when read, so a change
 * made by another instance is noticed.
 */
#include "tableprovider.h"

#include "causes.h"
#include "dberror.h"
#include "sqlconnection.h"
#include "sqlvalues.h"

#include "dates.h"

#include <QSqlError>
#include <sqlite3.h>
#include <cstring>
#include <memory>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

QString QuoteName(const QString &name)
{
    // Doubling embedded quotes stops a name from ending the identifier: a"b becomes "a""b".
    return "\"" + QString(name).replace("\"", "\"\"") + "\"";
}

namespace {
// The texts of the column read last: equal texts in a column (places, titles, salutations) share
// one string instead of each row holding its own copy. A date column keeps the text's date too:
// invoices in the order of their numbers mostly repeat the date of the one before.
struct ColumnCache {
    QByteArray bytes;
    QString text;
    QVariant date;
    bool dateRead = false; // date holds the date of text
};

QString readText(sqlite3_stmt *stmt, int col, ColumnCache &cache)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
    const int size = sqlite3_column_bytes(stmt, col);
    // Equal raw bytes return the shared QString without decoding again.
    if (size == cache.bytes.size() && std::memcmp(text, cache.bytes.constData(), size_t(size)) == 0)
        return cache.text;
    cache.bytes = QByteArray(text, size);
    cache.text = QString::fromUtf8(cache.bytes);
    // A new text makes the cached date stale, so the next date read parses again.
    cache.dateRead = false;
    return cache.text;
}

QVariant readColumn(sqlite3_stmt *stmt, int col, FieldKind kind, ColumnCache &cache)
{
    const int type = sqlite3_column_type(stmt, col);
    if (type == SQLITE_NULL)
        return {};
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc:
        // A number stored as text or real in an integer column is read as a double and truncated:
        // 17.9 gives 17.
        if (type == SQLITE_TEXT || type == SQLITE_FLOAT)
            return qlonglong(sqlite3_column_double(stmt, col));
        return qlonglong(sqlite3_column_int64(stmt, col));
    case FieldKind::Float:
    case FieldKind::Currency: return sqlite3_column_double(stmt, col);
    case FieldKind::Boolean:
        if (type == SQLITE_TEXT)
            return fromSqlValue(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col))), kind);
        return sqlite3_column_int64(stmt, col) != 0;
    case FieldKind::Graphic:
    case FieldKind::Blob: {
        const void *data = sqlite3_column_blob(stmt, col);
        return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(stmt, col));
    }
    default: break;
    }
    // Kinds not handled above are read as text through the column's cache.
    const QString s = readText(stmt, col, cache);
    if (isDateKind(kind)) {
        // A run of equal date texts is parsed only once.
        if (!cache.dateRead) {
            const QDateTime dt = ParseIsoDateTime(s);
            cache.date = dt.isValid() ? QVariant(dt) : QVariant();
            cache.dateRead = true;
        }
        return cache.date;
    }
    return s;
}

bool sameSqlValue(const QVariant &a, const QVariant &b, FieldKind kind)
{
    // Values are compared in stored form, so true and 1 in a Boolean field count as equal, and so
    // do any two nulls.
    const QVariant x = toSqlValue(a, kind), y = toSqlValue(b, kind);
    if (x.isNull() || y.isNull())
        return x.isNull() == y.isNull();
    return x == y;
}

[[noreturn]] void writeFailed(const QString &table, const QSqlQuery &q)
{
    throw DbError(QString("Die Tabelle %1 kann nicht geschrieben werden: %2").arg(table, SqlCause(q.lastError())));
}
} // namespace

TableProvider::TableProvider(SqlConnection &connection, QString table, Locate locate)
    : m_connection(connection), m_table(std::move(table)), m_locate(locate)
{
}

void TableProvider::readStructure()
{
    // m_read is set only at the very end, so a read that fails is tried again on the next call.
    if (m_read)
        return;
    QSqlQuery q(m_connection.database());
    if (!q.exec("PRAGMA table_info(" + QuoteName(m_table) + ")"))
        throw DbError(QString("Die Tabelle %1 kann nicht gelesen werden: %2").arg(m_table, SqlCause(q.lastError())));
    // Only the CREATE text shows whether AUTOINCREMENT was declared.
    const QString createSql =
        m_connection.queryValue("select sql from sqlite_master where type='table' and name=?", {m_table})
            .toString();
    const bool autoIncrement = createSql.contains("AUTOINCREMENT", Qt::CaseInsensitive);
    QStringList pk;
    m_defs.clear();
    while (q.next()) {
        FieldDef d;
        d.name = q.value(1).toString();
        int size = 0;
        d.kind = kindOfDeclaredType(q.value(2).toString(), &size);
        d.size = size;
        d.required = q.value(3).toInt() != 0;
        // table_info columns used here: 1 is the name, 2 the declared type, 3 notnull, and 5 the
        // position in the primary key, 0 when the column is not part of it.
        const int pkOrder = q.value(5).toInt();
        if (pkOrder > 0) {
            pk.append(d.name);
            // An integer key column of an AUTOINCREMENT table becomes AutoInc: the database fills
            // it, so it is neither required nor editable.
            if (autoIncrement && d.kind == FieldKind::Integer) {
                d.kind = FieldKind::AutoInc;
                d.readOnly = true;
                d.required = false;
            }
        }
        m_defs.append(d);
    }
    q.finish();
    if (m_defs.isEmpty())
        throw DbError(QString("Die Tabelle %1 fehlt in der Datenbank.").arg(m_table));

    m_keys.clear();
    m_rowIdKey = false;
    // Key choice: ByAllFields uses every non-binary column; otherwise the primary key, then the
    // first unique index, then the rowid.
    if (m_locate == Locate::ByAllFields) {
        for (const FieldDef &d : m_defs)
            if (!isBinaryKind(d.kind))
                m_keys.append(d.name);
    } else if (!pk.isEmpty()) {
        m_keys = pk;
    } else {
        QSqlQuery idx(m_connection.database());
        idx.exec("PRAGMA index_list(" + QuoteName(m_table) + ")");
        QString unique;
        while (idx.next() && unique.isEmpty())
            if (idx.value(2).toInt() == 1)
                unique = idx.value(1).toString();
        idx.finish();
        if (!unique.isEmpty()) {
            QSqlQuery info(m_connection.database());
            info.exec("PRAGMA index_info(" + QuoteName(unique) + ")");
            // Column 2 of index_info is the indexed column's name, listed in index order.
            while (info.next())
                m_keys.append(info.value(2).toString());
            info.finish();
        } else {
            m_rowIdKey = true; // no key of its own: SQLite's row id locates the row
        }
    }
    m_read = true;
}

QList<FieldDef> TableProvider::fieldDefs()
{
    readStructure();
    return m_defs;
}

QStringList TableProvider::keyFields()
{
    readStructure();
    // A rowid key is not a field, so the list is empty; the row id travels in the extra slot after
    // the fields.
    return m_rowIdKey ? QStringList() : m_keys;
}

QString TableProvider::selectList() const
{
    QStringList cols;
    for (const FieldDef &d : m_defs)
        cols.append(QuoteName(d.name));
    // The rowid comes last, so its index in a row equals the number of fields.
    if (m_rowIdKey)
        cols.append("rowid");
    return cols.join(", ");
}

void TableProvider::load(const QList<QPair<int, QVariant>> &where, const std::function<void(const RowValues &)> &take)
{
    readStructure();
    QStringList conditions;
    QVariantList params;
    for (const auto &[index, value] : where) {
        // The indexes in where are positions in m_defs. Converting values to stored form lets a
        // Boolean true match a stored 1.
        conditions.append(QuoteName(m_defs[index].name) + " = ?");
        params.append(toSqlValue(value, m_defs[index].kind));
    }
    selectRows(conditions.join(" AND "), params, take);
}

void TableProvider::selectRows(const QString &where, const QVariantList &params,
                               const std::function<void(const RowValues &)> &take)
{
    QString sql = "SELECT " + selectList() + " FROM " + QuoteName(m_table);
    if (!where.isEmpty())
        sql += " WHERE " + where;
    // Read with the engine's own calls: whole tables are loaded this way, and every value is
    // made directly in the form its field keeps (a row read back compares equal to its load).
    sqlite3 *h = m_connection.handle();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sqlText = sql.toUtf8();
    auto failed = [&]() -> DbError {
        return DbError(QString("Die Tabelle %1 kann nicht gelesen werden: %2")
                           .arg(m_table, SqliteCause(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)))));
    };
    if (sqlite3_prepare_v2(h, sqlText.constData(), int(sqlText.size()), &stmt, nullptr) != SQLITE_OK)
        throw failed();
    // Finalizes the statement on every exit, including a throw from take.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(stmt, sqlite3_finalize);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &p = params[i];
        // Typed nulls bind as NULL. Text is copied by SQLITE_TRANSIENT because text is destroyed
        // at the end of the block.
        if (p.isNull())
            sqlite3_bind_null(stmt, i + 1);
        else if (p.typeId() == QMetaType::Double)
            sqlite3_bind_double(stmt, i + 1, p.toDouble());
        else if (p.typeId() == QMetaType::LongLong || p.typeId() == QMetaType::Int || p.typeId() == QMetaType::Bool)
            sqlite3_bind_int64(stmt, i + 1, p.toLongLong());
        else {
            const QByteArray text = p.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    const int n = int(m_defs.size());
    std::vector<ColumnCache> caches(static_cast<size_t>(n));
    // take receives this same buffer for every row, so anything it keeps must be copied before the
    // next row overwrites it.
    RowValues values(n + (m_rowIdKey ? 1 : 0)); // one buffer for all rows
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariant *out = values.data(); // the buffer is ours alone: no check per value
        for (int i = 0; i < n; ++i)
            out[i] = readColumn(stmt, i, m_defs[i].kind, caches[size_t(i)]);
        if (m_rowIdKey)
            out[n] = qlonglong(sqlite3_column_int64(stmt, n));
        take(values);
    }
    // Any end other than SQLITE_DONE is an error, even after some rows were already handed to
    // take.
    if (rc != SQLITE_DONE)
        throw failed();
}

void TableProvider::insertRow(RowValues &values)
{
    readStructure();
    QStringList cols, marks;
    QVariantList params;
    for (int i = 0; i < m_defs.size(); ++i) {
        const QVariant v = values.value(i);
        // Null columns are left out so they take their defaults; if every column is null, the
        // insert uses DEFAULT VALUES.
        if (!v.isValid() || v.isNull())
            continue; // the database assigns it, or its default applies
        // For example, a copied row that carries number 17 gets a new number, while 17 is reused
        // once its row has been deleted.
        if (m_defs[i].kind == FieldKind::AutoInc && !counterFree(m_defs[i].name, v))
            continue; // a number another row holds: the database assigns one
        cols.append(QuoteName(m_defs[i].name));
        marks.append("?");
        params.append(toSqlValue(v, m_defs[i].kind));
    }
    QString sql = "INSERT INTO " + QuoteName(m_table);
    sql += cols.isEmpty() ? QString(" DEFAULT VALUES") : " (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")";
    // RETURNING reads back the written row, with the assigned number, the defaults and the rowid,
    // in selectList order, so rowOf can read it by position.
    sql += " RETURNING " + selectList();
    QSqlQuery q(m_connection.database());
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec() || !q.next())
        writeFailed(m_table, q);
    values = rowOf(q);
    q.finish();
}

bool TableProvider::counterFree(const QString &field, const QVariant &value) const
{
    QSqlQuery q(m_connection.database());
    q.prepare("SELECT 1 FROM " + QuoteName(m_table) + " WHERE " + QuoteName(field) + " = ?");
    // Bound as an integer so it compares with the stored integer.
    q.addBindValue(value.toLongLong());
    if (!q.exec())
        writeFailed(m_table, q);
    return !q.next();
}

RowValues TableProvider::rowOf(const QSqlQuery &q) const
{
    const int n = int(m_defs.size());
    RowValues values(n + (m_rowIdKey ? 1 : 0));
    for (int i = 0; i < n; ++i)
        values[i] = fromSqlValue(q.value(i), m_defs[i].kind);
    if (m_rowIdKey)
        values[n] = q.value(n).toLongLong();
    return values;
}

std::optional<RowValues> TableProvider::readRow(const RowValues &locator)
{
    readStructure();
    QVariantList params;
    // LIMIT 1 means a locator matching several rows gives only the first.
    const QString where = whereClause(locator, params) + " LIMIT 1";
    std::optional<RowValues> row;
    selectRows(where, params, [&row](const RowValues &values) { row = values; });
    return row;
}

QString TableProvider::whereClause(const RowValues &original, QVariantList &params) const
{
    QStringList conditions;
    if (m_rowIdKey) {
        conditions.append("rowid = ?");
        params.append(original.value(m_defs.size()));
    }
    for (const QString &key : m_keys) {
        int i = 0;
        while (i < m_defs.size() && m_defs[i].name != key)
            ++i;
        const QVariant v = original.value(i);
        // A null key is matched with IS NULL, because = never matches NULL in SQL.
        if (!v.isValid() || v.isNull()) {
            conditions.append(QuoteName(key) + " IS NULL");
        } else {
            conditions.append(QuoteName(key) + " = ?");
            params.append(toSqlValue(v, m_defs[i].kind));
        }
    }
    return conditions.join(" AND ");
}

void TableProvider::updateRow(const RowValues &original, const RowValues &values)
{
    readStructure();
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < m_defs.size(); ++i) {
        // Only changed columns are written, so a column another instance changed but this write
        // leaves alone keeps that change.
        if (m_defs[i].kind == FieldKind::AutoInc || sameSqlValue(original.value(i), values.value(i), m_defs[i].kind))
            continue;
        sets.append(QuoteName(m_defs[i].name) + " = ?");
        params.append(toSqlValue(values.value(i), m_defs[i].kind));
    }
    if (sets.isEmpty())
        return;
    // A column this write changes that another instance changed since it was read is not
    // overwritten unseen (columns nobody else touched merge).
    const std::optional<RowValues> current = readRow(original);
    // Example: Name was read as "A" and is set to "B", but the table now holds "C", so DbError
    // names Name.
    for (int i = 0; current && i < m_defs.size(); ++i)
        if (m_defs[i].kind != FieldKind::AutoInc && !sameSqlValue(original.value(i), values.value(i), m_defs[i].kind) &&
            !sameSqlValue(original.value(i), current->value(i), m_defs[i].kind))
            throw DbError(QString("Der Datensatz wurde inzwischen geändert oder gelöscht (Tabelle %1, Feld %2).")
                              .arg(m_table, m_defs[i].name));
    const QString sql = "UPDATE " + QuoteName(m_table) + " SET " + sets.join(", ") + " WHERE ";
    writeLocated(sql, original, params);
}

void TableProvider::writeLocated(const QString &sqlBeforeWhere, const RowValues &original, QVariantList params)
{
    // params already holds the SET values; the WHERE values are appended after them, in the order
    // of the ? marks.
    const QString sql = sqlBeforeWhere + whereClause(original, params);
    QSqlQuery q(m_connection.database());
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        writeFailed(m_table, q);
    const int rows = q.numRowsAffected();
    q.finish();
    if (rows == 0) // changed or deleted by another instance since it was read
        throw DbError(QString("Der Datensatz wurde inzwischen geändert oder gelöscht (Tabelle %1).").arg(m_table));
}

void TableProvider::deleteRow(const RowValues &original)
{
    readStructure();
    // A row already gone raises DbError through writeLocated, because no row matches.
    writeLocated("DELETE FROM " + QuoteName(m_table) + " WHERE ", original, {});
}

} // namespace db
