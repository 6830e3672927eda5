/*
 * Builds the test database in member order: the sandbox first, then the data module and its file,
 * the host widget, and last the second connection to that file. The destructor undoes this in
 * reverse: the connection closes, the windows go before the module, and the busy timeout is put
 * back last.
 */
#include "databasefixture.h"

#include "scriptedprompter.h"

#include <QTest>

DatabaseFixture::DatabaseFixture() : m_oldBusyTimeout(db::SqlConnection::busyTimeoutMs())
{
    // The old timeout was saved in the initialiser list and is restored by the destructor.
    db::SqlConnection::setBusyTimeoutMs(200); // a lock held by the test fails a write quickly
    m_dbm = std::make_unique<TDBM>();
    DBM = m_dbm.get();
    {
        // The scripted yes answers the question about creating the new file; the prompter is
        // uninstalled when the block ends.
        ScriptedPrompter script;
        script.yes(); // create the file
        if (!DBM->SetActive())
            qFatal("the test database could not be made");
    }
    m_host = std::make_unique<QWidget>();
    m_second.open(DBM->FileName());
}

DatabaseFixture::~DatabaseFixture()
{
    m_second.close();
    closeWindows();
    // DBM is cleared before the module it points to is deleted.
    DBM = nullptr;
    m_dbm.reset();
    db::SqlConnection::setBusyTimeoutMs(m_oldBusyTimeout);
}

void DatabaseFixture::lockFile()
{
    // Holds the write lock until unlockFile, so writes of the data module fail after the 200 ms
    // busy timeout.
    m_second.exec("BEGIN IMMEDIATE");
}

void DatabaseFixture::unlockFile()
{
    m_second.exec("ROLLBACK");
}

QVariant DatabaseFixture::fileValue(const QString &sql, const QVariantList &params)
{
    return m_second.queryValue(sql, params);
}

int DatabaseFixture::fileExec(const QString &sql, const QVariantList &params)
{
    return m_second.exec(sql, params);
}
