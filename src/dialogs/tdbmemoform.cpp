/*
 * Builds the plain-text editor window on DocumentWindow and drives its modal sessions. Each exec
 * overload puts a text into mText, and run shows the window modally and reports, through changed,
 * whether the document's modified flag or Modified is set. The field and file variants loop: when
 * writeBack fails or maybeSave returns false, run is called again with fresh false, so the typed
 * text and its modified state survive. Commands made by addCommand and the HTML actions run their
 * work through RunGuarded, and m_modal decides whether loading or clearing the text counts as a
 * change.
 */
#include "tdbmemoform.h"

#include "dataset.h"
#include "dbact.h"
#include "dbcontrols.h"
#include "dialogdriver.h"
#include "errors.h"
#include "files.h"
#include "textfind.h"
#include "messages.h"
#include "paths.h"
#include "printtext.h"
#include "texts.h"
#include "windowhelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TdbMemoForm *dbMemoForm = nullptr;

namespace {
// Text files; a text not yet saved has no name.
const DocumentWindow::FileKind kTextFiles{"Textdateien, *.txt|*.txt|Alle Dateien, *.*|*.*", "txt", {}, false};
} // namespace

TdbMemoForm::TdbMemoForm(QWidget *parent) : DocumentWindow("dbMemoForm", kTextFiles, parent)
{
    setObjectName("TdbMemoForm");
    resize(720, 480);
    MainMenu1 = addMenuBar();
    ToolBar1 = addToolBar("ToolBar1");
    mText = new QPlainTextEdit(this);
    mText->setObjectName("mText");
    mText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mText->setCenterOnScroll(false);
    mText->installEventFilter(this); // the line number follows keys and clicks
    column()->addWidget(mText, 1);
    StatusBar1 = addStatusBar("StatusBar1");
    // Cursor moves made by code also reach updateLine through this signal, not only those made by
    // keys and clicks.
    connect(mText, &QPlainTextEdit::cursorPositionChanged, this, [this] { updateLine(); });
    setTextArea(mText);
    addFindDialogs();
    // The menus must exist before setWordWrap runs, because it sets the check mark of
    // mnZeilenumbruch.
    buildMenus();
    setWordWrap(true);
    updateCaption();
    updateLine();
}

QAction *TdbMemoForm::addCommand(QMenu *menu, const QString &caption, const QString &name, const QString &hint,
                                 const std::function<void()> &work, const QKeySequence &key)
{
    auto *action = menu->addAction(caption);
    action->setObjectName(name);
    if (!key.isEmpty())
        action->setShortcut(key);
    // work is captured by value, so the caller's temporary function may go away once addCommand
    // returns.
    connect(action, &QAction::triggered, this, [work] { RunGuarded(work); });
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setIconText(hint);
    }
    return action;
}

