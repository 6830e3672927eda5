#pragma once
// Addresses and codes of the program's maker. They are settings (in the settings file, section
// "Maker") so that a distributor can change them without a new build; the defaults live here.

#include <QString>

QString MakerHomePage();
QString MakerSupportPage();
QString MakerServerBase();
QString ProductCode();
