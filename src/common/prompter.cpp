/*
 * Holds the installed prompter in one process-wide shared pointer that starts as a SilentPrompter.
 * The silent one prints each box's caption and text to standard error and answers without waiting.
 */
#include "prompter.h"

#include "progress.h"

#include <cstdio>

namespace {
// Answers without a person: nothing is confirmed, nothing entered, no file chosen.
class SilentPrompter : public Prompter {
public:
    BoxAnswer ask(const BoxRequest &request) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(request.caption), qPrintable(request.text));
        BoxAnswer a;
        if (request.kind == BoxRequest::Kind::Builder) {
            // Builder boxes report cancelling with the Escape character as their text.
            a.result = mrCancel;
            a.text = QString(QChar(27));
        } else {
            // No if offered, else Cancel, else Ok.
            a.result = (request.buttons & mbNo) ? mrNo : (request.buttons & mbCancel) ? mrCancel : mrOk;
        }
        return a;
    }
    QString askFile(const FileRequest &) override { return {}; }
};

std::shared_ptr<Prompter> &current()
{
    static std::shared_ptr<Prompter> p = std::make_shared<SilentPrompter>();
    return p;
}
} // namespace

std::shared_ptr<Prompter> setPrompter(std::shared_ptr<Prompter> prompter)
{
    auto previous = current();
    // A null prompter installs a new silent one, so prompter() never dereferences null.
    current() = prompter ? std::move(prompter) : std::make_shared<SilentPrompter>();
    return previous;
}

Prompter &prompter()
{
    return *current();
}

QString FilterExtension(const QString &filter, int index)
{
    const QStringList parts = filter.split('|');
    // "Auftrag (*.auf)|*.auf" with index 1 takes parts[1], "*.auf", and gives "auf"; index 2 would
    // need parts[3].
    if (index < 1 || 2 * index - 1 >= parts.size())
        return {};
    const QString pattern = parts.at(2 * index - 1).section(';', 0, 0);
    return pattern.contains('.') ? pattern.section('.', 1) : QString();
}

std::unique_ptr<ProgressView> Prompter::showProgress(const QString &)
{
    // By default nothing is shown, so ReportProgress ignores the work's reports.
    return nullptr;
}
