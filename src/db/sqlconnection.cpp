/*
 * Wraps a named Qt SQLite connection and, for what Qt does not expose, the engine handle behind
 * it. open sets the busy timeout and the journal mode before the connection is used. exec and
 * queryValue run parameterized statements through run, while runScript and transaction control
 * call sqlite3_exec so that the engine's result code reaches SqliteCause. WriteTransaction issues
 * BEGIN IMMEDIATE only when the connection is in autocommit mode, and m_own records whether this
 * object must end the transaction.
 */
#include "sqlconnection.h"

#include "causes.h"
#include "dberror.h"
#include "privatefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace db {

namespace {
// One value for the whole process: open reads it into the connect options, and applyBusyTimeout
// reads it too.
int g_busyTimeoutMs = 10000;

[[noreturn]] void sqlFail(const QString &what, const QSqlError &error)
{
    throw DbError(what + ": " + SqlCause(error));
}

[[noreturn]] void openFailed(const QString &fileName, const QSqlError &error)
{
    const QString cause = SqlCause(error);
    throw OpenError(
        QString("Die Datenbank \"%1\" kann nicht geöffnet werden: %2").arg(QDir::toNativeSeparators(fileName), cause), cause);
}
} // namespace

QString SqlCause(const QSqlError &error)
{
    const QString message = error.databaseText().trimmed();
    // With neither database text nor a native code, the driver's text is the only cause available.
    // Otherwise the native code goes to SqliteCause, and a code that is not a number becomes 0.
    if (message.isEmpty() && error.nativeErrorCode().isEmpty())
        return error.driverText();
    return SqliteCause(error.nativeErrorCode().toInt(), message);
}

SqlConnection::SqlConnection(QString connectionName) : m_name(std::move(connectionName)) {}

SqlConnection::~SqlConnection()
{
    // The connection is closed first, then its name is removed from Qt's registry.
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

void SqlConnection::open(const QString &fileName, bool create)
{
    close();
    // Without create, QSQLITE_OPEN_READWRITE below keeps the driver from making a new file, and
    // this check gives the clearer "not found" text.
    if (!create && !QFileInfo(fileName).isFile())
        throw DbError(QString("Die Datenbank \"%1\" wurde nicht gefunden.").arg(fileName));
    // An empty file is a database the engine starts on; made here, its mode is the user's alone
    // (the engine would follow the umask), and its journals take that mode from it.
    const bool inMemory = fileName == ":memory:" || fileName.isEmpty();
    if (create && !inMemory && !CreatePrivateFile(fileName))
        throw DbError(QString("Die Datenbank \"%1\" kann nicht angelegt werden.").arg(QDir::toNativeSeparators(fileName)));
    // On a second open the registered connection is reused, because its name can appear only once
    // in Qt's registry.
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase("QSQLITE", m_name);
    db.setDatabaseName(fileName);
    // With the default timeout and create unset, this gives
    // "QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READWRITE".
    db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(g_busyTimeoutMs) +
                         (create ? "" : ";QSQLITE_OPEN_READWRITE"));
    if (!db.open())
        openFailed(fileName, db.lastError());
    m_fileName = fileName;
    // The rollback journal: the write-ahead log does not work on network drives.
    QSqlQuery q(db);
    const bool journal = q.exec("PRAGMA journal_mode=DELETE");
    const QSqlError error = q.lastError();
    q.finish();
    if (!journal) {
        // Closing and clearing the name means a failed journal switch leaves isOpen false instead
        // of leaving a connection half set up.
        db.close();
        m_fileName.clear();
        openFailed(fileName, error);
    }
}

void SqlConnection::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        db.close();
    m_fileName.clear();
}

bool SqlConnection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase SqlConnection::database() const
{
    if (!isOpen())
        throw DbError("Keine Datenbank geöffnet");
    return QSqlDatabase::database(m_name, false);
}

sqlite3 *SqlConnection::handle() const
{
    const QVariant h = database().driver()->handle();
    // database() throws when nothing is open, so handle() does as well. The variant stores a
    // sqlite3 pointer, which is read from its storage.
    return *static_cast<sqlite3 *const *>(h.constData());
}

