/*
 * A modal rich-text editor window that edits one field of a dataset through a binding between the
 * editor and a DataSource. The constructor lays out the ruler, editor, OK/Abbrechen buttons and
 * status bar, then builds the menus and the tool bar and wires the editor's signals to
 * SelectionChange and updateStatus. exec binds the field with setDb and records the field's value
 * and the dataset's editing state. It then runs the dialog and afterwards either discards the
 * changes or stores the binding, nulls a blanked field and posts. The FUpdating flag is shared by
 * the tool bar widgets and SelectionChange, so that widgets set from the cursor's format do not
 * write that format back into the editor.
 */
#include "tdbrtfform.h"

#include "dataset.h"
#include "datasource.h"
#include "dbact.h"
#include "dbcontrols.h"
#include "dialogdriver.h"
#include "errors.h"
#include "folders.h"
#include "messages.h"
#include "rtfeditactions.h"
#include "rtfreader.h"
#include "rtftextedit.h"
#include "rtfwriter.h"
#include "texts.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QPrinter>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Starts null; nothing in this file assigns it.
TDBRtfForm *dbRtfForm = nullptr;

namespace {
// Given to setCurrentFile by the constructor, exec and FileNew, and to kLetterheadFiles as the
// untitled name.
const QString kUntitled = QStringLiteral("Unbenannt");
// RTF and plain-text files; a file is replaced only when the user says so.
const DocumentWindow::FileKind kLetterheadFiles{"Rich Text Files (*.rtf)|*.rtf|Text Files (*.txt)|*.txt", "rtf",
                                                kUntitled, true};
} // namespace

// DBx is parented to the window, so Qt deletes it with the window; it has no dataset until setDb
// gives it one.
TDBRtfForm::TDBRtfForm(QWidget *parent)
    : DocumentWindow("dbRtfForm", kLetterheadFiles, parent), DBx(new db::DataSource(nullptr, this))
{
    setObjectName("TDBRtfForm");
    resize(1010, 560); // the whole tool bar in view
    QVBoxLayout *layout = column();
    MainMenu = addMenuBar();
    ToolBar = addToolBar("ToolBar");
    Ruler = new RtfRuler(this);
    layout->addWidget(Ruler);

    Editor = new RtfTextEdit(this);
    Editor->setObjectName("Editor");
    // The document's default font is set as well, because SelectionChange falls back to it when a
    // character format carries no size or family.
    Editor->setFont(rtfedit::defaultFont());
    Editor->document()->setDefaultFont(rtfedit::defaultFont());
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab inserts a tab character into the text instead of moving focus to the next widget.
    Editor->setTabChangesFocus(false);
    // With a custom policy QTextEdit emits customContextMenuRequested instead of showing its own
    // menu, and the connection below shows PopupMenu.
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Editor, 1);
    setTextArea(Editor);

    // Saving into the field is a step of its own; closing otherwise leaves the field as it was.
    auto *buttons = new QDialogButtonBox(this);
    buttons->setObjectName("Buttons");
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName("btOk");
    ok->setText("OK");
    ok->setToolTip(text("h_ok", "Den Text übernehmen und das Fenster schließen"));
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("btCancel");
    cancel->setText("Abbrechen");
    cancel->setToolTip(text("h_cancel", "Das Fenster schließen, ohne den Text zu übernehmen"));
    // The editor takes Return for its paragraphs: no button is pressed by it.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->setContentsMargins(6, 4, 6, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    // "Abbrechen" is the answer itself: nothing to ask.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        // QDialog::reject is called directly, bypassing this class's reject, which would ask about
        // changes; m_save false makes exec discard them.
        m_save = false;
        QDialog::reject();
    });
    layout->addWidget(buttons);

    QStatusBar *status = addStatusBar("StatusBar");
    StatusPos = new QLabel(status);
    StatusModified = new QLabel(status);
    StatusInfo = new QLabel(status);
    const QList<QPair<QLabel *, int>> panels{{StatusPos, 120}, {StatusModified, 60}, {StatusInfo, 50}};
    for (const auto &[label, width] : panels) {
        label->setFixedWidth(width);
        status->addWidget(label);
    }
    StatusPos->setObjectName("StatusPos");
    StatusModified->setObjectName("StatusModified");

    addFindDialogs();
    // buildMenus must run before buildToolBar: the tool bar looks its actions up by object name,
    // and only command() creates them.
    buildMenus();
    buildToolBar();
    // Cursor moves, selection changes and format changes all resync the tool bar, ruler and status
    // bar.
    connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::selectionChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::textChanged, this, [this] { updateStatus(); });
    connect(Editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(Editor->viewport()->mapToGlobal(at)); });
    connect(DBx, &db::DataSource::stateChanged, this, [this] { updateStatus(); });
    // After the dropped indents are applied, SelectionChange reads them back so the ruler shows
    // what the paragraph actually got.
    connect(Ruler, &RtfRuler::indentsDropped, this, [this](const RulerIndents &indents) {
        RunGuarded([&] {
            rtfedit::setIndents(*Editor, indents);
            SelectionChange();
        });
    });
    setCurrentFile(kUntitled);
    SelectionChange();
}

