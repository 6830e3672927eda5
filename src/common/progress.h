#pragma once
// Long work tells how far it has come. The work reports through ReportProgress; while a
// ProgressScope is open, the prompter shows it (the program: a progress window with
// "Abbrechen" once the work has run for about half a second). When the user stops the work,
// ReportProgress raises Cancelled, so the work gives up what it holds by unwinding: a
// transaction is rolled back, a file not yet in its place is never put there.

#include <QString>
#include <memory>

// Raised when the user stopped the work. No Error: there is nothing to tell about it.
struct Cancelled {};

// What the prompter shows of one piece of work.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // done of total; false when the user asked to stop.
    virtual bool update(qint64 done, qint64 total) = 0;
};

// Open while the work runs: reports go to the innermost open scope.
class ProgressScope {
public:
    explicit ProgressScope(const QString &text);
    ~ProgressScope();
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

private:
    friend void ReportProgress(qint64 done, qint64 total);
    std::unique_ptr<ProgressView> m_view;
    ProgressScope *m_outer;
};

// Tells the innermost open scope, if any, that done of total are done; raises Cancelled when
// the user stopped the work. Cheap enough to call for every record.
void ReportProgress(qint64 done, qint64 total);
