#include "gifwriter.h"

#include <unordered_map>

namespace {
class BitWriter {
public:
    void write(int code, int size)
    {
        m_acc |= quint32(code) << m_bits;
        m_bits += size;
        while (m_bits >= 8) {
            m_bytes.append(char(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_bits > 0)
            m_bytes.append(char(m_acc & 0xFF));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_bits = 0;
};

QByteArray lzwCompress(const QImage &indexed, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    BitWriter out;
    std::unordered_map<quint32, int> dict; // (prefix << 8 | byte) -> code
    int codeSize = minCodeSize + 1;
    int maxCode = end;
    out.write(clear, codeSize);
    int prefix = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int c = line[x];
            if (prefix < 0) {
                prefix = c;
                continue;
            }
            const quint32 key = (quint32(prefix) << 8) | quint32(c);
            const auto it = dict.find(key);
            if (it != dict.end()) {
                prefix = it->second;
                continue;
            }
            out.write(prefix, codeSize);
            dict.emplace(key, ++maxCode);
            if (maxCode >= (1 << codeSize) && codeSize < 12)
                ++codeSize;
            if (maxCode >= 4095) {
                out.write(clear, codeSize);
                dict.clear();
                codeSize = minCodeSize + 1;
                maxCode = end;
            }
            prefix = c;
        }
    }
    if (prefix >= 0)
        out.write(prefix, codeSize);
    out.write(end, codeSize);
    return out.finish();
}

void putWord(QByteArray &b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
} // namespace

QByteArray EncodeGif(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    QList<QRgb> colours = indexed.colorTable();
    if (colours.isEmpty())
        colours.append(qRgb(0, 0, 0));
    int bits = 1;
    while ((1 << bits) < colours.size())
        ++bits;
    while (colours.size() < (1 << bits))
        colours.append(qRgb(0, 0, 0));
    const int minCodeSize = std::max(2, bits);

    QByteArray gif("GIF89a");
    putWord(gif, indexed.width());
    putWord(gif, indexed.height());
    gif.append(char(0x80 | ((bits - 1) << 4) | (bits - 1))); // global colour table
    gif.append('\0');                                         // background colour index
    gif.append('\0');                                         // pixel aspect
    for (const QRgb c : colours) {
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    gif.append(',');
    putWord(gif, 0);
    putWord(gif, 0);
    putWord(gif, indexed.width());
    putWord(gif, indexed.height());
    gif.append('\0');
    gif.append(char(minCodeSize));
    const QByteArray data = lzwCompress(indexed, minCodeSize);
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append('\0');
    gif.append(';');
    return gif;
}