void TdbMemoForm::buildMenus()
{
    QMenu *file = MainMenu1->addMenu("&Datei");
    addCommand(file, "&Neu", "mnNeu", "Neu", [this] { mnNeuClick(); });
    addCommand(file, "&Öffnen ...", "mnOeffnen", "Öffnen", [this] { mnOeffnenClick(); });
    addCommand(file, "&Speichern", "mnSpeichern", "Speichern", [this] { mnSpeichernClick(); });
    addCommand(file, "Speichern &unter ...", "mnSpeichernUnter", {}, [this] { mnSpeichernUnterClick(); });
    addCommand(file, "&Drucken...", "mnDrucken", "Drucken", [this] { mnDruckenClick(); });
    file->addSeparator();
    // mnAbbruch is kept so that run can show it only while a modal session lasts.
    mnAbbruch = addCommand(file, "&Abbruch", "mnAbbruch", "Abbruch", [this] { mnAbbruchClick(); });
    addCommand(file, "&Schliessen", "mnSchliessen", "Schliessen", [this] { mnSchliessenClick(); });

    QMenu *edit = MainMenu1->addMenu("&Bearbeiten");
    addCommand(edit, "&Rückgängig", "mnUndo", "Rückgängig", [this] { mText->undo(); });
    addCommand(edit, "&Ausschneiden", "mnCut", "Ausschneiden", [this] { mText->cut(); }, QKeySequence("Ctrl+X"));
    addCommand(edit, "&Kopieren", "mnCopy", "Kopieren", [this] { mText->copy(); }, QKeySequence("Ctrl+C"));
    addCommand(edit, "&Einfügen", "mnPaste", "Einfügen", [this] { mText->paste(); }, QKeySequence("Ctrl+V"));
    addCommand(edit, "&Löschen", "mnDelete", "Löschen", [this] { mText->textCursor().removeSelectedText(); },
               QKeySequence("Ctrl+Del"));
    addCommand(edit, "Alles Auswä&hlen", "mnSelectAll", {}, [this] { mText->selectAll(); });

    QMenu *search = MainMenu1->addMenu("&Suchen");
    addCommand(search, "&Suchen ...", "mnSuchen", "Suchen", [this] { mnSuchenClick(); });
    mnWeitersuchen = addCommand(search, "Suche &wiederholen", "mnWeitersuchen", "Weitersuchen",
                                [this] { mnWeitersuchenClick(); }, QKeySequence(Qt::Key_F3));
    // Repeating a search is enabled only once the find dialog has been opened through
    // mnSuchenClick.
    mnWeitersuchen->setEnabled(false);
    addCommand(search, "&Ersetzen ...", "mnErsetzen", {}, [this] { mnErsetzenClick(); });

    QMenu *extras = MainMenu1->addMenu("&Extras");
    // The work is empty because wrapping follows the toggled signal below rather than triggered,
    // which lets setWordWrap set the check mark with signals blocked.
    mnZeilenumbruch = addCommand(extras, "&Zeilenumbruch", "mnZeilenumbruch", {}, [] {});
    mnZeilenumbruch->setCheckable(true);
    connect(mnZeilenumbruch, &QAction::toggled, this, [this](bool on) { setWordWrap(on); });
    addCommand(extras, "Schriftart", "mnSchriftart", {}, [this] { mnSchriftartClick(); });

    QMenu *html = MainMenu1->addMenu("&Html");
    // The tool bar holds what is used most; cutting, copying and pasting have their keys.
    const auto place = [this](const QStringList &names) {
        // Actions are looked up by the object names that addCommand gave them.
        for (const QString &name : names)
            ToolBar1->addAction(findChild<QAction *>(name));
        ToolBar1->addSeparator();
    };
    place({"mnOeffnen", "mnSpeichern", "mnDrucken"});
    place({"mnUndo"});
    place({"mnSuchen"});
    tbHtml = new QToolButton(this);
    tbHtml->setObjectName("tbHtml");
    tbHtml->setText("HTML einfügen");
    tbHtml->setToolTip("HTML einfügen");
    tbHtml->setPopupMode(QToolButton::InstantPopup);
    auto *drop = new QMenu(tbHtml);
    // The disabled heading appears only in the drop-down, not in the Html menu.
    drop->addAction("** HTML **")->setEnabled(false);
    buildHtmlActions(html);
    // buildHtmlActions must fill html first; the drop-down then shares the menu's three submenus
    // and its Link, Bild and Tags actions.
    drop->addActions(html->actions());
    tbHtml->setMenu(drop);
    ToolBar1->addWidget(tbHtml);
    ToolBar1->addSeparator();
    ToolBar1->addAction(mnAbbruch);
    ToolBar1->addAction(findChild<QAction *>("mnSchliessen"));
}

void TdbMemoForm::buildHtmlActions(QMenu *menu)
{
    const auto add = [this](QMenu *m, const QString &caption, const QString &name) {
        auto *action = m->addAction(caption);
        action->setObjectName(name);
        // The tag is worked out once per action and captured by value for its handler.
        const QString tag = HtmlActionTag(caption, name);
        connect(action, &QAction::triggered, this, [this, tag] { RunGuarded([this, tag] { htmlAction(tag); }); });
    };
    QMenu *titles = menu->addMenu("Titel");
    // Four heading actions, captioned "<H1>" to "<H4>" and named acH1 to acH4.
    for (int i = 1; i <= 4; ++i)
        add(titles, QString("<H%1>").arg(i), QString("acH%1").arg(i));
    QMenu *format = menu->addMenu("Formatierung");
    add(format, "Fett <b>", "acB");
    add(format, "Kursiv <i>", "acI");
    add(format, "Unterstrichen <u>", "acU");
    add(format, "Durchgestrichen <strike>", "acStrike");
    QMenu *control = menu->addMenu("Steuerung");
    add(control, "Absatz <p>", "acP");
    add(control, "Umbruch <br>", "acBr");
    add(control, "Linie <hr>", "acHr");
    add(control, QString::fromUtf8("Aufzählung <li>"), "acLi");
    add(menu, "Link <a>", "acA");
    add(menu, QString::fromUtf8("Bild einfügen <img>"), "acImg");
    add(menu, QString::fromUtf8("Tags löschen <x>"), "acX");
}

