/*
 * Copies field values between datasets by items of the form "source->target=constant", which
 * CopyItem::parse splits into their parts. dbCopyField and dbCopyFields move single values.
 * dbCopyRecords walks the source records: it updates a target record found by key fields or
 * appends one, writes only changed values, posts the record and logs the errors of each record.
 * dbCopyRecord fills one new target record, and dbDuplicate copies a record into its own dataset.
 * When whole records are copied, read-only and auto-increment target fields are skipped.
 */
#include "recordcopy.h"

#include "dbact.h"
#include "errors.h"
#include "fieldlists.h"
#include "filterexpression.h"

using db::Dataset;
using db::Field;
using db::FieldKind;

// The constant is everything after the first "=", untrimmed. The rest splits at "->", and both
// sides are trimmed. Without an arrow, source and target are the same name: "Nr -> KdNr=0" gives
// source "Nr", target "KdNr" and constant "0".
CopyItem CopyItem::parse(const QString &item)
{
    CopyItem c;
    QString rest = item;
    const qsizetype eq = rest.indexOf('=');
    if (eq >= 0) {
        c.hasConstant = true;
        c.constant = rest.mid(eq + 1);
        rest = rest.left(eq);
    }
    const qsizetype arrow = rest.indexOf("->");
    c.source = (arrow >= 0 ? rest.left(arrow) : rest).trimmed();
    c.target = (arrow >= 0 ? rest.mid(arrow + 2) : rest).trimmed();
    return c;
}

namespace {
Field *writableTarget(Dataset *target, const QString &name)
{
    // Missing, read-only and auto-increment fields give null, and record copying skips them.
    Field *f = target->findField(name);
    if (!f || f->readOnly() || f->kind() == FieldKind::AutoInc)
        return nullptr;
    return f;
}

QStringList expandedItems(Dataset *source, const QString &fieldList)
{
    // The list is expanded against the source into one item per line.
    return dbFields(source, fieldList, "\n").split('\n', Qt::SkipEmptyParts);
}
} // namespace

bool dbCopyField(Dataset *source, Dataset *target, const QString &item)
{
    if (!source || !target)
        return false;
    const CopyItem c = CopyItem::parse(item);
    const Field *from = source->findField(c.source);
    Field *to = target->findField(c.target);
    if (!from || !to)
        return false;
    try {
        // The value is assigned as it is. A refusal answers false.
        to->setValue(from->value());
        return true;
    } catch (const Error &) {
        return false;
    }
}

int dbCopyFields(Dataset *source, Dataset *target, const QString &fieldList)
{
    int n = 0;
    for (const QString &item : expandedItems(source, fieldList))
        n += dbCopyField(source, target, item) ? 1 : 0;
    return n;
}

