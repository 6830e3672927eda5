/*
 * Runs a command-line tool found on PATH and returns its standard output, and encodes images into
 * file bytes.
 */
#include "reporttesthelpers.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>

QString runTool(const QString &tool, const QStringList &args)
{
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        qFatal("%s is missing (Debian package poppler-utils, installed by scripts/setup.sh)", qPrintable(tool));
    QProcess p;
    p.start(path, args);
    // Waits up to 60 seconds, then returns whatever output has arrived.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray imageBytes(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded at quality 90.
    image.save(&buffer, format, 90);
    return bytes;
}
