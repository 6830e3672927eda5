/*
 * Runs outside programs for the tests and collects their output. A general runner waits up to two
 * minutes and reports failures on the warning log. A Python runner passes its script through -c.
 * The LibreOffice helper converts a file to CSV headlessly and then reads the written file back.
 */
#include "outsidereaders.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

QByteArray run(const QString &program, const QStringList &args, bool *ok)
{
    QProcess p;
    p.start(program, args);
    *ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!*ok)
        qWarning().noquote() << program << args.join(' ') << p.readAllStandardError();
    return p.readAllStandardOutput();
}

QByteArray python(const QString &script, const QStringList &args, bool *ok)
{
    return run("/usr/bin/python3", QStringList{"-c", script} + args, ok);
}

QString libreOfficeCsv(const QString &file, const QString &outDir, bool *ok, const QString &infilter)
{
    // The profile directory is static, so every conversion in one test run reuses the same one.
    static QTemporaryDir profile; // one for the whole run: LibreOffice's first start in it is slow
    QStringList args{"-env:UserInstallation=file://" + profile.path(), "--headless"};
    if (!infilter.isEmpty())
        args << "--infilter=" + infilter;
    args << "--convert-to" << "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true" << "--outdir" << outDir << file;
    run("soffice", args, ok);
    // The CSV is read from outDir under the input's base name. If it cannot be opened, ok turns
    // false and the text is empty.
    QFile f(outDir + "/" + QFileInfo(file).completeBaseName() + ".csv");
    *ok = *ok && f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
