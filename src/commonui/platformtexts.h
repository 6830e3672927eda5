#pragma once
// Loads Qt's German translation so that the platform's own dialogs say "Ja", "Nein",
// "Abbrechen". True when it was found.

bool InstallGermanPlatformTexts();
