#pragma once
// Field lists: one text naming several fields of a dataset ("Name,Vorname", "*,-Bild",
// "Firma->Kunde", "Total=0"), and the one-letter field types of the toolkit.

#include "dataset.h"

#include <QString>

// The list expanded against the dataset, items joined by delimiter.
QString dbFields(const db::Dataset *dataset, const QString &list, const QString &delimiter);
QString dbFieldNames(const db::Dataset *dataset, const QString &delimiter);
// "s", "n", "b", "d", "x", "m" or empty; a field named by digits only is the field at that index.
QString dbFieldType(const db::Dataset *dataset, const QString &field);
bool dbIsType(const db::Dataset *dataset, const QString &field, const QString &letter);
// The field a list item or a name refers to (digits: the index); null when none.
db::Field *dbField(const db::Dataset *dataset, const QString &field);
// Keeps the items of an expanded list (separated by line breaks) whose type is in the comma
// list of letters ("*" keeps all).
QStringList dbFilterByType(const db::Dataset *dataset, const QStringList &items, const QString &letters);
