#pragma once
// The two 8-bit code pages older files and data use: the Western (ANSI) code page 1252 and
// the OEM code page 850. Characters a code page cannot hold become "?".

#include <QByteArray>
#include <QString>

QString FromWestern(const QByteArray &bytes);
QByteArray ToWestern(const QString &text);
// Whether every character of the text has a byte in the Western code page.
bool FitsWestern(const QString &text);
QString FromOem(const QByteArray &bytes);
QByteArray ToOem(const QString &text);