// ---- the calls -------------------------------------------------------------------------------

bool TdbMemoForm::changed() const
{
    // Either flag counts: the document's flag for edits not yet saved, and Modified for a save
    // made during the session.
    return mText->document()->isModified() || Modified;
}

bool TdbMemoForm::run(const QString &title, bool fresh)
{
    // A visible top-level window is closed before it is run modally again.
    if (isVisible() && !parentWidget())
        close();
    m_title = title;
    // With fresh false, both flags and the cursor are kept; the loops in editField and the file
    // exec use this when reopening with text that was not taken.
    if (fresh) {
        Modified = false;
        mText->document()->setModified(false);
        mText->moveCursor(QTextCursor::Start);
    }
    // While m_modal is set, loading a file or starting a new text marks the document modified, and
    // the Abbruch command is visible.
    m_modal = true;
    mnAbbruch->setVisible(true);
    updateCaption();
    updateLine();
    RunDialog(*this);
    m_modal = false;
    mnAbbruch->setVisible(false);
    return changed();
}

bool TdbMemoForm::writeBack(db::Dataset *ds, const QString &fieldName, DbControlBinding *binding)
{
    try {
        // A null dataset and an edit that dbAct refuses both raise an Error, which the catch below
        // turns into a message and a false result.
        if (!ds || !dbAct(ds, "edit", OnErrorRaise))
            throw Error(text("e_no_edit", "Der Datensatz kann nicht geändert werden."));
        db::Field *field = ds->fieldByName(fieldName);
        QString typed = mText->toPlainText();
        // A text made only of blanks and line breaks clears the field. Any other text goes back
        // with CR LF line breaks, reversing editField's conversion: "a\nb" is stored as "a\r\nb".
        if (typed.trimmed().isEmpty())
            field->clear();
        else
            field->setValue(typed.replace('\n', "\r\n"));
        // The bound control reloads from the field so that it shows what was stored.
        if (binding)
            binding->load();
        return true;
    } catch (const Error &e) {
        ShowError(text("e_write_back", "Der Text kann nicht in das Feld \"%1\" übernommen werden:").arg(fieldName)
                  + '\n' + e.message() + "\n\n"
                  + text("e_text_kept", "Der Text bleibt im Editor; \"Abbruch\" verwirft ihn."));
        return false;
    }
}

bool TdbMemoForm::editField(db::Dataset *ds, const QString &fieldName, const QString &text, const QString &title,
                            bool readOnly, DbControlBinding *binding)
{
    // CR LF and a lone CR both become LF, so the editor holds one kind of line break: "a\r\nb\rc"
    // becomes "a\nb\nc".
    mText->setPlainText(QString(text).replace("\r\n", "\n").replace('\r', '\n'));
    mText->setReadOnly(readOnly);
    run(title, true);
    // A read-only session never writes back, whatever happened to the flag.
    if (readOnly)
        mText->document()->setModified(false);
    // Nothing typed is lost: a text the field does not take comes back into the window.
    while (mText->document()->isModified()) {
        if (writeBack(ds, fieldName, binding))
            break;
        // Reopening with fresh false keeps the modified flag, so the next close tries the write
        // again unless Abbruch cleared the flag.
        run(title, false);
    }
    // Read-only is reset so that the next caller starts with an editable window.
    mText->setReadOnly(false);
    return changed();
}

