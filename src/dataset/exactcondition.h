#pragma once
// A condition that matches exactly the value a field has in the current record, for the grid's
// "filter by value": texts quoted with inner quotes doubled and no wildcards, numbers in the
// filter language's own form, an empty value as null.

#include "dataset.h"

#include <QString>

// "[Name] = 'O''Neil'", "[Preis] <> 1.5", "[Ort] is null"; op is "=" or "<>". Empty when the
// field does not exist or cannot be compared (binary fields).
QString dbExactCondition(const db::Dataset *dataset, const QString &field, const QString &op);
