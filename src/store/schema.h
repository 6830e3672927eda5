#pragma once
// The built-in schema: the create and upgrade scripts, the columns and tables the schema step
// adds to them (see schemastep.h), and the version rule.

#include <QList>
#include <QString>
#include <QStringList>

QString SchemaScript();
QString UpgradeScript();

// A column the schema step adds: its table, its name and its declaration (type, default) as an
// ALTER TABLE or a CREATE TABLE takes it.
struct SchemaAddition {
    const char *table;
    const char *column;
    const char *declaration;
};
// Every column the step adds, in the order they are appended; the columns of a table the step
// creates (NewSchemaTables) are all here too, in the order of its CREATE TABLE.
const QList<SchemaAddition> &SchemaAdditions();
// The tables the step creates when they are missing.
const QStringList &NewSchemaTables();
// The indexes the step creates when they are missing: their CREATE INDEX IF NOT EXISTS statements.
const QStringList &SchemaAdditionIndexes();

// The columns of a table as the built-in schema (upgrade and step included) makes it; empty for
// a table it does not make.
QStringList SchemaColumns(const QString &table);
// The version text the step writes (the scripts write "4.1").
inline constexpr char kSchemaVersion[] = "4.2";
// True for a version text below 4.09 ("4,1" reads as 4.1; an empty text as 0): the upgrade
// script runs before the step.
bool NeedsUpgrade(const QString &versionText);
// True for a version text below the step's: the step runs.
bool NeedsSchemaStep(const QString &versionText);
