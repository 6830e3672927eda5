#pragma once
// Table snapshots: a dataset's field definitions and records in one file of our own format,
// and appending a snapshot back into a table.
//
// File layout (QDataStream, Qt 6.4 format, big-endian): the magic "KolvaneSnapshot", a format
// version (1), the field count, per field its name, kind name, size, required flag and
// precision, the record count, and per record one QVariant per field. A save goes to a
// temporary file that replaces the target only when complete.

#include "dataset.h"

#include <QString>
#include <memory>

// Saves the dataset into the snapshot (a new in-memory dataset when none is given) and, with a
// file name, into that file. Shows "Backup erstellt: " with report; "Fehler Backup: " on failure.
bool dbSnapshotSave(db::Dataset *dataset, db::Dataset *snapshot, const QString &fileName, bool report);
// Appends the file's records to the dataset; the number posted, or -1 when the file is missing.
// A damaged or foreign file, or a record being edited that cannot be posted, is reported in the
// error box (once), changes nothing, answers 0 and leaves its reason in dbLastError (which is
// empty after a load that was not refused).
int dbSnapshotLoad(const QString &fileName, db::Dataset *dataset);

// The file format itself: writing raises IoError when the file cannot be written (the old one
// stays), reading DbError with a German text for a damaged or foreign file.
void WriteSnapshotFile(const db::Dataset &dataset, const QString &fileName);
std::unique_ptr<db::Dataset> ReadSnapshotFile(const QString &fileName);
