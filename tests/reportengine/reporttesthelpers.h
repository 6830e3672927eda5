#pragma once
// Helpers of the report tests: outside readers of the PDFs, pictures as file bytes.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Runs a tool (poppler-utils, installed by scripts/setup.sh) and returns its standard output;
// a missing tool stops the test.
QString runTool(const QString &tool, const QStringList &args);
QByteArray imageBytes(const QImage &image, const char *format);
