#pragma once
// The template editor "Vorlage bearbeiten": the text of a report template (docs/templates.md)
// with line numbers. A text that cannot be read shows its fault with line and column, and the
// cursor jumps there; "Vorschau" runs the edited text, unsaved, into the preview window;
// "Speichern" writes the file through a temporary file, so a failed write leaves the old one.
// A built-in template that the runner does not write out opens read-only.

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>

class LineNumberEdit;
class QLabel;
class QPushButton;
class QTimer;
class TFPr;

class TemplateEditor : public QWidget {
    Q_OBJECT
public:
    // Shows the text in the preview window; false when nothing was shown (the user was told).
    using PreviewRun = std::function<bool(const QByteArray &text)>;

    TemplateEditor(TFPr &runner, const QString &fileName, const QString &text, bool readOnly, PreviewRun preview,
                   QWidget *parent = nullptr);

    QString fileName() const { return m_fileName; }
    bool isReadOnly() const { return m_readOnly; }
    bool isModified() const;

    // Reads the text as a template now and shows the fault, if any; true when it can be read.
    bool checkText();
    // The fault found by the last check (line 0: none).
    int errorLine() const { return m_errorLine; }
    int errorColumn() const { return m_errorColumn; }
    QString errorText() const { return m_errorText; }
    void jumpToError();

    // "Vorschau": the edited text in the preview window. A text that cannot be read is refused
    // with its fault and the cursor put there.
    bool btPreviewClick();
    // "Speichern": true when the file was written. A text that cannot be read is saved only
    // when the user confirms it; a failed write is told and leaves the file as it was.
    bool btSaveClick();

    LineNumberEdit *eText;
    QLabel *lError;        // the fault with line and column
    QPushButton *btError;  // "Zur Fehlerstelle"
    QPushButton *btPreview, *btSave, *btClose;
    QLabel *lPosition;     // "Zeile n, Spalte m" of the cursor
    QLabel *lFile;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Asks "Änderungen speichern?" when the text changed; true when the window may close.
    bool mayClose();
    bool confirmSavingFaultyText();
    // The text as typed, every character kept.
    QString editedText() const;
    void showPosition();

    TFPr &m_runner;
    QString m_fileName;
    bool m_readOnly;
    PreviewRun m_preview;
    QTimer *m_check;
    int m_errorLine = 0, m_errorColumn = 0;
    QString m_errorText;
};

// Opens the template editor on a report template and returns it. A name without a folder is
// the file in the report folder; when that file is missing, a built-in template the runner
// writes out is written there first, any other built-in template opens read-only. A file that
// is already open in an editor brings that editor to the front. Null, after telling the user,
// when there is no such template or its file cannot be read. The preview runs the invoice
// print (the data module's current invoice) with the edited text.
TemplateEditor *EditReport(const QString &fileName, QWidget *parent = nullptr);

// Closes every open template editor (of the file only, when one is given), each asking about
// its unsaved changes as its own closing does; false when one stays open (the user cancelled,
// or its save failed). The program asks this before it ends, and before a template's file is
// replaced, so an editor neither drops its changes nor later writes them over the new file.
bool CloseTemplateEditors(const QString &fileName = {});
