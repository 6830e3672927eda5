/*
 * Turns typed input into filter conditions of the form "[field] op value" and applies them to a
 * dataset in three ways: as a page's base filter placed in front of any existing one, as a quick
 * filter on one column that replaces or extends the current one, and as a record-by-record search.
 * dbCondition and dbFieldFilter both use the type letter from dbFieldType to decide on quoting,
 * wildcards and "like". dbFieldFilter remembers the active filter before changing it and puts it
 * back when the new one raises Error. dbSearch goes back to its starting record when a scan ends
 * without a match.
 */
#include "filters.h"

#include "dates.h"
#include "errors.h"
#include "fieldlists.h"
#include "fieldvalues.h"
#include "messages.h"
#include "numbers.h"
#include "textfields.h"
#include "userformats.h"

#include <QRegularExpression>

using db::Dataset;

QString dbCondition(const Dataset *dataset, const QString &field, const QString &op, const QString &value,
                    const QString &dialect)
{
    Q_UNUSED(dialect); // the program always filters in the dataset's own language
    // Without a field, an operator or a value, no condition is formed.
    if (field.isEmpty() || op.isEmpty() || value.isEmpty())
        return {};
    const QString k = dbFieldType(dataset, field);
    // Single quotes are doubled so the value can stand inside a quoted literal.
    QString v = QString(value).replace("'", "''");
    QString o = op;
    // "null" in any letter case is passed through as it is, for example "[Ort] = null ". This
    // check comes before the type check, so even a field of unknown type accepts it.
    if (value.compare("null", Qt::CaseInsensitive) == 0)
        return "[" + field + "] " + o + " " + value + " ";
    if (k.isEmpty())
        return {};
    // Only kinds "s" and "m" count as text. Other kinds lose their asterisks, because wildcards
    // only take effect with "like".
    const bool text = k == "s" || k == "m";
    if (!text)
        v.remove('*');
    if (k == "n") {
        v = WithDecimalPoint(v); // "12,5" typed in a search is 12.5, as in an edit
        static const QRegularExpression number(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)");
        if (!number.match(v).hasMatch())
            return {};
        v = v.trimmed();
    } else if (k == "b") {
        // A yes/no field compares against -1 for yes and 0 for anything else.
        v = IsYes(v) ? "-1" : "0";
    } else if (k == "d") {
        const QDateTime dt = ParseDateTime(v);
        // A date that cannot be read, or one before this cutoff, gives no condition.
        if (!dt.isValid() || dt.date() < QDate(1900, 4, 9))
            return {};
        // The date is written back in the user's short date format. The time is added only when it
        // is not midnight.
        QString shown = dt.date().toString(userFormats().shortDateFormat);
        if (dt.time() != QTime(0, 0))
            shown += " " + dt.time().toString(userFormats().timeFormat);
        v = "'" + shown + "'";
    }
    // For text equality, * and ? become % and _. Any % or _ then in the value, whether typed or
    // converted, switches the operator to "like": "Mül*" gives "[Name] like 'Mül%' ".
    if (o == "=" && text) {
        v.replace('*', '%').replace('?', '_');
        if (v.contains('%') || v.contains('_'))
            o = "like";
    }
    if (text)
        v = "'" + v + "'";
    return "[" + field + "] " + o + " " + v + " ";
}

bool dbAddFilter(Dataset *dataset, const QString &base)
{
    if (!dataset)
        return false;
    // An empty base leaves the filter alone and only answers whether one is active.
    if (base.isEmpty())
        return dataset->filtered();
    try {
        // Text left over from a switched-off filter is dropped, so it is not revived by being
        // joined to the base.
        if (!dataset->filtered())
            dataset->setFilter({});
        const QString current = dataset->filter();
        // A filter that already begins with the base has the base applied, so it is not put in
        // front a second time.
        if (dataset->filtered() && current.startsWith(base))
            return true;
        if (current.isEmpty()) {
            dataset->setFilter(base);
        } else {
            QString f = current;
            // Unless it already starts or ends with a parenthesis, the current text is wrapped
            // before joining: base "A=1" and filter "B=2" give "A=1 and (B=2)".
            if (!f.startsWith('(') && !f.endsWith(')'))
                f = "(" + f + ")";
            dataset->setFilter(base + " and " + f);
        }
        dataset->setFiltered(true);
    } catch (const Error &) {
    }
    // Errors raised while setting the filter are swallowed; the answer is whether a filter is
    // active afterwards.
    return dataset->filtered();
}

