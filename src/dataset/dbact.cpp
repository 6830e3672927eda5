#include "dbact.h"

#include "errors.h"
#include "messages.h"
#include "texts.h"

#include <optional>

using db::Dataset;
using db::DatasetState;

namespace {
const QString kAfterPost = QStringLiteral("refreshx");
const QString kNewRecordMode = QStringLiteral("app");

bool editing(const Dataset &ds)
{
    return ds.state() == DatasetState::Edit || ds.state() == DatasetState::Insert;
}

bool hasPending(const Dataset &ds)
{
    return editing(ds) || ds.changeCount() > 0;
}

// The work of one command; the answer, or an exception.
bool run(Dataset &ds, QString cmd)
{
    if (cmd == "open") {
        ds.open();
        return ds.active();
    }
    if (cmd == "reopen") {
        ds.close();
        ds.open();
        return ds.active();
    }
    if (cmd == "reopenx") {
        Dataset::BookmarkPtr here;
        if (ds.active()) {
            here = ds.bookmark();
            ds.close();
        }
        ds.open();
        try {
            if (here)
                ds.gotoBookmark(here);
        } catch (const Error &) {
        }
        return ds.active();
    }
    if (!ds.active())
        return false;
    if (cmd == "can" || cmd == "cancel") {
        ds.cancel();
        return true;
    }
    if (cmd == "refresh" || cmd == "refreshx") {
        ds.refresh();
        return ds.active();
    }
    if (cmd == "first") {
        if (ds.bof())
            return false;
        ds.first();
        return true;
    }
    if (cmd == "prior") {
        if (ds.bof())
            return false;
        ds.prior();
        return !ds.bof();
    }
    if (cmd == "next") {
        if (ds.eof())
            return false;
        ds.next();
        return !ds.eof();
    }
    if (cmd == "last") {
        if (ds.eof())
            return false;
        ds.last();
        return true;
    }
    if (cmd == "edit" || cmd == "update" || cmd == "editadd" || cmd == "editnew") {
        if (!ds.canModify())
            return false;
        if (editing(ds))
            return true;
        if (!ds.isEmpty()) {
            ds.edit();
            return true;
        }
        if (cmd == "edit" || cmd == "update")
            return false;
        cmd = kNewRecordMode;
    }
    if (cmd == "new")
        cmd = kNewRecordMode;
    if (cmd == "ins" || cmd == "insert") {
        if (!ds.canModify())
            return false;
        ds.insert();
        return true;
    }
    if (cmd == "add" || cmd == "app" || cmd == "append" || cmd == "neu" || cmd == "editadd") {
        if (!ds.canModify())
            return false;
        ds.append();
        return true;
    }
    if (cmd == "pos" || cmd == "post") {
        if (editing(ds))
            ds.post();
        return !editing(ds);
    }
    if (cmd == "postx") {
        ds.updateRecord(); // typed text still in a control counts as a change
        const bool posts = ds.state() == DatasetState::Edit || (ds.state() == DatasetState::Insert && ds.modified());
        if (!posts)
            return false;
        ds.post();
        return true;
    }
    if (cmd == "del" || cmd == "del1") {
        if (!ds.canModify() || ds.isEmpty())
            return false;
        if (cmd == "del" && DlgBox(Tr("dbMod.q_del_rec", "Datensatz löschen?"), "q") != "ok")
            return false;
        ds.del();
        return true;
    }
    return false;
}

const QStringList &knownWords()
{
    static const QStringList words = {"open", "reopen", "reopenx", "can", "cancel", "refresh", "refreshx",
                                      "first", "prior", "next", "last", "edit", "update", "editadd", "editnew",
                                      "new", "ins", "insert", "add", "app", "append", "neu", "pos", "post",
                                      "postx", "del", "del1"};
    return words;
}
} // namespace

QString &dbLastError()
{
    static QString text;
    return text;
}

QStringList &dbErrorLog()
{
    static QStringList log;
    return log;
}

bool dbAct(Dataset *dataset, const QString &command, int errorMode)
{
    dbLastError().clear();
    if (!dataset || command.isEmpty())
        return false;
    QString cmd = command.toLower();
    if (cmd == "apost")
        cmd = kAfterPost;
    if (!knownWords().contains(cmd))
        return false;
    try {
        return run(*dataset, cmd);
    } catch (const Error &e) {
        dbLastError() = e.message();
        dbErrorLog().append(e.message());
        switch (errorMode) {
        case -1:
            try {
                dataset->cancel();
            } catch (const Error &) {
            }
            break;
        case 1:
            if (!dynamic_cast<const ReportedError *>(&e))
                ShowError(e.message());
            break;
        case 2:
            throw; // as raised: a caller stops a run of records at a lock not taken
        default: break;
        }
        return false;
    }
}

