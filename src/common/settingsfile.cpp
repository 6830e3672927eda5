/*
 * Locates the program's ini file and reads and writes single values in it through IniFile, loading
 * the file afresh on each call. An empty section name falls back to the program's base name.
 * Alongside sit helpers for in-memory name=value lists and for turning a control's name into its
 * setting name.
 */
#include "settingsfile.h"

#include "folders.h"
#include "inifile.h"
#include "paths.h"

QString SettingsFileName(const QString &folder, const QString &file)
{
    const QString dir = folder.isEmpty() ? DataFolder() : ExpandFolderPath({}, folder);
    const QString name = file.isEmpty() ? ProgramBaseName() + ".ini" : file;
    return ExpandFilePath(name, dir);
}

static QString sectionOrDefault(const QString &section)
{
    return section.isEmpty() ? ProgramBaseName() : section;
}

QString IniRead(const QString &section, const QString &name, const QString &def,
                const QString &folder, const QString &file)
{
    IniFile ini(SettingsFileName(folder, file));
    // A file that cannot be loaded yields def without looking at section or name.
    if (!ini.load())
        return def;
    return ini.value(sectionOrDefault(section), name, def);
}

bool IniWrite(const QString &section, const QString &name, const QVariant &value,
              const QString &folder, const QString &file)
{
    const QString text = value.toString();
    IniFile ini(SettingsFileName(folder, file));
    const bool exists = ini.load();
    const QString sec = sectionOrDefault(section);
    // The save is skipped when the stored text already equals the new one, so an unchanged value
    // leaves the file untouched. The comparison uses the value after QVariant::toString.
    if (exists && ini.has(sec, name) && ini.value(sec, name) == text)
        return true;
    ini.setValue(sec, name, text);
    ini.save();
    return true;
}

QString ListValue(StrArray &list, const QString &name, const QString &def, int mode,
                  const QString &text)
{
    // This matches "name=..." and also a bare "name" entry. For the bare one, mid() past its end
    // gives an empty text, so a read returns def.
    const int i = ArrIndexOfName(list, name, "=");
    // Any mode of 0 or below reads. A stored empty value also gives def.
    if (mode <= 0) {
        const QString v = i >= 0 ? list.at(i).mid(name.size() + 1) : QString();
        return v.isEmpty() ? def : v;
    }
    if (text.isEmpty()) {
        if (i >= 0)
            list.removeAt(i);
    } else if (i >= 0) {
        // An existing entry is rewritten in place and keeps its position; only a new name is
        // appended.
        list[i] = name + "=" + text;
    } else {
        list.append(name + "=" + text);
    }
    return text;
}

QString SettingNameOf(const QString &controlName)
{
    // "ed" is tested before "e" because every "ed" name also starts with "e". So "edCity" and
    // "eCity" both give "City", and "lTotal" gives "Total". The test is case-sensitive.
    if (controlName.startsWith("ed"))
        return controlName.mid(2);
    if (controlName.startsWith("e") || controlName.startsWith("l"))
        return controlName.mid(1);
    return controlName;
}
