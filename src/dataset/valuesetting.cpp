#include "valuesetting.h"

#include "dbact.h"
#include "errors.h"
#include "fieldvalues.h"
#include "textfields.h"

#include <QList>
#include <QPair>

using db::Dataset;

namespace {
// Goes to the record; false when it is gone meanwhile.
bool visit(Dataset &ds, const Dataset::BookmarkPtr &mark)
{
    try {
        return ds.bookmarkValid(mark) && ds.gotoBookmark(mark);
    } catch (const Error &) {
        return false;
    }
}

// The values of the fields, to tell whether an edit changed anything.
QList<QVariant> valuesOf(const QList<db::Field *> &fields)
{
    QList<QVariant> values;
    for (const db::Field *f : fields)
        values.append(f->value());
    return values;
}

// Posts the record when its values differ from before, cancels it otherwise; a failed post is
// cancelled and its reason logged.
RunPost postIfChanged(Dataset &ds, const QList<db::Field *> &fields, const QList<QVariant> &before)
{
    QString reason;
    RunPost result = RunPost::NotPosted;
    if (valuesOf(fields) != before) {
        result = dbPostInRun(ds, &reason);
    } else {
        try {
            ds.cancel();
        } catch (const Error &e) {
            reason = e.message();
        }
    }
    if (!reason.isEmpty())
        dbErrorLog().append(reason);
    return result;
}

// Raises the field's own message for a value it cannot take. The writer is lenient (a date it
// cannot read clears the field, a number it cannot read is 0), which must not reach every
// record because of one typing error.
void requireValidValue(const db::Field &f, const QString &text)
{
    if (f.onSetText)
        return; // the field converts its text itself
    db::Field::fromText(Unquoted(text), f.kind(), f.name()); // as dbSetValue reads it
}

void returnTo(Dataset &ds, const Dataset::BookmarkPtr &mark)
{
    if (mark)
        visit(ds, mark);
}
} // namespace

int dbSetValues(Dataset *ds, const QString &assignments, int count, bool postEach)
{
    if (!ds || !ds->canModify() || ds->isEmpty())
        return 0;
    QList<QPair<QString, QString>> pairs;
    QList<db::Field *> fields;
    const QString delimiter = DetectDelimiter(assignments, ";~");
    for (const QString &item : assignments.split(delimiter)) {
        const qsizetype eq = item.indexOf('=');
        db::Field *f = eq > 0 ? ds->findField(item.left(eq).trimmed()) : nullptr;
        if (!f)
            continue;
        requireValidValue(*f, item.mid(eq + 1));
        pairs.append({f->name(), item.mid(eq + 1)});
        fields.append(f);
    }
    if (pairs.isEmpty())
        return 0;
    ds->checkBrowseMode(); // a record being edited that cannot be posted stops with its reason
    const Dataset::BookmarkPtr here = ds->bookmark();
    int posted = 0;
    for (const Dataset::BookmarkPtr &mark : dbRecordsToVisit(*ds, count)) {
        if (!visit(*ds, mark))
            continue;
        const QList<QVariant> before = valuesOf(fields);
        try {
            ds->edit();
        } catch (const Error &) {
            continue;
        }
        for (const auto &[name, value] : pairs)
            dbSetValue(ds, name, value);
        if (!postEach)
            return 1;
        const RunPost result = postIfChanged(*ds, fields, before);
        if (result == RunPost::Stop)
            break;
        if (result == RunPost::Posted)
            ++posted;
    }
    returnTo(*ds, here);
    return posted;
}

int dbReplaceValue(Dataset *ds, const QString &field, const QString &oldText, int count, bool partial,
                   const QString &newText)
{
    if (!ds || !ds->canModify() || oldText == newText || (partial && oldText.isEmpty()))
        return 0;
    db::Field *f = ds->findField(field);
    if (!f)
        return 0;
    ds->checkBrowseMode();
    const Dataset::BookmarkPtr here = ds->isEmpty() ? nullptr : ds->bookmark();
    const bool wasFiltered = ds->filtered();
    if (count < 0)
        ds->setFiltered(false);
    int changed = 0;
    for (const Dataset::BookmarkPtr &mark : dbRecordsToVisit(*ds, count)) {
        if (!visit(*ds, mark))
            continue;
        const QString text = f->displayText();
        const qsizetype at = partial ? text.indexOf(oldText) : (text == oldText ? 0 : -1);
        if (at < 0)
            continue;
        const QString replaced = partial ? QString(text).replace(at, oldText.size(), newText) : newText;
        const QList<QVariant> before = valuesOf({f});
        try {
            ds->edit();
            f->setAsString(replaced);
        } catch (const Error &e) {
            dbErrorLog().append(e.message());
            try {
                ds->cancel();
            } catch (const Error &) {
            }
            continue;
        }
        const RunPost result = postIfChanged(*ds, {f}, before);
        if (result == RunPost::Stop)
            break;
        if (result == RunPost::Posted)
            ++changed;
    }
    if (ds->filtered() != wasFiltered)
        ds->setFiltered(wasFiltered);
    returnTo(*ds, here);
    return changed;
}
