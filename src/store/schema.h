#pragma once
// The built-in schema and upgrade scripts and the version rule.

#include <QString>

QString SchemaScript();
QString UpgradeScript();
// True for a version text below 4.09 ("4,1" reads as 4.1; an empty text as 0).
bool NeedsUpgrade(const QString &versionText);
