/*
 * Reads the maker's addresses and product code from the "Maker" section of the settings, with a
 * built-in default for each.
 */
#include "makerinfo.h"

#include "settingsfile.h"

namespace {
QString makerSetting(const char *name, const char *def)
{
    const QString v = IniRead("Maker", name, QString::fromLatin1(def));
    // An empty stored value also falls back to the default, not only a missing key.
    return v.isEmpty() ? QString::fromLatin1(def) : v;
}
} // namespace

QString MakerHomePage()
{
    return makerSetting("Homepage", "https://www.kolvane.example/");
}

QString MakerSupportPage()
{
    return makerSetting("Support", "https://www.kolvane.example/support/");
}

QString MakerServerBase()
{
    return makerSetting("Server", "https://www.kolvane.example");
}

QString ProductCode()
{
    return makerSetting("Product", "KVN");
}
