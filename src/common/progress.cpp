/*
 * Keeps a process-wide chain of open scopes, linked through m_outer, so reports reach the
 * innermost one; scopes must close in reverse order.
 */
#include "progress.h"

#include "prompter.h"

namespace {
ProgressScope *&innermost()
{
    static ProgressScope *scope = nullptr;
    return scope;
}
} // namespace

ProgressScope::ProgressScope(const QString &text) : m_view(prompter().showProgress(text)), m_outer(innermost())
{
    innermost() = this;
}

ProgressScope::~ProgressScope()
{
    innermost() = m_outer;
}

void ReportProgress(qint64 done, qint64 total)
{
    ProgressScope *scope = innermost();
    // A scope whose prompter showed nothing ignores reports.
    if (scope && scope->m_view && !scope->m_view->update(done, total))
        throw Cancelled();
}