TDBRtfForm::~TDBRtfForm()
{
    // Runs in the destructor body, so the binding is removed while Editor and DBx still exist; Qt
    // deletes the child widgets only afterwards.
    unbind();
}

// The action belongs to the window. Adding it to the window keeps its shortcut working even when
// it sits only in the popup menu or is hidden from the tool bar. A non-empty hint also becomes the
// tool bar label through the icon text.
QAction *TDBRtfForm::command(const QString &name, const QString &caption, const QString &hint,
                             const QKeySequence &key, const std::function<void()> &work)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(key);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
        action->setIconText(hint);
    }
    // work is captured by value because the reference parameter would dangle once command returns.
    connect(action, &QAction::triggered, this, [work] { RunGuarded(work); });
    addAction(action);
    return action;
}

void TDBRtfForm::buildMenus()
{
    QMenu *file = MainMenu->addMenu("&Datei");
    file->addAction(command("mnNeu", "&Neu", "Neu", QKeySequence("Ctrl+N"), [this] { FileNew(); }));
    file->addAction(command("mnOeffnen", "&Öffnen...", "Öffnen", QKeySequence("Ctrl+O"), [this] { FileOpen(); }));
    file->addAction(command("mnSpeichern", "&Speichern", "Speichern", QKeySequence("Ctrl+S"), [this] { FileSave(); }));
    file->addAction(command("mnSpeichernAls", "Speichern &als...", "Speichern unter", {}, [this] { FileSaveAs(); }));
    file->addAction(command("mnDrucken", "&Drucken", "Drucken", QKeySequence("Ctrl+P"), [this] { FilePrint(); }));
    file->addSeparator();
    file->addAction(command("mnBeenden", "Be&enden", "Schliessen", QKeySequence("Alt+X"), [this] { FileExit(); }));

    // These actions are created once and added both to the Bearbeiten menu and to PopupMenu.
    // Enabling cut and copy in SelectionChange therefore affects both places.
    QAction *cut = command("mnAusschneiden", "&Ausschneiden", "Ausschneiden", QKeySequence("Ctrl+X"), [this] { Editor->cut(); });
    QAction *copy = command("mnKopieren", "&Kopieren", "Kopieren", QKeySequence("Ctrl+C"), [this] { Editor->copy(); });
    QAction *paste = command("mnEinfuegen", "&Einfügen", "Einfügen", QKeySequence("Ctrl+V"), [this] { Editor->paste(); });
    QAction *find = command("mnSuchen", "Su&chen...", {}, QKeySequence("Ctrl+F"), [this] { showFindDialog(); });
    QAction *replace = command("mnErsetzen", "Erset&zen...", {}, {}, [this] { showReplaceDialog(); });
    QAction *font = command("mnSchriftart", "Schriftart", "Font", {}, [this] { SelectFont(); });
    QAction *picture = command("mnBild", "&Bild einfügen...", "Bild einfügen", {}, [this] { InsertPicture(); });
    // A shorter label, since buildToolBar shows this action on the tool bar.
    picture->setIconText("Bild");
    QMenu *edit = MainMenu->addMenu("&Bearbeiten");
    edit->addAction(command("mnRueckgaengig", "&Rückgängig", "Rückgängig", QKeySequence("Ctrl+Z"), [this] { Editor->undo(); }));
    edit->addAction(command("mnAllesMarkieren", "Alles &markieren", "Alles markieren", QKeySequence("Ctrl+A"),
                            [this] { Editor->selectAll(); }));
    edit->addSeparator();
    edit->addActions({find, replace, font});
    edit->addSeparator();
    edit->addActions({cut, copy, paste});
    edit->addSeparator();
    edit->addAction(picture);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    PopupMenu->addActions({find, replace});
    PopupMenu->addSeparator();
    PopupMenu->addActions({cut, copy, paste});
    PopupMenu->addAction(picture);
    PopupMenu->addSeparator();
    PopupMenu->addAction(font);
    PopupMenu->addAction(command("mnAttrCopy", "Attr. Copy", {}, {}, [this] { AttrCopy(); }));
    PopupMenu->addAction(command("mnAttrPaste", "Attr. Paste", {}, {}, [this] { AttrPaste(); }));
}

