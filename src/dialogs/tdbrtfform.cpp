#include "tdbrtfform.h"

#include "causes.h"
#include "dataset.h"
#include "datasource.h"
#include "dbact.h"
#include "dbcontrols.h"
#include "dialogdriver.h"
#include "errors.h"
#include "files.h"
#include "folders.h"
#include "messages.h"
#include "rtfeditactions.h"
#include "rtfreader.h"
#include "rtftextedit.h"
#include "rtfwriter.h"
#include "texts.h"
#include "windowhelpers.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TDBRtfForm *dbRtfForm = nullptr;

namespace {
const QString kUntitled = QStringLiteral("Unbenannt");
const QString kFilter = QStringLiteral("Rich Text Files (*.rtf)|*.rtf|Text Files (*.txt)|*.txt");

QString trr(const char *key, const char *text)
{
    return Tr(QStringLiteral("dbRtfForm.") + QLatin1String(key), QString::fromUtf8(text));
}

FileRequest fileRequest(FileRequest::Kind kind, const QString &caption, const QString &fileName)
{
    FileRequest r;
    r.kind = kind;
    r.caption = caption;
    r.filter = kFilter;
    r.defaultExtension = "rtf";
    r.fileName = fileName;
    return r;
}

} // namespace

TDBRtfForm::TDBRtfForm(QWidget *parent) : QDialog(parent), DBx(new db::DataSource(nullptr, this))
{
    setObjectName("TDBRtfForm");
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1010, 560); // the whole tool bar in view
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu = new QMenuBar(this);
    layout->setMenuBar(MainMenu);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(ToolBar);
    Ruler = new RtfRuler(this);
    layout->addWidget(Ruler);

    Editor = new RtfTextEdit(this);
    Editor->setObjectName("Editor");
    Editor->setFont(rtfedit::defaultFont());
    Editor->document()->setDefaultFont(rtfedit::defaultFont());
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Editor->setTabChangesFocus(false);
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    Editor->viewport()->installEventFilter(this);
    layout->addWidget(Editor, 1);

    // Saving into the field is a step of its own; closing otherwise leaves the field as it was.
    auto *buttons = new QDialogButtonBox(this);
    buttons->setObjectName("Buttons");
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName("btOk");
    ok->setText("OK");
    ok->setToolTip(trr("h_ok", "Den Text übernehmen und das Fenster schließen"));
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("btCancel");
    cancel->setText("Abbrechen");
    cancel->setToolTip(trr("h_cancel", "Das Fenster schließen, ohne den Text zu übernehmen"));
    // The editor takes Return for its paragraphs: no button is pressed by it.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->setContentsMargins(6, 4, 6, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    // "Abbrechen" is the answer itself: nothing to ask.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        m_save = false;
        QDialog::reject();
    });
    layout->addWidget(buttons);

    auto *status = new QStatusBar(this);
    status->setObjectName("StatusBar");
    status->setSizeGripEnabled(false);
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
    layout->addWidget(status);

    FindDialog = new MemoFindDialog(false, this);
    ReplaceDialog = new MemoFindDialog(true, this);
    connect(FindDialog, &MemoFindDialog::findNext, this, [this] { RunGuarded([this] { findNext(FindDialog->find()); }); });
    connect(ReplaceDialog, &MemoFindDialog::findNext, this,
            [this] { RunGuarded([this] { findNext(ReplaceDialog->find()); }); });
    connect(ReplaceDialog, &MemoFindDialog::replaceOne, this, [this] { RunGuarded([this] { replace(false); }); });
    connect(ReplaceDialog, &MemoFindDialog::replaceAll, this, [this] { RunGuarded([this] { replace(true); }); });

    buildMenus();
    buildToolBar();
    connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::selectionChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::textChanged, this, [this] { updateStatus(); });
    connect(Editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(Editor->viewport()->mapToGlobal(at)); });
    connect(DBx, &db::DataSource::stateChanged, this, [this] { updateStatus(); });
    connect(Ruler, &RtfRuler::indentsDropped, this, [this](const RulerIndents &indents) {
        RunGuarded([&] {
            rtfedit::setIndents(*Editor, indents);
            SelectionChange();
        });
    });
    setFileName(kUntitled);
    SelectionChange();
}

