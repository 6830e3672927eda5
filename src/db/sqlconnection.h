#pragma once
// A connection to one SQLite database file, shared by several program instances: a busy
// timeout lets a second instance wait for a lock instead of failing, the rollback journal
// works on network drives too. Statements take their values as bound parameters.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

struct sqlite3;

namespace db {

class SqlConnection {
public:
    explicit SqlConnection(QString connectionName);
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // Opens the file (creating it when create is set, readable and writable by the user only, as
    // it holds customers' data); DbError with a German text otherwise.
    void open(const QString &fileName, bool create = false);
    void close();
    bool isOpen() const;
    const QString &fileName() const { return m_fileName; }
    QSqlDatabase database() const;
    const QString &connectionName() const { return m_name; }

    // Runs a script of several statements in one go; DbError on the first failing one.
    void runScript(const QString &script);
    // Runs one statement; the number of rows it changed.
    int exec(const QString &sql, const QVariantList &params = {});
    // The first column of the first row, or an invalid variant when there is no row.
    QVariant queryValue(const QString &sql, const QVariantList &params = {});
    bool tableExists(const QString &table);
    // The engine's own handle, for reading many rows fast.
    sqlite3 *handle() const;

    // How long a statement waits for another instance's lock before it fails; settable so
    // that tests need not wait the full time. Applies to connections opened afterwards and to
    // this one at once.
    static int busyTimeoutMs();
    static void setBusyTimeoutMs(int ms);
    void applyBusyTimeout();

    // A write transaction that takes the write lock at once (BEGIN IMMEDIATE), so that two
    // instances never deadlock half way; DbError when the lock cannot be had. It is rolled back
    // when it ends without commit(); commit() raises DbError when the commit fails (and the
    // transaction is then rolled back). Inside another transaction it does nothing: the outer
    // one commits or rolls back. A file that was renamed or deleted since the connection opened
    // it (another program put a new one in its place) refuses the write with DbError.
    class WriteTransaction {
    public:
        explicit WriteTransaction(SqlConnection &connection);
        ~WriteTransaction();
        WriteTransaction(const WriteTransaction &) = delete;
        WriteTransaction &operator=(const WriteTransaction &) = delete;
        void commit();
        void rollback();

    private:
        SqlConnection &m_connection;
        bool m_own = false;
    };

private:
    QString m_name;
    QString m_fileName;
};

} // namespace db
