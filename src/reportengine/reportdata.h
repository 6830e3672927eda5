#pragma once
// What a report reads: named datasets (rows of named values with a cursor), variables the
// program computes when asked, user functions, and routines a template names as actions. The
// program feeds it from its tables; tests from memory.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace report {

class ReportDataset {
public:
    virtual ~ReportDataset() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The value of a field of the current row (name ignoring case); null when there is none.
    virtual QVariant value(const QString &field) const = 0;
};

// Rows kept in memory.
class MemoryDataset : public ReportDataset {
public:
    explicit MemoryDataset(QStringList fields = {}, QList<QVariantList> rows = {});
    void first() override { m_row = 0; }
    void next() override
    {
        if (m_row < m_rows.size())
            ++m_row;
    }
    bool eof() const override { return m_row >= m_rows.size(); }
    QVariant value(const QString &field) const override;
    void appendRow(const QVariantList &row) { m_rows.append(row); }
    int rowCount() const { return int(m_rows.size()); }

private:
    QStringList m_fields;
    mutable QHash<QString, qsizetype> m_columns; // field names as asked, to their column
    QList<QVariantList> m_rows;
    qsizetype m_row = 0;
};

// One row whose every value is computed by the program when a template asks, never cached.
class VariableDataset : public ReportDataset {
public:
    explicit VariableDataset(std::function<QVariant(const QString &)> value) : m_value(std::move(value)) {}
    void first() override {}
    void next() override {}
    bool eof() const override { return false; }
    QVariant value(const QString &field) const override { return m_value(field); }

private:
    std::function<QVariant(const QString &)> m_value;
};

class ReportRun;
using UserFunction = std::function<QVariant(const QVariantList &args)>;
using ReportAction = std::function<void(ReportRun &run)>;

struct ReportData {
    QHash<QString, ReportDataset *> datasets; // by name in lower case; not owned
    QHash<QString, UserFunction> functions;   // by name in lower case
    QHash<QString, ReportAction> actions;     // by name in lower case
    std::function<QVariant(const QString &)> variable; // names the engine does not know itself
    int maxPages = 5000;

    void addDataset(const QString &name, ReportDataset *dataset) { datasets.insert(name.toLower(), dataset); }
    void addFunction(const QString &name, UserFunction f) { functions.insert(name.toLower(), std::move(f)); }
    void addAction(const QString &name, ReportAction a) { actions.insert(name.toLower(), std::move(a)); }
};

} // namespace report
