#pragma once
// The error of the data layer and the business rules: carries the German text the user sees
// ("Auftrag fehlt!", "Fehler update").

#include "errors.h"

class QSqlError;

namespace db {

class DbError : public Error {
public:
    using Error::Error;
};

// A database file could not be opened: the message names the file, cause() is the German reason
// alone, for a caller that names the file itself.
class OpenError : public DbError {
public:
    OpenError(const QString &message, QString cause) : DbError(message), m_cause(std::move(cause)) {}
    const QString &cause() const noexcept { return m_cause; }

private:
    QString m_cause;
};

// The German cause of a failed statement, from SQLite's code and message (see causes.h); Qt's
// own words ("Der Befehl konnte nicht ausgeführt werden") add nothing and are left out.
QString SqlCause(const QSqlError &error);

} // namespace db
