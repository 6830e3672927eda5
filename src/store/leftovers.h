#pragma once
// What an interrupted restore, reorganisation or new database leaves beside the database: the
// copy or rebuilt file that was to take its place ("<file>.neu", "<file>.neu-<six letters>").

#include <QString>
#include <QStringList>

struct Leftovers {
    QStringList removed; // stale: the database they were made for is there
    QStringList kept;    // sound databases of this program while the database itself is missing
    // What the user is told of the kept ones; empty when there are none.
    QString message(const QString &databaseFile) const;
};

// Only when no other instance has the database open (one of them may be making such a file
// just now); otherwise nothing is touched.
Leftovers SweepLeftovers(const QString &databaseFile);
