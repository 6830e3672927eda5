#pragma once
// Files that hold customers' names, addresses and bank data (the database, its backups and
// their temporaries) are readable and writable by their owner only, whatever the umask says.

#include <QString>

// Creates an empty file of mode 0600 unless one exists; false (errno set) when it cannot.
bool CreatePrivateFile(const QString &fileName);
// Gives an existing file mode 0600; false when that is refused.
bool SetPrivateMode(const QString &fileName);
// Makes a new empty file of mode 0600 named "<fileName>.neu-<six letters>" beside fileName,
// where a copy is prepared before it replaces fileName, and answers its name; IoError when
// none can be made.
QString PrivateTemporaryBeside(const QString &fileName);
