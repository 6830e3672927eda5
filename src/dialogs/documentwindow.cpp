/*
 * Base for the editor windows: it builds the window's column of bars, keeps the current file and
 * title, and funnels every save through saveFile. It also asks about unsaved changes and drives
 * the find and replace dialogs against the subclass's text cursor. Files dropped onto the editor's
 * viewport reach openDroppedFile. Subclasses supply the cursor, title, file bytes, printing and
 * drop handling through the pure virtuals. setTextArea must be called for drops on the text and
 * for focus after replace. addFindDialogs must be called before showFindDialog, showReplaceDialog
 * or replace touch the dialog pointers.
 */
#include "documentwindow.h"

#include "dialogdriver.h"
#include "errors.h"
#include "files.h"
#include "messages.h"
#include "textfind.h"
#include "texts.h"
#include "windowhelpers.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

// m_file starts as kind.untitled, so isUntitled holds until setCurrentFile gives another name.
// Zero margins and spacing let the bars and the editor meet edge to edge.
DocumentWindow::DocumentWindow(const QString &textKey, const FileKind &kind, QWidget *parent)
    : QDialog(parent), m_textKey(textKey), m_kind(kind), m_file(kind.untitled)
{
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

void DocumentWindow::addFindDialogs()
{
    FindDialog = new MemoFindDialog(false, this);
    ReplaceDialog = new MemoFindDialog(true, this);
    // The find dialog's button searches with its own options, and the replace dialog's with its
    // own. Every handler runs inside RunGuarded.
    connect(FindDialog, &MemoFindDialog::findNext, this, [this] { RunGuarded([this] { findNext(FindDialog->find()); }); });
    connect(ReplaceDialog, &MemoFindDialog::findNext, this,
            [this] { RunGuarded([this] { findNext(ReplaceDialog->find()); }); });
    connect(ReplaceDialog, &MemoFindDialog::replaceOne, this, [this] { RunGuarded([this] { replace(false); }); });
    connect(ReplaceDialog, &MemoFindDialog::replaceAll, this, [this] { RunGuarded([this] { replace(true); }); });
}

QString DocumentWindow::text(const char *key, const char *german) const
{
    // With textKey "Editor" and key "e_save" the lookup key is "Editor.e_save", and the German
    // text goes along as the second argument to Tr.
    return Tr(m_textKey + '.' + QLatin1String(key), QString::fromUtf8(german));
}

QTextDocument *DocumentWindow::document() const
{
    // Depends on the subclass's textCursor being attached to a document; hasChanges and the
    // default overwrite checks go through this.
    return textCursor().document();
}

// ---- the window's parts ------------------------------------------------------------------

QMenuBar *DocumentWindow::addMenuBar()
{
    auto *bar = new QMenuBar(this);
    // setMenuBar places the bar above all other items of the column, whatever the order of the add
    // calls.
    m_column->setMenuBar(bar);
    return bar;
}

QToolBar *DocumentWindow::addToolBar(const QString &name)
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Tool bars and status bars stack in the order the add calls are made.
    m_column->addWidget(bar);
    return bar;
}

QStatusBar *DocumentWindow::addStatusBar(const QString &name)
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(name);
    bar->setSizeGripEnabled(false);
    m_column->addWidget(bar);
    return bar;
}

// ---- file and title ----------------------------------------------------------------------

void DocumentWindow::setCurrentFile(const QString &fileName)
{
    m_file = fileName;
    setWindowTitle(title());
}

FileRequest DocumentWindow::fileRequest(FileRequest::Kind kind, const QString &caption, const QString &fileName) const
{
    FileRequest r;
    r.kind = kind;
    r.caption = caption;
    r.filter = m_kind.filter;
    r.defaultExtension = m_kind.extension;
    r.fileName = fileName;
    return r;
}

bool DocumentWindow::save()
{
    if (!maySave())
        return false;
    // An untitled document goes to saveAs, which checks maySave a second time.
    return isUntitled() ? saveAs() : saveFile(m_file);
}

bool DocumentWindow::saveAs()
{
    if (!maySave())
        return false;
    const QString file = AskFile(fileRequest(FileRequest::Kind::Save, "Speichern unter", saveAsStart()));
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty())
        return false;
    // Only "Ja" continues; "Nein" and "Abbrechen" both abort the save.
    if (m_kind.askBeforeOverwrite && QFileInfo::exists(file)
        && ShowDlg(text("q_overwrite", "Ueberschreiben %1").arg(QDir::toNativeSeparators(file)), DlgType::Confirmation,
                   mbYes | mbNo | mbCancel)
               != mrYes)
        return false;
    return saveFile(file);
}

