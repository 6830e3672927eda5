/*
 * Builds a plain-text listing of records into a string list. It moves the cursor through the
 * dataset by bookmarks, adds each field with a non-empty value through listField, and parts the
 * records with hyphen lines. The cursor goes back to its starting record at the end.
 */
#include "listing.h"

#include "errors.h"
#include "fieldlists.h"
#include "fieldvalues.h"

#include <QRegularExpression>

namespace {
// This is the indent of continuation lines, and also the part of width kept back for the name
// column.
constexpr int kIndent = 14;

// The lines of one field: the name and the first value line, further lines indented.
void listField(QStringList &lines, const QString &name, const QString &value, int width)
{
    // When room is 0 or less, nothing is cut.
    const int room = width - kIndent;
    static const QRegularExpression lineBreak("\r\n|\n|\r");
    QStringList parts;
    for (QString part : value.split(lineBreak)) {
        // With width 30, room is 16, so a 40-character line becomes lines of 16, 16 and 8
        // characters.
        while (room > 0 && part.size() > room) {
            parts.append(part.left(room));
            part.remove(0, room);
        }
        parts.append(part);
    }
    // Names shorter than 11 characters are padded so the values line up. Longer names get no
    // padding.
    const QString head = name + ": " + QString(qMax(0, 11 - int(name.size())), ' ');
    for (int i = 0; i < parts.size(); ++i)
        lines.append((i == 0 ? head : QString(kIndent, ' ')) + parts[i]);
}
} // namespace

int dbListing(db::Dataset *ds, QStringList &lines, const QString &fieldList, int width, int count)
{
    if (!ds || !ds->active() || ds->isEmpty())
        return 0;
    const QString separator(qMax(width, 0), '-');
    const QStringList fields = dbFields(ds, fieldList, "\n").split('\n', Qt::SkipEmptyParts);
    const db::Dataset::BookmarkPtr here = ds->bookmark();
    // With count 0 or less, every row from the first is listed. Otherwise rows start at the
    // current record (recNo is 1-based), so recNo 5 and count 3 list rows 4 to 6, capped at
    // recordCount.
    const int start = count <= 0 ? 0 : qMax(ds->recNo() - 1, 0);
    const int end = count <= 0 ? ds->recordCount() : qMin(ds->recordCount(), start + count);
    int listed = 0;
    for (int row = start; row < end; ++row) {
        try {
            // A row whose bookmark cannot be reached is skipped.
            if (!ds->gotoBookmark(ds->bookmarkAt(row)))
                continue;
        } catch (const Error &) {
            break; // the record being edited could not be posted
        }
        if (count != 1)
            lines.append(separator);
        for (const QString &f : fields) {
            const QString value = dbGetText(ds, f).trimmed();
            if (!value.isEmpty())
                listField(lines, f, value, width);
        }
        ++listed;
    }
    if (count != 1)
        lines.append(separator);
    try {
        // An error while returning is ignored, so the caller still gets the count.
        ds->gotoBookmark(here);
    } catch (const Error &) {
    }
    return listed;
}
