// The command line's invoice: "kolvane --pdf" of one invoice, started as a script starts it, on
// the 100 000-invoice database beside the 1 000-invoice one. The command reads only the invoice
// it prints, its positions and the small tables, so the large file may cost at most half as
// much again.

#include "benchdata.h"
#include "reportbench.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

struct CommandRun {
    double ms = 0;
    double peakMb = 0;
};

// One run of the program, timed from outside; /usr/bin/time tells its peak memory.
CommandRun runCommand(const QString &db, int invoice, const QString &home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home); // the program's own folders go there, not into the user's
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    const QString pdf = home + "/rechnung.pdf";
    QElapsedTimer t;
    t.start();
    p.start("/usr/bin/time", {"-f", "peak %M", KOLVANE_EXE, "--pdf", pdf, "--invoice", QString::number(invoice),
                              "--db", db});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s", p.readAllStandardError().constData());
        fail("kolvane --pdf failed");
    }
    CommandRun run;
    run.ms = ms(t);
    const QList<QByteArray> lines = p.readAllStandardError().trimmed().split('\n');
    run.peakMb = lines.last().startsWith("peak ") ? lines.last().mid(5).toDouble() / 1024 : 0;
    if (QFile(pdf).size() < 1000)
        fail("no PDF written");
    return run;
}

CommandRun medianRun(const QString &db, int invoice, int runs)
{
    QTemporaryDir home;
    runCommand(db, invoice, home.path()); // warm-up: the file in the page cache
    QList<double> times, peaks;
    for (int i = 0; i < runs; ++i) {
        const CommandRun r = runCommand(db, invoice, home.path());
        times << r.ms;
        peaks << r.peakMb;
    }
    return {median(times), *std::max_element(peaks.begin(), peaks.end())};
}

} // namespace

void benchCommand(const QString &folder, int runs)
{
    if (!QFile::exists("/usr/bin/time"))
        fail("/usr/bin/time is missing (package time)");
    const QString big = bigDatabaseReady(folder);
    const QString small = folder + "/bench_1k.auf";
    if (!QFile::exists(small))
        buildDatabase(small, 1000, 10, 1000, 500);
    const CommandRun s = medianRun(small, 500, runs);
    const CommandRun b = medianRun(big, 50000, runs);
    line("kolvane --pdf, one invoice of 1 000", s.ms, "ms", "", true);
    line("kolvane --pdf, one invoice of 100 000", b.ms, "ms", QString("<= 1.5x 1 000 (%1x)").arg(b.ms / s.ms, 0, 'f', 2),
         b.ms <= 1.5 * s.ms);
    line("kolvane --pdf peak memory, 1 000", s.peakMb, "MB", "", true);
    line("kolvane --pdf peak memory, 100 000", b.peakMb, "MB", QString("<= 1.5x 1 000 (%1x)").arg(b.peakMb / s.peakMb, 0, 'f', 2),
         b.peakMb <= 1.5 * s.peakMb);
}
