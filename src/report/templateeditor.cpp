/*
 * Edits a report template in a window of its own. Each change restarts a single-shot timer. When
 * typing pauses, the text is converted to the file's bytes and parsed, and the first fault is
 * shown below the text with its line marked and reachable through a button. Preview hands the
 * edited bytes to a function supplied by the caller and writes nothing. Saving writes the file
 * atomically, clears the modified state and makes the runner forget what it loaded. EditReport
 * turns a template name into a file, then raises an editor already open on it or opens a new one,
 * read-only when only a built-in text exists.
 */
#include "templateeditor.h"

#include "errors.h"
#include "files.h"
#include "invoicenames.h"
#include "linenumberedit.h"
#include "messages.h"
#include "reportoutput.h"
#include "templatetext.h"
#include "templatexml.h"
#include "texts.h"
#include "tfpr.h"
#include "tfrep.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocument>
#include <QTimer>

using namespace report;

namespace {

// A pause in typing after which the text is read again.
constexpr int kCheckDelayMs = 400;

QPushButton *addButton(QBoxLayout *bar, QWidget *owner, const char *name, const QString &text, const QString &hint)
{
    auto *button = new QPushButton(text, owner);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    bar->addWidget(button);
    return button;
}

} // namespace

TemplateEditor::TemplateEditor(TFPr &runner, const QString &fileName, const QString &text, bool readOnly,
                               PreviewRun preview, QWidget *parent)
    : QWidget(parent, Qt::Window), m_runner(runner), m_fileName(fileName), m_readOnly(readOnly),
      m_preview(std::move(preview))
{
    setObjectName("TemplateEditor");
    setAttribute(Qt::WA_DeleteOnClose);
    // The window deletes itself when closed, and closing it does not end the application even when
    // it is the last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    const QString name = QFileInfo(fileName).fileName();
    setWindowTitle(readOnly ? Tr("TemplateEditor.caption_ro", "Vorlage ansehen") + " - " + name + " (eingebaut, schreibgeschützt)"
                            : Tr("TemplateEditor.caption", "Vorlage bearbeiten") + " - " + name + "[*]");
    resize(900, 680);

    auto *bar = new QHBoxLayout;
    btPreview = addButton(bar, this, "btPreview", Tr("TemplateEditor.preview", "Vorschau"),
                          "Die Rechnung mit dem bearbeiteten Text in der Seitenansicht zeigen (ohne zu speichern)");
    btSave = addButton(bar, this, "btSave", Tr("TemplateEditor.save", "Speichern"), "Die Vorlage speichern (Strg+S)");
    bar->addStretch(1);
    btClose = addButton(bar, this, "btClose", Tr("TemplateEditor.close", "Schliessen"), "Den Editor schliessen");

    eText = new LineNumberEdit(this);
    eText->setObjectName("eText");
    eText->setPlainText(text);
    eText->setReadOnly(readOnly);
    // Loading the text does not count as an edit, so the title shows no mark and closing asks
    // nothing.
    eText->document()->setModified(false);

    auto *errorRow = new QHBoxLayout;
    lError = new QLabel(this);
    lError->setObjectName("lError");
    lError->setWordWrap(true);
    lError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lError->setStyleSheet("color: #a00000;");
    btError = new QPushButton(Tr("TemplateEditor.goto_error", "Zur Fehlerstelle"), this);
    btError->setObjectName("btError");
    btError->setAutoDefault(false);
    errorRow->addWidget(lError, 1);
    errorRow->addWidget(btError, 0, Qt::AlignTop);

    auto *statusRow = new QHBoxLayout;
    lFile = new QLabel(QDir::toNativeSeparators(fileName), this);
    lFile->setObjectName("lFile");
    lFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lPosition = new QLabel(this);
    lPosition->setObjectName("lPosition");
    statusRow->addWidget(lFile, 1);
    statusRow->addWidget(lPosition);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(eText, 1);
    layout->addLayout(errorRow);
    layout->addLayout(statusRow);

    btSave->setEnabled(!readOnly);
    m_check = new QTimer(this);
    m_check->setSingleShot(true);
    m_check->setInterval(kCheckDelayMs);
    connect(m_check, &QTimer::timeout, this, [this] { checkText(); });
    // start() restarts a running timer, so the check runs 400 ms after the last change rather than
    // during typing.
    connect(eText, &QPlainTextEdit::textChanged, m_check, qOverload<>(&QTimer::start));
    connect(eText->document(), &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
    connect(eText, &QPlainTextEdit::cursorPositionChanged, this, [this] { showPosition(); });
    connect(btPreview, &QPushButton::clicked, this, [this] { RunGuarded([this] { btPreviewClick(); }); });
    connect(btSave, &QPushButton::clicked, this, [this] { RunGuarded([this] { btSaveClick(); }); });
    connect(btClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btError, &QPushButton::clicked, this, [this] { jumpToError(); });
    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, [this] {
        // The Save button is disabled for a read-only template, but the shortcut stays active, so
        // it checks the flag itself.
        if (!m_readOnly)
            RunGuarded([this] { btSaveClick(); });
    });
    // The first check shows any fault in the template as loaded, before any edit.
    checkText();
    showPosition();
    eText->setFocus();
}

