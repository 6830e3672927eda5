#pragma once
// The settings file: "<program base name>.ini" in the data folder. Unless a section is named,
// values live in the section named after the program's base name. Nothing is cached: the file
// is read for every call and written at once.

#include "strarray.h"

#include <QString>
#include <QVariant>

// Full name of a settings file; empty folder means the data folder ("#p" and the other folder
// arguments of ExpandFolderPath work too), empty file the program's settings file.
QString SettingsFileName(const QString &folder = {}, const QString &file = {});
QString IniRead(const QString &section, const QString &name, const QString &def = {},
                const QString &folder = {}, const QString &file = {});
// Writes only when the value differs; true in both cases. Throws IoError when the file or its
// folder cannot be written.
bool IniWrite(const QString &section, const QString &name, const QVariant &value,
              const QString &folder = {}, const QString &file = {});

// Name=value lists: mode 0 returns the value (or def), mode > 0 stores text (empty removes).
QString ListValue(StrArray &list, const QString &name, const QString &def, int mode,
                  const QString &text = {});
// The setting name of a control: its name without "ed", else "e", else "l" in front.
QString SettingNameOf(const QString &controlName);
