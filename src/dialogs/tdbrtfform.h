#pragma once
// The rich-text editor: a modal word-processor window on a formatted-text field (the
// letterhead), stored as RTF. Tool bar with font, size, bold, italic, underline, alignment and
// bullets; a ruler with first-line, left and right indent markers; copying and pasting of
// character attributes; find and replace; pictures inserted from files; print; RTF and
// plain-text files opened, dropped or saved. The window is named after the field it edits; the
// field takes the text only when the user saves it ("OK", or "Ja" when asked on closing).

#include "documentwindow.h"
#include "rtfruler.h"

#include <QPointer>
#include <QTextCharFormat>
#include <QVariant>

class DbControlBinding;
class QAction;
class QFontComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QSpinBox;
class QToolBar;
class QToolButton;
class RtfTextEdit;
namespace db {
class DataSource;
class Dataset;
}

class TDBRtfForm : public DocumentWindow {
    Q_OBJECT
public:
    explicit TDBRtfForm(QWidget *parent = nullptr);
    ~TDBRtfForm() override;

    // Edits the field modally. Saved with OK: a text emptied to blanks (when the field had text
    // or the text was changed) is stored as null, and the dataset is posted (a refused post is
    // shown and the edit stays in the dataset). Closed otherwise: the field keeps its value
    // (closing with changes asks whether to save them). `what` names the field in the window's
    // title and question ("Briefkopf"); the field's name when empty.
    void exec(db::Dataset *ds, const QString &Feld, const QString &what = {});
    // Binds the editor to the field and shows its value as not modified.
    void setDb(db::Dataset *ds, const QString &Feld);
    // "int" hides the open, save and close commands, "ext" shows them.
    void setBt(const QString &bt);

    // Commands.
    void FileNew();
    void FileOpen();
    bool FileSave();
    bool FileSaveAs();
    void FilePrint();
    void FileExit();
    void InsertPicture();
    // Closing: OK saves into the field, "Abbrechen" leaves it as it was; Escape, "Beenden" and
    // the close box ask first when something changed.
    void accept() override;
    void reject() override;
    void SelectFont();
    void AttrCopy();
    void AttrPaste();
    // Loads a letterhead file (RTF or plain text) into the editor and the bound field; a file
    // of another kind, too large or unreadable is refused with a German message.
    void loadFile(const QString &fileName);
    // Sets the tool bar, ruler and status bar from the selection.
    void SelectionChange();

    // The text counts as modified while the bound dataset is editing or inserting.
    bool modified() const;
    // Something changed since the editor was opened on the field.
    bool changedSinceOpened() const;

    bool FUpdating = false;
    bool AutoFile = true;
    QMenuBar *MainMenu;
    QToolBar *ToolBar;
    RtfTextEdit *Editor;
    RtfRuler *Ruler;
    QFontComboBox *FontName;
    QSpinBox *FontSize;
    QToolButton *BoldButton, *ItalicButton, *UnderlineButton;
    QToolButton *LeftAlign, *CenterAlign, *RightAlign, *BulletsButton;
    QLabel *StatusPos, *StatusModified, *StatusInfo;
    QMenu *PopupMenu;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    QTextCursor textCursor() const override;
    void setTextCursor(const QTextCursor &cursor) override;
    QString title() const override;
    QByteArray fileContents() const override;
    void printTo(QPrinter &printer) override;
    void openDroppedFile(const QString &fileName) override;
    QString saveAsStart() const override;
    bool hasChanges() const override;

private:
    QAction *command(const QString &name, const QString &caption, const QString &hint, const QKeySequence &key,
                     const std::function<void()> &work);
    QToolButton *toolButton(const QString &name, const QString &text, const std::function<void(bool)> &work);
    void buildMenus();
    void buildToolBar();
    void unbind();
    void discardChanges(db::Dataset *ds);
    void updateStatus();
    db::Dataset *dataset() const;

    db::DataSource *DBx;
    QPointer<DbControlBinding> m_binding;
    QString m_field;
    QString m_what;           // what the window edits, for its title
    QVariant m_original;      // the field's value when the editor was opened on it
    bool m_wasEditing = false; // the dataset was editing or inserting then
    bool m_save = false;      // closed by saving
    QTextCharFormat cFont; // the attribute clipboard
};

extern TDBRtfForm *dbRtfForm;
