#pragma once
// The information strip: a borderless window below the main window (or embedded into a
// container) showing the maker's information page, reloaded every few minutes, hidden quietly
// when the page cannot be loaded.

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QTextBrowser;
class QTimer;

class TWebInfo : public QWidget {
    Q_OBJECT
public:
    explicit TWebInfo(QWidget *parent = nullptr);

    // Attaches the strip to host (a window it follows, or a control it is embedded into) and
    // loads the page; timer minutes: > 0 sets the interval, 0 keeps 6 minutes, < 0 no reloads.
    void exec(QWidget *host, int timerMinutes);
    // Loads the address, or the information page when none is given.
    void go(const QUrl &address = {});
    // Keeps the strip directly below the window it follows.
    void MainResize();
    // The information page's address for now.
    static QString InfoAddress();

    QTimer *timer() const { return Timer; }
    QTextBrowser *browser() const { return wb; }
    QWidget *mainForm() const { return MainForm; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void loaded(QNetworkReply *reply);
    void failed();

    QTextBrowser *wb;
    QTimer *Timer;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QPointer<QWidget> MainForm;
    QPointer<QWidget> m_container;
};

extern TWebInfo *WebInfo;

// Test seam: with the network switched off every load fails at once and nothing is sent.
void setNetworkAllowed(bool allowed);
bool networkAllowed();
