// The whole start-up sequence with its splash, and who owns the boxes it shows.
#include "dialogscript.h"
#include "globals.h"
#include "sandbox.h"
#include "startup.h"
#include "tauftragmain.h"
#include "tdbm.h"
#include "tfoption.h"
#include "tstart.h"
#include "widgetprompter.h"

#include <QApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QTimer>

class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void damagedFileAtStart();
    void boxOwner_data();
    void boxOwner();
};

void TstStartup::damagedFileAtStart()
{
    Sandbox box;
    QByteArray noise(8192, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    box.writeFile("Documents/Kolvane/auftrag.auf", noise);

    // The splash is the active window when the main window opens the database, as under a
    // window manager; it deletes itself once the main window is visible, here while the box
    // about the damaged file is still open.
    Start = new TStart();
    Start->timer()->stop(); // its step is taken below, at the moment that matters
    Start->show();
    Start->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), Start);

    QString owner;
    bool splashGone = false;
    DialogScript script;
    script.inspect([&](QDialog &dialog) {
        QVERIFY(Start);
        owner = dialog.parentWidget() ? dialog.parentWidget()->objectName() : QString();
        QPointer<TStart> splash = Start;
        Start->Timer1Timer(); // closes and releases itself: the main window is visible
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        splashGone = splash.isNull();
    });
    bool startPanel = false, connected = true;
    QTimer running; // once the message loop runs: what the user sees, then the end
    running.setInterval(10);
    connect(&running, &QTimer::timeout, this, [&] {
        if (QThread::currentThread()->loopLevel() == 0 || !AuftragMain || !AuftragMain->isVisible())
            return;
        running.stop();
        startPanel = AuftragMain->findChild<QWidget *>("pClose")->isVisible();
        connected = DBM->Connected();
        AuftragMain->close();
    });
    running.start();
    QCOMPARE(RunProgram(*qApp), 0);

    QVERIFY(splashGone);
    QVERIFY(Start == nullptr);
    QVERIFY(!script.seen().isEmpty());
    const SeenDialog &error = script.seen().first();
    QVERIFY2(error.labels.join(' ').contains("kann nicht geöffnet werden"), qPrintable(error.labels.join(' ')));
    QCOMPARE(error.caption, QString("Fehler"));
    QCOMPARE(owner, QString("TAuftragMain")); // never the splash
    QVERIFY(startPanel);
    QVERIFY(!connected);
    setPrompter(nullptr);
}

void TstStartup::boxOwner_data()
{
    QTest::addColumn<QString>("active"); // the window that is active when a box is asked
    QTest::addColumn<QString>("owner");
    QTest::newRow("main window") << "TAuftragMain" << "TAuftragMain";
    QTest::newRow("a dialog of the main window") << "TfOption" << "TfOption";
    QTest::newRow("a window of its own") << "Eigenes" << "TAuftragMain"; // as the splash
}

void TstStartup::boxOwner()
{
    QFETCH(QString, active);
    QFETCH(QString, owner);
    Sandbox box;
    CreateWindows();
    AuftragMain->show();
    QDialog own; // not owned by the main window: it may go away while a box is open
    own.setObjectName("Eigenes");
    own.show();
    fOption->show();
    QWidget *windows[] = {AuftragMain, fOption, &own};
    for (QWidget *w : windows)
        if (w->objectName() == active)
            w->activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() && QApplication::activeWindow()->objectName() == active);
    QCOMPARE(DialogOwner()->objectName(), owner);
    fOption->hide();
    DestroyWindows();
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