bool TemplateEditor::isModified() const
{
    return eText->document()->isModified();
}

QString TemplateEditor::editedText() const
{
    // toPlainText() would turn non-breaking spaces into plain ones, changing the template
    // where the user did not touch it; the raw text keeps them and marks lines by U+2029.
    return eText->document()->toRawText().replace(QChar::ParagraphSeparator, '\n');
}

bool TemplateEditor::checkText()
{
    // Stopped so that a pending timeout does not check the same text again after an explicit call.
    m_check->stop();
    m_errorLine = m_errorColumn = 0;
    m_errorText.clear();
    // There are two stages: the text must first convert to the file's bytes, and only then is it
    // parsed with invoiceTemplateNames.
    const TemplateBytes bytes = templateBytesOf(editedText());
    if (!bytes.fault.isEmpty()) {
        m_errorLine = bytes.line;
        m_errorColumn = bytes.column;
        m_errorText = bytes.fault;
    } else {
        try {
            loadTemplate(bytes.bytes, &invoiceTemplateNames());
        } catch (const TemplateError &e) {
            m_errorLine = int(e.line());
            m_errorColumn = int(e.column());
            m_errorText = e.message();
        }
    }
    lError->setText(m_errorText);
    lError->setVisible(m_errorLine > 0);
    btError->setVisible(m_errorLine > 0);
    eText->markLine(m_errorLine);
    return m_errorLine == 0;
}

void TemplateEditor::jumpToError()
{
    if (m_errorLine > 0)
        eText->moveCursorTo(m_errorLine, m_errorColumn);
}

void TemplateEditor::showPosition()
{
    lPosition->setText(QString("Zeile %1, Spalte %2").arg(eText->cursorLine()).arg(eText->cursorColumn()));
}

bool TemplateEditor::btPreviewClick()
{
    if (!checkText()) {
        jumpToError();
        MsgBox(m_errorText, "e");
        return false;
    }
    // Returns false without a preview function; otherwise returns that function's result.
    return m_preview && m_preview(templateBytesOf(editedText()).bytes);
}

bool TemplateEditor::confirmSavingFaultyText()
{
    BoxRequest r;
    r.text = m_errorText + "\n\nSo gespeichert, druckt das Programm mit dieser Vorlage nicht, bis der Fehler "
                           "behoben ist.\nTrotzdem speichern?";
    r.caption = Tr("confirm", "Bestätigen");
    r.type = DlgType::Warning;
    r.buttons = mbYes | mbNo;
    return prompter().ask(r).result == mrYes;
}

bool TemplateEditor::btSaveClick()
{
    if (m_readOnly)
        return false;
    // Taken before checkText so that an encoding fault can be told apart from a parse fault below.
    const TemplateBytes bytes = templateBytesOf(editedText());
    if (!checkText()) {
        jumpToError();
        // A character the file's encoding cannot hold cannot be saved at all.
        if (!bytes.fault.isEmpty()) {
            MsgBox(bytes.fault, "e");
            return false;
        }
        if (!confirmSavingFaultyText())
            return false;
    }
    try {
        // If writing fails, the old file stays as it was and the text stays marked as modified.
        WriteFileAtomically(m_fileName, bytes.bytes);
    } catch (const IoError &e) {
        MsgBox(QString("Die Vorlage wurde nicht gespeichert; die Datei bleibt, wie sie war.\n%1").arg(e.message()), "e");
        return false;
    }
    eText->document()->setModified(false);
    m_runner.forgetLoaded(); // the next print reads the file saved
    return true;
}

