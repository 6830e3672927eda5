#pragma once
// Values an export in the Western code page (delimited text, the ".xls" stream) cannot hold:
// such a character would be written as "?", so the user is told where they stand first.

#include "dataset.h"

#include <QList>
#include <QString>

struct CodePageMiss {
    int record = 0; // the record's number in the dataset's order; 0 for the line of titles
    QString field;  // the column's title
    QString value;
};

// The misses of the export dbExportFile would write to fileName (all records when count is 0,
// otherwise count from the current one; the ".xls" stream always takes all). Forms that carry
// every character (".xlsx", HTML, XML) have none. The cursor returns to where it was.
QList<CodePageMiss> dbCodePageMisses(db::Dataset *dataset, const QString &fileName, const QString &fieldList,
                                     int count);
// How many values hold what the code page cannot: "3 Werte enthalten Zeichen, die der
// Windows-Zeichensatz (1252) nicht kennt".
QString CodePageMissCount(const QList<CodePageMiss> &misses);
// The misses as lines for the user ("Datensatz 3, Feld Name: Dvořák"), at most `most` of
// them and a line saying how many more there are.
QString CodePageMissLines(const QList<CodePageMiss> &misses, int most);
