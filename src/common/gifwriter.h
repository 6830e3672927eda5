#pragma once
// Qt reads GIF but cannot write it: a small GIF89a writer (palette of up to 256 colours, LZW).

#include <QByteArray>
#include <QImage>

QByteArray EncodeGif(const QImage &image);
