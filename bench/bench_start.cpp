// Start-up as a user feels it: the real program started with the 100 000-invoice database as its
// usual database, timed from outside until the invoice page of the open file has been painted
// (the program says "ready" when started with KOLVANE_READY_EXIT), beside the 1 000-invoice one.
//
//   bench_start [folder]   the databases are built there when missing (default /tmp/bench)
//
// Each start gets a fresh home folder, so the program's own folders and settings are new; the
// database is linked into its documents folder. The median of five starts after a warm-up.

#include "benchdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Milliseconds from the start to "ready"; negative when the program never said it.
double startOnce(const QString &database)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath("Documents/Kolvane");
    QFile::link(database, home.path() + "/Documents/Kolvane/auftrag.auf");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("KOLVANE_READY_EXIT", "1");
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(KOLVANE_EXE, {});
    while (p.waitForReadyRead(60000))
        if (p.readAllStandardOutput().contains("ready")) {
            const double elapsed = ms(t);
            p.waitForFinished(60000);
            return elapsed;
        }
    p.kill();
    p.waitForFinished();
    std::fprintf(stderr, "%s", p.readAllStandardError().constData());
    return -1;
}

double medianStart(const QString &database)
{
    startOnce(database); // warm-up: the program and the file in the page cache
    QList<double> times;
    for (int i = 0; i < 5; ++i) {
        const double t = startOnce(database);
        if (t < 0)
            return t;
        times << t;
    }
    std::printf("  (%s: %s)\n", qPrintable(QFileInfo(database).fileName()),
                qPrintable([&] {
                    QStringList all;
                    for (double v : times)
                        all << QString::number(v, 'f', 0);
                    return all.join(' ');
                }()));
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1, "/tmp/bench");
    QDir().mkpath(folder);
    const QString big = bigDatabaseReady(folder);
    const QString small = folder + "/bench_1k.auf";
    if (!QFile::exists(small))
        buildDatabase(small, 1000, 10, 1000, 500);
    const double s = medianStart(small);
    const double b = medianStart(big);
    if (s < 0 || b < 0) {
        std::fprintf(stderr, "bench_start: the program did not get ready\n");
        return 1;
    }
    reportTime("start to a usable invoice page, 1 000 invoices", s, 1000);
    reportTime("start to a usable invoice page, 100 000 invoices", b, 1000);
    return 0;
}
