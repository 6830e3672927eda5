#include "compoundfile.h"

#include "errors.h"
#include "xlsrecords.h"

namespace report {

namespace {

constexpr int kSector = 512;
constexpr int kEntriesPerFatSector = kSector / 4;
constexpr int kHeaderFatSlots = 109;
// A stream smaller than this would have to go into the mini stream, which this writer does not
// write; the stream is padded instead, as other writers of the format do.
constexpr int kMiniStreamCutoff = 4096;
constexpr quint32 kFree = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;

QByteArray directoryEntry(const QString &name, int type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e;
    const QString n = name.left(31);
    for (QChar c : n)
        xls::put16(e, c.unicode());
    e.append(64 - e.size(), '\0');
    xls::put16(e, name.isEmpty() ? 0 : int(n.size() + 1) * 2);
    xls::put8(e, type);
    xls::put8(e, 1); // black in the entries' red-black tree
    xls::put32(e, kFree); // left sibling
    xls::put32(e, kFree); // right sibling
    xls::put32(e, child);
    e.append(16 + 4 + 8 + 8, '\0'); // class id, state bits, creation and modification times
    xls::put32(e, start);
    xls::put32(e, size);
    xls::put32(e, 0); // high half of the size
    return e;
}

} // namespace

QByteArray compoundFile(const QString &streamName, QByteArray stream)
{
    const quint32 streamSize = quint32(std::max<qsizetype>(stream.size(), kMiniStreamCutoff));
    stream.append(int((streamSize + kSector - 1) / kSector * kSector - stream.size()), '\0');
    const int streamSectors = int(stream.size() / kSector);
    int fatSectors = 1;
    while (fatSectors * kEntriesPerFatSector < fatSectors + 1 + streamSectors)
        ++fatSectors;
    if (fatSectors > kHeaderFatSlots)
        throw Error("Die Excel-Datei wird zu gross für das Excel-97-Format.");
    const int directorySector = fatSectors, firstStreamSector = fatSectors + 1;

    QByteArray out = QByteArray::fromHex("D0CF11E0A1B11AE1");
    out.append(16, '\0'); // class id
    xls::put16(out, 0x003E); // minor version
    xls::put16(out, 0x0003); // major version: 512-byte sectors
    xls::put16(out, 0xFFFE); // little-endian
    xls::put16(out, 9);      // sector size 2^9
    xls::put16(out, 6);      // mini sector size 2^6
    out.append(6, '\0');
    xls::put32(out, 0); // directory sectors (always 0 in version 3)
    xls::put32(out, quint32(fatSectors));
    xls::put32(out, quint32(directorySector));
    xls::put32(out, 0); // transaction signature
    xls::put32(out, kMiniStreamCutoff);
    xls::put32(out, kEndOfChain); // no mini FAT
    xls::put32(out, 0);
    xls::put32(out, kEndOfChain); // no further FAT list
    xls::put32(out, 0);
    for (int i = 0; i < kHeaderFatSlots; ++i)
        xls::put32(out, i < fatSectors ? quint32(i) : kFree);

    QByteArray fat;
    for (int i = 0; i < fatSectors; ++i)
        xls::put32(fat, kFatSector);
    xls::put32(fat, kEndOfChain); // the directory's one sector
    for (int i = 0; i < streamSectors; ++i)
        xls::put32(fat, i + 1 < streamSectors ? quint32(firstStreamSector + i + 1) : kEndOfChain);
    while (fat.size() < fatSectors * kSector)
        xls::put32(fat, kFree);
    out += fat;

    QByteArray directory = directoryEntry("Root Entry", 5, 1, kEndOfChain, 0) +
                           directoryEntry(streamName, 2, kFree, quint32(firstStreamSector), streamSize);
    while (directory.size() < kSector)
        directory += directoryEntry({}, 0, kFree, 0, 0);
    out += directory;
    out += stream;
    return out;
}

} // namespace report
