/*
 * Resolves field-list text against a dataset. dbField finds one field by name or by a digit index,
 * dbFields expands a whole list with "*" and "-" exclusions, and dbFieldType and dbIsType map a
 * field's kind to the toolkit's one-letter types. dbFilterByType uses those types to keep the
 * items of the chosen types.
 */
#include "fieldlists.h"

#include "textfields.h"
#include "textsearch.h"

using db::Field;
using db::FieldKind;

Field *dbField(const db::Dataset *dataset, const QString &field)
{
    if (!dataset || field.isEmpty())
        return nullptr;
    // A name made of digits alone is taken as an index and is never looked up as a name.
    if (IsDigits(field))
        return dataset->field(field.toInt());
    return dataset->findField(field);
}

QString dbFieldNames(const db::Dataset *dataset, const QString &delimiter)
{
    if (!dataset || !dataset->active())
        return {};
    QStringList names;
    for (const Field *f : dataset->fields())
        names.append(f->name());
    return names.join(delimiter);
}

QString dbFields(const db::Dataset *dataset, const QString &list, const QString &delimiter)
{
    if (list.isEmpty() || list == "*")
        return dbFieldNames(dataset, delimiter);
    // The expansion keeps the list's own delimiter; exclusions is the same list comma-separated,
    // so InList can find "-Name" items in it.
    const QString d = DetectDelimiter(list);
    const QString exclusions = QString(list).replace(d, ",");
    QString text = list;
    const qsizetype star = text.indexOf('*');
    // Only the first "*" is expanded into all the field names.
    if (star >= 0)
        text.replace(star, 1, dbFieldNames(dataset, d));
    QStringList items = text.replace(d, "\n").split('\n');
    // Walking backward drops "-" items, any item the list excludes with "-" elsewhere, and each
    // repeat after its first occurrence; removing at i leaves the earlier indexes unchanged. For
    // example, "*,-Bild" over the fields Name and Bild expands to "Name,Bild,-Bild" and ends as
    // "Name".
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const QString &item = items[i];
        const bool excluded = item.startsWith('-') || InList("-" + item, exclusions, false, ",") ||
                              items.indexOf(item) < i;
        if (excluded)
            items.removeAt(i);
    }
    return items.join(delimiter);
}

QString dbFieldType(const db::Dataset *dataset, const QString &field)
{
    const Field *f = dbField(dataset, field);
    if (!f)
        return {};
    switch (f->kind()) {
    case FieldKind::String: return "s";
    case FieldKind::Integer:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::AutoInc: return "n";
    case FieldKind::Boolean: return "b";
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: return "d";
    case FieldKind::Blob: return "x";
    case FieldKind::Memo: return "m";
    // Formatted memos and any other kind have no letter, so dbFilterByType drops them.
    default: return {};
    }
}

bool dbIsType(const db::Dataset *dataset, const QString &field, const QString &letter)
{
    const Field *f = dbField(dataset, field);
    if (!f || letter.isEmpty())
        return false;
    QString letters;
    switch (f->kind()) {
    case FieldKind::String: letters = "st"; break;
    case FieldKind::Integer: letters = "in"; break;
    case FieldKind::Boolean: letters = "b"; break;
    case FieldKind::Float: letters = "nf"; break;
    // A field answers every letter in its set: a currency counts as c, i, n and f, and a counter
    // as i, n and a. The letter is compared in lower case and must be a single character, so "in"
    // answers false.
    case FieldKind::Currency: letters = "cinf"; break;
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: letters = "d"; break;
    case FieldKind::AutoInc: letters = "ina"; break;
    case FieldKind::Blob: letters = "x"; break;
    case FieldKind::Memo:
    case FieldKind::FormattedMemo: letters = "mt"; break;
    default: break;
    }
    const QString l = letter.toLower();
    return l.size() == 1 && letters.contains(l);
}

QStringList dbFilterByType(const db::Dataset *dataset, const QStringList &items, const QString &letters)
{
    if (letters == "*")
        return items;
    QStringList out;
    for (const QString &item : items) {
        const QString t = dbFieldType(dataset, item);
        // letters is a comma list. An item whose field is unknown has an empty type and is
        // dropped.
        if (!t.isEmpty() && InList(t, letters))
            out.append(item);
    }
    return out;
}
