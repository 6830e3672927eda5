/*
 * Runs the program as a child process with the system environment plus test settings, waits for
 * it, and turns how it ended into an exit code, with -1 for a crash or a timeout.
 */
#include "commandrun.h"

#include <QProcess>
#include <QProcessEnvironment>

int RunCommandLine(const QString &program, const QStringList &args, QString *err, bool germanFormats,
                   const QString &workingFolder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Leak checks of an AddressSanitizer build are turned off in the child, so leaks found at its
    // exit do not change its exit code.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    if (germanFormats) { // the user's formats come from the system
        env.insert("LC_ALL", "de_DE.UTF-8");
        env.insert("LANG", "de_DE.UTF-8");
    }
    p.setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.start(program, args);
    // 120000 ms is the two minutes; a child still running then gives -1 without its stderr being
    // read.
    if (!p.waitForFinished(120000))
        return -1;
    if (err)
        *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