bool TdbMemoForm::exec(QPlainTextEdit *m, const QString &Titel, bool ReadOnly)
{
    // The binding is searched for only among the memo's direct children. A memo with no binding,
    // source or dataset returns false without showing the window.
    auto *binding = m ? m->findChild<DbControlBinding *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!binding || !binding->source() || !binding->source()->dataset())
        return false;
    return editField(binding->source()->dataset(), binding->fieldName(), m->toPlainText(),
                     Titel.isEmpty() ? binding->fieldName() : Titel, ReadOnly, binding);
}

bool TdbMemoForm::exec(db::Dataset *ds, const QString &Field, const QString &Titel, bool Resul)
{
    // The field must exist in an active dataset; otherwise the result is false and the window is
    // not shown.
    const db::Field *f = ds && ds->active() ? ds->findField(Field) : nullptr;
    if (!f)
        return false;
    // Resul is passed as readOnly, and with a null binding no control is reloaded.
    return editField(ds, f->name(), f->asString(), Titel.isEmpty() ? f->name() : Titel, Resul, nullptr);
}

bool TdbMemoForm::exec(QStringList &s, const QString &Titel, bool Resul)
{
    // Lines are joined with LF, so ["a","b"] is edited as "a\nb" and split back the same way.
    QString text = s.join('\n');
    const bool result = execStr(text, Titel, Resul);
    // The list is rebuilt only when the text changed and Resul asks for it.
    if (result && Resul)
        s = text.split('\n');
    return result;
}

bool TdbMemoForm::execStr(QString &s, const QString &Titel, bool Resul)
{
    // Only CR LF is converted here, whereas editField also turns a lone CR into LF.
    mText->setPlainText(QString(s).replace("\r\n", "\n"));
    run(Titel, true);
    // s takes the text only when the document flag is set, while the return value also counts a
    // save to a file through Modified.
    if (mText->document()->isModified() && Resul)
        s = mText->toPlainText();
    return changed();
}

bool TdbMemoForm::exec(const QString &d, const QString &Titel, bool)
{
    // Cleared first, so an empty or missing file name starts the session with an empty text.
    mText->clear();
    setCurrentFile(d);
    if (!d.isEmpty() && QFileInfo::exists(d))
        loadFile(d, "e_open_file", "Datei kann nicht geladen werden!");
    run(Titel, true);
    // Nothing typed is lost: a text that was to be saved and is not comes back into the window.
    while (!maybeSave(text("q_save_file", "Daten noch speichern?")))
        run(Titel, false);
    return changed();
}

// ---- commands --------------------------------------------------------------------------------

bool TdbMemoForm::loadFile(const QString &fileName, const QString &errorKey, const QString &errorText)
{
    QFile file(fileName);
    // Opening the file only checks that it is a readable file; LoadTextFile reads the text
    // afterwards.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        ShowError(Tr("dbMemoForm." + errorKey, errorText) + "\n" + QDir::toNativeSeparators(fileName));
        return false;
    }
    file.close();
    mText->setPlainText(LoadTextFile(fileName));
    setCurrentFile(fileName);
    // Inside a modal session a loaded file counts as a change, so the caller sees it; outside one
    // the text starts unmodified.
    mText->document()->setModified(m_modal);
    updateLine();
    return true;
}

void TdbMemoForm::mnNeuClick()
{
    if (!Confirm(text("q_del_all", "Inhalt wirklich löschen?")))
        return;
    mText->clear();
    setCurrentFile({});
    // As in loadFile, a new empty text counts as a change only during a modal session.
    mText->document()->setModified(m_modal);
    updateLine();
}

void TdbMemoForm::mnOeffnenClick()
{
    const QString file = AskFile(fileRequest(FileRequest::Kind::Open, "Oeffnen", currentFile()));
    if (!file.isEmpty())
        loadFile(file, "e_open_file", "Datei kann nicht geladen werden!");
}

QByteArray TdbMemoForm::fileContents() const
{
    return mText->toPlainText().toUtf8();
}

bool TdbMemoForm::maySave()
{
    // Saving is refused while the editor is read-only, for example when a field is shown with
    // ReadOnly true.
    if (!mText->isReadOnly())
        return true;
    ShowError("Read only mode");
    return false;
}

void TdbMemoForm::documentSaved()
{
    // A save made during the session is recorded in Modified before the document flag is cleared,
    // so changed still reports it.
    if (mText->document()->isModified())
        Modified = true;
    mText->document()->setModified(false);
    updateLine();
    Msg(text("i_save_file", "Datei gespeichert"), "i");
}

