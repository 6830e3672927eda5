// The layout page's handlers: panels, loading and saving the parameters, the column table and
// the report file.
#include "tformlay.h"

#include "colorbox.h"
#include "dbact.h"
#include "errors.h"
#include "letterhead.h"
#include "messages.h"
#include "numbers.h"
#include "radiogroup.h"
#include "tdbm.h"
#include "tkbutton.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

namespace {
// showPanel gives the chosen report's button a pen width of 4 and the other 1; update repaints it
// with the new width.
void setBorder(TKButton *b, int width)
{
    b->PenWidth = width;
    b->update();
}
} // namespace

// Read from the parameters, so an unsaved panel switch already counts.
int TFormLay::ReportIndex() const
{
    return DBM->VarForm.ReportIndex;
}

// Any index other than 1 counts as the integrated report: 2, for example, shows pRepInt, marks
// btRepInt and stores 0.
void TFormLay::showPanel(int index)
{
    pRepExt->setVisible(index == 1);
    pRepInt->setVisible(index != 1);
    setBorder(btRepInt, index == 1 ? 1 : 4);
    setBorder(btRepExt, index == 1 ? 4 : 1);
    DBM->VarForm.ReportIndex = index == 1 ? 1 : 0;
}

void TFormLay::btRepIntClick()
{
    showPanel(0);
    showFont(DBM->VarForm.Font);
}

void TFormLay::btRepExtClick()
{
    showPanel(1);
}

void TFormLay::showChosenPanel()
{
    if (ReportIndex() == 1)
        btRepExtClick();
    else
        btRepIntClick();
}

void TFormLay::init()
{
    // Reloads only when no parameter edit is in progress and refreshing the company record
    // succeeds; otherwise the parameters in memory are shown as they are.
    if (!DBM->ParamBeingEdited() && dbAct(&DBM->aFirma, "refresh", OnErrorShow))
        DBM->LoadParam();
    loadParams();
    showChosenPanel();
}

void TFormLay::form_exit()
{
    RunGuarded([this] {
        // A font typed without Enter is taken first, so SaveParam writes it; a failing post raises
        // into RunGuarded.
        takeTypedFont();
        DBM->SaveParam();
        dbAct(&DBM->aFirma, "post", OnErrorRaise);
    });
}

void TFormLay::loadParams()
{
    TVarForm &v = DBM->VarForm;
    // While this is true the change handlers of the position and second-page controls do not write
    // back.
    m_loading = true;
    const QStringList &names = TVarForm::positionNames();
    // Pairs names and edits by index and stops at the shorter list.
    for (int i = 0; i < names.size() && i < positionEdits.size(); ++i)
        positionEdits[i]->setValue(v.intValue(names[i]));
    eShowSeite2->setItemIndex(v.ShowSeite2);
    showFont(v.Font);
    eTitleColorHg->setColorValue(v.TitleColorHg);
    eReport->setText(v.value("Report"));
    m_loading = false;
    // The first column is selected only when aLayout is browsing, so a row being edited keeps its
    // unsaved typing.
    if (DBM->VarForm.aLayout.state() == db::DatasetState::Browse) {
        LayoutList->setCurrentRow(0);
        selectColumn(LayoutList->item(0)->text());
    }
}

void TFormLay::showFont(const QString &family)
{
    lFont->setText(family);
    QFont f = lFont->font();
    f.setFamily(family);
    f.setPointSize(12);
    lFont->setFont(f);
    edFont->setCurrentText(family);
}

void TFormLay::edFontChange(const QString &family)
{
    // A blank name puts the stored font back into the controls instead of storing a blank.
    if (family.trimmed().isEmpty()) {
        showFont(DBM->VarForm.Font);
        return;
    }
    DBM->VarForm.Font = family.trimmed();
    showFont(DBM->VarForm.Font);
}

void TFormLay::takeTypedFont()
{
    const QString typed = edFont->currentText().trimmed();
    // Only a non-empty name that differs from the stored font is taken, so leaving the box
    // unchanged writes nothing.
    if (!typed.isEmpty() && typed != DBM->VarForm.Font)
        edFontChange(typed);
}

void TFormLay::selectColumn(const QString &name)
{
    db::Dataset &l = DBM->VarForm.aLayout;
    // Moving posts the column being edited; a title it refuses keeps that column current.
    const auto back = [this, &l] {
        // back makes the list follow the dataset's current row; with no active dataset or no
        // matching item, nothing is selected.
        const QString current = l.active() ? l.fieldByName("Name")->asString() : QString();
        const auto items = LayoutList->findItems(current, Qt::MatchExactly);
        LayoutList->setCurrentItem(items.isEmpty() ? nullptr : items.first());
    };
    // If the move fails, the list returns to the column that is still current and the exception
    // goes on to the caller.
    try {
        l.locate("Name", {name});
    } catch (...) {
        back();
        throw;
    }
    back();
}

void TFormLay::LayoutListClick()
{
    if (QListWidgetItem *item = LayoutList->currentItem())
        selectColumn(item->text());
}

void TFormLay::btDefaultClick()
{
    if (!Msg("Layout zurückstellen?", "q"))
        return;
    db::Dataset &l = DBM->VarForm.aLayout;
    if (l.state() != db::DatasetState::Browse)
        l.cancel(); // the defaults replace what was being typed as well
    // After the defaults are loaded, the first column is selected so the editors show a row of the
    // new layout.
    DBM->VarForm.loadDefaultLayout();
    LayoutList->setCurrentRow(0);
    selectColumn(LayoutList->item(0)->text());
}

void TFormLay::btPreviewClick()
{
    takeTypedFont();
    // Saving first lets the preview use the current values, including a font just typed.
    DBM->SaveParam();
    if (onPreview)
        onPreview();
}

void TFormLay::btKopfClick()
{
    EditLetterhead();
}

QString TFormLay::reportFileName() const
{
    const QString name = eReport->text().trimmed();
    if (name.isEmpty())
        return {};
    // Without reportFile the name is used as typed.
    return reportFile ? reportFile(name) : name;
}

void TFormLay::btSelReportClick()
{
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.caption = "Report wählen";
    request.filter = "Reports (*.fr3)|*.fr3";
    request.defaultExtension = "fr3";
    const QString current = reportFileName();
    const bool exists = !current.isEmpty() && QFileInfo(current).isFile();
    // Opens on the current file when it exists, otherwise on "Auftrag1.fr3", resolved in the
    // report folder when reportFile is set.
    PresetFileDialog(request, exists ? current : reportFile ? reportFile("Auftrag1.fr3") : QString("Auftrag1.fr3"));
    const QString chosen = AskFile(request);
    if (chosen.isEmpty())
        return;
    // A name for a file that does not exist is refused, and the parameter keeps its old value.
    if (!QFileInfo(chosen).isFile()) {
        MsgBox(QString("Die Datei %1 gibt es nicht.").arg(chosen), "e");
        return;
    }
    eReport->setText(chosen);
    // setText fires no textEdited, so the parameter is written here.
    DBM->VarForm.setValue("Report", chosen);
}

void TFormLay::btUpdateReportClick()
{
    const QString file = reportFileName();
    if (file.isEmpty()) {
        MsgBox("Bitte zuerst eine Report-Datei wählen.", "i");
        return;
    }
    // The editor is opened only for a file that exists.
    if (!QFileInfo(file).isFile()) {
        MsgBox(QString("Die Report-Datei %1 gibt es nicht.").arg(file), "e");
        return;
    }
    if (onEditReport)
        onEditReport(file);
}

void TFormLay::btUndoReportClick()
{
    if (onRestoreReport)
        onRestoreReport();
}
