#pragma once
// The text table: every user-visible text is asked for by key with its German default. The
// program ships no table, so the default is what the user sees.

#include <QString>

QString Tr(const QString &key, const QString &def);