bool DocumentWindow::saveFile(const QString &fileName)
{
    try {
        // The message template keeps %1 and %2 for WriteFileAtomically to fill. Only IoError is
        // caught here; anything else propagates.
        WriteFileAtomically(fileName, fileContents(), text("e_save", "Fehler beim Speichern") + "\n%1: %2");
    } catch (const IoError &e) {
        ShowError(e.message());
        return false;
    }
    // The name and documentSaved change only after a write that did not throw.
    setCurrentFile(fileName);
    documentSaved();
    return true;
}

bool DocumentWindow::hasChanges() const
{
    return document()->isModified();
}

DocumentWindow::Changes DocumentWindow::askAboutChanges(const QString &question, bool canStay)
{
    if (!hasChanges())
        return Changes::None;
    // "Abbrechen" is offered only when canStay.
    const int answer = ShowDlg(question, DlgType::Confirmation, mbYes | mbNo | (canStay ? mbCancel : 0));
    if (answer == mrYes)
        return Changes::Keep;
    // Without canStay, any answer other than "Ja" counts as giving up; with it, an answer that is
    // neither "Ja" nor "Nein" means Stay.
    return answer == mrNo || !canStay ? Changes::GiveUp : Changes::Stay;
}

bool DocumentWindow::maybeSave(const QString &question)
{
    // Called with canStay false, so Stay never comes back. None and GiveUp return true so the
    // caller may go on closing.
    if (askAboutChanges(question, false) != Changes::Keep)
        return true;
    bool saved = false;
    // saved stays false when the guarded call does not finish.
    RunGuarded([this, &saved] { saved = save(); });
    return saved;
}

// ---- find and replace --------------------------------------------------------------------

void DocumentWindow::showFindDialog()
{
    // A selection prefills the search text; Qt's selectedText puts U+2029 where the selection
    // spans paragraphs.
    if (textCursor().hasSelection())
        FindDialog->setFindText(textCursor().selectedText());
    FindDialog->show();
    FindDialog->raise();
}

void DocumentWindow::showReplaceDialog()
{
    ReplaceDialog->show();
    ReplaceDialog->raise();
}

bool DocumentWindow::findNext(const MemoFind &find)
{
    // Remembered even when nothing is found.
    m_lastFind = find;
    QTextCursor c = textCursor();
    // The search works on a copy of the cursor, and the editor's cursor moves only on Found. An
    // outcome that is neither Found nor NotFound returns false without a message.
    const FindOutcome found = FindAndSelect(c, find);
    if (found == FindOutcome::NotFound)
        ShowError(text("e_not_found", "Nicht gefunden!") + " (" + find.what + ")");
    if (found != FindOutcome::Found)
        return false;
    setTextCursor(c);
    return true;
}

void DocumentWindow::replace(bool all)
{
    const MemoFind find = ReplaceDialog->find();
    m_lastFind = find;
    QTextCursor c = textCursor();
    if (all) {
        ReplaceAll(c, find, ReplaceDialog->replacement());
        // After replacing all, the cursor is set and focus goes back to the editor.
        setTextCursor(c);
    } else {
        const FindOutcome found = ReplaceAndFindNext(c, find, ReplaceDialog->replacement());
        setTextCursor(c); // a replaced text stays selected when nothing follows
        if (found == FindOutcome::NotFound)
            ShowError(text("e_not_found", "Nicht gefunden!") + " (" + find.what + ")");
        // After a single replace, focus returns to the text only when a next match was found.
        if (found != FindOutcome::Found)
            return;
    }
    if (m_textArea)
        m_textArea->setFocus();
}

// ---- print and dropped files -------------------------------------------------------------

void DocumentWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // printTo runs only when the print dialog is accepted.
    if (RunDialog(dialog) == QDialog::Accepted)
        printTo(printer);
}

void DocumentWindow::setTextArea(QAbstractScrollArea *editor)
{
    m_textArea = editor;
    // The filter goes on the viewport because a scroll area's drag and drop events arrive there.
    // Accepting drops on the window lets dragEnterEvent and dropEvent handle drops outside the
    // text.
    editor->viewport()->installEventFilter(this);
    setAcceptDrops(true);
}

bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    const bool onText = m_textArea && watched == m_textArea->viewport();
    if (onText && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // QDragEnterEvent derives from QDragMoveEvent, so this cast holds for both event types.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!DroppedLocalFile(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (onText && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!DroppedLocalFile(drop->mimeData()).isEmpty()) {
            // Only drags that carry a local file are taken from the editor; anything else, such as
            // dragged text, falls through to its own handling.
            dropEvent(drop);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DocumentWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DroppedLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void DocumentWindow::dropEvent(QDropEvent *event)
{
    const QString file = DroppedLocalFile(event->mimeData());
    if (file.isEmpty())
        return;
    // A drop without a local file is left unaccepted.
    event->acceptProposedAction();
    openDroppedFile(file);
}
