#pragma once
// Why something failed, in German. The system (errno), SQLite, Qt's file classes and the zip and
// workbook writers tell a failure in English ("Permission denied", "file is not a database",
// "UNIQUE constraint failed: Adresse.AdrNr", "Zip generic error"); the common ones are told here
// as one German sentence, which the caller puts after its own ("Die Datei … kann nicht
// geschrieben werden: <cause>"). The technical text follows below, once, only where it says
// more than the cause; an unknown one stands as it is.

#include <QString>

class QFileDevice;

// The German cause of an errno value; empty when none is known.
QString ErrnoCause(int error);

// The cause of a SQLite failure from its result code (primary or extended) and its message.
QString SqliteCause(int code, const QString &message);

// The cause of a failure told by a library's text (an errno text such as Qt's file classes give,
// or a text of the workbook writer); `error` is errno as it stood after the failure (the zip
// writers leave the system's reason there), 0 when not known.
QString CauseText(const QString &technical, int error = 0);

// The cause of a file's failure, from its error text.
QString FileCause(const QFileDevice &file);
