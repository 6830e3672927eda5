#include "rtfpicture.h"

#include "rtftokenizer.h"

#include <QBuffer>
#include <QImageReader>

namespace rtf {

namespace {
// Decoding is refused for images that would take more memory than this (a small file can
// claim a huge size).
constexpr int kMaxImageMegabytes = 64;
constexpr double kTwipsPerPoint = 20.0;
} // namespace

bool Picture::control(const QByteArray &word, int param)
{
    if (word == "pngblip")
        m_kind = Png;
    else if (word == "jpegblip")
        m_kind = Jpeg;
    else if (word == "emfblip" || word == "wmetafile" || word == "macpict" || word == "pmmetafile"
             || word == "dibitmap" || word == "wbitmap")
        m_kind = Unsupported;
    else if (word == "picwgoal")
        m_goalWidth = qMax(0, param);
    else if (word == "pichgoal")
        m_goalHeight = qMax(0, param);
    else if (word == "picscalex")
        m_scaleX = param > 0 ? param : 100;
    else if (word == "picscaley")
        m_scaleY = param > 0 ? param : 100;
    else
        return false;
    return true;
}

void Picture::addByte(char b)
{
    if (m_tooBig)
        return;
    if (m_data.size() >= kMaxBytes) {
        m_tooBig = true;
        m_data.clear();
        m_data.squeeze();
        return;
    }
    m_data.append(b);
}

void Picture::addHex(const QByteArray &text)
{
    for (char c : text) {
        const int v = hexDigitValue(c);
        if (v < 0)
            continue; // blanks between the digits
        if (m_pendingNibble < 0) {
            m_pendingNibble = v;
        } else {
            addByte(char(m_pendingNibble * 16 + v));
            m_pendingNibble = -1;
        }
    }
}

void Picture::addBinary(const QByteArray &bytes)
{
    if (m_tooBig || m_data.size() + bytes.size() > kMaxBytes) {
        m_tooBig = true;
        m_data.clear();
        return;
    }
    m_data.append(bytes);
}

QImage Picture::image() const
{
    if (m_kind == Unsupported || m_tooBig || m_data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(m_data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, m_kind == Png ? "png" : "jpeg");
    reader.setAllocationLimit(kMaxImageMegabytes);
    QImage img;
    if (!reader.read(&img))
        return {};
    return img;
}

QSizeF Picture::sizeInPoints(const QImage &image) const
{
    // Without a goal size, a pixel is a point at 96 dots per inch, as word processors show it.
    const double w = m_goalWidth > 0 ? m_goalWidth / kTwipsPerPoint : image.width() * 0.75;
    const double h = m_goalHeight > 0 ? m_goalHeight / kTwipsPerPoint : image.height() * 0.75;
    // Scaled sizes are kept between a pixel and a few metres.
    const auto bounded = [](double v) { return qBound(0.75, v, 10000.0); };
    return QSizeF(bounded(w * m_scaleX / 100.0), bounded(h * m_scaleY / 100.0));
}

} // namespace rtf
