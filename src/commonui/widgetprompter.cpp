#include "widgetprompter.h"

#include "dialogdriver.h"
#include "dlgboxdialog.h"
#include "dlgboxlayout.h"
#include "messages.h"
#include "progress.h"

#include <algorithm>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QWindow>

namespace {
// Qt's progress window: it appears once the work looks like taking more than half a second,
// and is brought up to date at most every 50 ms (each time handling the events waiting, so
// the window is painted and its button answers).
class ProgressWindow : public ProgressView {
public:
    explicit ProgressWindow(const QString &text) : m_dialog(text, "Abbrechen", 0, 1000, DialogOwner())
    {
        m_dialog.setObjectName("ProgressWindow");
        m_dialog.setWindowTitle(AppTitle());
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_dialog.setValue(0);
        m_since.start();
    }
    bool update(qint64 done, qint64 total) override
    {
        if (m_since.elapsed() >= 50 || done >= total) {
            // The bar counts in thousandths, so any total fits its int range.
            m_dialog.setValue(total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0);
            m_since.restart();
        }
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_since;
};

QPointer<QWidget> &mainWindow()
{
    static QPointer<QWidget> w;
    return w;
}

// While the user works in a window of its own (the preview, the template editor), a box owned
// by the main window would stand over the main window, and the window manager would raise the
// main window with it, in front of the window the user was working in, where it would stay.
// The box keeps its owner (a window of its own may go away while the box is open) and is told
// to stand over the active window instead.
void standOverActiveWindow(QDialog &box)
{
    QWidget *active = QApplication::activeWindow();
    if (!active || !active->windowHandle() || (box.parentWidget() && box.parentWidget()->window() == active))
        return;
    box.winId(); // its platform window, to be told
    if (QWindow *window = box.windowHandle())
        window->setTransientParent(active->windowHandle());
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
    standOverActiveWindow(box);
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
    standOverActiveWindow(dialog);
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
        // Qt reads the patterns from the parentheses, separated by blanks: "(*.htm,*.html)"
        // would be one pattern matching no file.
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        filters.append(parts[i].section('(', 0, 0).trimmed() + " (" + patterns + ")");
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
    standOverActiveWindow(dialog);
    const QStringList names = QtFileFilter(request.filter).split(";;");
    dialog.setNameFilters(names);
    dialog.setDefaultSuffix(request.defaultExtension);
    // A name typed without extension gets the one of the filter entry selected (the default
    // extension for an entry such as "*.*"), so the dialog asks about replacing the right file.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &name) {
        const QString ext = FilterExtension(request.filter, int(names.indexOf(name)) + 1);
        dialog.setDefaultSuffix(ext.isEmpty() || ext.contains('*') || ext.contains('?') ? request.defaultExtension : ext);
    });
    // A folder is where a file dialog starts, not a name to choose.
    if (!request.fileName.isEmpty() && request.kind != FileRequest::Kind::Folder && QFileInfo(request.fileName).isDir())
        dialog.setDirectory(request.fileName);
    else if (!request.fileName.isEmpty())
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

std::unique_ptr<ProgressView> WidgetPrompter::showProgress(const QString &text)
{
    return std::make_unique<ProgressWindow>(text);
}
