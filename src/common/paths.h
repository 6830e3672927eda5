#pragma once
// Path expansion: every file name of the program passes through here. Folder arguments: empty
// or "*" the document folder, "**" the data folder, "#p" the program folder, anything else as
// given; the markers "*doc*", "*dat*" and "*path*" stand for those folders inside any path.
// A "\" in a stored path is read as a separator.

#include <QString>

QString ExpandFilePath(const QString &path, const QString &folder = {});
QString ExpandFolderPath(const QString &path, const QString &folder = {},
                         bool takeFolderOfPath = false);
// A long path shortened for display: head, "\...\" (with the platform's separator) and tail.
QString ShortPath(const QString &path, int width);
