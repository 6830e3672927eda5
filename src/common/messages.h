#pragma once
// Message, question and input boxes. Kinds: "i" information, "w" warning, "e" error, "c", "q"
// or "?" a question with yes and no, empty a plain message.

#include "prompter.h"

#include <QString>
#include <QVariant>

// The standard message dialog; "/n" in the text breaks the line. Returns the modal result.
int ShowDlg(const QString &text, DlgType type, int buttons);
// True only for a question answered yes.
bool Msg(const QVariant &value, const QString &kind = "i");
bool MsgBox(const QVariant &value, const QString &kind = "i");
void ShowError(const QVariant &value);
bool Confirm(const QString &text);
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