// The button is checkable, and toggled fires for programmatic setChecked as well. The FUpdating
// check keeps SelectionChange's own updates from reapplying styles. After the work runs,
// SelectionChange resyncs every button with what the editor really holds.
QToolButton *TDBRtfForm::toolButton(const QString &name, const QString &text, const std::function<void(bool)> &work)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(text);
    b->setStatusTip(text);
    b->setCheckable(true);
    connect(b, &QToolButton::toggled, this, [this, work](bool on) {
        if (FUpdating)
            return;
        RunGuarded([&] { work(on); });
        Editor->setFocus();
        SelectionChange();
    });
    ToolBar->addWidget(b);
    return b;
}

void TDBRtfForm::buildToolBar()
{
    for (const char *name : {"mnNeu", "mnOeffnen", "mnSpeichern", "mnDrucken"})
        ToolBar->addAction(findChild<QAction *>(name));
    ToolBar->addSeparator();
    FontName = new QFontComboBox(this);
    FontName->setObjectName("FontName");
    FontName->setToolTip("Font");
    FontName->setStatusTip("Font");
    FontName->setMaximumWidth(150);
    // Skipped while FUpdating is set, so SelectionChange showing the cursor's font does not
    // reformat the text.
    connect(FontName, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        if (FUpdating)
            return;
        rtfedit::setFontFamily(*Editor, f.family());
        Editor->setFocus();
    });
    ToolBar->addWidget(FontName);
    FontSize = new QSpinBox(this);
    FontSize->setObjectName("FontSize");
    FontSize->setToolTip("Size");
    FontSize->setStatusTip("Size");
    // A size outside 6 to 48 set by SelectionChange is clamped by the spin box: text at 72 pt
    // shows 48, and FUpdating keeps that clamped value from being applied.
    FontSize->setRange(6, 48);
    FontSize->setValue(10);
    FontSize->setFixedWidth(52);
    connect(FontSize, &QSpinBox::valueChanged, this, [this](int size) {
        if (!FUpdating)
            rtfedit::setFontSize(*Editor, size);
    });
    ToolBar->addWidget(FontSize);
    ToolBar->addSeparator();
    BoldButton = toolButton("BoldButton", "Fett", [this](bool on) { rtfedit::setStyle(*Editor, rtfedit::Bold, on); });
    ItalicButton = toolButton("ItalicButton", "Kursiv", [this](bool on) { rtfedit::setStyle(*Editor, rtfedit::Italic, on); });
    UnderlineButton = toolButton("UnderlineButton", "Unterstrichen",
                                 [this](bool on) { rtfedit::setStyle(*Editor, rtfedit::Underline, on); });
    ToolBar->addSeparator();
    // A QButtonGroup is exclusive by default, so checking one alignment unchecks the others. Their
    // toggled(false) calls do nothing because the lambda acts only when on is true.
    auto *group = new QButtonGroup(this);
    const auto align = [this, group](const char *name, const char *text, int number) {
        QToolButton *b = toolButton(name, text, [this, number](bool on) {
            if (on)
                rtfedit::setAlignment(*Editor, number);
        });
        group->addButton(b);
        return b;
    };
    // The numbers match SelectionChange: 0 checks LeftAlign, 1 RightAlign and 2 CenterAlign.
    LeftAlign = align("LeftAlign", "Links", 0);
    CenterAlign = align("CenterAlign", "Zentriert", 2);
    RightAlign = align("RightAlign", "Rechts", 1);
    ToolBar->addSeparator();
    BulletsButton = toolButton("BulletsButton", "Aufzählung", [this](bool on) { rtfedit::setBullets(*Editor, on); });
    ToolBar->addSeparator();
    ToolBar->addAction(findChild<QAction *>("mnBild"));
    ToolBar->addSeparator();
    ToolBar->addAction(findChild<QAction *>("mnBeenden"));
}

