#pragma once
// A provider over one table of a SQLite connection. Rows are located for update and delete by
// the table's key: its primary key, else a unique index, else SQLite's row id; or, when asked,
// by all its columns. Column names are always quoted; values are always bound.

#include "provider.h"

#include <QString>
#include <QStringList>

class QSqlQuery;

namespace db {

class SqlConnection;

class TableProvider : public Provider {
public:
    enum class Locate { ByKey, ByAllFields };
    TableProvider(SqlConnection &connection, QString table, Locate locate = Locate::ByKey);

    QList<FieldDef> fieldDefs() override;
    QStringList keyFields() override;
    void load(const QList<QPair<int, QVariant>> &where,
              const std::function<void(const RowValues &)> &take) override;
    void insertRow(RowValues &values) override;
    void updateRow(const RowValues &original, const RowValues &values) override;
    void deleteRow(const RowValues &original) override;
    std::optional<RowValues> readRow(const RowValues &locator) override;

    const QString &table() const { return m_table; }

private:
    void readStructure();
    QString whereClause(const RowValues &original, QVariantList &params) const;
    // Runs an UPDATE or DELETE located by the row's original values; DbError when no row matched.
    void writeLocated(const QString &sqlBeforeWhere, const RowValues &original, QVariantList params);
    QString selectList() const;
    // Whether no row holds that number in the counter field.
    bool counterFree(const QString &field, const QVariant &value) const;
    // Reads the rows a WHERE text (with ? for params; empty: all) selects, one after the other.
    void selectRows(const QString &where, const QVariantList &params,
                    const std::function<void(const RowValues &)> &take);
    RowValues rowOf(const QSqlQuery &query) const; // the values of a query on selectList

    SqlConnection &m_connection;
    QString m_table;
    Locate m_locate;
    bool m_read = false;
    QList<FieldDef> m_defs;
    QStringList m_keys;
    bool m_rowIdKey = false; // located by row id, carried as a hidden last value
};

QString QuoteName(const QString &name);

} // namespace db
