// Writing the cached changes back to the file: one transaction per post, and everything taken
// back when any part of it fails, so the cache never shows what the file does not hold.
#include "tdbm.h"

#include "dberror.h"
#include "messages.h"
#include "texts.h"

#include <algorithm>
#include <vector>

using db::Dataset;
using db::DbError;

struct TDBM::WriteUnit {
    std::vector<Dataset *> datasets;

    void join(Dataset &ds)
    {
        if (std::find(datasets.begin(), datasets.end(), &ds) != datasets.end())
            return;
        ds.beginWriteBack();
        datasets.push_back(&ds);
    }
};

namespace {
void writePending(Dataset &ds)
{
    if (ds.applyUpdates(0) > 0)
        throw DbError(ds.lastApplyError());
}
} // namespace

db::SqlConnection &TDBM::connectionOf(const Dataset &dataset)
{
    return &dataset == &ADOAdresse && m_external ? *m_external : ABSDatabase1;
}

void TDBM::ApplyUpdates(Dataset &dataset)
{
    writeBack(dataset, {}, true);
}

QString TDBM::runWriteUnit(db::SqlConnection &connection, Dataset *first, const std::function<void()> &work)
{
    WriteUnit unit;
    m_unit = &unit;
    QString failure;
    m_lockRefused = true;
    try {
        if (first)
            unit.join(*first); // before the lock is asked for: a refused lock takes its change back too
        db::SqlConnection::WriteTransaction transaction(connection);
        m_lockRefused = false;
        work();
        // Read back under the lock, so no other instance's change slips in between.
        for (Dataset *ds : unit.datasets)
            ds->readBackWritten();
        transaction.commit();
    } catch (const Error &e) {
        failure = e.message(); // the transaction has been rolled back
    } catch (...) {
        m_unit = nullptr;
        takeBack(unit);
        throw;
    }
    m_unit = nullptr;
    if (failure.isEmpty()) {
        for (Dataset *ds : unit.datasets)
            ds->endWriteBack(true);
    } else {
        takeBack(unit);
    }
    return failure;
}

void TDBM::joinWriteBack(Dataset &dataset)
{
    if (m_unit)
        m_unit->join(dataset);
}

void TDBM::takeBack(WriteUnit &unit)
{
    // Each dataset on its own: one that cannot re-read its rows just now does not keep the
    // others from taking their changes back. In the order they joined: the dataset whose post
    // started the write first, so no other's revert (an invoice dropping out, its positions
    // reloaded) meets its changes still pending.
    for (Dataset *ds : unit.datasets) {
        try {
            ds->endWriteBack(false);
        } catch (const Error &) {
        }
    }
}

void TDBM::reportWriteFailure(const QString &failure)
{
    ShowError(Tr("e_update", "Fehler update") + "\n\n" + failure);
    if (m_lockRefused)
        throw WriteLockError(failure);
    throw ReportedError(failure);
}

void TDBM::writeBack(Dataset &dataset, const std::function<void()> &more, bool report)
{
    const auto work = [&] {
        writePending(dataset);
        if (more)
            more();
    };
    if (m_unit) {
        m_unit->join(dataset);
        work();
        return;
    }
    const auto input = dataset.lastPostedInput();
    const auto here = dataset.bookmark();
    const QString failure = runWriteUnit(connectionOf(dataset), &dataset, work);
    if (failure.isEmpty()) {
        if (here && !dataset.atBookmark(here) && dataset.bookmarkValid(here))
            dataset.gotoBookmark(here);
        return;
    }
    if (input) {
        try {
            dataset.restoreInput(*input);
        } catch (const Error &) {
            // the typed values cannot be offered again; the cache still shows the truth
        }
    }
    if (!report)
        throw DbError(failure);
    reportWriteFailure(failure);
}

void TDBM::writeTogether(const std::function<void()> &work)
{
    if (m_unit) {
        work();
        return;
    }
    const QString failure = runWriteUnit(ABSDatabase1, nullptr, work);
    if (!failure.isEmpty())
        reportWriteFailure(failure);
}
