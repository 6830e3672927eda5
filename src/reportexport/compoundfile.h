#pragma once
// A compound file (the container of Office's binary documents) holding one stream: what the
// binary Excel workbook needs around its "Workbook" stream. Sectors of 512 bytes, version 3.

#include <QByteArray>
#include <QString>

namespace report {

// Raises Error when the stream is larger than the container's header can list (about 7 MB).
QByteArray compoundFile(const QString &streamName, QByteArray stream);

} // namespace report
