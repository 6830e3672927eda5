// The navigator's commands: record movement and editing through the command interpreter, the
// dialogs of the data tool window, going to a record number, deleting all and bookmarks.
#include "tdbnavi.h"

#include "dbact.h"
#include "errors.h"
#include "fieldlists.h"
#include "filters.h"
#include "messages.h"
#include "numbers.h"
#include "recordcopy.h"
#include "tdbtool.h"
#include "texts.h"
#include "tkbutton.h"

void TDBNavi::reapplyBaseFilter()
{
    dbAddFilter(dataset(), Filter);
}

void TDBNavi::applySortOrder(const QString &order)
{
    SortStr = order;
    // The dialog joins the fields with ","; the dataset's ordering takes ";".
    dataset()->setIndexFieldNames(QString(order).replace(',', ';'));
}

void TDBNavi::Act(const QString &name)
{
    QString cmd = name;
    if (cmd.startsWith("bt"))
        cmd.remove(0, 2);
    if (cmd.startsWith("mn"))
        cmd.remove(0, 2);
    cmd = cmd.toLower();
    if (cmd == "exit") {
        if (QWidget *w = window(); w && w != this)
            w->close();
        return;
    }
    if (!tableOpen())
        return;
    db::Dataset *ds = dataset();
    if (cmd == "rec") {
        actRecNo();
    } else if (cmd == "first" || cmd == "prior" || cmd == "next" || cmd == "last" || cmd == "cancel") {
        dbAct(ds, cmd, OnErrorSilent);
    } else if (cmd == "post") {
        dbAct(ds, "post", OnErrorRaise);
    } else if (cmd == "refresh") {
        dbAct(ds, "refreshx", OnErrorSilent);
    } else if (cmd == "insert") {
        dbAct(ds, "new", OnErrorRaise);
    } else if (cmd == "update") {
        dbAct(ds, "edit", OnErrorRaise);
    } else if (cmd == "delete") {
        dbAct(ds, "del", OnErrorRaise);
    } else if (cmd == "search") {
        dbTool->Search(ds, ExportFelder, {});
    } else if (cmd == "filter") {
        if (dbTool->Filter(ds, ExportFelder))
            reapplyBaseFilter();
    } else if (cmd == "filterdel") {
        ds->setFiltered(false);
        reapplyBaseFilter();
    } else if (cmd == "sort") {
        if (dbTool->Sort(ds, ExportFelder, 3))
            applySortOrder(dbTool->SortStr);
    } else if (cmd == "tool") {
        button("btTool")->Popup();
    } else if (cmd == "duplicate") {
        dbDuplicate(ds, {});
    } else if (cmd == "set") {
        dbTool->setValue(ds, fieldsToImport());
    } else if (cmd == "chg") {
        dbTool->chgValue(ds, fieldsToImport());
    } else if (cmd == "delall") {
        if (Confirm("!!! " + Tr("TDBNavi.q_del_filtered_rec", "Alle (gefilterte) Datensätze löschen?") + " !!!"))
            dbDelAll(ds, true);
    } else if (cmd == "setbook") {
        Bookmark = ds->bookmark();
    } else if (cmd == "gobook") {
        if (Bookmark && ds->bookmarkValid(Bookmark))
            ds->gotoBookmark(Bookmark);
    } else if (cmd == "print") {
        dbTool->Dok(ds, "l", ExportFelder);
    } else if (cmd == "export") {
        dbTool->DBExport(ds, ExportFelder);
    } else if (cmd == "excel") {
        QString chosen;
        if (dbTool->selField(dbFields(ds, ExportFelder, ","), chosen))
            dbTool->ExportToExcel(ds, chosen);
    } else if (cmd == "copy") {
        actCopy();
    } else if (cmd == "copyall") {
        actCopyAll();
    } else if (cmd == "paste") {
        actPaste();
    } else if (cmd == "backup") {
        actBackup();
    } else if (cmd == "restore") {
        actRestore();
    } else if (cmd == "import") {
        dbTool->DBImport(ds, fieldsToImport());
    }
    // cut, new, open, close,
    // save, help, up, down and reorg have no action in the bar.
}

void TDBNavi::actRecNo()
{
    if (!tableOpen())
        return;
    db::Dataset *ds = dataset();
    const QString input = DlgBox("Go to Record No:", "ed");
    if (input == DlgEscape() || input.trimmed().isEmpty())
        return;
    const QString word = input.trimmed().toUpper();
    if (word == "S") {
        Act("setbook");
    } else if (word == "P") {
        Act("gobook");
    } else {
        const int n = std::min(ParseInt(input), ds->recordCount());
        if (n > 0)
            ds->setRecNo(n);
    }
}