bool TemplateEditor::mayClose()
{
    if (m_readOnly || !isModified())
        return true;
    BoxRequest r;
    r.text = Tr("TemplateEditor.q_save", "Änderungen speichern?") + "\n" + QDir::toNativeSeparators(m_fileName);
    r.caption = windowTitle().remove("[*]");
    r.type = DlgType::Confirmation;
    r.buttons = mbYes | mbNo | mbCancel;
    const int answer = prompter().ask(r).result;
    // Yes closes the window only if saving succeeds; a faulty text the user declines to save, or a
    // failed write, keeps it open. Any answer other than Yes or No keeps the window open as well.
    if (answer == mrYes)
        return btSaveClick();
    return answer == mrNo;
}

void TemplateEditor::closeEvent(QCloseEvent *event)
{
    // Starts as false, so the window stays open unless mayClose returned true.
    bool close = false;
    RunGuarded([&] { close = mayClose(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

bool CloseTemplateEditors(const QString &fileName)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *editor = qobject_cast<TemplateEditor *>(w);
        // An empty name means every visible editor. The loop stops at the first editor that
        // refuses to close and leaves the later ones open.
        if (editor && editor->isVisible() && (fileName.isEmpty() || editor->fileName() == fileName) && !editor->close())
            return false;
    }
    return true;
}

TemplateEditor *EditReport(const QString &fileName, QWidget *parent)
{
    TemplateEditor *editor = nullptr;
    RunGuarded([&] {
        // Without a runner or with a blank name, nothing opens and null is returned.
        if (!FPr || fileName.trimmed().isEmpty())
            return;
        TFPr &runner = *FPr;
        QString file = runner.fileInReportFolder(fileName.trimmed());
        if (QFileInfo(file).suffix().isEmpty())
            file += ".fr3";
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *open = qobject_cast<TemplateEditor *>(w); open && open->isVisible() && open->fileName() == file) {
                open->showNormal();
                open->raise();
                open->activateWindow();
                editor = open;
                return;
            }
        const QString name = QFileInfo(file).fileName();
        // A missing file of a delivered template the runner writes out (the default invoice)
        // is written to its place first, as the start of the program does, and edited there.
        QStringList failures;
        // Only for a missing file. A positive count means a file was written, so the runner
        // forgets what it had loaded.
        if (!QFileInfo::exists(file) && runner.SaveAllRep(QFileInfo(file).absolutePath(), 0, name, &failures) > 0)
            runner.forgetLoaded();
        if (!failures.isEmpty())
            MsgBox("Die Vorlage konnte nicht in den Report-Ordner geschrieben werden; sie wird nur zum Ansehen "
                   "geöffnet.\n" + failures.join('\n'), "e");
        QByteArray text;
        bool readOnly = false;
        // A file written just above is now edited in place and can be saved.
        if (QFileInfo(file).isFile()) {
            text = ReadWholeFile(file, "Die Vorlage %1 kann nicht gelesen werden: %2");
        } else {
            // Any other built-in template is shown, never written: a copy in the report folder
            // would take the place of the built-in layout in every print.
            text = TFPr::builtInTemplateText(name);
            readOnly = true;
            if (text.isEmpty()) {
                MsgBox(Tr("TFPr.e_repnotfound", "Report nicht gefunden!") + "\n" + fileName, "e");
                return;
            }
        }
        // The lambda captures the file by value because it runs long after this call. It uses fRep
        // when that is set, otherwise FPr with empty ReportData, and gives false when neither
        // exists.
        auto preview = [file](const QByteArray &edited) {
            if (fRep)
                return fRep->PrText("v", edited, file);
            ReportData none;
            return FPr && FPr->execText(edited, file, "v", none);
        };
        // Given a parent, yet it opens as a window of its own because the constructor passes
        // Qt::Window. It deletes itself on close.
        editor = new TemplateEditor(runner, file, templateTextOf(text), readOnly, preview, parent);
        editor->show();
        editor->raise();
        editor->activateWindow();
    });
    return editor;
}
