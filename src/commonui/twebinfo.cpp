/*
 * Runs a frameless tool window whose text browser shows the HTML of one page fetched over HTTP.
 * exec attaches it to a window it follows below, or embeds it into a container, then sets the
 * reload timer and loads. go replaces any pending reply, and loaded acts only on the latest one. A
 * failed load hides the strip and its container. Two corner labels act as buttons through the same
 * event filter: o reloads, x closes.
 */
#include "twebinfo.h"

#include "numbers.h"
#include "updatecheck.h"
#include "userformats.h"
#include "windowhelpers.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

TWebInfo *WebInfo = nullptr;

namespace {
bool &allowedFlag()
{
    static bool allowed = true;
    return allowed;
}
} // namespace

void setNetworkAllowed(bool allowed)
{
    allowedFlag() = allowed;
}

bool networkAllowed()
{
    return allowedFlag();
}

namespace {
constexpr int kDefaultIntervalMs = 360000;
constexpr int kLoadTimeoutMs = 15000;

// The two tiny white buttons in the top left corner.
QLabel *cornerButton(QWidget *parent, const char *name, const char *caption, int x)
{
    auto *b = new QLabel(caption, parent);
    b->setObjectName(name);
    b->setAlignment(Qt::AlignCenter);
    b->setGeometry(x, 0, 10, 12);
    b->setAutoFillBackground(true);
    QPalette p = b->palette();
    p.setColor(QPalette::Window, Qt::white);
    b->setPalette(p);
    QFont f = b->font();
    f.setPixelSize(9);
    b->setFont(f);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
} // namespace

TWebInfo::TWebInfo(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName("TWebInfo");
    setWindowTitle("WebInfo");
    resize(600, 90);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(3);
    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(3, 3, 3, 3);
    wb = new QTextBrowser(panel);
    wb->setObjectName("wb");
    wb->setOpenLinks(true);
    wb->setOpenExternalLinks(true); // links open in the user's browser
    inner->addWidget(wb);
    layout->addWidget(panel);
    cornerButton(this, "btO", "o", 0)->installEventFilter(this);
    cornerButton(this, "btX", "x", 11)->installEventFilter(this);

    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    Timer->setInterval(kDefaultIntervalMs);
    // Ticks while the strip is hidden load nothing, because go would show it again after a close
    // or failure.
    connect(Timer, &QTimer::timeout, this, [this] {
        if (isVisible())
            go();
    });
    m_network = new QNetworkAccessManager(this);
}

QString TWebInfo::InfoAddress()
{
    // Milliseconds since midnight as a fraction of a day, times 10000 and rounded, so tst runs
    // from 0 to 10000: at 06:00 it is 2500, and it steps every 8.64 seconds.
    const double dayFraction = Now().time().msecsSinceStartOfDay() / 86400000.0;
    return BuildInfoQuery("info") + "&tst=" + QString::number(qlonglong(RoundAway(dayFraction * 10000)));
}

void TWebInfo::exec(QWidget *host, int timerMinutes)
{
    if (host && host->isHidden())
        host->show();
    // A top-level host stays a separate window that the strip follows through its move and resize
    // events; any other widget gets the strip embedded as a child that fills it.
    if (host && host->isWindow()) {
        if (MainForm)
            MainForm->removeEventFilter(this);
        MainForm = host;
        m_container = nullptr;
        host->installEventFilter(this); // follows its moves and size changes
    } else if (host) {
        MainForm = nullptr;
        m_container = host;
        EmbedForm(this, host);
    }
    // For example, 3 minutes gives 180000 ms. A null host only changes the timer and reloads.
    if (timerMinutes > 0)
        Timer->setInterval(timerMinutes * 60000);
    if (timerMinutes >= 0)
        Timer->start();
    else
        Timer->stop();
    go();
}

void TWebInfo::go(const QUrl &address)
{
    if (isHidden())
        show();
    if (m_reply) {
        m_reply->abort();
        m_reply = nullptr;
    }
    if (!networkAllowed()) {
        // The failure is queued, so go returns first and the strip is hidden afterwards, as with a
        // real failed reply.
        QTimer::singleShot(0, this, &TWebInfo::failed);
        return;
    }
    QNetworkRequest request(address.isEmpty() ? QUrl(InfoAddress()) : address);
    request.setTransferTimeout(kLoadTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { loaded(reply); });
}

void TWebInfo::loaded(QNetworkReply *reply)
{
    // deleteLater comes first so every path frees the reply, a stale one included.
    reply->deleteLater();
    if (reply != m_reply)
        return; // replaced by a newer load
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means the reply carried no HTTP status and is accepted; any status other than 200,
    // such as 404, hides the strip.
    if (reply->error() != QNetworkReply::NoError || (status != 0 && status != 200)) {
        failed();
        return;
    }
    wb->setHtml(QString::fromUtf8(reply->readAll()));
}

void TWebInfo::failed()
{
    // No message: a page that cannot be loaded simply goes away.
    hide();
    if (m_container)
        m_container->hide();
}

void TWebInfo::MainResize()
{
    if (!isVisible() || !MainForm)
        return;
    const QRect host = MainForm->frameGeometry();
    setGeometry(host.left(), host.top() + host.height(), host.width(), height());
}

bool TWebInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MainForm && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        QTimer::singleShot(0, this, &TWebInfo::MainResize); // once the frame has its new size
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched->objectName() == "btO")
            go();
        else if (watched->objectName() == "btX") {
            close();
            if (m_container)
                m_container->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TWebInfo::closeEvent(QCloseEvent *event)
{
    Timer->stop();
    QWidget::closeEvent(event);
}

void TWebInfo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // This runs after the base call, when isVisible is already true; MainResize does nothing for a
    // hidden strip.
    MainResize();
}
