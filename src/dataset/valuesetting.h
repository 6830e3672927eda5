#pragma once
// Writing one value into many records, and replacing a value (or a part of it) wherever it
// occurs. The records are visited by bookmarks collected before the first change, so a record
// that moves in the order or leaves the filter when it is posted neither hides another record
// nor is visited twice.

#include "dataset.h"

#include <QString>

// Assignments "Name=Wert" separated by ";" (or "~"); fields the dataset lacks are dropped; a
// value its field cannot take raises the field's message before any record changes.
// count 0: every record from the first, otherwise count records from the current one. With
// postEach false only the first record is changed and left in edit state (answer 1).
// Answers the number of records posted with a change; a record whose post fails is cancelled
// and the reason goes to the toolkit's error log. A record being edited before is posted
// first; when that fails, its error is raised and nothing else changes.
int dbSetValues(db::Dataset *dataset, const QString &assignments, int count, bool postEach);

// Replaces the display text oldText of field by newText (partial: the first occurrence of
// oldText inside the text). count 0 or less: every record from the first (a negative count
// switches the filter off meanwhile), otherwise count records from the current one. Answers
// the number of records changed (failures, and replacements the field cannot take, as above);
// a partial replace of an empty text changes nothing.
int dbReplaceValue(db::Dataset *dataset, const QString &field, const QString &oldText, int count,
                   bool partial, const QString &newText);
