#include "pagefixture.h"

#include "scriptedprompter.h"
#include "tbtdlg.h"
#include "tdbform.h"
#include "tdbtool.h"

#include <QTest>

PageFixture::PageFixture() : m_oldBusyTimeout(db::SqlConnection::busyTimeoutMs())
{
    db::SqlConnection::setBusyTimeoutMs(200); // a lock held by the test fails a write quickly
    m_dbm = std::make_unique<TDBM>();
    DBM = m_dbm.get();
    {
        ScriptedPrompter script;
        script.yes(); // create the file
        if (!DBM->SetActive())
            qFatal("the test database could not be made");
    }
    m_host = std::make_unique<QWidget>();
    BtDlg = new TBtDlg(m_host.get());
    dbTool = new TdbTool(m_host.get());
    DBForm = new TDBForm(m_host.get());
    m_second.open(DBM->FileName());
}

PageFixture::~PageFixture()
{
    m_second.close();
    m_host.reset(); // the pages and windows, before the data module they are bound to
    BtDlg = nullptr;
    dbTool = nullptr;
    DBForm = nullptr;
    DBM = nullptr;
    m_dbm.reset();
    db::SqlConnection::setBusyTimeoutMs(m_oldBusyTimeout);
}

void PageFixture::lockFile()
{
    m_second.exec("BEGIN IMMEDIATE");
}

void PageFixture::unlockFile()
{
    m_second.exec("ROLLBACK");
}

QVariant PageFixture::fileValue(const QString &sql, const QVariantList &params)
{
    return m_second.queryValue(sql, params);
}

int PageFixture::fileExec(const QString &sql, const QVariantList &params)
{
    return m_second.exec(sql, params);
}
