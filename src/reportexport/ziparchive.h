#pragma once
// A zip archive made in memory (libzip), for the office formats that are packages of files.

#include "exportfiles.h"

namespace report {

// The files' names are their paths in the archive. Raises Error when libzip fails.
QByteArray zipArchive(const QList<ExportFile> &files);

} // namespace report
