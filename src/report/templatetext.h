#pragma once
// A template file's bytes as the editor's text and back. The template loader reads a file in the
// encoding its byte-order mark or XML declaration names (UTF-8 when neither names one), so the
// editor reads it the same way and writes the text in the encoding its own declaration names:
// an umlaut of an ISO-8859-1 template stays one byte, and a declaration the user changed is
// followed.

#include <QByteArray>
#include <QString>

QString templateTextOf(const QByteArray &bytes);

struct TemplateBytes {
    QByteArray bytes;
    // A character the declared encoding cannot hold: a German message and where it stands
    // (line and column from 1); the bytes are then empty.
    QString fault;
    int line = 0, column = 0;
};
TemplateBytes templateBytesOf(const QString &text);
