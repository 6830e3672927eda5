#pragma once
// String arrays: the working form of line lists, field lists and name=value lists.

#include <QString>
#include <QStringList>

using StrArray = QStringList;

void ArrClear(StrArray &a);
int ArrCount(const StrArray &a);
void ArrSetLength(StrArray &a, int n);
void ArrGrow(StrArray &a, int delta);
// An index below 0 means the last entry; past the end gives an empty text.
QString ArrGet(const StrArray &a, int index);
void ArrAdd(StrArray &a, const QString &text, bool allowDuplicate = true);
void ArrDelete(StrArray &a, int index);
void ArrPack(StrArray &a);
int ArrIndexOf(const StrArray &a, const QString &text, bool partial = false, int start = 0);
int ArrIndexOfName(const StrArray &a, const QString &name, const QString &separator = "=",
                   int start = 0);
QString ArrGetValue(const StrArray &a, const QString &name, const QString &def = {},
                    const QString &separator = "=");
QString ArrValue(const StrArray &a, const QString &name);
void ArrFromText(StrArray &a, const QString &text);
QString ArrToText(const StrArray &a);
// An empty separator is detected with DetectDelimiter.
void ArrSplit(StrArray &a, const QString &text, const QString &separator);
QString ArrJoin(const StrArray &a, const QString &separator);
