#pragma once
// The command interpreter through which every user action on a dataset runs: a word ("next",
// "edit", "post", "del", ...) carried out with the guards, confirmations and error handling
// every page relies on. Error modes: 0 silent, -1 cancel, 1 error box, 2 raise.

#include "dataset.h"

#include <QString>
#include <QStringList>

bool dbAct(db::Dataset *dataset, const QString &command, int errorMode = 0);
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
