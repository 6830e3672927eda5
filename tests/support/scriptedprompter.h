#pragma once
// Answers message boxes, questions, input boxes and file dialogs from a script, and records
// what was asked. Installed for the lifetime of the object.

#include "prompter.h"

#include <QList>
#include <QStringList>
#include <memory>

class ScriptedPrompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter();

    // The next question is answered yes / no; the next box with OK; an input box with text.
    ScriptedPrompter &yes();
    ScriptedPrompter &yesToAll(); // "Ja, alle" of a question that offers it
    ScriptedPrompter &no();
    ScriptedPrompter &ok();
    ScriptedPrompter &cancel();
    ScriptedPrompter &type(const QString &text);
    // The file chosen (empty: the user cancels) with the filter entry selected (from 1; 0: the
    // dialog cannot tell).
    ScriptedPrompter &chooseFile(const QString &fileName, int filterIndex = 0);

    // The next piece of work shown with a progress window is stopped by the user once it has
    // done that much (of its total).
    ScriptedPrompter &stopProgressAt(qint64 done);
    // The texts of the progress windows opened so far, and the last figure each was told.
    QStringList progressShown() const;
    QList<qint64> progressDone() const;

    const QList<BoxRequest> &asked() const;
    const QList<FileRequest> &filesAsked() const;
    QStringList texts() const;          // the texts of all boxes asked so far
    int unanswered() const;             // scripted answers not used
    // Boxes asked with no answer left in the script, or answered with a button they lack.
    int unexpected() const;

private:
    class Impl;
    std::shared_ptr<Impl> m_impl;
    std::shared_ptr<Prompter> m_previous;
};
