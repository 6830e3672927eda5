#pragma once
// One write to the database file: the datasets whose pending changes it writes, one transaction
// on a connection, the rows read back under the lock, and the outcome. When any part fails (the
// lock not taken, a write refused, the commit failing) nothing is written: every dataset that
// joined takes its changes back and reads those rows again from the table, and the dataset
// whose post started the write is editing again with the values that were typed.
//
// A unit made while another runs on the same connection joins that one, as a nested
// transaction does: its datasets are written in the outer transaction, and the outer unit
// commits or takes everything back.

#include <QString>
#include <functional>
#include <vector>

namespace db {

class Dataset;
class SqlConnection;

class WriteUnit {
public:
    explicit WriteUnit(SqlConnection &connection);
    ~WriteUnit();
    WriteUnit(const WriteUnit &) = delete;
    WriteUnit &operator=(const WriteUnit &) = delete;

    SqlConnection &connection() const { return m_connection; }

    // The dataset's changes from now on belong to this unit: read back on commit, taken back
    // on failure.
    void join(Dataset &dataset);
    // Joins the dataset and writes its pending changes; DbError with the table's reason when
    // one is refused.
    void write(Dataset &dataset);

    // Runs work in the transaction, then reads the written rows back and commits; true when
    // all of it was written. starter, the dataset whose post started the write, joins before
    // the lock is asked for (a refused lock takes its change back too); on success its cursor
    // stays on its record, on failure it is editing again with the values typed. Inside an
    // outer unit work just runs, and what it raises travels to the outer one. An exception
    // that is not the program's own takes everything back and travels on.
    bool run(Dataset *starter, const std::function<void()> &work);

    // After a run that failed: the reason, and whether it failed before it had the lock.
    const QString &failure() const { return m_failure; }
    bool lockRefused() const { return m_lockRefused; }

    enum class Report {
        Box,   // the error box says "Fehler update" and the reason; ReportedError, or
               // WriteLockError when the lock was refused
        Raise, // DbError with the reason, nothing shown
    };
    [[noreturn]] void raiseFailure(Report report) const;

    // A posted or deleted record of a dataset written at once: its pending changes and
    // whatever more writes, as one unit; a failure is raised as report says.
    static void writeBack(SqlConnection &connection, Dataset &dataset, Report report,
                          const std::function<void(WriteUnit &)> &more = {});

private:
    void takeBack();

    SqlConnection &m_connection;
    WriteUnit *m_outer = nullptr; // the unit in progress on the same connection, when joined
    std::vector<Dataset *> m_datasets;
    QString m_failure;
    bool m_lockRefused = false;
};

} // namespace db
