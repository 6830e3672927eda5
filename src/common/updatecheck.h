#pragma once
// The update check: the maker's version page opened in the browser with a short description of
// this installation in the query string.

#include <QString>

// For "param" the query alone ("id=..&e=..&v=..&d=..&t=..&o=..&g=.."); for any other command the
// server address + "/gw/?cmd=" + command + "&" + the query.
QString BuildInfoQuery(const QString &command);
void CheckForUpdate();
// "major.minor" of the operating system.
QString OsVersionText();
