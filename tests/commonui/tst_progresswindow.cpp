// The progress window of long work: it stays away from work done within half a second, appears
// for longer work, and its "Abbrechen" stops the work where it reports next.
#include "progress.h"
#include "widgetprompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTest>
#include <QThread>

class TstProgressWindow : public QObject {
    Q_OBJECT
private slots:
    // A widget prompter is installed so the progress window exists as a real widget. The previous
    // prompter is restored after the last test.
    void initTestCase() { m_previous = setPrompter(std::make_shared<WidgetPrompter>()); }
    void cleanupTestCase() { setPrompter(m_previous); }
    void shortWorkShowsNothing();
    void longWorkShownAndStopped();
    void withoutScopeNothingStops();

private:
    // Looks for the progress window among the top-level widgets by its object name, and returns
    // nullptr when none is open.
    static QProgressDialog *window()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->objectName() == "ProgressWindow")
                return d;
        return nullptr;
    }
    std::shared_ptr<Prompter> m_previous;
};

void TstProgressWindow::shortWorkShowsNothing()
{
    const ProgressScope scope("Export nach kurz.csv");
    // 101 reports about 1 ms apart take roughly a tenth of a second, well under the half second
    // before the window appears.
    for (int i = 0; i <= 100; ++i) {
        ReportProgress(i, 100);
        QThread::usleep(1000);
    }
    // The scope creates the window at once, but it stays hidden.
    QVERIFY(window());
    QVERIFY(!window()->isVisible());
}

void TstProgressWindow::longWorkShownAndStopped()
{
    bool stopped = false;
    int reached = 0;
    {
        const ProgressScope scope("Import aus lang.csv");
        QElapsedTimer clock;
        clock.start();
        try {
            for (int i = 0; i < 2000; ++i) {
                ReportProgress(i, 2000);
                reached = i;
                QThread::usleep(2000); // four seconds in all
                // Clicks Abbrechen once the window has had time to appear. The click itself raises
                // nothing; the next ReportProgress throws Cancelled out of the loop.
                if (clock.elapsed() > 900 && window() && window()->isVisible()) {
                    QCOMPARE(window()->labelText(), QString("Import aus lang.csv"));
                    if (const QString shots = qEnvironmentVariable("KOLVANE_SHOTS"); !shots.isEmpty())
                        window()->grab().save(shots + "/progresswindow.png");
                    auto *cancel = window()->findChild<QAbstractButton *>();
                    QVERIFY(cancel);
                    QCOMPARE(cancel->text(), QString("Abbrechen"));
                    cancel->click();
                }
            }
        } catch (const Cancelled &) {
            stopped = true;
        }
    }
    QVERIFY(stopped);
    // Each step sleeps at least 2 ms, so stopping soon after 900 ms leaves reached far below 1000.
    // A value near 2000 would mean the click had no effect.
    QVERIFY2(reached < 1000, qPrintable(QString::number(reached)));
    // The scope ends with the inner block, before this check runs.
    QVERIFY(!window()); // gone with its scope
}

void TstProgressWindow::withoutScopeNothingStops()
{
    // Without a ProgressScope, ReportProgress creates no window and never throws Cancelled.
    for (int i = 0; i < 10; ++i)
        ReportProgress(i, 10); // nobody shows it, nothing raises
    QVERIFY(!window());
}

QTEST_MAIN(TstProgressWindow)
#include "tst_progresswindow.moc"
