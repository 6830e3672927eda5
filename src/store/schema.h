#pragma once
// The built-in schema and upgrade scripts and the version rule.

#include <QString>
#include <QStringList>

QString SchemaScript();
QString UpgradeScript();
// The columns of a table as the built-in schema (upgrade included) makes it; empty for a table
// it does not make.
QStringList SchemaColumns(const QString &table);
// True for a version text below 4.09 ("4,1" reads as 4.1; an empty text as 0).
bool NeedsUpgrade(const QString &versionText);
