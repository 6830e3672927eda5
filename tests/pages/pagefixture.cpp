#include "pagefixture.h"

#include "tbtdlg.h"
#include "tdbform.h"
#include "tdbtool.h"

PageFixture::PageFixture()
{
    BtDlg = new TBtDlg(host());
    dbTool = new TdbTool(host());
    DBForm = new TDBForm(host());
}

PageFixture::~PageFixture()
{
    closeWindows(); // the pages and windows, before the data module they are bound to
    BtDlg = nullptr;
    dbTool = nullptr;
    DBForm = nullptr;
}