bool dbPostIf(Dataset *dataset, bool cancelOnError, bool reraise)
{
    if (!dataset || !dataset->active() || !hasPending(*dataset))
        return false;
    try {
        dataset->post();
        return true;
    } catch (const Error &) {
        if (cancelOnError)
            dataset->cancel();
        if (reraise)
            throw;
        return false;
    }
}

bool dbNewRec(Dataset *dataset)
{
    if (!dataset)
        return false;
    dataset->append();
    return true;
}

RunPost dbPostInRun(Dataset &dataset, QString *reason)
{
    bool stop = false;
    try {
        dataset.post();
        if (dataset.state() == DatasetState::Browse)
            return RunPost::Posted;
    } catch (const Error &e) {
        if (reason)
            *reason = e.message();
        stop = dynamic_cast<const WriteLockError *>(&e) != nullptr;
    }
    try {
        dataset.cancel();
    } catch (const Error &) {
    }
    return stop ? RunPost::Stop : RunPost::NotPosted;
}

QList<Dataset::BookmarkPtr> dbRecordsToVisit(const Dataset &dataset, int count)
{
    QList<Dataset::BookmarkPtr> marks;
    const int start = count <= 0 ? 0 : qMax(dataset.recNo() - 1, 0);
    const int end = count <= 0 ? dataset.recordCount() : qMin(dataset.recordCount(), start + count);
    marks.reserve(qMax(end - start, 0));
    for (int row = start; row < end; ++row)
        marks.append(dataset.bookmarkAt(row));
    return marks;
}

namespace {
// The record as the user finds it again: its key ("Adrnr 12"), else its first field.
QString recordName(const Dataset &dataset)
{
    QStringList parts;
    for (const QString &name : dataset.keyFields())
        if (const db::Field *f = dataset.findField(name))
            parts.append(f->displayLabel() + " " + f->asString());
    if (parts.isEmpty() && dataset.fieldCount() > 0)
        parts.append(dataset.field(0)->displayLabel() + " " + dataset.field(0)->asString());
    return parts.join(", ");
}
} // namespace

int dbDelAll(Dataset *dataset, bool report)
{
    if (!dataset || !dataset->canModify())
        return 0;
    // A record still being edited is settled first: when it cannot be posted, its reason is
    // told once, instead of every move to the next record failing on it unseen.
    dataset->checkBrowseMode();
    // The refusals are told in one summary at the end, not in a box per record.
    std::optional<ErrorCollector> collector;
    if (report)
        collector.emplace();
    QStringList refused;
    // Every record is visited by bookmark: a refused delete that comes back into the view
    // (anywhere in it) neither stops the loop nor hides a record behind it.
    const auto records = dbRecordsToVisit(*dataset, 0);
    int count = 0, gone = 0;
    QString current; // named before its delete: a refused one may be read back elsewhere
    const auto refuse = [&](const QString &reason) {
        const QStringList told = collector ? collector->take() : QStringList();
        QString why = told.isEmpty() ? reason : told.join(" ");
        refused.append(current + ": " + why.replace("\n\n", ": ").replace('\n', ' '));
    };
    for (const Dataset::BookmarkPtr &record : records) {
        try {
            if (!dataset->gotoBookmark(record)) {
                ++gone;
                continue;
            }
            current = recordName(*dataset);
            const int before = dataset->recordCount();
            dataset->del();
            if (dataset->recordCount() < before)
                ++count;
        } catch (const WriteLockError &e) {
            refuse(e.message());
            break; // the other records would wait for the same lock
        } catch (const Error &e) {
            refuse(e.message()); // refused or taken back: it stays, and the next record is tried
        }
    }
    if (!report)
        return count;
    refused += collector->take(); // told without stopping a delete
    collector.reset();
    if (refused.isEmpty()) {
        Msg(QString::number(count) + " " + Tr("i_delete", "gelöscht"), "i");
    } else {
        const int total = int(records.size()) - gone; // gone meanwhile: nobody's to delete
        Msg(QString("%1 von %2 Datensätzen nicht gelöscht:\n- %3")
                .arg(total - count)
                .arg(total)
                .arg(refused.join("\n- ")),
            "w");
    }
    return count;
}
