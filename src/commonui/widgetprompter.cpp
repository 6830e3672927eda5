#include "widgetprompter.h"

#include "dialogdriver.h"
#include "dlgboxdialog.h"
#include "dlgboxlayout.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {
QPointer<QWidget> &mainWindow()
{
    static QPointer<QWidget> w;
    return w;
}

QMessageBox::Icon iconOf(const BoxRequest &r)
{
    if (r.kind == BoxRequest::Kind::System && r.type == DlgType::Custom)
        return QMessageBox::NoIcon;
    switch (r.type) {
    case DlgType::Warning: return QMessageBox::Warning;
    case DlgType::Error: return QMessageBox::Critical;
    case DlgType::Information: return QMessageBox::Information;
    case DlgType::Confirmation: return QMessageBox::Question;
    case DlgType::Custom: break;
    }
    return QMessageBox::NoIcon;
}

int modalResultOf(QMessageBox::StandardButton b)
{
    switch (b) {
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Cancel: return mrCancel;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::YesToAll: return mrYesToAll;
    default: return mrCancel;
    }
}

BoxAnswer askMessageBox(const BoxRequest &r)
{
    QMessageBox box(iconOf(r), r.caption, r.text, QMessageBox::NoButton, DialogOwner());
    box.setTextInteractionFlags(Qt::TextSelectableByMouse); // a path or address can be copied
    QMessageBox::StandardButtons buttons;
    if (r.buttons & mbYes)
        buttons |= QMessageBox::Yes;
    if (r.buttons & mbYesToAll)
        buttons |= QMessageBox::YesToAll;
    if (r.buttons & mbNo)
        buttons |= QMessageBox::No;
    if (r.buttons & mbOk)
        buttons |= QMessageBox::Ok;
    if (r.buttons & mbCancel)
        buttons |= QMessageBox::Cancel;
    box.setStandardButtons(buttons ? buttons : QMessageBox::Ok);
    if (r.buttons & mbYes)
        box.setDefaultButton(QMessageBox::Yes);
    RunDialog(box);
    BoxAnswer a;
    QAbstractButton *clicked = box.clickedButton();
    a.result = clicked ? modalResultOf(box.standardButton(clicked))
                       : ((r.buttons & mbNo) ? mrNo : mrCancel);
    return a;
}

BoxAnswer askBuiltDialog(const BoxRequest &r)
{
    const DlgBoxLayout layout = ParseDlgAttributes(r.attributes, r.defaultText, r.caption);
    DlgBoxDialog dialog(r.text, layout, DialogOwner());
    RunDialog(dialog);
    BoxAnswer a;
    a.text = dialog.resultText();
    a.result = a.text == QString(QChar(27)) ? mrCancel : mrOk;
    return a;
}
} // namespace

QWidget *DialogOwner()
{
    QWidget *main = mainWindow();
    QWidget *active = QApplication::activeWindow();
    // A box is destroyed with its owner. Only the main window and the windows it owns live
    // as long as any box they may show; a window of its own, such as the splash that deletes
    // itself once the main window is up, could take an open box with it.
    for (QWidget *w = active; w && main; w = w->parentWidget())
        if (w == main)
            return active;
    return main;
}

void setMainWindow(QWidget *window)
{
    mainWindow() = window;
}

QString QtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        // Qt filters by what stands in the name's last parentheses, so "Textdatei (txt)" would
        // show only files named "txt": the patterns take their place.
        if (name.endsWith(')') && name.contains('('))
            name.truncate(name.lastIndexOf('('));
        else if (!name.isEmpty())
            name += ' ';
        name += "(" + patterns + ")";
        filters.append(name);
    }
    return filters.join(";;");
}

BoxAnswer WidgetPrompter::ask(const BoxRequest &request)
{
    if (request.kind == BoxRequest::Kind::Builder)
        return askBuiltDialog(request);
    return askMessageBox(request);
}

QString WidgetPrompter::askFile(const FileRequest &request)
{
    return askFileChoice(request).fileName;
}

FileChoice WidgetPrompter::askFileChoice(const FileRequest &request)
{
    QFileDialog dialog(DialogOwner(), request.caption);
    const QStringList names = QtFileFilter(request.filter).split(";;");
    dialog.setNameFilters(names);
    dialog.setDefaultSuffix(request.defaultExtension);
    // A name typed without extension gets the one of the filter entry selected (the default
    // extension for an entry such as "*.*"), so the dialog asks about replacing the right file.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &name) {
        const QString ext = FilterExtension(request.filter, int(names.indexOf(name)) + 1);
        dialog.setDefaultSuffix(ext.isEmpty() || ext.contains('*') || ext.contains('?') ? request.defaultExtension : ext);
    });
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    switch (request.kind) {
    case FileRequest::Kind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileRequest::Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileRequest::Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().first(), int(names.indexOf(dialog.selectedNameFilter())) + 1};
}
