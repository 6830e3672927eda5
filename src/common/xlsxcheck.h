#pragma once
// A workbook read back before it replaces a file. libxlsxwriter does not see a failed write into
// its scratch files (a full or size-limited folder): it closes "fine" and zips what is left, so
// a broken workbook has to be caught afterwards.

#include <QString>

// Empty when the workbook's zip is sound (every part reads with its checksum), every XML part
// is complete, well-formed XML and, when cells is not negative, its first sheet holds exactly
// that many cells; otherwise what is wrong, in German.
QString CheckWorkbook(const QString &path, long long cells = -1);