// ---- binding and the modal call ----------------------------------------------------------

db::Dataset *TDBRtfForm::dataset() const
{
    // Null while no binding exists, even if DBx still holds a dataset; the file commands touch the
    // dataset only while the editor is bound.
    return m_binding ? DBx->dataset() : nullptr;
}

void TDBRtfForm::unbind()
{
    // The QPointer turns null if the binding was destroyed elsewhere, and deleting null does
    // nothing.
    delete m_binding.data();
    m_binding = nullptr;
    DBx->setDataset(nullptr);
}

void TDBRtfForm::setDb(db::Dataset *ds, const QString &Feld)
{
    QTextCursor c = Editor->textCursor();
    c.clearSelection();
    Editor->setTextCursor(c);
    // The previous binding goes first, so only one binding ever targets the editor.
    unbind();
    DBx->setDataset(ds);
    m_field = Feld;
    if (ds)
        m_binding = BindDbControl(Editor, DBx, Feld);
    // Whatever the binding put into the document counts as unmodified, so loading the field is not
    // taken for an edit.
    Editor->document()->setModified(false);
    updateStatus();
}

void TDBRtfForm::setBt(const QString &bt)
{
    // Any value other than "int" shows the commands.
    const bool show = bt != "int";
    for (const char *name : {"mnOeffnen", "mnSpeichern", "mnSpeichernAls", "mnBeenden", "mnNeu"})
        findChild<QAction *>(name)->setVisible(show);
}

