#include "dbact.h"

#include "commandtable.h"
#include "errors.h"
#include "messages.h"
#include "texts.h"

#include <optional>

using db::Dataset;
using db::DatasetState;

namespace {
bool hasPending(const Dataset &ds)
{
    return ds.isEditing() || ds.changeCount() > 0;
}

// The work of each command: the answer, or an exception.

bool open(Dataset &ds)
{
    ds.open();
    return ds.active();
}

bool reopen(Dataset &ds)
{
    ds.close();
    return open(ds);
}

// Opened again on the record it showed, when that is still there.
bool reopenHere(Dataset &ds)
{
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

bool cancel(Dataset &ds)
{
    ds.cancel();
    return true;
}

bool refresh(Dataset &ds)
{
    ds.refresh();
    return ds.active();
}

bool first(Dataset &ds)
{
    if (ds.bof())
        return false;
    ds.first();
    return true;
}

bool prior(Dataset &ds)
{
    if (ds.bof())
        return false;
    ds.prior();
    return !ds.bof();
}

bool next(Dataset &ds)
{
    if (ds.eof())
        return false;
    ds.next();
    return !ds.eof();
}

bool last(Dataset &ds)
{
    if (ds.eof())
        return false;
    ds.last();
    return true;
}

bool insert(Dataset &ds)
{
    if (!ds.canModify())
        return false;
    ds.insert();
    return true;
}

bool append(Dataset &ds)
{
    if (!ds.canModify())
        return false;
    ds.append();
    return true;
}

// Edits the current record; in an empty table, edit refuses and editadd appends one.
bool edit(Dataset &ds)
{
    if (!ds.canModify())
        return false;
    if (ds.isEditing())
        return true;
    if (ds.isEmpty())
        return false;
    ds.edit();
    return true;
}

bool editOrAppend(Dataset &ds)
{
    return edit(ds) || (ds.isEmpty() && append(ds));
}

bool post(Dataset &ds)
{
    if (ds.isEditing())
        ds.post();
    return !ds.isEditing();
}

// Posts only an edit, or a new record something was typed into.
bool postChanged(Dataset &ds)
{
    ds.updateRecord(); // typed text still in a control counts as a change
    const bool posts = ds.state() == DatasetState::Edit || (ds.state() == DatasetState::Insert && ds.modified());
    if (!posts)
        return false;
    ds.post();
    return true;
}

bool deleteUnasked(Dataset &ds)
{
    if (!ds.canModify() || ds.isEmpty())
        return false;
    ds.del();
    return true;
}

bool deleteAsked(Dataset &ds)
{
    if (!ds.canModify() || ds.isEmpty())
        return false;
    if (DlgBox(Tr("dbMod.q_del_rec", "Datensatz löschen?"), "q") != "ok")
        return false;
    return deleteUnasked(ds);
}

struct Command {
    bool (*run)(Dataset &);
    bool onClosed = false; // runs on a closed dataset too (else: false there)
};

const CommandTable<Command> &commands()
{
    static const CommandTable<Command> table = {
        {{"open"}, {open, true}},
        {{"reopen"}, {reopen, true}},
        {{"reopenx"}, {reopenHere, true}},
        {{"can", "cancel"}, {cancel}},
        {{"refresh", "refreshx", "apost"}, {refresh}}, // apost: the refresh after a post
        {{"first"}, {first}},
        {{"prior"}, {prior}},
        {{"next"}, {next}},
        {{"last"}, {last}},
        {{"edit", "update"}, {edit}},
        {{"editadd", "editnew"}, {editOrAppend}},
        {{"ins", "insert"}, {insert}},
        {{"new", "add", "app", "append", "neu"}, {append}},
        {{"pos", "post"}, {post}},
        {{"postx"}, {postChanged}},
        {{"del"}, {deleteAsked}},
        {{"del1"}, {deleteUnasked}},
    };
    return table;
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

QStringList dbActWords()
{
    return commands().words();
}

bool dbAct(Dataset *dataset, const QString &command, int errorMode)
{
    dbLastError().clear();
    if (!dataset || command.isEmpty())
        return false;
    const Command *cmd = commands().find(command.toLower());
    if (!cmd)
        return false;
    try {
        if (!cmd->onClosed && !dataset->active())
            return false;
        return cmd->run(*dataset);
    } catch (const Error &e) {
        dbLastError() = e.message();
        dbErrorLog().append(e.message());
        switch (errorMode) {
        case OnErrorCancel:
            try {
                dataset->cancel();
            } catch (const Error &) {
            }
            break;
        case OnErrorShow:
            if (!dynamic_cast<const ReportedError *>(&e))
                ShowError(e.message());
            break;
        case OnErrorRaise:
            throw;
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
