// The grid's cell menu: copy, paste into the cell, filter (set, by value, without value, off),
// and the memo, image and blob editors of the data tool window.
#include "tdbframe.h"

#include "commandtable.h"
#include "datasetmodel.h"
#include "dbcontrols.h"
#include "errors.h"
#include "exactcondition.h"
#include "griddelegate.h"
#include "messages.h"
#include "tdbtool.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

namespace {
// True only for a field of a binary kind; a null field counts as not binary, so the menu can be
// prepared before any column is current.
bool isBlob(const db::Field *f)
{
    return f && db::isBinaryKind(f->kind());
}
} // namespace

void TDBFrame::buildPopup()
{
    mPop = new QMenu(this);
    mPop->setObjectName("mPop");
    // Each action's object name doubles as its command: Act strips the "mn" and lowercases it, so
    // "mnFilVal" runs the table entry "filval". RunGuarded wraps every command run from the menu.
    auto add = [this](QMenu *menu, const QString &name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, name] { RunGuarded([&] { Act(name); }); });
    };
    add(mPop, "mnCopy", "Kopieren");
    add(mPop, "mnInsert", "Einfügen");
    QMenu *filter = mPop->addMenu("Filter");
    filter->setObjectName("mFilter");
    // The submenu's own action gets the name too, because mPop->actions() lists that action rather
    // than the QMenu, and preparePopup hides the whole filter submenu through it.
    filter->menuAction()->setObjectName("mFilter");
    add(filter, "mnFilter", "setzen...");
    add(filter, "mnFilVal", "nach Wert");
    add(filter, "mnFilNoVal", "ohne Wert");
    add(filter, "mnFilterDel", "aufheben");
    add(mPop, "mnMemo", "Memo...");
    add(mPop, "mnImage", "Bild...");
    add(mPop, "mnBlob", "Blob...");
    connect(DBGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (!m_editable)
            return;
        const QModelIndex at = DBGrid->indexAt(pos);
        // A right click on a cell makes it current first, so the commands act on the clicked cell;
        // a click beside the cells keeps the current one.
        if (at.isValid())
            DBGrid->setCurrentIndex(at);
        preparePopup();
        mPop->popup(DBGrid->viewport()->mapToGlobal(pos));
    });
}

void TDBFrame::preparePopup()
{
    // cField follows the current column and can be null; every visibility test below allows for
    // that, and Act does nothing without it.
    cField = m_model->fieldAt(DBGrid->currentIndex().column());
    QList<QAction *> all = mPop->actions();
    // The filter submenu's items are not among mPop->actions(), so they are searched as well.
    all += mPop->findChild<QMenu *>("mFilter")->actions();
    auto set = [&](const QString &name, bool on) {
        for (QAction *a : all)
            if (a->objectName() == name)
                a->setVisible(on);
    };
    if (!m_editable) {
        for (const char *n : {"mnCopy", "mnInsert", "mFilter", "mnImage", "mnBlob"})
            set(n, false);
        return;
    }
    set("mnCopy", true);
    set("mnInsert", DBNavi->shows("btPost"));
    set("mFilter", DBNavi->shows("btFilter") && !isBlob(cField));
    set("mnImage", isBlob(cField));
    set("mnBlob", isBlob(cField));
    set("mnMemo", cField && (cField->kind() == db::FieldKind::Memo || cField->kind() == db::FieldKind::FormattedMemo));
}