void TDBRtfForm::exec(db::Dataset *ds, const QString &Feld, const QString &what)
{
    // Without an active dataset that has the field, the window is not shown at all.
    if (!ds || !ds->active() || !ds->findField(Feld))
        return;
    setDb(ds, Feld);
    m_what = what.isEmpty() ? Feld : what;
    // Snapshot used by changedSinceOpened and discardChanges; m_wasEditing decides whether a
    // discard cancels or only restores the field.
    m_original = ds->fieldByName(Feld)->value();
    m_wasEditing = ds->isEditing();
    m_save = false;
    setCurrentFile(kUntitled);
    // Read after setDb has loaded the field into the editor.
    const bool hadText = !Editor->document()->isEmpty();
    AutoFile = true;
    // Hidden for the modal run; setBt("ext") at every exit makes it visible again.
    findChild<QAction *>("mnSpeichern")->setVisible(false);
    // showEvent sets FUpdating back to false once the window appears; setting it here keeps the
    // widgets quiet until then.
    FUpdating = true;
    RunDialog(*this);
    FUpdating = false;
    if (!m_save) {
        discardChanges(ds);
        m_what.clear();
        setBt("ext");
        return;
    }
    m_what.clear();
    // Computed before unbind, because unbind drops the binding that this reads.
    const bool changed = Editor->document()->isModified() || (m_binding && m_binding->modified());
    const bool blank = rtfedit::isBlank(Editor->toPlainText());
    if (m_binding && m_binding->modified())
        RunGuarded([this] { m_binding->store(); });
    // The binding is gone before the field is cleared or posted.
    unbind();
    // A letterhead emptied to blanks leaves no formatting behind: the field becomes null.
    if (blank && (hadText || changed) && dbAct(ds, "edit", OnErrorShow))
        ds->fieldByName(Feld)->clear();
    // A refused post is shown; the edit stays in the dataset, so nothing typed is lost.
    dbAct(ds, "post", OnErrorShow);
    setBt("ext");
}

bool TDBRtfForm::changedSinceOpened() const
{
    // Either editor flag counts, and so does the field's own value differing from the snapshot,
    // even after the binding is gone.
    if (Editor->document()->isModified() || (m_binding && m_binding->modified()))
        return true;
    const db::Dataset *ds = dataset();
    // An inactive dataset or a missing field reports no change.
    return ds && ds->active() && ds->findField(m_field) && ds->findField(m_field)->value() != m_original;
}

void TDBRtfForm::discardChanges(db::Dataset *ds)
{
    // Unbinding first means nothing the editor still holds reaches the field.
    unbind(); // stores nothing
    if (!ds->isEditing())
        return;
    // The dataset was not editing when the window opened, so any edit state came from this window
    // and the whole edit is cancelled.
    if (!m_wasEditing) {
        dbAct(ds, "cancel", OnErrorShow);
        return;
    }
    // Edits the caller began before stay; only this field goes back.
    if (db::Field *f = ds->fieldByName(m_field); f->value() != m_original)
        f->setValue(m_original);
}

void TDBRtfForm::accept()
{
    // Set before QDialog::accept so exec sees it once RunDialog returns.
    m_save = true;
    QDialog::accept();
}

bool TDBRtfForm::hasChanges() const
{
    // m_what is non-empty only during exec, so outside a modal run no changes are reported.
    return !m_what.isEmpty() && changedSinceOpened();
}

void TDBRtfForm::reject()
{
    // Keep saves through accept and Stay leaves the window open. None and GiveUp close without
    // saving; the question names m_what.
    switch (askAboutChanges(text("q_save", "Änderungen am %1 übernehmen?").arg(m_what), true)) {
    case Changes::Keep:
        accept();
        return;
    case Changes::Stay:
        return;
    case Changes::None:
    case Changes::GiveUp:
        break;
    }
    m_save = false;
    QDialog::reject();
}

// ---- files -------------------------------------------------------------------------------

QString TDBRtfForm::title() const
{
    // Named after what it edits; a file it was loaded from or saved to in brackets.
    const QString file = QFileInfo(currentFile()).fileName();
    // Example: m_what "Briefkopf" with file "kopf.rtf" gives "Briefkopf (kopf.rtf) - " followed by
    // AppTitle(). While untitled it gives "Briefkopf - …". Without m_what only the file name is
    // used.
    QString title = file;
    if (!m_what.isEmpty())
        title = isUntitled() ? m_what : QStringLiteral("%1 (%2)").arg(m_what, file);
    return QStringLiteral("%1 - %2").arg(title, AppTitle());
}

