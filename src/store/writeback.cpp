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

void TDBM::writeBack(Dataset &dataset, const std::function<void()> &more, bool report)
{
    if (m_unit) {
        m_unit->join(dataset);
        writePending(dataset);
        if (more)
            more();
        return;
    }
    WriteUnit unit;
    m_unit = &unit;
    const auto input = dataset.lastPostedInput();
    const auto here = dataset.bookmark();
    QString failure;
    try {
        unit.join(dataset); // before the lock is asked for: a refused lock takes the change back too
        db::SqlConnection::WriteTransaction transaction(connectionOf(dataset));
        writePending(dataset);
        if (more)
            more();
        transaction.commit();
    } catch (const Error &e) {
        failure = e.message(); // the transaction has been rolled back
    }
    m_unit = nullptr;
    if (failure.isEmpty()) {
        for (Dataset *ds : unit.datasets)
            ds->endWriteBack(true);
        if (here && dataset.bookmarkValid(here))
            dataset.gotoBookmark(here);
        return;
    }
    for (auto ds = unit.datasets.rbegin(); ds != unit.datasets.rend(); ++ds)
        (*ds)->endWriteBack(false);
    if (input) {
        try {
            dataset.restoreInput(*input);
        } catch (const Error &) {
            // the typed values cannot be offered again; the cache still shows the truth
        }
    }
    if (!report)
        throw DbError(failure);
    ShowError(Tr("e_update", "Fehler update") + "\n\n" + failure);
    throw ReportedError(failure);
}
