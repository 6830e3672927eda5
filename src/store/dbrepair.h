#pragma once
// Reorganisation of a closed database file: a sound file is compacted; a damaged one is rebuilt
// by copying what can still be read into a fresh file, the damaged file kept beside it.

#include <QString>
#include <QStringList>

struct RepairReport {
    bool rebuilt = false; // false: the file was sound and has been compacted
    QString keptFile;     // the damaged file, kept beside the rebuilt one
    QStringList lost;     // what could not be rescued, one line each
    bool complete() const { return lost.isEmpty(); }
    // What the user is told; done is the text for a file that lost nothing.
    QString text(const QString &done) const;
};

// Throws DbError and leaves the file as it was when it can neither be compacted nor rebuilt
// (its schema unreadable or not of this program, the fresh file not writable, ...), or when
// another instance has it open (the caller closes its own first).
RepairReport ReorganiseFile(const QString &fileName);

// For a damaged file that could not be opened: asks "Datenbank reparieren?", rebuilds the file
// and tells what was rescued. False when the user declined; throws when the rebuild failed.
bool AskAndRepair(const QString &fileName, const QString &problem);
