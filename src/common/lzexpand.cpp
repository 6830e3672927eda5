/*
 * Expands the SZDD format. It checks the signature and the 'A' mode byte and reads the expanded
 * size from the header. It then decodes LZSS: each bit of a control byte, lowest first, picks
 * either a literal byte or a two-byte back-reference into a 4096-byte ring window.
 */
#include "lzexpand.h"

namespace {
const QByteArray kMagic("SZDD\x88\xF0\x27\x33", 8);
constexpr int kHeaderSize = 14;
constexpr int kWindow = 4096;
} // namespace

bool IsLzCompressed(const QByteArray &data)
{
    return data.size() >= kHeaderSize && data.startsWith(kMagic) && data[8] == 'A';
}

std::optional<QByteArray> LzExpand(const QByteArray &data)
{
    if (!IsLzCompressed(data))
        return std::nullopt;
    auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(data[i]); };
    // The expanded size is stored little-endian in bytes 10 to 13.
    const quint32 size = byteAt(10) | (byteAt(11) << 8) | (byteAt(12) << 16) | (quint32(byteAt(13)) << 24);
    QByteArray out;
    out.reserve(size);
    unsigned char window[kWindow];
    // The window starts filled with spaces and writing starts 16 bytes before its end, so early
    // references read those spaces.
    std::fill(std::begin(window), std::end(window), ' ');
    int pos = kWindow - 16;
    qsizetype i = kHeaderSize;
    while (i < data.size() && quint32(out.size()) < size) {
        const unsigned char control = byteAt(i++);
        for (int bit = 0; bit < 8 && i < data.size() && quint32(out.size()) < size; ++bit) {
            if (control & (1 << bit)) {
                const unsigned char c = byteAt(i++);
                out.append(char(c));
                window[pos] = c;
                pos = (pos + 1) % kWindow;
            } else {
                // A reference needs two more bytes; a cut-off one means damaged data.
                if (i + 1 >= data.size())
                    return std::nullopt;
                const int lo = byteAt(i++), hi = byteAt(i++);
                // Example: lo 0x34 and hi 0x12 give the offset 0x134 and a length of 2 + 3 = 5.
                int from = lo | ((hi & 0xF0) << 4);
                const int len = (hi & 0x0F) + 3;
                for (int k = 0; k < len; ++k) {
                    const unsigned char c = window[from];
                    from = (from + 1) % kWindow;
                    out.append(char(c));
                    window[pos] = c;
                    pos = (pos + 1) % kWindow;
                }
            }
        }
    }
    // Output shorter than the stated size counts as damaged; a last reference that overshoots is
    // trimmed by truncate.
    if (quint32(out.size()) < size)
        return std::nullopt;
    out.truncate(size);
    return out;
}