void TDBRtfForm::FileNew()
{
    // Declining leaves everything as it was.
    if (!Confirm(text("q_del_all", "Alles löschen?")))
        return;
    setCurrentFile(kUntitled);
    Editor->clear();
    QTextCharFormat f;
    f.setFont(rtfedit::defaultFont());
    // Resets the typing format so new text does not inherit the old text's attributes.
    Editor->setCurrentCharFormat(f);
    // Only a bound field is cleared; unbound, only the editor is emptied.
    if (db::Dataset *ds = dataset(); ds && dbAct(ds, "edit", OnErrorRaise))
        ds->fieldByName(m_field)->clear();
}

void TDBRtfForm::loadFile(const QString &fileName)
{
    // The file is read before the dataset is put into edit state.
    const QByteArray bytes = rtfedit::readLetterheadFile(fileName);
    if (db::Dataset *ds = dataset())
        dbAct(ds, "EditAdd", OnErrorRaise);
    loadRichText(*Editor->document(), bytes, rtfedit::defaultFont());
    // A loaded file counts as a change for modified() and changedSinceOpened.
    Editor->document()->setModified(true);
    setCurrentFile(fileName);
    // loadFile may run before the window is shown; focus is set only on a visible window.
    if (isVisible())
        Editor->setFocus();
    SelectionChange();
}

void TDBRtfForm::FileOpen()
{
    const QString file = AskFile(fileRequest(FileRequest::Kind::Open, "Öffnen", ProgramFolder()));
    if (!file.isEmpty())
        loadFile(file);
}

QByteArray TDBRtfForm::fileContents() const
{
    return saveRtf(*Editor->document());
}

QString TDBRtfForm::saveAsStart() const
{
    return isUntitled() ? ProgramFolder() : currentFile();
}

// Saving to the current file marks the text as unmodified; saved under another name it keeps
// the mark, which in the field's editor says the field has not taken the text yet.
bool TDBRtfForm::FileSave()
{
    // An untitled document is saved through the Save As path.
    if (isUntitled())
        return FileSaveAs();
    if (!saveFile(currentFile()))
        return false;
    Editor->document()->setModified(false);
    updateStatus();
    return true;
}

bool TDBRtfForm::FileSaveAs()
{
    return saveAs();
}

void TDBRtfForm::FilePrint()
{
    print();
}

void TDBRtfForm::printTo(QPrinter &printer)
{
    // The document name is the current file, which is kUntitled until a file is loaded or saved.
    printer.setDocName(currentFile());
    Editor->print(&printer);
}

void TDBRtfForm::FileExit()
{
    // Goes through reject, so Beenden asks about changes just like the close box.
    reject();
}

void TDBRtfForm::InsertPicture()
{
    // In the folder of the last picture; the documents folder at first, with no name chosen.
    static QString folder;
    // The static folder is shared by every instance for the program's run. It is updated only
    // after a picture has been inserted.
    FileRequest r = fileRequest(FileRequest::Kind::Open, "Bild einfügen", folder.isEmpty() ? DocFolder() : folder);
    r.filter = rtfedit::kPictureFilter;
    r.defaultExtension = "png";
    const QString file = AskFile(r);
    if (file.isEmpty())
        return;
    // Typing into the editor puts the dataset into edit state; a picture does likewise.
    if (db::Dataset *ds = dataset())
        dbAct(ds, "EditAdd", OnErrorRaise);
    rtfedit::insertPicture(*Editor, file);
    folder = QFileInfo(file).absolutePath();
    Editor->setFocus();
    SelectionChange();
}

// ---- formats -----------------------------------------------------------------------------

