#pragma once
// A test on a real database file: a sandbox with a new file opened by the data module, a host
// widget for the windows under test, and a second connection to the same file that shows what
// really reached it.

#include "sandbox.h"
#include "sqlconnection.h"
#include "tdbm.h"

#include <QWidget>
#include <memory>

class DatabaseFixture {
public:
    DatabaseFixture();
    ~DatabaseFixture();

    // A value read through the second connection.
    QVariant fileValue(const QString &sql, const QVariantList &params = {});
    int fileExec(const QString &sql, const QVariantList &params = {});

    // The second connection holds the write lock, as another instance in mid-write would.
    void lockFile();
    void unlockFile();

    QWidget *host() const { return m_host.get(); } // parent of the windows under test

protected:
    // Deletes the windows, before the data module they are bound to.
    void closeWindows() { m_host.reset(); }

private:
    Sandbox m_box;
    int m_oldBusyTimeout;
    std::unique_ptr<TDBM> m_dbm;
    std::unique_ptr<QWidget> m_host;
    db::SqlConnection m_second{"SecondInstance"};
};
