// The memo tab: the text of one memo field of the current record. What is typed, loaded or
// deleted here reaches the field only when the user closes with OK.
#include "tdbtool.h"
#include "tooltabs.h"

#include "dbact.h"
#include "messages.h"
#include "texts.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace tooltabs;

// Builds the memo page: an editor with Tab handed to focus, a print button, and the editor buttons
// from addEditorButtons, whose first two are kept so Memo can disable them for read-only use.
void TdbTool::buildMemoTab()
{
    QWidget *tab = page("tabMemo");
    auto *layout = new QVBoxLayout(tab);
    eMemo = new QPlainTextEdit(tab);
    eMemo->setObjectName("eMemo");
    eMemo->setTabChangesFocus(true);
    layout->addWidget(eMemo, 1);
    QHBoxLayout *row = buttonRow(layout);
    addButton(row, "&Drucken", "btMemoDrucken",
              [this] { printLines(eMemo->toPlainText().split('\n'), "Memo", "a"); });
    std::tie(btMemoLoad, btMemoDelete) = addEditorButtons(
        row, "Memo",
        [this] {
            FileRequest r;
            r.kind = FileRequest::Kind::Open;
            r.filter = kTextFilter;
            r.defaultExtension = "txt";
            const QString file = AskFile(r);
            if (file.isEmpty())
                return;
            eMemo->setPlainText(readLines(file).join('\n'));
            // Loading sets m_changed because Memo writes back when either m_changed or the
            // editor's modified flag is set, so a loaded file counts as a change; FileName also
            // becomes the preset for saving.
            FileName = file;
            m_changed = true;
        },
        [this] { eMemo->clear(); }, [this] { saveLinesAs(eMemo->toPlainText().split('\n'), FileName); });
}

bool TdbTool::Memo(db::Dataset *dataset, const QString &field, bool readOnly)
{
    db::Field *f = dataset && dataset->active() ? dataset->findField(field) : nullptr;
    if (!f)
        return false;
    m_dataset = dataset;
    m_field = f->name();
    FileName.clear();
    FileExt.clear();
    m_changed = false;
    // Every break is shown as "\n", so "a\r\nb\rc" appears as three lines; writing turns each "\n"
    // back into "\r\n".
    eMemo->setPlainText(QString(f->asString()).replace("\r\n", "\n").replace('\r', '\n'));
    // Cleared after filling, so only later edits mark the text modified.
    eMemo->document()->setModified(false);
    eMemo->setReadOnly(readOnly);
    btMemoLoad->setEnabled(!readOnly);
    btMemoDelete->setEnabled(!readOnly);
    showTab(page("tabMemo"));
    m_dataset = nullptr;
    // Nothing is written in read-only mode or when the text was neither edited nor loaded; Resu
    // keeps the outcome for the caller.
    if (readOnly || !Ok || !(m_changed || eMemo->document()->isModified()))
        return Resu = false;
    QString text = eMemo->toPlainText();
    // Text of only blanks or line breaks clears the field instead of storing whitespace.
    if (text.trimmed().isEmpty())
        text.clear();
    if (!startEditing(dataset))
        return Resu = false;
    if (text.isEmpty())
        f->clear();
    else
        f->setValue(text.replace('\n', "\r\n"));
    // FileExt is filled only after a successful write, from the suffix of the last loaded file.
    if (!FileName.isEmpty())
        FileExt = QFileInfo(FileName).suffix();
    return Resu = true;
}
