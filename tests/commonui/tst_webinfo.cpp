// The information strip: loads from a server on this machine, hides on failure, follows the
// main window, uses a new address for every load more than nine seconds apart.
#include "sandbox.h"
#include "settingsfile.h"
#include "twebinfo.h"
#include "userformats.h"

#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {
// A tiny HTTP server on the loopback address answering every request with one page.
class PageServer : public QTcpServer {
public:
    // Port 0 lets the system pick a free port, which base() reads back through serverPort().
    explicit PageServer(QByteArray body) : m_body(std::move(body))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                // Each readyRead is treated as a whole request. It is drained, counted in requests
                // and answered with the fixed page, whose Content-Length matches the body, and
                // then the connection is closed.
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    ++requests;
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                             QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString base() const { return QString("http://127.0.0.1:%1").arg(serverPort()); }
    // Lets tests check how many loads actually reached the server.
    int requests = 0;

private:
    QByteArray m_body;
};
} // namespace

class TstWebInfo : public QObject {
    Q_OBJECT
private slots:
    void showsPage();
    void hidesOnFailure();
    void offlineHidesQuietly();
    void followsMainWindow();
    void closeButton();
    void addressChanges();
};

void TstWebInfo::showsPage()
{
    Sandbox box;
    // Loading is allowed only for this test and switched off again at the end, so the other tests
    // run offline.
    setNetworkAllowed(true);
    PageServer server("<html><body><b>Neu:</b> Version 2</body></html>");
    // Points the strip at the local server.
    IniWrite("Maker", "Server", server.base());
    QMainWindow main;
    TWebInfo strip(&main);
    strip.exec(&main, 0);
    QVERIFY(strip.timer()->isActive());
    // With 0 the reload timer fires every 360000 ms, which is six minutes. With 2 it fires every
    // 120000 ms, and -1 stops it.
    QCOMPARE(strip.timer()->interval(), 360000);
    // The page loads asynchronously, so QTRY_VERIFY keeps running the event loop until the text
    // arrives.
    QTRY_VERIFY(strip.browser()->toPlainText().contains("Version 2"));
    QVERIFY(strip.isVisible());
    // The single exec call produced exactly one request.
    QCOMPARE(server.requests, 1);
    strip.exec(&main, 2);
    QCOMPARE(strip.timer()->interval(), 120000);
    strip.exec(&main, -1);
    QVERIFY(!strip.timer()->isActive());
    setNetworkAllowed(false);
}

void TstWebInfo::hidesOnFailure()
{
    Sandbox box;
    setNetworkAllowed(true);
    // Listening and then closing gives a port where nothing listens any more, so the connection is
    // refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close(); // nothing listens there any more
    QMainWindow main;
    main.show();
    TWebInfo strip(&main);
    strip.go(QUrl(QString("http://127.0.0.1:%1/info").arg(port)));
    // go() shows the strip at once and hides it only when the load has failed.
    QVERIFY(strip.isVisible());
    QTRY_VERIFY(!strip.isVisible());
    setNetworkAllowed(false);
}

void TstWebInfo::offlineHidesQuietly()
{
    Sandbox box;
    QMainWindow main;
    TWebInfo strip(&main);
    // Loading was never allowed in this test, so the load fails and the strip hides without any
    // message.
    strip.exec(&main, 0);
    QTRY_VERIFY(!strip.isVisible());
    QVERIFY(main.isVisible()); // nothing blocks the program
}

void TstWebInfo::followsMainWindow()
{
    Sandbox box;
    QMainWindow main;
    main.setGeometry(100, 100, 800, 600);
    TWebInfo strip(&main);
    strip.exec(&main, -1);
    // processEvents lets the failed load hide the strip before the test shows it again by hand.
    QApplication::processEvents(); // offline: the load fails and hides the strip
    strip.show();
    main.move(150, 120);
    QApplication::processEvents();
    QCOMPARE(strip.geometry().left(), main.frameGeometry().left());
    // QRect::bottom() is the last row inside the frame, so adding 1 puts the strip directly
    // beneath the main window. Its width matches the frame both after a move and after a resize.
    QCOMPARE(strip.geometry().top(), main.frameGeometry().bottom() + 1);
    QCOMPARE(strip.width(), main.frameGeometry().width());
    main.resize(900, 500);
    QApplication::processEvents();
    QCOMPARE(strip.width(), main.frameGeometry().width());
    QCOMPARE(strip.geometry().top(), main.frameGeometry().bottom() + 1);
}

void TstWebInfo::closeButton()
{
    Sandbox box;
    QMainWindow main;
    TWebInfo strip(&main);
    strip.exec(&main, 0);
    strip.show();
    // The close button is a QLabel named btX. A click on it hides the strip and also stops the
    // reload timer.
    auto *x = strip.findChild<QLabel *>("btX");
    QTest::mouseClick(x, Qt::LeftButton);
    QVERIFY(!strip.isVisible());
    QVERIFY(!strip.timer()->isActive()); // does not come back by itself
}

void TstWebInfo::addressChanges()
{
    Sandbox box;
    QDateTime t = Sandbox::fixedNow();
    // Replaces the clock with one the test can move forward. setClock({}) at the end removes it
    // again.
    setClock([&t] { return t; });
    const QString first = TWebInfo::InfoAddress();
    // Nine seconds later the address already differs.
    t = t.addSecs(9);
    const QString second = TWebInfo::InfoAddress();
    QVERIFY(first != second);
    QVERIFY(first.startsWith("https://www.kolvane.example/gw/?cmd=info&id=KVN&"));
    QVERIFY(first.endsWith("&tst=3961")); // 09:30:15 is 0.396007 of a day, rounded up
    setClock({});
}

QTEST_MAIN(TstWebInfo)
#include "tst_webinfo.moc"
