// The navigator's commands: record movement and editing through the command interpreter, the
// dialogs of the data tool window, going to a record number, deleting all and bookmarks.
#include "tdbnavi.h"

#include "commandtable.h"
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
    // Puts the page's own Filter back on the dataset through dbAddFilter, so clearing or replacing
    // the user's filter never drops the page's base condition.
    dbAddFilter(dataset(), Filter);
}

void TDBNavi::applySortOrder(const QString &order)
{
    // SortStr keeps the dialog's comma form, "Name,Ort", while the dataset receives "Name;Ort".
    SortStr = order;
    // The dialog joins the fields with ","; the dataset's ordering takes ";".
    dataset()->setIndexFieldNames(QString(order).replace(',', ';'));
}

namespace {
// One command of the table: the action, called with the navigator and its dataset, plus whether it
// may run without an open table.
struct NaviCommand {
    void (*run)(TDBNavi &, db::Dataset *);
    bool withoutTable = false; // runs also when no table is open (else: nothing happens then)
};

// The bar's commands by the lower-case word of their button or menu item ("btFilterDel":
// filterdel). cut, new, open, close, save, help, up, down and reorg have no action in the bar.
const CommandTable<NaviCommand> &naviCommands()
{
    using Ds = db::Dataset *;
    // A function-local static, so the table is built once, on first use, and shared by every
    // navigator.
    static const CommandTable<NaviCommand> table = {
        {{"exit"},
         {[](TDBNavi &n, Ds) {
              // Closes the enclosing window only when the navigator sits inside another widget; a
              // navigator that is itself the top-level window is left open.
              if (QWidget *w = n.window(); w && w != &n)
                  w->close();
          },
          true}},
        {{"rec"}, {[](TDBNavi &n, Ds) { n.actRecNo(); }}},
        {{"first"}, {[](TDBNavi &, Ds ds) { dbAct(ds, "first", OnErrorSilent); }}},
        {{"prior"}, {[](TDBNavi &, Ds ds) { dbAct(ds, "prior", OnErrorSilent); }}},
        {{"next"}, {[](TDBNavi &, Ds ds) { dbAct(ds, "next", OnErrorSilent); }}},
        {{"last"}, {[](TDBNavi &, Ds ds) { dbAct(ds, "last", OnErrorSilent); }}},
        {{"cancel"}, {[](TDBNavi &, Ds ds) { dbAct(ds, "cancel", OnErrorSilent); }}},
        {{"post"}, {[](TDBNavi &, Ds ds) { dbAct(ds, "post", OnErrorRaise); }}},
        {{"refresh"}, {[](TDBNavi &, Ds ds) { dbAct(ds, "refreshx", OnErrorSilent); }}},
        {{"insert"}, {[](TDBNavi &, Ds ds) { dbAct(ds, "new", OnErrorRaise); }}},
        {{"update"}, {[](TDBNavi &, Ds ds) { dbAct(ds, "edit", OnErrorRaise); }}},
        {{"delete"}, {[](TDBNavi &, Ds ds) { dbAct(ds, "del", OnErrorRaise); }}},
        {{"search"}, {[](TDBNavi &n, Ds ds) { dbTool->Search(ds, n.ExportFelder, {}); }}},
        {{"filter"},
         {[](TDBNavi &n, Ds ds) {
             // The base filter is applied again only when the dialog reports that it set a filter.
             if (dbTool->Filter(ds, n.ExportFelder))
                 n.reapplyBaseFilter();
         }}},
        {{"filterdel"},
         {[](TDBNavi &n, Ds ds) {
             // The user's filter goes off first; then the page's base filter is added back.
             ds->setFiltered(false);
             n.reapplyBaseFilter();
         }}},
        {{"sort"},
         {[](TDBNavi &n, Ds ds) {
             // The new order is applied only when the dialog confirms, and it is taken from
             // dbTool->SortStr.
             if (dbTool->Sort(ds, n.ExportFelder, 3))
                 n.applySortOrder(dbTool->SortStr);
         }}},
        {{"tool"}, {[](TDBNavi &n, Ds) { n.button("btTool")->Popup(); }}},
        {{"duplicate"}, {[](TDBNavi &, Ds ds) { dbDuplicate(ds, {}); }}},
        {{"set"}, {[](TDBNavi &n, Ds ds) { dbTool->setValue(ds, n.fieldsToImport()); }}},
        {{"chg"}, {[](TDBNavi &n, Ds ds) { dbTool->chgValue(ds, n.fieldsToImport()); }}},
        {{"delall"},
         {[](TDBNavi &, Ds ds) {
             // Nothing is deleted unless the user confirms the question.
             if (Confirm("!!! " + Tr("TDBNavi.q_del_filtered_rec", "Alle (gefilterte) Datensätze löschen?") +
                         " !!!"))
                 dbDelAll(ds, true);
         }}},
        {{"setbook"}, {[](TDBNavi &n, Ds ds) { n.Bookmark = ds->bookmark(); }}},
        {{"gobook"},
         {[](TDBNavi &n, Ds ds) {
             // Nothing happens when no bookmark was set or when the dataset no longer accepts the
             // stored one.
             if (n.Bookmark && ds->bookmarkValid(n.Bookmark))
                 ds->gotoBookmark(n.Bookmark);
         }}},
        {{"print"}, {[](TDBNavi &n, Ds ds) { dbTool->Dok(ds, "l", n.ExportFelder); }}},
        {{"export"}, {[](TDBNavi &n, Ds ds) { dbTool->DBExport(ds, n.ExportFelder); }}},
        {{"excel"},
         {[](TDBNavi &n, Ds ds) {
             QString chosen;
             // Cancelling the field choice skips the export.
             if (dbTool->selField(dbFields(ds, n.ExportFelder, ","), chosen))
                 dbTool->ExportToExcel(ds, chosen);
         }}},
        {{"copy"}, {[](TDBNavi &n, Ds) { n.actCopy(); }}},
        {{"copyall"}, {[](TDBNavi &n, Ds) { n.actCopyAll(); }}},
        {{"paste"}, {[](TDBNavi &n, Ds) { n.actPaste(); }}},
        {{"backup"}, {[](TDBNavi &n, Ds) { n.actBackup(); }}},
        {{"restore"}, {[](TDBNavi &n, Ds) { n.actRestore(); }}},
        {{"import"}, {[](TDBNavi &n, Ds ds) { dbTool->DBImport(ds, n.fieldsToImport()); }}},
    };
    return table;
}
} // namespace

