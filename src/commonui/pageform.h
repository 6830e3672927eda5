#pragma once
// A page of the main window: a form embedded into a tab. init runs when its tab is entered, opened
// after a database has been opened; form_exit runs when its tab is left and saves pending edits.

#include <QWidget>

class PageForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void init() {}
    // Right after a database was opened: as init, but what the open has just read need not be
    // read again.
    virtual void opened() { init(); }
    virtual void form_exit() {}
    // Before the database is closed (closing the program or the file, backup, restore): stores
    // what the page holds as form_exit does, but keeps an edit that cannot be written, so that
    // the caller can ask whether to drop it.
    virtual void leaveBeforeClosing() { form_exit(); }
};
