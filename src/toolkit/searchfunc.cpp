// The search window's function words: which of its parts are shown, and the navigator's part.
#include "tdbsearchform.h"

#include "tdbframe.h"
#include "tdbnavi.h"

#include <QToolButton>

void TdbSearchForm::setFunc(const QString &func)
{
    const QStringList words = func.split(',');
    for (int i = 0; i < words.size(); ++i) {
        QString word = words[i].trimmed();
        if (word.isEmpty())
            continue;
        // A word holding any capital letter switches its part on and an all-lower-case word
        // switches it off, so "Search" shows the search button and "search" hides it.
        bool on = word != word.toLower();
        if (word.startsWith('+') || word.startsWith('-')) {
            // A leading sign overrides the case: "+sort" shows the sort button and "-Sort" hides
            // it.
            on = word.startsWith('+');
            word.remove(0, 1);
        }
        const QString w = word.toLower();
        // Most words match on their first three letters, so "search" and "sea" act alike; "r",
        // "w", "fil", "filter", "confirm" and "filext" must match whole, and "ok" only as a
        // prefix.
        const QString w3 = w.left(3);
        if (w3 == "nav") { // the rest is the navigator's
            // Everything after a word starting with "nav" goes to the navigator unchanged and ends
            // this loop; "Sort,nav,btPrint" hands over "btPrint".
            DBFrame->DBNavi->setAct(words.mid(i + 1).join(','));
            return;
        }
        if (w == "r" || w == "w") {
            DBFrame->ReadOnly(w == "r");
        } else if (w3 == "sea") {
            btSearch->setVisible(on);
        } else if (w == "fil" || w == "filter") {
            btFilter->setVisible(on);
            btFilterExt->setVisible(on);
        } else if (w == "confirm") {
            pConfirm->setVisible(on);
        } else if (w == "filext") {
            btFilterExt->setVisible(on);
        } else if (w3 == "sor") {
            btSort->setVisible(on);
        } else if (w.startsWith("ok")) {
            btOk->setVisible(on);
        } else if (w3 == "can") {
            btCancel->setVisible(on);
        } else if (w3 == "clo") {
            btClose->setVisible(on);
        } else if (w3 == "exe") {
            btExec->setVisible(on);
        } else if (w3 == "too") {
            ToolBar->setVisible(on);
        } else if (w3 == "sql") { // a query: only filtering, no local search or sort
            btSearch->hide();
            btFilterDel->hide();
            btFilter->show();
            btShowFilterExt->show();
            btSort->hide();
        } else if (w3 == "loc") {
            for (QToolButton *b : {btSearch, btFilter, btFilterDel, btShowFilterExt})
                b->show();
            btSort->hide();
        }
    }
}
