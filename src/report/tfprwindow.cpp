/*
 * A preview window that shows a prepared report in a page view, with optional thumbnails, a tool
 * bar and a status bar. It drives paging, zooming, saving, printer set-up and printing through the
 * runner it was built with. showReport hands the same shared pages to the view and the thumbnails,
 * sets up the edit button from the runner's report file, and shows the window modally or beside
 * the program. The view's page and zoom signals feed back into the thumbnails, the zoom spin box
 * and the page counter. updateCounter writes the current page back into the runner and enables the
 * navigation and output buttons, and commands that open dialogs go through guarded, which
 * refreshes the counter afterwards.
 */
#include "tfprwindow.h"

#include "dialogdriver.h"
#include "errors.h"
#include "messages.h"
#include "previewthumbnails.h"
#include "previewview.h"
#include "templateeditor.h"
#include "reportoutput.h"
#include "texts.h"
#include "tfpr.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPageRanges>
#include <QPrinter>
#include <QProgressBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

using namespace report;

namespace {

// A function-local static, made on first use and shared by every window; setPrinterDialogHandler
// replaces it for all dialogs that follow.
TFPrWindow::PrinterDialogHandler &printerDialogHandler()
{
    static TFPrWindow::PrinterDialogHandler handler;
    return handler;
}

bool runPrinterDialog(TFPrWindow::PrinterDialog kind, QPrinter &printer, QWidget *parent, int pageCount, int current)
{
    // A set handler replaces both Qt dialogs, so the parent, page count and current page are not
    // used then.
    if (printerDialogHandler())
        return printerDialogHandler()(kind, printer);
    if (kind == TFPrWindow::PrinterDialog::Setup) {
        QPageSetupDialog dialog(&printer, parent);
        return RunDialog(dialog) == QDialog::Accepted;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    // The lower bound keeps the range at least 1 to 1, so a report without pages still gives the
    // dialog a valid range.
    dialog.setMinMax(1, std::max(1, pageCount));
    // With page 3 shown, the dialog's from/to opens as 3 to 3, while the preselected choice stays
    // all pages.
    printer.setFromTo(current, current);
    printer.setPrintRange(QPrinter::AllPages);
    return RunDialog(dialog) == QDialog::Accepted;
}

} // namespace

TFPrWindow::TFPrWindow(TFPr &runner, QWidget *parent) : QDialog(parent), m_runner(runner)
{
    setObjectName("FPr");
    setWindowTitle(Tr("TFPr.caption", "Seitenansicht"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The program ends with its main window, even while a preview is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(800, 600);

    auto *bar = new QToolBar(this);
    bar->setIconSize(QSize(20, 20));
    // Thumbnails sit left of the page view and stay hidden until the thumbnail button is checked;
    // the view takes the remaining width through stretch 1.
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    thumbnails = new PreviewThumbnails(this);
    thumbnails->setObjectName("Thumbnails");
    thumbnails->hide();
    Blatt = new PreviewView(this);
    Blatt->setObjectName("Blatt");
    body->addWidget(thumbnails);
    body->addWidget(Blatt, 1);
    auto *status = new QStatusBar(this);
    statusText = new QLabel(status);
    status->addWidget(statusText, 1);
    status->setSizeGripEnabled(false);
    prPanel = new QProgressBar(status);
    prPanel->setObjectName("prPanel");
    prPanel->setMaximumWidth(200);
    prPanel->hide();
    status->addPermanentWidget(prPanel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addLayout(body, 1);
    layout->addWidget(status);
    // The tool bar must be built before the connections below, which use eZoom, and before the
    // filter loop, so that its buttons and spin box get the window's key filter.
    buildToolBar(bar);

    connect(Blatt, &PreviewView::currentPageChanged, this, [this](int page) {
        thumbnails->setCurrentPage(page);
        updateCounter();
    });
    connect(Blatt, &PreviewView::zoomChanged, this, [this](int percent) {
        // The blocker keeps this update from running the spin box's valueChanged connection, which
        // would send the same zoom straight back to the view.
        const QSignalBlocker block(eZoom);
        eZoom->setValue(percent);
    });
    connect(thumbnails, &PreviewThumbnails::pageChosen, this, [this](int page) { moveToPage(page); });
    // The window sees its keys before the control that has the focus does.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

TFPrWindow::~TFPrWindow() = default;

// Buttons never take the focus, so keys stay with the page view and the window's filter; the hint
// serves as both tooltip and accessible name.
QToolButton *TFPrWindow::addButton(QToolBar *bar, const char *name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

void TFPrWindow::buildToolBar(QToolBar *bar)
{
    QStyle *s = style();
    // The counter is itself a button: clicking it opens the same go-to prompt as btGoTo.
    lPage = addButton(bar, "lPage", "0 / 0", Tr("TFPr.goto", "gehe zu Seite..."));
    lPage->setAutoRaise(true);
    lPage->setMinimumWidth(70);
    bar->addSeparator();
    btThumbNail = addButton(bar, "btThumbNail", "", "ThumbNail");
    btThumbNail->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    btThumbNail->setCheckable(true);
    btPage100 = addButton(bar, "btPage100", "100 %", "Zoom 100%");
    btPageWidth = addButton(bar, "btPageWidth", "Breite", Tr("TFPr.pagewidth", "Seitenbreite"));
    btPageZoom = addButton(bar, "btPageZoom", "Ganz", Tr("TFPr.wholepage", "Ganze Seite"));
    eZoom = new QSpinBox(bar);
    eZoom->setObjectName("eZoom");
    // Bounded by the view's zoom limits, so stepping with the + and - keys stops at them.
    eZoom->setRange(PreviewView::kMinZoom, PreviewView::kMaxZoom);
    eZoom->setSingleStep(5);
    eZoom->setValue(100);
    eZoom->setSuffix(" %");
    eZoom->setToolTip("Zoom");
    eZoom->setAccessibleName("Zoom");
    bar->addWidget(eZoom);
    bar->addSeparator();
    btFirst = addButton(bar, "btFirst", "", Tr("TFPr.first", "erste Seite"));
    btFirst->setIcon(s->standardIcon(QStyle::SP_MediaSkipBackward));
    btPrior = addButton(bar, "btPrior", "", Tr("TFPr.prior", "vorherige Seite"));
    btPrior->setIcon(s->standardIcon(QStyle::SP_MediaSeekBackward));
    btNext = addButton(bar, "btNext", "", Tr("TFPr.next", "nächste Seite"));
    btNext->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
    btLast = addButton(bar, "btLast", "", Tr("TFPr.last", "letzte Seite"));
    btLast->setIcon(s->standardIcon(QStyle::SP_MediaSkipForward));
    btGoTo = addButton(bar, "btGoTo", "Gehe zu", Tr("TFPr.goto", "gehe zu Seite..."));
    bar->addSeparator();
    btEdit = addButton(bar, "btEdit", "Bearbeiten", "Edit Report");
    // The tool bar wraps each added widget in an action; the last action right after adding btEdit
    // is btEdit's, and hiding it removes the button from the bar, which disabling alone would not.
    m_editAction = bar->actions().last();
    btSave = addButton(bar, "btSave", "", Tr("TFPr.save", "Seite speichern"));
    btSave->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    btSetup = addButton(bar, "btSetup", "Einrichten", "Printer Setup");
    btPrint = addButton(bar, "btPrint", "Drucken", Tr("TFPr.print", "Drucken..."));
    btClose = addButton(bar, "btClose", "", Tr("TFPr.close", "Schliessen"));
    btClose->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));

    // Commands that open dialogs or touch the runner go through guarded; the plain zoom and paging
    // buttons are connected directly.
    connect(lPage, &QToolButton::clicked, this, [this] { guarded([this] { btGoToClick(); }); });
    connect(btThumbNail, &QToolButton::toggled, thumbnails, &QWidget::setVisible);
    connect(btPage100, &QToolButton::clicked, this, [this] { btPage100Click(); });
    connect(btPageWidth, &QToolButton::clicked, this, [this] { btPageWidthClick(); });
    connect(btPageZoom, &QToolButton::clicked, this, [this] { btPageZoomClick(); });
    connect(eZoom, &QSpinBox::valueChanged, this, [this](int value) { Blatt->setZoom(value); });
    connect(btFirst, &QToolButton::clicked, this, [this] { moveToPage(1); });
    connect(btPrior, &QToolButton::clicked, this, [this] { moveToPage(PageNr() - 1); });
    connect(btNext, &QToolButton::clicked, this, [this] { moveToPage(PageNr() + 1); });
    connect(btLast, &QToolButton::clicked, this, [this] { moveToPage(Blatt->pageCount()); });
    connect(btGoTo, &QToolButton::clicked, this, [this] { guarded([this] { btGoToClick(); }); });
    connect(btEdit, &QToolButton::clicked, this, [this] { guarded([this] { btEditClick(); }); });
    connect(btSave, &QToolButton::clicked, this, [this] { guarded([this] { btSaveClick(); }); });
    connect(btSetup, &QToolButton::clicked, this, [this] { guarded([this] { btSetupClick(); }); });
    connect(btPrint, &QToolButton::clicked, this, [this] { guarded([this] { btPrintClick(); }); });
    // Rejecting ends in done, which writes the page shown back to the runner.
    connect(btClose, &QToolButton::clicked, this, &QDialog::reject);
}

// Runs the work through RunGuarded, then refreshes the counter, so the page number and button
// states follow whatever the command changed.
void TFPrWindow::guarded(const std::function<void()> &work)
{
    RunGuarded(work);
    updateCounter();
}

void TFPrWindow::showReport(std::shared_ptr<const PreparedReport> pages, bool modal)
{
    // An open window is closed before the new pages are set, so a modal run below starts from a
    // closed dialog.
    if (isVisible())
        close();
    statusText->setText(m_runner.Status);
    prPanel->reset();
    prPanel->hide();
    showEditButton();
    Blatt->setPages(pages);
    thumbnails->setPages(pages);
    // Thumbnail visibility follows the button, whose checked state carries over from one report to
    // the next.
    thumbnails->setVisible(btThumbNail->isChecked());
    thumbnails->setCurrentPage(PageNr());
    updateCounter();
    // Clears only the minimized flag and adds maximized, keeping the other window state flags.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    Blatt->setFocus();
    // RunDialog returns once the window is closed; modality is then cleared so a later non-modal
    // show is not modal.
    if (modal) {
        setModal(true);
        RunDialog(*this);
        setModal(false);
    } else {
        show();
        raise();
        activateWindow();
    }
}

std::shared_ptr<const PreparedReport> TFPrWindow::pages() const
{
    return Blatt->pages();
}

void TFPrWindow::showEditButton()
{
    // The file of the run shown; a built-in layout has none and no button.
    m_editFile = m_runner.ReportFileName;
    btEdit->setToolTip("Edit Report:\n" + m_editFile);
    // The button is enabled whenever a name is set, but its action is visible only when that name
    // is an existing file, so a name that is not a file keeps the button hidden.
    btEdit->setEnabled(!m_editFile.isEmpty());
    m_editAction->setVisible(!m_editFile.isEmpty() && QFileInfo(m_editFile).isFile());
}

void TFPrWindow::btEditClick()
{
    // The method is public and can be called without the button, so an empty name is checked here
    // as well.
    if (m_editFile.isEmpty()) {
        MsgBox(Tr("TFPr.e_repnotfound", "Report nicht gefunden!"), "e");
        return;
    }
    EditReport(m_editFile, this);
}

void TFPrWindow::done(int result)
{
    // Both accept and reject end here; the page shown is stored in the runner after the base class
    // has finished the dialog.
    QDialog::done(result);
    m_runner.PageNr = PageNr();
}

int TFPrWindow::PageNr() const
{
    return Blatt->currentPage();
}

void TFPrWindow::moveToPage(int page)
{
    Blatt->setCurrentPage(page);
    updateCounter();
}

void TFPrWindow::setZoom(int percent)
{
    eZoom->setValue(percent);
}

int TFPrWindow::zoom() const
{
    return Blatt->zoom();
}

// Keeps the runner's page in step with the view and enables moves only where one is possible: with
// page 1 of 5, First and Prior are off and Next and Last on; with no pages all six buttons are
// off.
void TFPrWindow::updateCounter()
{
    m_runner.PageNr = PageNr();
    lPage->setText(QString("%1 / %2").arg(PageNr()).arg(Blatt->pageCount()));
    const bool any = Blatt->pageCount() > 0;
    btFirst->setEnabled(any && PageNr() > 1);
    btPrior->setEnabled(any && PageNr() > 1);
    btNext->setEnabled(any && PageNr() < Blatt->pageCount());
    btLast->setEnabled(any && PageNr() < Blatt->pageCount());
    btSave->setEnabled(any);
    btPrint->setEnabled(any);
}

void TFPrWindow::btPage100Click()
{
    Blatt->setZoom(100);
}

void TFPrWindow::btPageWidthClick()
{
    Blatt->setZoomMode(PreviewView::ZoomMode::PageWidth);
}

void TFPrWindow::btPageZoomClick()
{
    Blatt->setZoomMode(PreviewView::ZoomMode::WholePage);
}

void TFPrWindow::btGoToClick()
{
    const QString input = DlgBox(Tr("TFPr.q_page", "Zu welcher Seite?"), "ed");
    // Escape in the prompt leaves the page as it is.
    if (input == DlgEscape())
        return;
    bool number = false;
    // Text is trimmed first, so " 7 " moves to page 7; text that is not a whole number is ignored,
    // and 0 or -3 move to page 1.
    const int page = input.trimmed().toInt(&number);
    if (number)
        moveToPage(std::max(1, page));
}

void TFPrWindow::btSaveClick()
{
    // The button state is checked too, because the E and S keys call this directly even while the
    // button is disabled.
    if (!btSave->isEnabled() || !pages())
        return;
    exportPages(*pages(), m_runner.Report, m_runner.Title, m_runner.FRDatum);
}

void TFPrWindow::btSetupClick()
{
    // A false setPrinter stops before any dialog; after a confirmed set-up it is called again.
    if (!m_runner.setPrinter())
        return;
    if (runPrinterDialog(PrinterDialog::Setup, m_runner.printer(), this, Blatt->pageCount(), PageNr()))
        m_runner.setPrinter();
}

void TFPrWindow::btPrintClick()
{
    // As with saving, the keys D and P reach this method even when the button is disabled.
    if (!btPrint->isEnabled() || !pages() || !m_runner.setPrinter())
        return;
    QPrinter &printer = m_runner.printer();
    if (!runPrinterDialog(PrinterDialog::Print, printer, this, Blatt->pageCount(), PageNr()))
        return;
    // The pages chosen; a list such as "1,3" as the dialog's page ranges give it.
    QList<int> numbers = allPageNumbers(Blatt->pageCount());
    // A page range counts only when fromPage is set.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        const QPageRanges ranges = printer.pageRanges();
        const int last = printer.toPage() > 0 ? printer.toPage() : Blatt->pageCount();
        // Explicit ranges such as "1,3" of 5 pages keep 1 and 3; without ranges the from/to pair
        // is used, and a toPage of 0 means up to the last page, so from 2 with 0 of 5 pages keeps
        // 2 to 5.
        numbers.removeIf([&](int n) { return ranges.isEmpty() ? n < printer.fromPage() || n > last : !ranges.contains(n); });
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        // Current page prints only the page shown; any other choice prints all pages.
        numbers = {PageNr()};
    }
    printPages(*pages(), printer, m_runner.Report.name, numbers);
    printer.setPrintRange(QPrinter::AllPages); // the next print of a whole report prints it all
}

void TFPrWindow::setPrinterDialogHandler(PrinterDialogHandler handler)
{
    printerDialogHandler() = std::move(handler);
}

bool TFPrWindow::handleKey(QKeyEvent *event)
{
    const int key = event->key();
    const QString text = event->text();
    // Keys with Ctrl, Alt or Meta are left to the default handling, so such shortcuts pass
    // through.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Zoom keys are matched on the typed text, so they work whichever key produces the sign;
    // stepping the spin box changes the view's zoom by 5 through its valueChanged connection.
    if (text == "+" || text == ">") {
        eZoom->stepUp();
    } else if (text == "-" || text == "<") {
        eZoom->stepDown();
    } else if (key == Qt::Key_D || key == Qt::Key_P) {
        guarded([this] { btPrintClick(); });
    } else if (key == Qt::Key_E || key == Qt::Key_S) {
        guarded([this] { btSaveClick(); });
    } else if (key == Qt::Key_G) {
        guarded([this] { btGoToClick(); });
    } else if (key == Qt::Key_Escape) {
        reject();
    } else if (key == Qt::Key_PageUp) {
        moveToPage(PageNr() - 1);
    } else if (key == Qt::Key_PageDown) {
        moveToPage(PageNr() + 1);
    } else if (key == Qt::Key_Home) {
        moveToPage(1);
    } else if (key == Qt::Key_End) {
        moveToPage(Blatt->pageCount());
    } else {
        return false;
    }
    return true;
}

void TFPrWindow::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

// Installed only on the children present when the constructor ran; a handled key press is consumed
// there, so, for example, "+" typed into the zoom spin box steps it instead of being entered.
bool TFPrWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
