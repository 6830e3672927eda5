#pragma once
// Message, question and input boxes. Kinds: "i" information, "w" warning, "e" error, "c", "q"
// or "?" a question with yes and no, empty a plain message.

#include "prompter.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The standard message dialog; "/n" in the text breaks the line. Returns the modal result.
int ShowDlg(const QString &text, DlgType type, int buttons);
// True only for a question answered yes.
bool Msg(const QVariant &value, const QString &kind = "i");
bool MsgBox(const QVariant &value, const QString &kind = "i");
void ShowError(const QVariant &value);
bool Confirm(const QString &text);
// While one lives, ShowError gathers its texts instead of showing a box each: work over many
// records tells its refusals once, in one summary. Scopes nest; the innermost gathers.
class ErrorCollector {
public:
    ErrorCollector();
    ~ErrorCollector();
    ErrorCollector(const ErrorCollector &) = delete;
    ErrorCollector &operator=(const ErrorCollector &) = delete;
    // The texts gathered since the last take, oldest first; the list is emptied.
    QStringList take();

private:
    friend void ShowError(const QVariant &value);
    QStringList m_errors;
    ErrorCollector *m_outer;
};
// Builds a dialog from the attribute string; "ok", the inputs joined with CR LF, or the Escape
// character when the user did not confirm.
QString DlgBox(const QString &message, const QString &attributes,
               const QString &defaultText = {});
// The Escape character DlgBox answers when the user did not confirm.
QString DlgEscape();
// The application title for captions.
QString AppTitle();

// File dialogs go through the prompter as well: the chosen name, or empty when cancelled.
QString AskFile(const FileRequest &request);
// Sets the dialog's starting folder and file from a path (expanded), or from its own file name
// when the path is empty.
void PresetFileDialog(FileRequest &request, const QString &path);
