#pragma once
// The command interpreter through which every user action on a dataset runs: a word ("next",
// "edit", "post", "del", ...) carried out with the guards, confirmations and error handling
// every page relies on.

#include "dataset.h"

#include <QString>
#include <QStringList>

// What dbAct does when its command fails. The failure's text goes to dbLastError and the log
// in every mode; the numbers are those callers have always passed.
enum DbActOnError : int {
    OnErrorSilent = 0,  // answered false, nothing more
    OnErrorCancel = -1, // the edit is cancelled: the record is back at its stored values
    OnErrorShow = 1,    // told in an error box (unless told already on the way)
    OnErrorRaise = 2,   // raised as it came: a caller stops a run of records at a lock not taken
};

// Runs a command word (in any case); false for a word it does not know.
bool dbAct(db::Dataset *dataset, const QString &command, int errorMode = OnErrorSilent);
// The words dbAct knows, in lower case.
QStringList dbActWords();
// Posts when there is something to post; see the error handling in the implementation.
bool dbPostIf(db::Dataset *dataset, bool cancelOnError, bool reraise);
bool dbNewRec(db::Dataset *dataset);
// The records a run over many records visits, as bookmarks taken before anything changes (a
// record that moves in the order or leaves the filter is neither skipped nor met twice): every
// record shown from the first (count <= 0) or count records from the current one.
QList<db::Dataset::BookmarkPtr> dbRecordsToVisit(const db::Dataset &dataset, int count);
// How posting one record of a run over many records ended.
enum class RunPost { Posted, NotPosted, Stop };
// Posts the record being edited in a run over many records. A post that fails is cancelled
// and reason (when given) gets why; Stop when the file could not be written at all (told once
// already): every further record would only wait for the same lock, so the run ends there.
RunPost dbPostInRun(db::Dataset &dataset, QString *reason = nullptr);
// Deletes every record the dataset shows (skipping those that cannot be deleted). A record
// being edited is posted first; when that fails, its error is raised and nothing is deleted.
int dbDelAll(db::Dataset *dataset, bool report);

// The toolkit's shared state: the text of the last caught failure and the log of the run.
QString &dbLastError();
QStringList &dbErrorLog();
