/*
 * Keeps small per-user values in the registry under HKEY_CURRENT_USER on Windows and in an INI
 * file elsewhere; in portable mode they go to the settings file instead. Each call opens a fresh
 * QSettings, enters the group built from the key path, and closes it when the unique_ptr leaves
 * scope. A key path first has its markers replaced, then gets the program key in front unless it
 * begins with a backslash; the portable path strips that prefix again to name a section. InstallId
 * is built on RegRead and RegWrite of the program key's unnamed value.
 */
#include "userstore.h"

#include "folders.h"
#include "settingsfile.h"

#include <QSettings>
#include <QStandardPaths>
#include <QUuid>
#include <memory>

namespace {
const QString kProgramKey = QStringLiteral("\\Software\\Ostravik\\");
// The unnamed value has no name of its own in a settings store.
const QString kUnnamed = QStringLiteral("Default");

QString replaceMarkers(const QString &keyPath)
{
    QString k = keyPath;
    k.replace("#v", DisplayTitle() + "\\Var");
    k.replace("#t", DisplayTitle());
    k.replace("#n", ProgramBaseName());
    return k;
}

QString valueName(const QString &name)
{
    // The unnamed value is stored under "Default", because QSettings and the settings file need a
    // real name for every value.
    return name.isEmpty() ? kUnnamed : name;
}

// Portable mode: the key path without the program-key prefix names the settings section.
QString portableSection(const QString &keyPath)
{
    QString k = replaceMarkers(keyPath);
    // The comparison ignores case. "\Software\Ostravik\Grid" gives section "Grid", a relative
    // "Grid" stays "Grid", and a path outside the program key keeps its leading backslash.
    if (k.startsWith(kProgramKey, Qt::CaseInsensitive))
        k = k.mid(kProgramKey.size());
    return k;
}

std::unique_ptr<QSettings> openStore()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>("HKEY_CURRENT_USER", QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(UserStoreLocation(), QSettings::IniFormat);
#endif
}

QString groupOf(const QString &keyPath)
{
    // QSettings separates groups with "/", so "\Software\Ostravik\Grid" becomes
    // "Software/Ostravik/Grid" without a leading slash.
    QString g = RegKeyPath(keyPath);
    g.replace('\\', '/');
    while (g.startsWith('/'))
        g.remove(0, 1);
    return g;
}
} // namespace

QString RegKeyPath(const QString &keyPath)
{
    const QString k = replaceMarkers(keyPath);
    return k.startsWith('\\') ? k : kProgramKey + k;
}

QString UserStoreLocation()
{
#ifdef Q_OS_WIN
    return QStringLiteral("HKEY_CURRENT_USER");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Ostravik/userstore.ini";
#endif
}

QString RegRead(const QString &keyPath, const QString &name, const QString &def)
{
    if (IsPortable())
        return IniRead(portableSection(keyPath), valueName(name), def);
    auto s = openStore();
    s->beginGroup(groupOf(keyPath));
    const QVariant v = s->value(valueName(name));
    return v.isValid() ? v.toString() : def;
}

bool RegWrite(const QString &keyPath, const QString &name, const QString &value)
{
    if (IsPortable()) {
        try {
            return IniWrite(portableSection(keyPath), valueName(name), value);
        } catch (...) {
            return false;
        }
    }
    auto s = openStore();
    s->beginGroup(groupOf(keyPath));
    // Reading first skips the write and the sync when the stored text already equals the value; an
    // unset value never counts as equal.
    const QVariant current = s->value(valueName(name));
    if (current.isValid() && current.toString() == value)
        return true;
    s->setValue(valueName(name), value);
    s->sync();
    return s->status() == QSettings::NoError;
}

bool RegDelete(const QString &keyPath, const QString &name)
{
    if (IsPortable()) {
        try {
            // In portable mode this writes an empty text; with no name it writes the "Default"
            // value, not the whole section.
            return IniWrite(portableSection(keyPath), valueName(name), QString());
        } catch (...) {
            return false;
        }
    }
    auto s = openStore();
    if (name.isEmpty()) {
        // With no name, the whole group and everything below it is removed.
        s->remove(groupOf(keyPath));
    } else {
        s->beginGroup(groupOf(keyPath));
        s->remove(name);
    }
    s->sync();
    return s->status() == QSettings::NoError;
}

QString InstallId()
{
    // The first call with nothing stored creates an upper-case GUID in braces and stores it; later
    // calls return the stored one. If the write fails, the next call creates a new one.
    QString id = RegRead({}, {});
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        RegWrite({}, {}, id);
    }
    return id;
}