bool TdbMemoForm::mnSpeichernClick()
{
    return save();
}

bool TdbMemoForm::mnSpeichernUnterClick()
{
    return saveAs();
}

void TdbMemoForm::mnDruckenClick()
{
    print();
}

void TdbMemoForm::printTo(QPrinter &printer)
{
    // The printout starts with the file name and a blank line and uses the editor's font family.
    PrintTextTo(printer, currentFile() + "\n\n" + mText->toPlainText(), {}, mText->font().family(), 0, 0);
}

void TdbMemoForm::mnAbbruchClick()
{
    // Clearing the flag lets editField's write-back loop end instead of reopening the window.
    mText->document()->setModified(false);
    reject();
}

void TdbMemoForm::mnSchliessenClick()
{
    accept();
}

void TdbMemoForm::mnSuchenClick()
{
    showFindDialog();
    // From now on F3 can repeat the search.
    mnWeitersuchen->setEnabled(true);
}

void TdbMemoForm::mnWeitersuchenClick()
{
    // A repeat uses the last search when there is one, and otherwise what the find dialog holds.
    findNext(m_lastFind.what.isEmpty() ? FindDialog->find() : m_lastFind);
}

void TdbMemoForm::mnErsetzenClick()
{
    showReplaceDialog();
}

void TdbMemoForm::mnSchriftartClick()
{
    QFontDialog dialog(mText->font(), this);
    if (RunDialog(dialog) == QDialog::Accepted)
        mText->setFont(dialog.selectedFont());
}

void TdbMemoForm::setWordWrap(bool on)
{
    mText->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    mText->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    // The action's signals are blocked so that setting the check mark does not emit toggled and
    // call setWordWrap again.
    const QSignalBlocker quiet(mnZeilenumbruch);
    mnZeilenumbruch->setChecked(on);
}

void TdbMemoForm::htmlAction(const QString &tag)
{
    // Qt reports line breaks inside a selection as U+2029, so they are turned back into LF before
    // the tags are applied.
    const QString selection = mText->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
    // An Error thrown here leaves through the RunGuarded call that started the action.
    if (tag == "a") {
        if (selection.isEmpty())
            throw Error("Nichts markiert!");
        const QString address = DlgBox("Zieladresse?", "t:Link;ed");
        // Nothing is inserted when the box returns DlgEscape().
        if (address != DlgEscape())
            mText->textCursor().insertText(HtmlLink(address, selection));
    } else if (tag == "img") {
        const QString address = DlgBox("Bildadresse eingeben:", "t:Bild;ed");
        if (address != DlgEscape())
            mText->textCursor().insertText(HtmlImage(address, selection));
    } else if (tag != "x" || !selection.isEmpty()) {
        mText->textCursor().insertText(HtmlApplyTag(tag, selection));
    }
}

// ---- window ----------------------------------------------------------------------------------

QTextCursor TdbMemoForm::textCursor() const
{
    return mText->textCursor();
}

void TdbMemoForm::setTextCursor(const QTextCursor &cursor)
{
    mText->setTextCursor(cursor);
}

QString TdbMemoForm::title() const
{
    // Without a title set by run, the caption is "Edit: " followed by the current file path
    // shortened to 70.
    return "Edit: " + (m_title.isEmpty() ? ShortPath(currentFile(), 70) : m_title);
}

void TdbMemoForm::updateCaption()
{
    setWindowTitle(title());
    updateLine();
}

void TdbMemoForm::updateLine()
{
    // blockNumber counts from 0, so the first line shows as "Line: 1".
    StatusBar1->showMessage("Line: " + QString::number(mText->textCursor().blockNumber() + 1));
}

bool TdbMemoForm::eventFilter(QObject *watched, QEvent *event)
{
    // The line is updated after key and mouse releases; every event then still goes on to
    // DocumentWindow's filter.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease)
        updateLine();
    return DocumentWindow::eventFilter(watched, event);
}

void TdbMemoForm::openDroppedFile(const QString &fileName)
{
    // A dropped file loads like an opened one, following the same modal rule for the modified
    // flag.
    loadFile(fileName, "e_open_File", "Datei kann nicht geladen werden.");
}