const CommandTable<TDBFrame::PopupCommand> &TDBFrame::popupCommands()
{
    using Ds = db::Dataset *;
    // Built once on first use and shared by all frames; the entries may use cField freely because
    // Act only calls them with an active dataset and a field.
    static const CommandTable<PopupCommand> table = {
        {{"copy"},
         [](TDBFrame &f, Ds) {
             // A field with a text handler is copied as it is shown; otherwise its stored value is
             // copied as a string.
             QGuiApplication::clipboard()->setText(f.cField->onGetText ? f.cField->displayText()
                                                                       : f.cField->asString());
         }},
        {{"insert"}, [](TDBFrame &f, Ds) { f.pasteIntoCell(); }},
        {{"filter"},
         [](TDBFrame &f, Ds ds) {
             // The navigator's base filter is applied again only when the filter dialog reports a
             // change.
             if (dbTool->FieldFilter(ds, f.DBNavi->ExportFelder, f.cField->name()))
                 f.DBNavi->reapplyBaseFilter();
         }},
        {{"filval"}, [](TDBFrame &f, Ds) { f.filterByValue("="); }},
        {{"filnoval"}, [](TDBFrame &f, Ds) { f.filterByValue("<>"); }},
        // the navigator's own command, base filter and all
        {{"filterdel"}, [](TDBFrame &f, Ds) { f.DBNavi->Act("filterdel"); }},
        {{"memo"}, [](TDBFrame &f, Ds ds) { dbTool->Memo(ds, f.cField->name(), f.m_readOnly); }},
        {{"image"}, [](TDBFrame &f, Ds ds) { dbTool->Image(ds, f.cField->name()); }},
        {{"blob"}, [](TDBFrame &f, Ds ds) { dbTool->Blob(ds, f.cField->name()); }},
    };
    return table;
}

QStringList TDBFrame::commandWords()
{
    return popupCommands().words();
}

void TDBFrame::Act(const QString &command)
{
    QString cmd = command;
    // With the prefix removed, menu names and typed command words reach the same table:
    // "mnFilterDel" becomes "filterdel".
    if (cmd.startsWith("mn"))
        cmd.remove(0, 2);
    db::Dataset *ds = dataset();
    if (!ds || !ds->active() || !cField)
        return;
    // An unknown word is ignored.
    if (const PopupCommand *run = popupCommands().find(cmd.toLower()))
        (*run)(*this, ds);
}

void TDBFrame::filterByValue(const QString &op)
{
    db::Dataset *ds = dataset();
    // Settled first: the condition takes the posted value, and a refused post is not tried
    // again to restore the filter.
    ds->checkBrowseMode();
    const QString condition = dbExactCondition(ds, cField->name(), op);
    // An empty condition leaves the current filter as it was.
    if (condition.isEmpty())
        return;
    const QString before = ds->filter();
    const bool wasOn = ds->filtered();
    // When the new filter is refused, the previous text and on/off state come back before the
    // error goes on.
    try {
        ds->setFilter(condition);
        ds->setFiltered(true);
    } catch (const Error &) {
        ds->setFilter(before);
        ds->setFiltered(wasOn);
        throw;
    }
    DBNavi->reapplyBaseFilter();
}

void TDBFrame::pasteIntoCell()
{
    const QString text = QGuiApplication::clipboard()->text();
    // Only single-line text without tabs fits a cell.
    if (text.contains('\t') || text.contains('\n') || text.contains('\r')) {
        Msg("Der Text in der Zwischenablage hat Tabulatoren oder Zeilenumbrüche und passt nicht in eine "
            "Zelle. Mehrere Datensätze fügen Sie über \"Tools\" und \"Einfügen\" ein.", "w");
        return;
    }
    const QModelIndex cell = DBGrid->currentIndex();
    if (!cell.isValid() || !(m_model->flags(cell) & Qt::ItemIsEditable)) {
        Msg("In dieses Feld kann hier nicht eingefügt werden.", "w");
        return;
    }
    DBGrid->edit(cell);
    // With any editor other than a line edit, the cell is left open for editing and nothing is
    // pasted.
    auto *line = qobject_cast<QLineEdit *>(m_delegate->openEditor());
    if (!line)
        return;
    // Room is the maximum length less the text that survives the replaced selection: with
    // maxLength 10, text "abcdef" and "cd" selected, room is 10 − (6 − 2) = 6, so pasting 8
    // characters draws the warning.
    const qsizetype room = line->maxLength() - (line->text().size() - line->selectedText().size());
    line->insert(text);
    if (text.size() > room)
        Msg(CutPasteMessage(text.size(), m_model->fieldAt(cell.column())->displayLabel(), line->maxLength()), "w");
}
