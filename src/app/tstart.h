#pragma once
// The splash window shown while the windows are created. It closes itself once the main
// window is visible.

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

class TStart : public QDialog {
    Q_OBJECT
public:
    explicit TStart(QWidget *parent = nullptr);
    // A text shown in the info line while the splash is visible.
    void setInfo(const QString &text);
    QProgressBar *progressBar() const { return pBar; }
    QTimer *timer() const { return Timer1; }

    // What the timer does every 100 ms.
    void Timer1Timer();

private:
    QLabel *lTitel;
    QLabel *lInfo;
    QProgressBar *pBar;
    QTimer *Timer1;
};

// The one splash; empty once it has closed.
extern TStart *Start;