void TDBRtfForm::SelectFont()
{
    QFontDialog dialog(Editor->currentCharFormat().font(), this);
    if (RunDialog(dialog) == QDialog::Accepted) {
        QTextCharFormat f;
        // Only the properties the font dialog specifies are merged; other character attributes
        // stay.
        f.setFont(dialog.selectedFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
        Editor->mergeCurrentCharFormat(f);
    }
    SelectionChange();
    Editor->setFocus();
}

void TDBRtfForm::AttrCopy()
{
    cFont = Editor->currentCharFormat();
}

// Merges the saved attributes into the selection or the typing format; properties the saved format
// does not set are left alone.
void TDBRtfForm::AttrPaste()
{
    if (cFont.isValid())
        Editor->mergeCurrentCharFormat(cFont);
    SelectionChange();
}

// ---- tool bar, ruler and status ----------------------------------------------------------

void TDBRtfForm::SelectionChange()
{
    // The previous value is restored instead of false, so a call from showEvent leaves FUpdating
    // set until showEvent itself clears it.
    const bool was = FUpdating;
    FUpdating = true;
    Ruler->setIndents(rtfedit::indents(*Editor));
    const QTextCharFormat f = Editor->currentCharFormat();
    BoldButton->setChecked(f.fontWeight() >= QFont::DemiBold);
    ItalicButton->setChecked(f.fontItalic());
    UnderlineButton->setChecked(f.fontUnderline());
    BulletsButton->setChecked(rtfedit::bullets(*Editor));
    // fontPointSize is 0 or less when the format sets no size; the document default is shown
    // instead.
    const qreal size = f.fontPointSize() > 0 ? f.fontPointSize() : Editor->document()->defaultFont().pointSizeF();
    // Example: 10.5 pt rounds to 11, and the spin box then clamps the value into 6 to 48.
    FontSize->setValue(qRound(size));
    const QStringList families = f.fontFamilies().toStringList();
    FontName->setCurrentFont(QFont(families.isEmpty() ? Editor->document()->defaultFont().family() : families.first()));
    const int align = rtfedit::alignment(*Editor);
    (align == 2 ? CenterAlign : align == 1 ? RightAlign : LeftAlign)->setChecked(true);
    const bool selected = Editor->textCursor().hasSelection();
    // Cut and copy are enabled only with a selection; paste is never disabled here.
    findChild<QAction *>("mnAusschneiden")->setEnabled(selected);
    findChild<QAction *>("mnKopieren")->setEnabled(selected);
    updateStatus();
    FUpdating = was;
}

bool TDBRtfForm::modified() const
{
    // Example: after a post the dataset is no longer editing, so a modified document shows as
    // unchanged. Unbound, only the document's flag counts.
    if (!Editor->document()->isModified())
        return false;
    const db::Dataset *ds = dataset();
    return !ds || ds->isEditing();
}

void TDBRtfForm::updateStatus()
{
    const QTextCursor c = Editor->textCursor();
    // Line and column are shown 1-based: the cursor at the very start reads " 1 / 1 ".
    StatusPos->setText(QStringLiteral(" %1 / %2 ").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
    StatusModified->setText(modified() ? QStringLiteral("geändert") : QString());
}

void TDBRtfForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every showing marks the document unmodified and resyncs the widgets, with FUpdating keeping
    // their updates from reaching the editor.
    FUpdating = true;
    Editor->document()->setModified(false);
    QTextCursor c = Editor->textCursor();
    c.clearSelection();
    Editor->setTextCursor(c);
    SelectionChange();
    Editor->setFocus();
    FUpdating = false;
}

QTextCursor TDBRtfForm::textCursor() const
{
    return Editor->textCursor();
}

void TDBRtfForm::setTextCursor(const QTextCursor &cursor)
{
    Editor->setTextCursor(cursor);
}

bool TDBRtfForm::event(QEvent *event)
{
    // Status tips from actions and buttons are shown in the status bar; returning true stops
    // QDialog from handling them as well.
    if (event->type() == QEvent::StatusTip) {
        // While a hint is shown, it takes the whole status bar.
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        auto *bar = findChild<QStatusBar *>("StatusBar");
        if (tip.isEmpty())
            bar->clearMessage();
        else
            bar->showMessage(tip);
        return true;
    }
    return QDialog::event(event);
}

void TDBRtfForm::openDroppedFile(const QString &fileName)
{
    // Guarded because loadFile can refuse the file.
    RunGuarded([this, fileName] { loadFile(fileName); });
}
