#include "writeunit.h"

#include "dataset.h"
#include "dberror.h"
#include "messages.h"
#include "sqlconnection.h"
#include "texts.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace db {

namespace {
// The units whose transaction is open, innermost last: a write begun inside one joins it.
std::vector<WriteUnit *> &running()
{
    thread_local std::vector<WriteUnit *> units;
    return units;
}

class Running {
public:
    explicit Running(WriteUnit *unit) : m_unit(unit) { running().push_back(unit); }
    ~Running() { std::erase(running(), m_unit); }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    WriteUnit *m_unit;
};
} // namespace

WriteUnit::WriteUnit(SqlConnection &connection) : m_connection(connection)
{
    const auto &units = running();
    const auto outer = std::find_if(units.rbegin(), units.rend(),
                                    [&](const WriteUnit *u) { return &u->connection() == &connection; });
    if (outer != units.rend())
        m_outer = *outer;
}

WriteUnit::~WriteUnit() = default;

void WriteUnit::join(Dataset &dataset)
{
    if (m_outer) {
        m_outer->join(dataset);
        return;
    }
    if (std::find(m_datasets.begin(), m_datasets.end(), &dataset) != m_datasets.end())
        return;
    dataset.beginWriteBack();
    m_datasets.push_back(&dataset);
}

void WriteUnit::write(Dataset &dataset)
{
    join(dataset);
    if (dataset.applyUpdates(0) > 0)
        throw DbError(dataset.lastApplyError());
}

bool WriteUnit::run(Dataset *starter, const std::function<void()> &work)
{
    if (m_outer) {
        if (starter)
            join(*starter);
        work();
        return true;
    }
    std::optional<Dataset::PostedInput> input;
    Dataset::BookmarkPtr here;
    if (starter) {
        input = starter->lastPostedInput();
        here = starter->bookmark();
    }
    m_failure.clear();
    m_lockRefused = true;
    bool failed = false;
    std::exception_ptr foreign;
    {
        const Running inProgress(this);
        try {
            if (starter)
                join(*starter); // before the lock is asked for: a refused lock takes its change back too
            SqlConnection::WriteTransaction transaction(m_connection);
            m_lockRefused = false;
            work();
            // Read back under the lock, so no other instance's change slips in between.
            for (Dataset *ds : m_datasets)
                ds->readBackWritten();
            transaction.commit();
        } catch (const Error &e) {
            failed = true; // the transaction has been rolled back
            m_failure = e.message();
        } catch (...) {
            foreign = std::current_exception();
        }
    }
    if (foreign) {
        takeBack();
        std::rethrow_exception(foreign);
    }
    if (!failed) {
        for (Dataset *ds : m_datasets)
            ds->endWriteBack(true);
        if (here && !starter->atBookmark(here) && starter->bookmarkValid(here))
            starter->gotoBookmark(here);
        return true;
    }
    takeBack();
    if (input) {
        try {
            starter->restoreInput(*input);
        } catch (const Error &) {
            // the typed values cannot be offered again; the cache still shows the truth
        }
    }
    return false;
}

void WriteUnit::takeBack()
{
    // Each dataset on its own: one that cannot re-read its rows just now does not keep the
    // others from taking their changes back. In the order they joined: the dataset whose post
    // started the write first, so no other's revert (an invoice dropping out, its positions
    // reloaded) meets its changes still pending.
    for (Dataset *ds : m_datasets) {
        try {
            ds->endWriteBack(false);
        } catch (const Error &) {
        }
    }
}

void WriteUnit::raiseFailure(Report report) const
{
    if (report == Report::Raise)
        throw DbError(m_failure);
    ShowError(Tr("e_update", "Fehler update") + "\n\n" + m_failure);
    if (m_lockRefused)
        throw WriteLockError(m_failure);
    throw ReportedError(m_failure);
}

void WriteUnit::writeBack(SqlConnection &connection, Dataset &dataset, Report report,
                          const std::function<void(WriteUnit &)> &more)
{
    WriteUnit unit(connection);
    const bool written = unit.run(&dataset, [&] {
        unit.write(dataset);
        if (more)
            more(unit);
    });
    if (!written)
        unit.raiseFailure(report);
}

} // namespace db
