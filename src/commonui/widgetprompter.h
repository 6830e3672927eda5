#pragma once
// The prompter of the running program: real message boxes, DlgBox dialogs and file dialogs.

#include "prompter.h"

class QWidget;

class WidgetPrompter : public Prompter {
public:
    BoxAnswer ask(const BoxRequest &request) override;
    QString askFile(const FileRequest &request) override;
    FileChoice askFileChoice(const FileRequest &request) override;
    std::unique_ptr<ProgressView> showProgress(const QString &text) override;
};

// The window that owns message boxes: the active window when it is the main window or one of
// its own windows, else the main window (none before the main window exists). While another
// window of the program is active (the preview, the template editor), the prompter's boxes
// stand over that window (its transient parent), so the main window is not raised with them.
QWidget *DialogOwner();
void setMainWindow(QWidget *window);
// Turns "Auftrag (*.auf)|*.auf" into the form Qt's file dialogs take.
QString QtFileFilter(const QString &filter);
