/*
 * The splash builds a title, an info line and a progress bar, centres itself on the primary screen
 * and starts a 100 ms timer. Each tick moves the bar on. Once AuftragMain is visible, the timer
 * closes and frees the splash and clears Start. If the splash is hidden some other way, the timer
 * only stops.
 */
#include "tstart.h"

#include "globals.h"
#include "messages.h"
#include "tauftragmain.h"

#include <QLabel>
#include <QProgressBar>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TStart *Start = nullptr;

TStart::TStart(QWidget *parent) : QDialog(parent)
{
    setObjectName("TStart");
    setWindowTitle(" Please wait...");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto *loading = new QLabel("loading...", this);
    lTitel = new QLabel(AppTitle(), this);
    lTitel->setObjectName("lTitel");
    QFont f = lTitel->font();
    f.setPointSize(16);
    f.setBold(true);
    lTitel->setFont(f);
    lInfo = new QLabel(this);
    lInfo->setObjectName("lInfo");
    pBar = new QProgressBar(this);
    pBar->setObjectName("pBar");
    pBar->setRange(0, 100);
    pBar->setValue(0);
    pBar->setTextVisible(false);
    layout->addWidget(loading);
    layout->addWidget(lTitel);
    layout->addWidget(lInfo);
    layout->addWidget(pBar);
    setFixedSize(320, 150);
    // rect() already has the fixed 320×150 size here, so subtracting its centre puts the window's
    // middle on the screen's middle.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TStart::Timer1Timer);
    Timer1->start();
}

void TStart::setInfo(const QString &text)
{
    if (isVisible())
        lInfo->setText(text);
}

void TStart::Timer1Timer()
{
    // A hidden splash stops ticking but is not deleted on this path.
    if (!isVisible()) {
        Timer1->stop();
        return;
    }
    // The bar walks 0, 5, … 100 and then wraps. For example, 100 + 5 = 105 % 101 = 4, so it
    // restarts near zero instead of stopping at the maximum.
    pBar->setValue((pBar->value() + 5) % (pBar->maximum() + 1));
    if (AuftragMain && AuftragMain->isVisible()) {
        Timer1->stop();
        close();
        // Start is cleared only while it still names this splash. deleteLater waits until this
        // timer slot has returned.
        if (Start == this)
            Start = nullptr;
        deleteLater();
    }
}
