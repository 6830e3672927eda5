// The navigator's visibility list: which buttons and menu items a page shows.
//
// Items are processed from the front; an item with a capital letter shows, an all lower-case
// one hides, a leading "+" or "-" decides regardless of case. Group words expand in front of
// the remaining items; all other items switch what their first three letters name (several
// rules may fire for one item), some only as a whole word.
#include "tdbnavi.h"

#include "tkbutton.h"

#include <QAction>
#include <QMenu>

namespace {
QString expansion(const QString &word)
{
    if (word == "r" || word == "ro")
        return "*,Rec,Nav,Sea,Fil,Ref,Tool,Exp,Exc,Book";
    if (word == "w" || word == "wr")
        return "r,Ins,Del,Can,Post,Dup,Imp";
    if (word == "w-")
        return "r,Ins,Del,Can,Post";
    if (word == "w+" || word == "w*")
        return "w,Upd,Delx,Set,Chg";
    return {};
}
} // namespace

void TDBNavi::setAct(const QString &list, int noRestack)
{
    QStringList items = list.split(',');
    while (!items.isEmpty()) {
        QString item = items.takeFirst().trimmed();
        if (item.isEmpty())
            continue;
        bool on = item != item.toLower();
        if (item.startsWith('+') || item.startsWith('-')) {
            on = item.startsWith('+');
            item.remove(0, 1);
        }
        const QString w = item.toLower();
        if (w == "*" || w == "all") {
            for (TKButton *b : buttons())
                if (b->width() > 1)
                    b->setVisible(on);
            for (QAction *a : mnTool->actions())
                a->setVisible(on);
            continue;
        }
        if (const QString more = expansion(w); !more.isEmpty()) {
            items = more.split(',') + items;
            continue;
        }
        const QString w3 = w.left(3);
        auto set = [&](std::initializer_list<const char *> names) {
            for (const char *n : names)
                setShown(n, on);
        };
        if (w3 == "rec")
            set({"btRec"});
        if (w3 == "nav")
            set({"btFirst", "btPrior", "btNext", "btLast"});
        if (w3 == "fil")
            set({"btFilter", "btFilterDel"});
        if (w3 == "sea")
            set({"btSearch"});
        if (w3 == "sor")
            set({"btSort"});
        if (w3 == "ref")
            set({"btRefresh"});
        if (w3 == "ins")
            set({"btInsert"});
        if (w3 == "upd")
            set({"btUpdate"});
        if (w3 == "del") {
            set({"btDelete"});
            if (!on)
                set({"mnDelAll"});
        }
        if (w == "up" || w3 == "dow")
            set({"btUp", "btDown"});
        if (w3 == "can")
            set({"btCancel"});
        if (w == "post")
            set({"btPost"});
        if (w3 == "clo")
            set({"btClose"});
        if (w3 == "exi")
            set({"btExit"});
        if (w3 == "dup")
            set({"mnDuplicate"});
        if (w3 == "set")
            set({"mnSet"});
        if (w3 == "chg")
            set({"mnChg"});
        if (w3 == "boo")
            set({"mnSetBook", "mnGoBook"});
        if (w == "delx" || w == "delall")
            set({"mnDelAll"});
        if (w == "tool")
            set({"btTool"});
        if (w3 == "exp") {
            set({"mnExport"});
            if (!on)
                set({"mnExcel"});
        }
        if (w3 == "exp" || w3 == "cop") {
            // Copying follows the export item: a page that may not export may not copy.
            setShown("mnCopy", shows("mnExport"));
            setShown("mnCopyAll", shows("mnCopy"));
        }
        if (w3 == "exc")
            set({"mnExcel"});
        if (w3 == "imp")
            set({"mnImport", "mnPaste"});
        if (w == "past")
            set({"mnPaste"});
        if (w3 == "pri" || w == "prn")
            set({"mnPrint"});
    }
    tidySeparators();
    setRecNo();
    if (BtnPos && noRestack == 0)
        setBtnPos();
}

void TDBNavi::tidySeparators()
{
    // A separator shows where it parts two groups that both have an item shown; a list that
    // hid everything ("r" starts with "*") would otherwise leave the menu without any.
    const QList<QAction *> actions = mnTool->actions();
    QAction *pending = nullptr;
    bool itemBefore = false;
    for (QAction *a : actions) {
        if (a->isSeparator()) {
            a->setVisible(false);
            if (itemBefore)
                pending = a;
        } else if (a->isVisible()) {
            if (pending)
                pending->setVisible(true);
            pending = nullptr;
            itemBefore = true;
        }
    }
}
