#pragma once
// What both editor windows share, after Qt's application example: the current file and the
// title, the one way a document is written to a file (save, save as), the question about changes
// before closing (maybe-save), find and replace through the find dialogs, files dropped onto the
// text, and the print dialog. Each editor says what its file holds, how its title reads and
// what happens after a save.

#include "memofind.h"
#include "prompter.h"

#include <QDialog>

class QAbstractScrollArea;
class QMenuBar;
class QPrinter;
class QStatusBar;
class QTextCursor;
class QTextDocument;
class QToolBar;
class QVBoxLayout;

class DocumentWindow : public QDialog {
    Q_OBJECT
public:
    // What the editor's files are: the file dialogs' filter and default extension, the name of
    // a document not yet saved ("" or "Unbenannt"), and whether saving under a name that exists
    // asks first.
    struct FileKind {
        QString filter;
        QString extension;
        QString untitled;
        bool askBeforeOverwrite = false;
    };

    QString currentFile() const { return m_file; }
    // Takes the name as the current file and shows it in the title.
    void setCurrentFile(const QString &fileName);
    bool isUntitled() const { return m_file == m_kind.untitled; }

    // Saves to the current file, or asks for a name when there is none yet.
    bool save();
    // Asks for a name (and, where the editor does so, before replacing a file) and saves there.
    bool saveAs();
    // The one place a document is written: the whole file or nothing, a failure told in German
    // with the file's name and its cause. The name becomes the current file.
    bool saveFile(const QString &fileName);

    // Finds with the options of the find dialog; false (and "Nicht gefunden!") when nothing.
    bool findNext(const MemoFind &find);
    // The replace dialog's buttons: one (then the next is selected) or all.
    void replace(bool all);

    MemoFindDialog *FindDialog = nullptr, *ReplaceDialog = nullptr;

protected:
    DocumentWindow(const QString &textKey, const FileKind &kind, QWidget *parent);

    // The window's column: menu bar, tool bar, the editor and the status bar.
    QVBoxLayout *column() const { return m_column; }
    QMenuBar *addMenuBar();
    QToolBar *addToolBar(const QString &name);
    QStatusBar *addStatusBar(const QString &name);
    // The editor's text: files dropped onto it come to openDroppedFile, and find and replace
    // give it the focus back.
    void setTextArea(QAbstractScrollArea *editor);

    // The answer to the question about changes.
    enum class Changes { None, Keep, GiveUp, Stay };
    // Asks `question` when there are changes; "Abbrechen" is offered when the window can stay.
    Changes askAboutChanges(const QString &question, bool canStay);
    // Qt's maybeSave: "Ja" saves (true only when saved), "Nein" gives the changes up.
    bool maybeSave(const QString &question);

    // The find and the replace dialog, made after the window's own parts (a search for a child
    // by its name finds the window's parts first).
    void addFindDialogs();
    void showFindDialog();
    void showReplaceDialog();
    // The print dialog; printTo when it is accepted.
    void print();

    // What the editor provides.
    virtual QTextCursor textCursor() const = 0;
    virtual void setTextCursor(const QTextCursor &cursor) = 0;
    virtual QString title() const = 0;
    virtual QByteArray fileContents() const = 0;
    virtual void printTo(QPrinter &printer) = 0;
    virtual void openDroppedFile(const QString &fileName) = 0;
    // Whether saving may start (a read-only text says why not).
    virtual bool maySave() { return true; }
    virtual void documentSaved() {}
    // Where "save as" starts.
    virtual QString saveAsStart() const { return m_file; }
    virtual bool hasChanges() const;

    QString text(const char *key, const char *german) const;
    FileRequest fileRequest(FileRequest::Kind kind, const QString &caption, const QString &fileName) const;
    QTextDocument *document() const;

    MemoFind m_lastFind;

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_textKey;
    FileKind m_kind;
    QString m_file;
    QVBoxLayout *m_column;
    QAbstractScrollArea *m_textArea = nullptr; // the editor, once its drops are taken
};
