#pragma once
// The per-user store of small values (installation identifier, external address book path,
// grid layouts, search history). Key paths use "\" between parts; a path that does not begin
// with "\" lies under the program key "\Software\Ostravik\". The markers "#t" (title), "#v"
// (title + "\Var") and "#n" (program base name) are replaced first. An empty value name is
// the key's unnamed value. In portable mode everything goes to the settings file instead.

#include <QString>

QString RegRead(const QString &keyPath, const QString &name, const QString &def = {});
// Writes only when the value differs; true when written or already equal.
bool RegWrite(const QString &keyPath, const QString &name, const QString &value);
// Deletes the value, or the whole key when no name is given.
bool RegDelete(const QString &keyPath, const QString &name = {});
// The installation identifier: a GUID in braces, created on first use.
QString InstallId();

// The full key path under the user root after markers ("\Software\Ostravik\Kolvane\Grid").
QString RegKeyPath(const QString &keyPath);
// Where the store lives on this machine (a file except on Windows).
QString UserStoreLocation();
