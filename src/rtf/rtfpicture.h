#pragma once
// A \pict group being read: its kind, sizes and data, and the image it gives.

#include <QByteArray>
#include <QImage>
#include <QSizeF>

namespace rtf {

class Picture {
public:
    enum Kind { Unsupported, Png, Jpeg };

    // Pictures whose data grows beyond this many bytes are dropped.
    static constexpr qsizetype kMaxBytes = 8 * 1024 * 1024;

    // Applies a control word of the \pict group; false when it is not one of the picture's.
    bool control(const QByteArray &word, int param);
    void addHex(const QByteArray &text);
    void addBinary(const QByteArray &bytes);

    // The decoded image, null when the kind is not supported, the data is broken or too big.
    QImage image() const;
    // The size to show the picture at, in points: the goal size scaled, or the image's own.
    QSizeF sizeInPoints(const QImage &image) const;

private:
    void addByte(char b);

    Kind m_kind = Unsupported;
    int m_goalWidth = 0;  // twips
    int m_goalHeight = 0;
    int m_scaleX = 100;   // percent
    int m_scaleY = 100;
    QByteArray m_data;
    int m_pendingNibble = -1;
    bool m_tooBig = false;
};

} // namespace rtf
