#pragma once
// What a page test starts from: a sandbox with a new database file opened by the data module,
// the windows the pages use (field buttons, data tool, record window), and a second connection
// to the same file that shows what really reached it.

#include "sandbox.h"
#include "sqlconnection.h"
#include "tdbm.h"

#include <QWidget>
#include <memory>

class PageFixture {
public:
    PageFixture();
    ~PageFixture();

    // A value read through the second connection.
    QVariant fileValue(const QString &sql, const QVariantList &params = {});
    int fileExec(const QString &sql, const QVariantList &params = {});

    // The second connection holds the write lock, as another instance in mid-write would.
    void lockFile();
    void unlockFile();

    QWidget *host() const { return m_host.get(); } // parent of the pages and windows

private:
    Sandbox m_box;
    int m_oldBusyTimeout;
    std::unique_ptr<TDBM> m_dbm;
    std::unique_ptr<QWidget> m_host;
    db::SqlConnection m_second{"SecondInstance"};
};