TDBRtfForm::~TDBRtfForm()
{
    unbind();
}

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

    QAction *cut = command("mnAusschneiden", "&Ausschneiden", "Ausschneiden", QKeySequence("Ctrl+X"), [this] { Editor->cut(); });
    QAction *copy = command("mnKopieren", "&Kopieren", "Kopieren", QKeySequence("Ctrl+C"), [this] { Editor->copy(); });
    QAction *paste = command("mnEinfuegen", "&Einfügen", "Einfügen", QKeySequence("Ctrl+V"), [this] { Editor->paste(); });
    QAction *find = command("mnSuchen", "Su&chen...", {}, QKeySequence("Ctrl+F"), [this] {
        if (Editor->textCursor().hasSelection())
            FindDialog->setFindText(Editor->textCursor().selectedText());
        FindDialog->show();
        FindDialog->raise();
    });
    QAction *replace = command("mnErsetzen", "Erset&zen...", {}, {}, [this] {
        ReplaceDialog->show();
        ReplaceDialog->raise();
    });
    QAction *font = command("mnSchriftart", "Schriftart", "Font", {}, [this] { SelectFont(); });
    QAction *picture = command("mnBild", "&Bild einfügen...", "Bild einfügen", {}, [this] { InsertPicture(); });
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
    auto *group = new QButtonGroup(this);
    const auto align = [this, group](const char *name, const char *text, int number) {
        QToolButton *b = toolButton(name, text, [this, number](bool on) {
            if (on)
                rtfedit::setAlignment(*Editor, number);
        });
        group->addButton(b);
        return b;
    };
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
    return m_binding ? DBx->dataset() : nullptr;
}

void TDBRtfForm::unbind()
{
    delete m_binding.data();
    m_binding = nullptr;
    DBx->setDataset(nullptr);
}

void TDBRtfForm::setDb(db::Dataset *ds, const QString &Feld)
{
    QTextCursor c = Editor->textCursor();
    c.clearSelection();
    Editor->setTextCursor(c);
    unbind();
    DBx->setDataset(ds);
    m_field = Feld;
    if (ds)
        m_binding = BindDbControl(Editor, DBx, Feld);
    Editor->document()->setModified(false);
    updateStatus();
}

void TDBRtfForm::setBt(const QString &bt)
{
    const bool show = bt != "int";
    for (const char *name : {"mnOeffnen", "mnSpeichern", "mnSpeichernAls", "mnBeenden", "mnNeu"})
        findChild<QAction *>(name)->setVisible(show);
}

void TDBRtfForm::exec(db::Dataset *ds, const QString &Feld, const QString &what)
{
    if (!ds || !ds->active() || !ds->findField(Feld))
        return;
    setDb(ds, Feld);
    m_what = what.isEmpty() ? Feld : what;
    m_original = ds->fieldByName(Feld)->value();
    m_wasEditing = ds->state() == db::DatasetState::Edit || ds->state() == db::DatasetState::Insert;
    m_save = false;
    setFileName(kUntitled);
    const bool hadText = !Editor->document()->isEmpty();
    AutoFile = true;
    findChild<QAction *>("mnSpeichern")->setVisible(false);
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
    const bool changed = Editor->document()->isModified() || (m_binding && m_binding->modified());
    const bool blank = rtfedit::isBlank(Editor->toPlainText());
    if (m_binding && m_binding->modified())
        RunGuarded([this] { m_binding->store(); });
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
    if (Editor->document()->isModified() || (m_binding && m_binding->modified()))
        return true;
    const db::Dataset *ds = dataset();
    return ds && ds->active() && ds->findField(m_field) && ds->findField(m_field)->value() != m_original;
}

