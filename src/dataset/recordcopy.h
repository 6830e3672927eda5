#pragma once
// Moving values between records by a field list whose items read source "->" target "=" constant.

#include "dataset.h"

#include <QString>

bool dbCopyField(db::Dataset *source, db::Dataset *target, const QString &item);
int dbCopyFields(db::Dataset *source, db::Dataset *target, const QString &fieldList);
// Copies count records (-1: the current one, left unposted; 0: all) into target; with key
// fields ("Nr" or "Nr,Pos") matching target records are updated instead of appended. Answers
// the number of target records posted. Unless count is -1, a target record being edited is
// posted first; when that fails, its error is raised and nothing is copied.
int dbCopyRecords(db::Dataset *source, db::Dataset *target, const QString &fieldList,
                  const QString &keyFields, int count);
// The current source record into a new, unposted target record; the number of fields written.
int dbCopyRecord(db::Dataset *source, db::Dataset *target, const QString &fieldList);
int dbDuplicate(db::Dataset *dataset, const QString &fieldList = {});

// One item split into its parts.
struct CopyItem {
    QString source, target, constant;
    bool hasConstant = false;
    static CopyItem parse(const QString &item);
};
