/*
 * Replaces the program's prompter while the object lives: Impl is installed in the constructor,
 * and the prompter it replaced is put back in the destructor. The public methods fill queues of
 * answers, file choices and progress stops. Impl's ask, askFileChoice and showProgress take from
 * these queues first in, first out, and record each request. A request with no answer left, or
 * whose scripted button the box lacks, counts as unexpected. Entries left in the queues are named
 * in a test failure at destruction.
 */
#include "scriptedprompter.h"

#include "progress.h"
#include "unusedanswers.h"

#include <QQueue>

class ScriptedPrompter::Impl : public Prompter {
public:
    // A queued answer: the button result and, for type(), the text; a null text means that no text
    // was scripted.
    struct Answer {
        int result = mrNone;
        QString text;
    };
    QQueue<Answer> answers;
    QQueue<FileChoice> files;
    QList<BoxRequest> asked;
    QList<FileRequest> filesAsked;
    // Counts the requests answered by a fallback instead of the script.
    int unexpected = 0;
    QQueue<qint64> progressStops;
    QStringList progressTexts;
    // One entry per progress window, at the same index as its text in progressTexts.
    QList<qint64> progressDone;

    class View : public ProgressView {
    public:
        View(Impl &impl, qsizetype index, qint64 stopAt) : m_impl(impl), m_index(index), m_stopAt(stopAt) {}
        bool update(qint64 done, qint64) override
        {
            // Keeps the last figure that the work reported for this window.
            m_impl.progressDone[m_index] = done;
            // Returning false stops the work. With stopAt 50, updates of 0 and 40 go on and 50
            // stops; -1 never stops.
            return m_stopAt < 0 || done < m_stopAt;
        }

    private:
        Impl &m_impl;
        qsizetype m_index;
        qint64 m_stopAt;
    };

    std::unique_ptr<ProgressView> showProgress(const QString &text) override
    {
        progressTexts.append(text);
        progressDone.append(0);
        // Each window takes the next queued stop, or -1 when none is left, so stops pair with
        // windows in the order they open.
        return std::make_unique<View>(*this, progressTexts.size() - 1,
                                      progressStops.isEmpty() ? -1 : progressStops.dequeue());
    }

    // Whether the box's button mask holds the button for that result; any other result, mrNone
    // included, counts as not offered.
    static bool offers(const BoxRequest &r, int result)
    {
        switch (result) {
        case mrYes: return r.buttons & mbYes;
        case mrNo: return r.buttons & mbNo;
        case mrYesToAll: return r.buttons & mbYesToAll;
        case mrOk: return r.buttons & mbOk;
        case mrCancel: return r.buttons & mbCancel;
        default: return false;
        }
    }

    BoxAnswer ask(const BoxRequest &request) override
    {
        asked.append(request);
        BoxAnswer a;
        // With the script empty, the box is cancelled and an input box gets character 27, Escape,
        // as its text.
        if (answers.isEmpty()) {
            ++unexpected;
            a.result = mrCancel;
            a.text = QString(QChar(27));
            return a;
        }
        const Answer next = answers.dequeue();
        a.result = next.result;
        // Builder boxes skip the button check; their answer is judged by whether it confirms,
        // below.
        if (request.kind != BoxRequest::Kind::Builder && !offers(request, next.result)) {
            // A button the box does not have cannot be pressed: closed with Escape instead.
            ++unexpected;
            // The fallback order is No, then Cancel, then OK: e.g. yes() for a box with OK and
            // Cancel gives mrCancel.
            a.result = (request.buttons & mbNo) ? mrNo : (request.buttons & mbCancel) ? mrCancel : mrOk;
        }
        if (request.kind == BoxRequest::Kind::Builder) {
            // OK or Yes confirms a builder box. A confirmed answer without text gives "ok", an
            // unconfirmed one character 27; type("") stores an empty, not null, text, so it gives
            // an empty text and not "ok".
            const bool confirmed = next.result == mrOk || next.result == mrYes;
            a.text = !confirmed ? QString(QChar(27)) : next.text.isNull() ? QStringLiteral("ok") : next.text;
        }
        return a;
    }

    // Only the file name is passed on; the filter index is dropped.
    QString askFile(const FileRequest &request) override { return askFileChoice(request).fileName; }

    FileChoice askFileChoice(const FileRequest &request) override
    {
        filesAsked.append(request);
        // With no file queued, a value-initialised choice is returned and counted as unexpected.
        if (files.isEmpty()) {
            ++unexpected;
            return {};
        }
        return files.dequeue();
    }
};

namespace {
QString answerName(int result, const QString &text)
{
    switch (result) {
    case mrYes: return "yes";
    case mrYesToAll: return "yesToAll";
    case mrNo: return "no";
    case mrCancel: return "cancel";
    // Any other result is named ok(), or type("...") when it carries a non-null text.
    default: return text.isNull() ? QString("ok") : "type(\"" + text + "\")";
    }
}
} // namespace

ScriptedPrompter::ScriptedPrompter() : m_impl(std::make_shared<Impl>())
{
    // The prompter that setPrompter returns is kept, to be put back by the destructor.
    m_previous = setPrompter(m_impl);
}

ScriptedPrompter::~ScriptedPrompter()
{
    // Restored before the unused check, which ends the process with qFatal outside a test
    // function.
    setPrompter(m_previous);
    QStringList unused;
    for (const Impl::Answer &a : std::as_const(m_impl->answers))
        unused.append(answerName(a.result, a.text));
    for (const FileChoice &f : std::as_const(m_impl->files))
        unused.append("chooseFile(\"" + f.fileName + "\")");
    for (qint64 done : std::as_const(m_impl->progressStops))
        unused.append("stopProgressAt(" + QString::number(done) + ")");
    failOnUnusedAnswers("ScriptedPrompter", unused);
}

ScriptedPrompter &ScriptedPrompter::stopProgressAt(qint64 done)
{
    m_impl->progressStops.enqueue(done);
    return *this;
}

QStringList ScriptedPrompter::progressShown() const
{
    return m_impl->progressTexts;
}

QList<qint64> ScriptedPrompter::progressDone() const
{
    return m_impl->progressDone;
}

ScriptedPrompter &ScriptedPrompter::yes()
{
    m_impl->answers.enqueue({mrYes, {}});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::yesToAll()
{
    m_impl->answers.enqueue({mrYesToAll, {}});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::no()
{
    m_impl->answers.enqueue({mrNo, {}});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::ok()
{
    m_impl->answers.enqueue({mrOk, {}});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::cancel()
{
    m_impl->answers.enqueue({mrCancel, {}});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::type(const QString &text)
{
    // A null text becomes an empty one, so an empty typed answer stays apart from ok() in ask and
    // in the unused list.
    m_impl->answers.enqueue({mrOk, text.isNull() ? QString("") : text});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::chooseFile(const QString &fileName, int filterIndex)
{
    m_impl->files.enqueue({fileName, filterIndex});
    return *this;
}

const QList<BoxRequest> &ScriptedPrompter::asked() const
{
    return m_impl->asked;
}

const QList<FileRequest> &ScriptedPrompter::filesAsked() const
{
    return m_impl->filesAsked;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const BoxRequest &r : m_impl->asked)
        out.append(r.text);
    return out;
}

int ScriptedPrompter::unanswered() const
{
    // Progress stops left over are not counted here, though the destructor reports them.
    return int(m_impl->answers.size() + m_impl->files.size());
}

int ScriptedPrompter::unexpected() const
{
    return m_impl->unexpected;
}
