// The search window's searches: the local search through the records, the filter by the search
// box and the quick filter, the extended filter of three rows, and the history of the box.
#include "tdbsearchform.h"

#include "filters.h"
#include "messages.h"
#include "textfields.h"
#include "texts.h"
#include "tooltabs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
const int kLocalHistory = 10;
const int kFilterHistory = 20;
const int kRowHistory = 10;

// Conditions end in a blank already: "[A] = 1 or [B] = 2 ".
QString joined(const QString &left, const QString &connector, const QString &right)
{
    if (left.isEmpty() || right.isEmpty())
        return left + right;
    return left + (left.endsWith(' ') ? "" : " ") + connector + " " + right;
}

void trimHistory(QComboBox *box, int keep)
{
    while (box->count() > keep)
        box->removeItem(box->count() - 1);
}
} // namespace

QStringList TdbSearchForm::history() const
{
    QStringList items;
    for (int i = 0; i < eSearch->count(); ++i)
        items << eSearch->itemText(i);
    return items;
}

QString TdbSearchForm::conditionShown() const
{
    return lFilter->text();
}

void TdbSearchForm::pushHistory(const QString &text, int keep)
{
    tooltabs::pushHistory(eSearch, text);
    trimHistory(eSearch, keep);
}

void TdbSearchForm::searchReturn()
{
    if (!btSearch->isHidden() && btSearch->isEnabled())
        btSearchClick();
    else
        btFilterClick();
}

void TdbSearchForm::btSearchClick()
{
    const QString text = eSearch->currentText();
    if (text.isEmpty() || !DataSet)
        return;
    // The same text again searches on from the next record; a new one from the first.
    const bool found = dbSearch(DataSet, text, text == SearchStr ? 1 : 0, false);
    SearchStr = text;
    pushHistory(text, kLocalHistory);
    if (!found)
        Msg(Tr("e_not_found", "Nicht gefunden") + " \"" + text + "\"", "e");
}

QString TdbSearchForm::quickCondition() const
{
    const int i = sQFilter->currentIndex();
    return i >= 0 && i < QFilter.size() ? QFilter[i].second : QString();
}

void TdbSearchForm::btFilterClick()
{
    const QString typed = eSearch->currentText();
    QString condition;
    if (!typed.isEmpty()) {
        QString s = typed;
        if (!s.contains('*') && !s.contains('?') && !s.contains('%') && !s.contains('_'))
            s = "*" + s + "*";
        const QString delimiter = DetectDelimiter(SearFields);
        QString rest = SearFields;
        while (!rest.isEmpty()) {
            const QString c = dbCondition(DataSet, CutField(rest, delimiter).trimmed(), "=", s, SQLDialect);
            condition = joined(condition, "or", c);
        }
        Filter.clear();
        pushHistory(typed, kFilterHistory);
    }
    applyCondition(condition);
}

void TdbSearchForm::btFilterExtClick()
{
    QString condition;
    for (int i = 0; i < 3; ++i) {
        const QString value = eVal[i]->currentText();
        const QString c = dbCondition(DataSet, eField[i]->currentText(), eComp[i]->currentText(), value, SQLDialect);
        tooltabs::pushHistory(eVal[i], value);
        trimHistory(eVal[i], kRowHistory);
        condition = i == 0 ? c : joined(condition, eAndOr[i - 1]->currentText(), c);
    }
    applyCondition(condition);
}

void TdbSearchForm::applyCondition(const QString &built)
{
    // The chosen quick filter stands in front of what was typed.
    QString condition = built;
    if (const QString q = quickCondition(); !q.isEmpty())
        condition = condition.isEmpty() ? q : q + " and (" + condition + ")";
    lFilter->setText(condition);
    if (!DataSet || !DataSet->active())
        return;
    const QString filter = setFilter ? setFilter(*this, condition) : condition;
    if (filter.isEmpty()) {
        Filter.clear();
        DataSet->setFiltered(false);
        return;
    }
    DataSet->setFilter(filter); // a text the dataset refuses raises, and its filter stays
    Filter = filter;
    DataSet->setFiltered(true);
}

void TdbSearchForm::btFilterDelClick()
{
    if (DataSet && DataSet->active())
        DataSet->setFiltered(false);
}

void TdbSearchForm::btShowFilterExtClick(bool open)
{
    pSearchExt->setVisible(open);
    if (btShowFilterExt->isChecked() != open)
        btShowFilterExt->setChecked(open);
    if (open && eField[0]->count() == 0 && DataSet)
        setFields("*", "s,n,b,d,m");
}