void TDBRtfForm::discardChanges(db::Dataset *ds)
{
    unbind(); // stores nothing
    if (ds->state() != db::DatasetState::Edit && ds->state() != db::DatasetState::Insert)
        return;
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
    m_save = true;
    QDialog::accept();
}

void TDBRtfForm::reject()
{
    if (!m_what.isEmpty() && changedSinceOpened()) {
        const int answer = ShowDlg(trr("q_save", "Änderungen am %1 übernehmen?").arg(m_what), DlgType::Confirmation,
                                   mbYes | mbNo | mbCancel);
        if (answer == mrYes) {
            accept();
            return;
        }
        if (answer != mrNo)
            return; // stays open
    }
    m_save = false;
    QDialog::reject();
}

// ---- files -------------------------------------------------------------------------------

void TDBRtfForm::setFileName(const QString &fileName)
{
    FFileName = fileName;
    // Named after what it edits; a file it was loaded from or saved to in brackets.
    const QString file = QFileInfo(fileName).fileName();
    QString title = file;
    if (!m_what.isEmpty())
        title = fileName == kUntitled ? m_what : QStringLiteral("%1 (%2)").arg(m_what, file);
    setWindowTitle(QStringLiteral("%1 - %2").arg(title, AppTitle()));
}

void TDBRtfForm::FileNew()
{
    if (!Confirm(trr("q_del_all", "Alles löschen?")))
        return;
    setFileName(kUntitled);
    Editor->clear();
    QTextCharFormat f;
    f.setFont(rtfedit::defaultFont());
    Editor->setCurrentCharFormat(f);
    if (db::Dataset *ds = dataset(); ds && dbAct(ds, "edit", OnErrorRaise))
        ds->fieldByName(m_field)->clear();
}

void TDBRtfForm::loadFile(const QString &fileName)
{
    const QByteArray bytes = rtfedit::readLetterheadFile(fileName);
    if (db::Dataset *ds = dataset())
        dbAct(ds, "EditAdd", OnErrorRaise);
    loadRichText(*Editor->document(), bytes, rtfedit::defaultFont());
    Editor->document()->setModified(true);
    setFileName(fileName);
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

bool TDBRtfForm::saveTo(const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(saveRtf(*Editor->document())) < 0 || !CommitSaveFile(file)) {
        ShowError(trr("e_save", "Fehler beim Speichern") + "\n" + QDir::toNativeSeparators(fileName) + ": "
                  + FileCause(file));
        return false;
    }
    setFileName(fileName);
    return true;
}

bool TDBRtfForm::FileSave()
{
    if (FFileName == kUntitled)
        return FileSaveAs();
    if (!saveTo(FFileName))
        return false;
    Editor->document()->setModified(false);
    updateStatus();
    return true;
}

bool TDBRtfForm::FileSaveAs()
{
    const QString file = AskFile(
        fileRequest(FileRequest::Kind::Save, "Speichern unter", FFileName == kUntitled ? ProgramFolder() : FFileName));
    if (file.isEmpty())
        return false;
    if (QFileInfo::exists(file)
        && ShowDlg(trr("q_overwrite", "Ueberschreiben %1").arg(QDir::toNativeSeparators(file)), DlgType::Confirmation,
                   mbYes | mbNo | mbCancel)
               != mrYes)
        return false;
    return saveTo(file);
}

void TDBRtfForm::FilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    printer.setDocName(FFileName);
    Editor->print(&printer);
}

void TDBRtfForm::FileExit()
{
    reject();
}

