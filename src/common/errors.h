#pragma once
// The exceptions of the program. Everything the user may see carries a German text.

#include <QByteArray>
#include <QString>
#include <exception>

// The program's general error: raised by business rules and helpers that must stop an action.
class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A file could not be opened, read or written.
class IoError : public Error {
public:
    using Error::Error;
};

// An error the user has already been shown (the data module's "Fehler update"): it stops the
// action that ran into it, and no handler shows it a second time.
class ReportedError : public Error {
public:
    using Error::Error;
};

// A write that could not even begin (the file stayed locked by another instance, or cannot be
// written at all), already shown as above. Work over many records stops at the first one
// instead of waiting for the lock and telling it once per record.
class WriteLockError : public ReportedError {
public:
    using ReportedError::ReportedError;
};

// Raises the general error with that message.
[[noreturn]] void RaiseError(const QString &message);

#include <functional>

// The application's error handler: every entry point from the user interface runs its work
// through here, so that no exception travels through the event loop. A raised error is shown
// in the error box; returns false when the work failed.
bool RunGuarded(const std::function<void()> &work);