int dbCopyRecords(Dataset *source, Dataset *target, const QString &fieldList, const QString &keyFields,
                  int count)
{
    // The run starts with an empty last error.
    dbLastError().clear();
    if (!source || !target || !source->active() || !target->active())
        return 0;
    const QStringList items = expandedItems(source, fieldList);
    const auto here = source->bookmark();
    // Controls stay off for the whole run; both exit paths switch them back on.
    source->disableControls();
    target->disableControls();
    int posted = 0;
    try {
        // The target's record being edited is settled first; when it cannot be posted, its
        // error is raised and what was typed stays (cancelling it would lose it unseen).
        if (count != -1)
            target->checkBrowseMode();
        // The loop covers count records, every record from the first for 0, and only the current
        // record for -1.
        int n = 1;
        if (count > 0)
            n = count;
        if (count == 0) {
            source->first();
            n = source->recordCount();
        }
        // Key names may be separated by "," or ";" and are passed to locate joined by ";":
        // "Nr,Pos" becomes "Nr;Pos".
        const QStringList keys = QString(keyFields).replace(',', ';').split(';', Qt::SkipEmptyParts);
        bool stop = false;
        for (int r = 0; r < n; ++r) {
            QString recordError;
            bool changed = false;
            try {
                if (!keys.isEmpty()) {
                    try {
                        QVariantList values;
                        for (const QString &k : keys)
                            values.append(source->fieldByName(k)->value());
                        // A located record is edited. If none is found, or the lookup raises, a
                        // record is appended below.
                        if (target->locate(keys.join(';'), values))
                            target->edit();
                    } catch (const Error &) {
                    }
                }
                if (!target->isEditing())
                    target->append();
                for (const QString &item : items) {
                    const CopyItem c = CopyItem::parse(item);
                    Field *to = writableTarget(target, c.target);
                    if (!to)
                        continue;
                    try {
                        // A constant is set as text and counts as a change without any comparison.
                        if (c.hasConstant) {
                            to->setAsString(c.constant);
                            changed = true;
                            continue;
                        }
                        const Field *from = source->findField(c.source);
                        if (!from)
                            continue;
                        // The value is first converted to the target's kind. When it is equal and
                        // null in the same way, it is skipped, so a matched record that would not
                        // change is not posted.
                        const QVariant v = Field::convert(from->value(), to->kind(), to->name());
                        if (db::CompareValues(to->value(), v, to->kind(), false) == 0 &&
                            to->isNull() == from->isNull())
                            continue;
                        to->setValue(v);
                        changed = true;
                    } catch (const Error &) {
                    }
                }
                // With no change, the record is cancelled: a located record stays as it was and an
                // appended empty one is dropped.
                if (!changed) {
                    target->cancel();
                } else if (count != -1) {
                    target->post();
                    ++posted;
                }
            } catch (const Error &e) {
                recordError = e.message();
                // A file that cannot be written at all was told once: the other records would
                // only wait for the same lock.
                stop = dynamic_cast<const WriteLockError *>(&e) != nullptr;
            }
            // The error is logged and any open edit is cancelled, so the next record starts in
            // browse state.
            if (!recordError.isEmpty()) {
                dbErrorLog().append(recordError);
                if (target->isEditing())
                    target->cancel();
            }
            if (stop)
                break;
            // The source moves on only when more than one record is copied.
            if (n > 1)
                source->next();
        }
        // Inside the guard: going back may post a pending edit of the source, and a refusal
        // must not leave both datasets' controls switched off for good.
        if (here)
            source->gotoBookmark(here);
    } catch (...) {
        source->enableControls();
        target->enableControls();
        // After controls are switched back on, the error is passed on to the caller.
        throw;
    }
    source->enableControls();
    target->enableControls();
    return posted;
}

int dbCopyRecord(Dataset *source, Dataset *target, const QString &fieldList)
{
    if (!source || !target || !source->active() || !target->active())
        return 0;
    // Values are read before dbNewRec moves the target to a new record. When source and target are
    // the same dataset, as in dbDuplicate, reading later would see the new record.
    const QStringList items = expandedItems(source, fieldList);
    QVariantList values;
    for (const QString &item : items) {
        const Field *from = source->findField(CopyItem::parse(item).source);
        // A missing source field keeps its slot as an empty QVariant, so values stay matched to
        // items by index.
        values.append(from ? from->value() : QVariant());
    }
    dbNewRec(target);
    int written = 0;
    for (int i = 0; i < items.size(); ++i) {
        const CopyItem c = CopyItem::parse(items[i]);
        Field *to = writableTarget(target, c.target);
        if (!to)
            continue;
        try {
            if (c.hasConstant)
                to->setAsString(c.constant);
            else
                to->setValue(values[i]);
            ++written;
        } catch (const Error &) {
        }
    }
    // Answers the fields written; the new record is left unposted.
    return written;
}

int dbDuplicate(Dataset *dataset, const QString &fieldList)
{
    // An empty field list copies every field, and auto-increment fields are left to the new
    // record.
    return dbCopyRecord(dataset, dataset, fieldList);
}