bool dbFieldFilter(Dataset *dataset, const QString &field, const QString &input)
{
    if (!dataset || !dataset->active() || !dbField(dataset, field))
        return false;
    // This is the filter to restore if the new one is refused. It is empty when no filter is
    // active.
    const QString remembered = dataset->filtered() ? dataset->filter() : QString();
    QString in = input;
    // "?" asks the user for the input in a dialog. Escape ends the call without any change.
    if (in == "?") {
        const QString prompt = "Feld: " + field + "\n= , < , > , <= , >= , <>  (Vergleich und Wert)\n\n"
                               "leer  (Filter aufheben)\n+     (Filter erweitern)";
        in = DlgBox(prompt, "t:Datensatz filtern: (" + field + ");ed");
        if (in == DlgEscape())
            return false;
    }
    in = in.trimmed();
    bool extend = false;
    // A "+" anywhere in the input means the condition is joined to the current filter with "and".
    // The sign itself is removed, so "+>5" extends with "> 5".
    if (const qsizetype plus = in.indexOf('+'); plus >= 0) {
        in.remove(plus, 1);
        extend = true;
    }
    // The record being edited is settled first: a post that fails raises its own error, rather
    // than being taken for a filter that cannot be set (and posted once more to restore one).
    dataset->checkBrowseMode();
    try {
        // Empty input or "*" switches filtering off but leaves the filter text in place.
        if (in.isEmpty() || in == "*") {
            dataset->setFiltered(false);
            return true;
        }
        const QString k = dbFieldType(dataset, field);
        QString op = "=";
        // The first character (<, > or =) is the operator. A following = or > is added to it, so
        // "<=10" gives "<=" and "10".
        if (in.startsWith('<') || in.startsWith('>') || in.startsWith('=')) {
            op = in.left(1);
            in.remove(0, 1);
            if (in.startsWith('=') || in.startsWith('>')) {
                op += in.left(1);
                in.remove(0, 1);
            }
        }
        QString value = in.trimmed();
        if (value.compare("null", Qt::CaseInsensitive) != 0) {
            // On a string field, plain equality becomes a prefix match: "Mül" gives "[Name] like
            // 'Mül%'".
            if (op == "=" && k == "s") {
                if (!value.endsWith('*'))
                    value += '*';
                value.replace('*', '%').replace('?', '_');
                op = "like";
            }
            // String and date values are quoted; any other value is used as typed.
            if (k == "s" || k == "d")
                value = "'" + value + "'";
        }
        const QString condition = "[" + field + "] " + op + " " + value;
        const QString current = dataset->filter();
        dataset->setFilter(extend && !current.isEmpty() ? current + " and " + condition : condition);
        dataset->setFiltered(true);
        return true;
    } catch (const Error &) {
        // The filter that was active before is put back and switched on. A second failure is
        // ignored.
        try {
            dataset->setFilter(remembered);
            dataset->setFiltered(true);
        } catch (const Error &) {
        }
        return false;
    }
}

bool dbSearch(Dataset *dataset, const QString &searchText, int direction, bool exact)
{
    if (searchText.isEmpty() || !dataset || !dataset->active())
        return false;
    QString list, value = searchText;
    // "fields=value" limits the search to a field list. Without "=", or with "*" before it, all
    // fields are searched.
    if (const qsizetype eq = searchText.indexOf('='); eq >= 0) {
        list = searchText.left(eq);
        value = searchText.mid(eq + 1);
    }
    value = Unquoted(value.toLower());
    const QStringList fields = dbFields(dataset, list == "*" ? QString() : list, "\n").split('\n', Qt::SkipEmptyParts);
    // This is the record to return to when nothing matches.
    const auto here = dataset->bookmark();
    try {
        // Direction 0 starts at the first record. Otherwise the cursor steps once first, so the
        // current record is not found again. A failed first step answers false.
        if (direction == 0)
            dataset->first();
        else if (direction > 0 && !dataset->next())
            return false;
        else if (direction < 0 && !dataset->prior())
            return false;
        auto matches = [&] {
            for (const QString &f : fields) {
                const db::Field *field = dbField(dataset, f);
                if (!field)
                    continue;
                const QString v = dbGetText(dataset, f).toLower();
                // A field matches when its export text or its display text equals the value. When
                // not exact, export text that merely contains the value also matches.
                if (v == value || field->displayText().toLower() == value || (!exact && v.contains(value)))
                    return true;
            }
            return false;
        };
        // The scan runs until next or prior fails. A match leaves the cursor on the matching
        // record.
        while (!dataset->isEmpty()) {
            if (matches())
                return true;
            if (direction >= 0 ? !dataset->next() : !dataset->prior())
                break;
        }
        if (here)
            dataset->gotoBookmark(here);
    } catch (const Error &) {
    }
    return false;
}
