#include "gifwriter.h"

#include <algorithm>
#include <vector>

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

// The string table as open addressing over (prefix, byte) pairs: a page of a report has
// millions of pixels, and a general hash map spent most of the time of an export here.
class CodeTable {
public:
    CodeTable() : m_keys(kSize, kEmpty), m_codes(kSize, 0) {}
    void clear() { std::fill(m_keys.begin(), m_keys.end(), kEmpty); }
    // The code of the pair, or -1 with the slot where it goes kept for insert.
    int find(quint32 key)
    {
        quint32 i = (key * 2654435761u) >> (32 - kBits);
        while (m_keys[i] != kEmpty && m_keys[i] != key)
            i = (i + 1) & (kSize - 1);
        m_slot = i;
        return m_keys[i] == key ? m_codes[i] : -1;
    }
    void insert(quint32 key, int code)
    {
        m_keys[m_slot] = key;
        m_codes[m_slot] = code;
    }

private:
    static constexpr int kBits = 13; // 8 192 slots for at most 4 096 codes
    static constexpr quint32 kSize = 1u << kBits;
    static constexpr quint32 kEmpty = 0xFFFFFFFFu;
    std::vector<quint32> m_keys;
    std::vector<int> m_codes;
    quint32 m_slot = 0;
};

QByteArray lzwCompress(const QImage &indexed, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    BitWriter out;
    CodeTable dict; // (prefix << 8 | byte) -> code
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
            if (const int code = dict.find(key); code >= 0) {
                prefix = code;
                continue;
            }
            out.write(prefix, codeSize);
            dict.insert(key, ++maxCode);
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
    // Ordered rather than diffuse dithering: as good for texts and logos, and a third of the time
    // on the pages of a report.
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::OrderedDither);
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
