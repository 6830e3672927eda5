/*
 * Lists the values that a delimited text or .xls export would lose under the Western code page, as
 * judged by FitsWestern. Column titles are checked first and reported with record 0. Then
 * dbWalkRecords visits the records: every record for .xls, and count records for text. The cursor
 * is put back by bookmark afterwards. CodePageMissCount and CodePageMissLines turn the list into
 * text for the user.
 */
#include "codepagecheck.h"

#include "codepages.h"
#include "exportfile.h"
#include "exportlines.h"
#include "fieldlists.h"
#include "fieldvalues.h"

#include <QStringList>

using db::Dataset;

QList<CodePageMiss> dbCodePageMisses(Dataset *dataset, const QString &fileName, const QString &fieldList, int count)
{
    QList<CodePageMiss> misses;
    const QString form = dbExportForm(fileName);
    // No dataset, a closed one or any other export form gives an empty list.
    if (!dataset || !dataset->active() || (form != "txt" && form != "xls"))
        return misses;
    const bool xls = form == "xls";
    const QList<ExportColumn> columns = dbExportColumns(dataset, fieldList);
    for (const ExportColumn &c : columns)
        if (!FitsWestern(c.title))
            misses.append({0, c.title, c.title});
    const Dataset::BookmarkPtr here = dataset->bookmark();
    dbWalkRecords(dataset, xls ? 0 : count, [&] {
        for (const ExportColumn &c : columns) {
            // The stream writes numbers as numbers and binary fields not at all.
            if (xls && (!c.f || dbIsType(dataset, c.field, "x") || dbIsType(dataset, c.field, "f") ||
                        dbIsType(dataset, c.field, "i")))
                continue;
            const QString value = dbFieldText(c.f);
            if (!FitsWestern(value))
                misses.append({dataset->recNo(), c.title, value});
        }
        return true;
    });
    if (here && dataset->bookmarkValid(here))
        dataset->gotoBookmark(here);
    return misses;
}

QString CodePageMissCount(const QList<CodePageMiss> &misses)
{
    return (misses.size() == 1 ? QString("1 Wert enthält") : QString("%1 Werte enthalten").arg(misses.size())) +
           " Zeichen, die der Windows-Zeichensatz (1252) nicht kennt";
}

QString CodePageMissLines(const QList<CodePageMiss> &misses, int most)
{
    QStringList lines;
    // With 12 misses and most 10, ten lines are written and then "… und 2 weitere"; each value is
    // cut to 80 characters.
    for (const CodePageMiss &m : misses.mid(0, most)) {
        const QString where = m.record == 0 ? QString("Titelzeile") : QString("Datensatz %1").arg(m.record);
        lines.append(QString("%1, Feld %2: %3").arg(where, m.field, m.value.left(80)));
    }
    if (misses.size() > most)
        lines.append(QString("… und %1 weitere").arg(misses.size() - most));
    return lines.join('\n');
}
