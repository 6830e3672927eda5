#pragma once
// The preview window "Seitenansicht": the prepared pages of the last run in the page view
// (Blatt), the page thumbnails, and a tool bar to zoom, move between pages, save, set up the
// printer and print. Shown modally or beside the program's window.

#include "preparedpage.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QProgressBar;
class QSpinBox;
class QToolButton;
class TFPr;

namespace report {
class PreviewThumbnails;
class PreviewView;
} // namespace report

class TFPrWindow : public QDialog {
    Q_OBJECT
public:
    explicit TFPrWindow(TFPr &runner, QWidget *parent = nullptr);
    ~TFPrWindow() override;

    // Shows the pages; a window already open is closed first. Modal: returns when the window
    // is closed again.
    void showReport(std::shared_ptr<const report::PreparedReport> pages, bool modal);
    std::shared_ptr<const report::PreparedReport> pages() const;

    // The page shown (from 1); the counter shows it and the page count.
    int PageNr() const;
    void moveToPage(int page);
    void setZoom(int percent);
    int zoom() const;

    // The tool bar's commands.
    void btPage100Click();
    void btPageWidthClick();
    void btPageZoomClick();
    void btGoToClick();
    // Opens the template editor on the file of the run shown.
    void btEditClick();
    void btSaveClick();
    void btSetupClick();
    void btPrintClick();

    // Test seam: the print dialog and the printer set-up. The handler is given the printer and
    // answers whether the user confirmed; without one, Qt's dialogs are shown.
    enum class PrinterDialog { Print, Setup };
    using PrinterDialogHandler = std::function<bool(PrinterDialog kind, QPrinter &printer)>;
    static void setPrinterDialogHandler(PrinterDialogHandler handler);

    report::PreviewView *Blatt;
    report::PreviewThumbnails *thumbnails;
    QToolButton *lPage, *btThumbNail, *btPage100, *btPageWidth, *btPageZoom;
    QSpinBox *eZoom;
    QToolButton *btFirst, *btPrior, *btNext, *btLast, *btGoTo, *btEdit, *btSave, *btSetup, *btPrint, *btClose;
    QProgressBar *prPanel;
    QLabel *statusText;

    // Handles the window's keys; true when the key was one of them.
    bool handleKey(QKeyEvent *event);

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar(class QToolBar *bar);
    QToolButton *addButton(QToolBar *bar, const char *name, const QString &text, const QString &hint);
    void updateCounter();
    void showEditButton();
    void guarded(const std::function<void()> &work);

    TFPr &m_runner;
    QAction *m_editAction = nullptr; // btEdit's place in the tool bar
    QString m_editFile;              // the template file of the run shown; empty for a built-in one
};