void SqlConnection::runScript(const QString &script)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(handle(), script.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = SqliteCause(sqlite3_extended_errcode(handle()), QString::fromUtf8(message ? message : sqlite3_errstr(rc)));
        // sqlite3_free accepts null, so this call is correct whether or not a message came back.
        sqlite3_free(message);
        // A script that began a transaction and failed half way leaves nothing of it behind.
        if (sqlite3_get_autocommit(handle()) == 0)
            sqlite3_exec(handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw DbError("Das Skript der Datenbank kann nicht ausgeführt werden: " + text);
    }
}

namespace {
// A statement prepared, bound and run; DbError when any step fails.
void run(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    if (!q.prepare(sql))
        sqlFail("Die Datenbank kann den Befehl nicht ausführen", q.lastError());
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        sqlFail("Die Datenbank kann den Befehl nicht ausführen", q.lastError());
}
} // namespace

int SqlConnection::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(database());
    // Binding is positional: list order must match the order of the ? marks in sql.
    run(q, sql, params);
    // Read before finish, because finish ends the statement.
    const int rows = q.numRowsAffected();
    q.finish();
    return rows;
}

QVariant SqlConnection::queryValue(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    run(q, sql, params);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

namespace {
// Transaction control goes straight to the engine, so that its own result code is seen.
void engineExec(sqlite3 *handle, const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return;
    const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    throw DbError("Die Datenbank ist gesperrt oder kann nicht geschrieben werden: " +
                  SqliteCause(sqlite3_extended_errcode(handle), text));
}
} // namespace

int SqlConnection::busyTimeoutMs()
{
    return g_busyTimeoutMs;
}

void SqlConnection::setBusyTimeoutMs(int ms)
{
    g_busyTimeoutMs = ms;
}

void SqlConnection::applyBusyTimeout()
{
    if (isOpen())
        sqlite3_busy_timeout(handle(), g_busyTimeoutMs);
}

SqlConnection::WriteTransaction::WriteTransaction(SqlConnection &connection) : m_connection(connection)
{
    // Inside an existing transaction m_own stays false, so commit, rollback and the destructor of
    // this object all do nothing.
    if (sqlite3_get_autocommit(connection.handle()) == 0)
        return; // already inside a transaction
    engineExec(connection.handle(), "BEGIN IMMEDIATE");
    m_own = true;
    // A file renamed or deleted behind this connection's back (another program put a new file
    // in its place) would take the write unseen: nobody opens the old file again.
    int moved = 0;
    // Checked only after the lock is held. For a moved file, rollback releases the lock before the
    // error is thrown.
    if (sqlite3_file_control(connection.handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
        rollback();
        throw DbError(QString("Die Datenbank \"%1\" wurde inzwischen von einem anderen Programm ersetzt, verschoben "
                              "oder gelöscht. Es wird nichts gespeichert. Schliessen Sie die Datenbank und öffnen Sie "
                              "sie erneut.")
                          .arg(QDir::toNativeSeparators(connection.fileName())));
    }
}

SqlConnection::WriteTransaction::~WriteTransaction()
{
    // After a commit m_own is false, so this does nothing. Any other end, including a thrown
    // exception, rolls back.
    rollback();
}

void SqlConnection::WriteTransaction::commit()
{
    if (!m_own)
        return;
    try {
        engineExec(m_connection.handle(), "COMMIT");
    } catch (const Error &) {
        // A COMMIT that fails, for example on a busy lock, can leave the transaction open, so it
        // is rolled back before the error goes on.
        rollback();
        throw;
    }
    m_own = false;
}

void SqlConnection::WriteTransaction::rollback()
{
    // The checks let this run after close, or after the engine has already ended the transaction.
    // The result of ROLLBACK is ignored, and a second call does nothing.
    if (m_own && m_connection.isOpen() && sqlite3_get_autocommit(m_connection.handle()) == 0)
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_own = false;
}

bool SqlConnection::tableExists(const QString &table)
{
    // count(*) always returns one row; collate nocase ignores case in the table name.
    return queryValue("select count(*) from sqlite_master where type='table' and name=? collate nocase",
                      {table}).toInt() > 0;
}

} // namespace db