QStringList TDBNavi::commandWords()
{
    return naviCommands().words();
}

void TDBNavi::Act(const QString &name)
{
    QString cmd = name;
    // The prefixes are stripped in turn: "btFilterDel" becomes "FilterDel" and then "filterdel",
    // and "mnDelAll" becomes "delall".
    if (cmd.startsWith("bt"))
        cmd.remove(0, 2);
    if (cmd.startsWith("mn"))
        cmd.remove(0, 2);
    const NaviCommand *command = naviCommands().find(cmd.toLower());
    // Unknown words do nothing, and so do table-bound commands while no table is open.
    if (!command || (!command->withoutTable && !tableOpen()))
        return;
    command->run(*this, dataset());
}

void TDBNavi::actRecNo()
{
    if (!tableOpen())
        return;
    db::Dataset *ds = dataset();
    // Escape, or an input of only blanks, leaves the record where it is.
    const QString input = DlgBox("Go to Record No:", "ed");
    if (input == DlgEscape() || input.trimmed().isEmpty())
        return;
    const QString word = input.trimmed().toUpper();
    // "S" and "P", in either case and with blanks around them, set or go to the bookmark. They run
    // through Act, so they pass the same checks as the menu items.
    if (word == "S") {
        Act("setbook");
    } else if (word == "P") {
        Act("gobook");
    } else {
        // The number is capped at the record count: 500 with 120 records goes to record 120, and a
        // result of 0 or less stays put.
        const int n = std::min(ParseInt(input), ds->recordCount());
        if (n > 0)
            ds->setRecNo(n);
    }
}