void TDBRtfForm::InsertPicture()
{
    // In the folder of the last picture; the documents folder at first, with no name chosen.
    static QString folder;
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

void TDBRtfForm::AttrPaste()
{
    if (cFont.isValid())
        Editor->mergeCurrentCharFormat(cFont);
    SelectionChange();
}

bool TDBRtfForm::findNext(const MemoFind &find)
{
    m_lastFind = find;
    QTextCursor c = Editor->textCursor();
    const int found = FindAndSelect(c, find);
    if (found < 0)
        ShowError(trr("e_not_found", "Nicht gefunden!") + " (" + find.what + ")");
    if (found <= 0)
        return false;
    Editor->setTextCursor(c);
    return true;
}

void TDBRtfForm::replace(bool all)
{
    const MemoFind find = ReplaceDialog->find();
    if (find.what.isEmpty())
        return;
    QTextCursor undoStep(Editor->document());
    undoStep.beginEditBlock();
    bool found = false;
    do {
        QTextCursor sel = Editor->textCursor();
        if (sel.selectedText().compare(find.what, Qt::CaseInsensitive) == 0)
            sel.insertText(ReplaceDialog->replacement()); // in the formats of the replaced text
        QTextCursor next = Editor->textCursor();
        found = FindAndSelect(next, find) > 0;
        if (found)
            Editor->setTextCursor(next);
    } while (all && found);
    undoStep.endEditBlock();
    if (!found && !all)
        ShowError(trr("e_not_found", "Nicht gefunden!") + " (" + find.what + ")");
}

// ---- tool bar, ruler and status ----------------------------------------------------------

void TDBRtfForm::SelectionChange()
{
    const bool was = FUpdating;
    FUpdating = true;
    Ruler->setIndents(rtfedit::indents(*Editor));
    const QTextCharFormat f = Editor->currentCharFormat();
    BoldButton->setChecked(f.fontWeight() >= QFont::DemiBold);
    ItalicButton->setChecked(f.fontItalic());
    UnderlineButton->setChecked(f.fontUnderline());
    BulletsButton->setChecked(rtfedit::bullets(*Editor));
    const qreal size = f.fontPointSize() > 0 ? f.fontPointSize() : Editor->document()->defaultFont().pointSizeF();
    FontSize->setValue(qRound(size));
    const QStringList families = f.fontFamilies().toStringList();
    FontName->setCurrentFont(QFont(families.isEmpty() ? Editor->document()->defaultFont().family() : families.first()));
    const int align = rtfedit::alignment(*Editor);
    (align == 2 ? CenterAlign : align == 1 ? RightAlign : LeftAlign)->setChecked(true);
    const bool selected = Editor->textCursor().hasSelection();
    findChild<QAction *>("mnAusschneiden")->setEnabled(selected);
    findChild<QAction *>("mnKopieren")->setEnabled(selected);
    updateStatus();
    FUpdating = was;
}

bool TDBRtfForm::modified() const
{
    if (!Editor->document()->isModified())
        return false;
    const db::Dataset *ds = dataset();
    return !ds || ds->state() == db::DatasetState::Edit || ds->state() == db::DatasetState::Insert;
}

void TDBRtfForm::updateStatus()
{
    const QTextCursor c = Editor->textCursor();
    StatusPos->setText(QStringLiteral(" %1 / %2 ").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
    StatusModified->setText(modified() ? QStringLiteral("geändert") : QString());
}

void TDBRtfForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FUpdating = true;
    setAcceptDrops(true);
    Editor->document()->setModified(false);
    QTextCursor c = Editor->textCursor();
    c.clearSelection();
    Editor->setTextCursor(c);
    SelectionChange();
    Editor->setFocus();
    FUpdating = false;
}

bool TDBRtfForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Editor->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (!DroppedLocalFile(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (!DroppedLocalFile(drop->mimeData()).isEmpty()) {
                dropEvent(drop);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TDBRtfForm::event(QEvent *event)
{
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

void TDBRtfForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DroppedLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TDBRtfForm::dropEvent(QDropEvent *event)
{
    const QString file = DroppedLocalFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    RunGuarded([this, file] { loadFile(file); });
}
