#pragma once
// The one place through which every message box, question, input box and file dialog asks the
// user. The program installs a prompter that shows real windows; tests install one that answers
// from a script and records what was asked.

#include <QString>
#include <QStringList>
#include <memory>

enum class DlgType { Warning, Error, Information, Confirmation, Custom };

// Modal results, numbered as stored answers and callers expect them.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                   mrYes = 6, mrNo = 7, mrYesToAll = 10 };

// Button sets of the standard message dialog.
enum MsgButton { mbOk = 1, mbCancel = 2, mbYes = 4, mbNo = 8, mbYesToAll = 16 };

struct BoxRequest {
    enum class Kind {
        Standard, // the toolkit's standard message dialog
        System,   // the operating system's message box
        Builder,  // a dialog built from an attribute string (DlgBox)
    };
    Kind kind = Kind::Standard;
    QString text;    // the message
    QString caption; // the window caption
    DlgType type = DlgType::Information;
    int buttons = mbOk;
    QString attributes;  // Builder only
    QString defaultText; // Builder only
};

struct BoxAnswer {
    int result = mrNone; // the modal result of the button pressed
    QString text;        // Builder: "ok", the inputs joined with CR LF, or the Escape character
};

struct FileRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString caption;
    QString fileName; // starting folder and file
    QString filter;   // "Auftrag (*.auf)|*.auf"
    QString defaultExtension;
};

// A chosen file and the entry of the request's filter that was selected, counted from 1 (0 when
// the prompter cannot tell).
struct FileChoice {
    QString fileName;
    int filterIndex = 0;
};

class ProgressView;

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual BoxAnswer ask(const BoxRequest &request) = 0;
    // The chosen file or folder, or an empty text when the user cancelled.
    virtual QString askFile(const FileRequest &request) = 0;
    // The same, with the filter entry that was selected.
    virtual FileChoice askFileChoice(const FileRequest &request) { return {askFile(request), 0}; }
    // How far a long piece of work has come, shown with a way to stop it (progress.h); none
    // when nothing is shown.
    virtual std::unique_ptr<ProgressView> showProgress(const QString &text);
};

// The extension of the index-th (from 1) entry of a "name|patterns|..." file filter: its first
// pattern, after the first "."; empty when there is no such entry.
QString FilterExtension(const QString &filter, int index);

// Installs the prompter (returns the previous one); without one, every box is answered as if
// closed with its cancelling button and its text goes to the standard error stream.
std::shared_ptr<Prompter> setPrompter(std::shared_ptr<Prompter> prompter);
Prompter &prompter();
