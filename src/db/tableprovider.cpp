#include "tableprovider.h"

#include "dberror.h"
#include "sqlconnection.h"
#include "sqlvalues.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

QString QuoteName(const QString &name)
{
    return "\"" + QString(name).replace("\"", "\"\"") + "\"";
}

namespace {
bool sameSqlValue(const QVariant &a, const QVariant &b, FieldKind kind)
{
    const QVariant x = toSqlValue(a, kind), y = toSqlValue(b, kind);
    if (x.isNull() || y.isNull())
        return x.isNull() == y.isNull();
    return x == y;
}

[[noreturn]] void writeFailed(const QString &table, const QSqlQuery &q)
{
    throw DbError(QString("Fehler beim Schreiben in die Tabelle %1: %2").arg(table, q.lastError().text()));
}
} // namespace

TableProvider::TableProvider(SqlConnection &connection, QString table, Locate locate)
    : m_connection(connection), m_table(std::move(table)), m_locate(locate)
{
}

void TableProvider::readStructure()
{
    if (m_read)
        return;
    QSqlQuery q(m_connection.database());
    if (!q.exec("PRAGMA table_info(" + QuoteName(m_table) + ")"))
        throw DbError(QString("Tabelle %1: %2").arg(m_table, q.lastError().text()));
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
        const int pkOrder = q.value(5).toInt();
        if (pkOrder > 0) {
            pk.append(d.name);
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
    return m_rowIdKey ? QStringList() : m_keys;
}

QString TableProvider::selectList() const
{
    QStringList cols;
    for (const FieldDef &d : m_defs)
        cols.append(QuoteName(d.name));
    if (m_rowIdKey)
        cols.append("rowid");
    return cols.join(", ");
}

std::vector<RowValues> TableProvider::load(const QList<QPair<int, QVariant>> &where)
{
    readStructure();
    QString sql = "SELECT " + selectList() + " FROM " + QuoteName(m_table);
    QStringList conditions;
    QVariantList params;
    for (const auto &[index, value] : where) {
        conditions.append(QuoteName(m_defs[index].name) + " = ?");
        params.append(toSqlValue(value, m_defs[index].kind));
    }
    if (!conditions.isEmpty())
        sql += " WHERE " + conditions.join(" AND ");
    QSqlQuery q(m_connection.database());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        throw DbError(QString("Tabelle %1 kann nicht gelesen werden: %2").arg(m_table, q.lastError().text()));
    std::vector<RowValues> rows;
    const int n = int(m_defs.size());
    while (q.next()) {
        RowValues values(n + (m_rowIdKey ? 1 : 0));
        for (int i = 0; i < n; ++i)
            values[i] = fromSqlValue(q.value(i), m_defs[i].kind);
        if (m_rowIdKey)
            values[n] = q.value(n).toLongLong();
        rows.push_back(std::move(values));
    }
    q.finish();
    return rows;
}

void TableProvider::insertRow(RowValues &values)
{
    readStructure();
    QStringList cols, marks;
    QVariantList params;
    for (int i = 0; i < m_defs.size(); ++i) {
        const QVariant v = values.value(i);
        if (m_defs[i].kind == FieldKind::AutoInc || !v.isValid() || v.isNull())
            continue; // the database assigns it, or its default applies
        cols.append(QuoteName(m_defs[i].name));
        marks.append("?");
        params.append(toSqlValue(v, m_defs[i].kind));
    }
    QString sql = "INSERT INTO " + QuoteName(m_table);
    sql += cols.isEmpty() ? QString(" DEFAULT VALUES") : " (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")";
    sql += " RETURNING " + selectList();
    QSqlQuery q(m_connection.database());
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec() || !q.next())
        writeFailed(m_table, q);
    const int n = int(m_defs.size());
    values.resize(n + (m_rowIdKey ? 1 : 0));
    for (int i = 0; i < n; ++i)
        values[i] = fromSqlValue(q.value(i), m_defs[i].kind);
    if (m_rowIdKey)
        values[n] = q.value(n).toLongLong();
    q.finish();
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
        if (m_defs[i].kind == FieldKind::AutoInc || sameSqlValue(original.value(i), values.value(i), m_defs[i].kind))
            continue;
        sets.append(QuoteName(m_defs[i].name) + " = ?");
        params.append(toSqlValue(values.value(i), m_defs[i].kind));
    }
    if (sets.isEmpty())
        return;
    const QString sql = "UPDATE " + QuoteName(m_table) + " SET " + sets.join(", ") + " WHERE " +
                        whereClause(original, params);
    QSqlQuery q(m_connection.database());
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        writeFailed(m_table, q);
    const int rows = q.numRowsAffected();
    q.finish();
    if (rows == 0)
        throw DbError(QString("Der Datensatz wurde inzwischen geändert oder gelöscht (Tabelle %1).").arg(m_table));
}

void TableProvider::deleteRow(const RowValues &original)
{
    readStructure();
    QVariantList params;
    const QString sql = "DELETE FROM " + QuoteName(m_table) + " WHERE " + whereClause(original, params);
    QSqlQuery q(m_connection.database());
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        writeFailed(m_table, q);
    const int rows = q.numRowsAffected();
    q.finish();
    if (rows == 0)
        throw DbError(QString("Der Datensatz wurde inzwischen geändert oder gelöscht (Tabelle %1).").arg(m_table));
}

} // namespace db
