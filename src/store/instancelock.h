#pragma once
// Who has a database file open. Every instance that works on a database holds a shared lock on
// a small file beside it ("<file>-lock"); whatever replaces, moves or rebuilds the database
// takes that lock exclusively first, so it never acts under another instance's feet. The lock
// lives in its own file because a lock of ours on the database file itself would be released
// with SQLite's own whenever either side closes a handle of that file.

#include <QString>

class InstanceLock {
public:
    enum class Kind { Shared, Exclusive };
    enum class Outcome {
        Taken,      // held until release() or the end of the object (or of the process)
        InUse,      // another holder stands in the way
        Unavailable // the lock file cannot be made or locked (a read-only folder, ...)
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Never waits: the answer is at once.
    Outcome acquire(const QString &databaseFile, Kind kind);
    void release();
    bool held() const { return m_fd >= 0; }

    // "<file>-lock" beside the database, beside the file a link points to when it is one.
    static QString lockFileName(const QString &databaseFile);
    // What the user is told when another instance has the database open.
    static QString inUseMessage();
    // Why the lock was not taken: inUseMessage(), or that the lock file cannot be used.
    static QString refusal(Outcome outcome, const QString &databaseFile);

private:
    int m_fd = -1;
};

// Takes the lock exclusively or raises DbError: inUseMessage() when another instance has the
// file open, a reason when the lock file cannot be used. Released at the end of the object.
class ExclusiveUse {
public:
    explicit ExclusiveUse(const QString &databaseFile);
    void release() { m_lock.release(); }

private:
    InstanceLock m_lock;
};
