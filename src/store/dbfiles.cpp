/*
 * Checks a database file while only reading it, and moves a closed one together with its journal.
 * ReadOnlyFile owns one read-only engine handle; its column() runs a single statement and turns
 * any failure into DbError, recording the engine's primary code. CheckDatabaseFile and
 * IsDamagedDatabase both first require the tables of RequiredTables() and then run an engine
 * check. CheckDatabaseFile throws on any problem, while IsDamagedDatabase answers true only for
 * damage a rebuild could start from.
 */
#include "dbfiles.h"

#include "causes.h"
#include "dberror.h"
#include "sqlconnection.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using db::DbError;

namespace {

// A file opened for reading only, so that checking it never changes it (no journal is played
// back, no journal mode switched).
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString &fileName)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &m_db,
                                       SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK) {
            // The destructor does not run for a failed constructor: the handle is closed here.
            const QString message = problem();
            sqlite3_close(m_db);
            throw DbError(message);
        }
        sqlite3_busy_timeout(m_db, db::SqlConnection::busyTimeoutMs());
    }
    ~ReadOnlyFile() { sqlite3_close(m_db); }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // The first column of every row; DbError when any step fails.
    QStringList column(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            fail();
        QStringList values;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            values.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        // The reason is read before finalizing, because finalizing may change the connection's
        // last error.
        const QString message = rc == SQLITE_DONE ? QString() : problem();
        sqlite3_finalize(statement);
        if (!message.isEmpty())
            throw DbError(message);
        return values;
    }

    // The engine's code of the last failure (SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_BUSY, ...).
    int failure() const { return m_failure; }

private:
    QString problem()
    {
        // The open leaves no handle only when the engine could not allocate one, so out of memory
        // is the reason then.
        const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
        // Masking keeps the primary code, so an extended code such as SQLITE_CORRUPT_VTAB (267)
        // becomes SQLITE_CORRUPT (11) and compares equal below.
        m_failure = code & 0xff;
        const QString cause = SqliteCause(code, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(SQLITE_NOMEM)));
        if (m_failure == SQLITE_CORRUPT)
            return cause;
        return "Die Datei kann nicht als Datenbank gelesen werden: " + cause;
    }
    [[noreturn]] void fail() { throw DbError(problem()); }

    sqlite3 *m_db = nullptr;
    int m_failure = SQLITE_OK;
};

void checkTables(ReadOnlyFile &file)
{
    const QStringList tables = file.column("select name from sqlite_master where type = 'table'");
    QStringList missing;
    // Names are compared case-insensitively, so a table named "auftrag" counts for "Auftrag".
    for (const QString &t : RequiredTables())
        if (!tables.contains(t, Qt::CaseInsensitive))
            missing.append(t);
    if (!missing.isEmpty())
        throw DbError(QString("Die Datei ist keine Datenbank dieses Programms: %1 %2.")
                          .arg(missing.size() == 1 ? "es fehlt die Tabelle" : "es fehlen die Tabellen",
                               missing.join(", ")));
}

bool removeIfThere(const QString &fileName)
{
    // True also when there is nothing to remove.
    return !QFileInfo::exists(fileName) || QFile::remove(fileName);
}

} // namespace

const QStringList &RequiredTables()
{
    static const QStringList tables = {"Auftrag", "AufPos", "Artikel", "Adresse", "MwSt", "Firma"};
    return tables;
}

void CheckDatabaseFile(const QString &fileName)
{
    ReadOnlyFile file(fileName);
    checkTables(file);
    const QStringList check = file.column("pragma integrity_check");
    // A sound file yields exactly one row, "ok". Otherwise each problem found is a row, and only
    // the first is shown.
    if (check != QStringList{"ok"})
        throw DbError(QString("Die Datei ist beschädigt.\n\nTechnische Angabe: %1").arg(check.value(0)));
}

bool IsDamagedDatabase(const QString &fileName)
{
    try {
        ReadOnlyFile file(fileName);
        checkTables(file);
        try {
            // quick_check skips the index-content checks of integrity_check, so it finishes sooner
            // on a large file.
            return file.column("pragma quick_check") != QStringList{"ok"};
        } catch (const DbError &) {
            // The code was recorded by problem() when column() failed.
            return file.failure() == SQLITE_CORRUPT || file.failure() == SQLITE_NOTADB;
        }
    } catch (const DbError &) {
        // Either the file cannot be opened or its tables are missing.
        return false; // nothing a rebuild could start from
    }
}

bool MoveDatabaseFile(const QString &from, const QString &to)
{
    const QString fromJournal = from + "-journal", toJournal = to + "-journal";
    // The target and its journal are cleared first, so that neither is in the way of the renames.
    if (!removeIfThere(to) || !removeIfThere(toJournal) || !QFile::rename(from, to))
        return false;
    if (QFileInfo::exists(fromJournal) && !QFile::rename(fromJournal, toJournal)) {
        // The main file goes back, so it is never separated from its journal.
        QFile::rename(to, from);
        return false;
    }
    return true;
}
