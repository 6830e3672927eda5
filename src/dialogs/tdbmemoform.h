#pragma once
// The plain-text editor: a modal window with menu, tool bar and status bar that edits the text
// of a memo field, a string list, a string or a text file; find and replace, print, open and
// save, word wrap, font, HTML tags around the selection, a file dropped onto it.

#include "documentwindow.h"

#include <QStringList>

class DbControlBinding;
class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;
class QToolButton;
namespace db {
class Dataset;
}

class TdbMemoForm : public DocumentWindow {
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
    // A text file: loaded when it exists; a changed text is offered for saving on closing, and
    // when it is not saved after all (the write failed, no name was chosen) the window opens
    // again with the text.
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
    // An HTML action by its tag ("b", "br", "a", "x", ...).
    void htmlAction(const QString &tag);
    // Loads a file into the editor; false (and the error) when it cannot be read.
    bool loadFile(const QString &fileName, const QString &errorKey, const QString &errorText);

    bool Modified = false;    // the text was saved to a file while the window was open
    QPlainTextEdit *mText;
    QMenuBar *MainMenu1;
    QToolBar *ToolBar1;
    QStatusBar *StatusBar1;
    QAction *mnAbbruch, *mnWeitersuchen, *mnZeilenumbruch;
    QToolButton *tbHtml;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QTextCursor textCursor() const override;
    void setTextCursor(const QTextCursor &cursor) override;
    QString title() const override;
    QByteArray fileContents() const override;
    void printTo(QPrinter &printer) override;
    void openDroppedFile(const QString &fileName) override;
    bool maySave() override;
    void documentSaved() override;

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
    void updateCaption();
    void updateLine();

    bool m_modal = false;
    QString m_title;
};

extern TdbMemoForm *dbMemoForm;
