#pragma once
// The plain-text editor: a modal window with menu, tool bar and status bar that edits the text
// of a memo field, a string list, a string or a text file; find and replace, print, open and
// save, word wrap, font, HTML tags around the selection, a file dropped onto it.

#include "memofind.h"

#include <QDialog>
#include <QStringList>

class DbControlBinding;
class QAction;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;
class QToolButton;
namespace db {
class Dataset;
}

class TdbMemoForm : public QDialog {
    Q_OBJECT
public:
    explicit TdbMemoForm(QWidget *parent = nullptr);

    // The text of the field a data-aware memo shows; a changed text is written into the field
    // when the window closes. When it cannot be written the user is told why and the window
    // opens again with the text, until it is written or given up with "Abbruch".
    bool exec(QPlainTextEdit *m, const QString &Titel, bool ReadOnly);
    // The same for a field of a dataset; Resul makes it read-only.
    bool exec(db::Dataset *ds, const QString &Field, const QString &Titel, bool Resul);
    // A copy of the list or text; it receives the edited text when changed and Resul is true.
    bool exec(QStringList &s, const QString &Titel, bool Resul);
    bool execStr(QString &s, const QString &Titel, bool Resul);
    // A text file: loaded when it exists; a changed text is offered for saving on closing.
    bool exec(const QString &d, const QString &Titel, bool Resul);

    // Commands of the menus and tool bar.
    void mnNeuClick();
    void mnOeffnenClick();
    bool mnSpeichernClick();
    bool mnSpeichernUnterClick();
    void mnDruckenClick();
    void mnAbbruchClick();
    void mnSchliessenClick();
    void mnSuchenClick();
    void mnWeitersuchenClick();
    void mnErsetzenClick();
    void mnSchriftartClick();
    void setWordWrap(bool on);
    // Finds with the options of the find dialog; false (and "Nicht gefunden!") when nothing.
    bool findNext(const MemoFind &find);
    // The replace dialog's buttons.
    void replace(bool all);
    // An HTML action by its tag ("b", "br", "a", "x", ...).
    void htmlAction(const QString &tag);
    // Loads a file into the editor; false (and the error) when it cannot be read.
    bool loadFile(const QString &fileName, const QString &errorKey, const QString &errorText);

    bool Modified = false;    // the text was saved to a file while the window was open
    QString FileName;         // the file last opened, saved or dropped
    QPlainTextEdit *mText;
    QMenuBar *MainMenu1;
    QToolBar *ToolBar1;
    QStatusBar *StatusBar1;
    QAction *mnAbbruch, *mnWeitersuchen, *mnZeilenumbruch;
    QToolButton *tbHtml;
    MemoFindDialog *FindDialog1, *ReplaceDialog1;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildHtmlActions(QMenu *menu);
    QAction *addCommand(QMenu *menu, const QString &caption, const QString &name, const QString &hint,
                        const std::function<void()> &work, const QKeySequence &key = {});
    // Shows the window modally; fresh resets the modified state. True when the text changed.
    bool run(const QString &title, bool fresh);
    bool changed() const;
    bool writeBack(db::Dataset *ds, const QString &fieldName, DbControlBinding *binding);
    bool editField(db::Dataset *ds, const QString &fieldName, const QString &text, const QString &title,
                   bool readOnly, DbControlBinding *binding);
    bool saveTo(const QString &fileName);
    void updateCaption();
    void updateLine();
    void replaceSelection(const QString &text);

    bool m_modal = false;
    QString m_title;
    MemoFind m_lastFind;
};

extern TdbMemoForm *dbMemoForm;
