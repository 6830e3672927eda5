#pragma once
// Reading and writing single field values by name without caring whether the field exists or
// is null; binary fields and pictures; a key lookup in a two-column table; the postal address
// block of the current record. Readers never fail: they give the neutral value of their type.

#include "dataset.h"
#include "picture.h"

#include <QString>
#include <QVariant>

QString dbGetStr(const db::Dataset *ds, const QString &field);
qlonglong dbGetInt(const db::Dataset *ds, const QString &field);
double dbGetFloat(const db::Dataset *ds, const QString &field);
QVariant dbGetValue(const db::Dataset *ds, const QString &field);
// The export text: binary as "0x..", text quoted with quote (inner quotes doubled), currency
// with two decimals, floats with their precision.
QString dbGetText(const db::Dataset *ds, const QString &field, const QString &quote = {});
// The same for a field already found (unquoted); empty for none.
QString dbFieldText(const db::Field *field);
// Converts the text by the field's kind and writes it (entering edit state); false on failure.
bool dbSetValue(db::Dataset *ds, const QString &field, const QString &text);

int dbBlobSize(const db::Dataset *ds, const QString &field);
QString dbBlobKind(const db::Dataset *ds, const QString &field);
QString dbBlobHex(const db::Dataset *ds, const QString &field);
bool dbBlobFromHex(const QString &text, db::Dataset *ds, const QString &field);
// Loads the field into the picture and answers its kind; raises Error for bytes that are no
// picture this program can show.
QString dbLoadPicture(const db::Dataset *ds, const QString &field, Picture &picture);
bool dbSavePicture(const Picture &picture, db::Dataset *ds, const QString &field);
bool dbBlobToFile(const db::Dataset *ds, const QString &field, const QString &fileName);
bool dbBlobFromFile(db::Dataset *ds, const QString &field, const QString &fileName);

// The second field of the first record whose first field equals key (ignoring case).
QString dbLookup(db::Dataset *table, const QString &key, const QString &def = {});
// The address block of the current record, lines separated by CR LF.
QString dbAddress(const db::Dataset *ds, bool withSalutation);
