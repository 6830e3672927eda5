#pragma once
// Searching, replacing and trimming texts. Positions are 1-based; 0 means "not found".

#include <QString>

int PosText(const QString &sub, const QString &text);
int LastPosText(const QString &sub, const QString &text);
int PosTextFrom(const QString &sub, const QString &text, int offset);
QString RemoveAll(const QString &text, const QString &sub);
QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText,
                   bool ignoreCase = false);
void ReplaceIn(QString &text, const QString &oldText, const QString &newText,
               bool ignoreCase = false);
QString TrimStr(const QString &text, const QString &sub);
// Removes marked-up parts: from tag to the end marker (see the implementation for the forms).
QString StripTags(const QString &text, const QString &tag, int count = 0,
                  const QString &endMarker = "<>");
QString PadRight(const QString &text, int width, QChar character = ' ');
bool IsDigits(const QString &text);
