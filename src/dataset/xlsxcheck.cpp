/*
 * Checks that a workbook file is a readable zip archive whose every part decompresses to its end,
 * and whose first sheet is complete, well-formed XML holding exactly the expected number of cells.
 * CheckWorkbook opens the archive with consistency checks and reads every part except the sheet
 * into a sink that discards the data. It then streams the sheet through CellCounter, chunk by
 * chunk. It returns an empty string when all checks pass; otherwise it returns a German message
 * naming the first failure.
 */
#include "xlsxcheck.h"

#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>
#include <zip.h>

#include <memory>

namespace {

// Only this first worksheet is counted; any other sheets are only checked for readability.
constexpr const char *kSheet = "xl/worksheets/sheet1.xml";

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, which matches the read-only
    // open.
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// Reads one part to its end (libzip checks the checksum there), handing each chunk on.
template <typename Each>
bool readEntry(zip_t *zip, zip_uint64_t index, Each each)
{
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip, index, 0));
    if (!entry)
        return false;
    // The same 256 KiB buffer is reused for every read, and each chunk handed on views only its
    // first n bytes.
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), chunk.data(), zip_uint64_t(chunk.size()));
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        each(QByteArrayView(chunk.constData(), qsizetype(n)));
    }
}

// The sheet's cells, read as the XML arrives; -1 when it is not complete, well-formed XML.
class CellCounter {
public:
    void add(QByteArrayView data)
    {
        m_reader.addData(data.toByteArray());
        while (!m_reader.atEnd()) {
            // name() is the local name, so every c element at any depth counts, whatever prefix it
            // carries.
            if (m_reader.readNext() == QXmlStreamReader::StartElement && m_reader.name() == u"c")
                ++m_cells;
        }
    }
    long long cells()
    {
        // Running out of data only sets PrematureEndOfDocumentError, which the next addData
        // clears, so that error alone is not fatal. The XML is complete only when the last token
        // read was EndDocument.
        return m_reader.hasError() && m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError
                       ? -1
               : m_reader.tokenType() == QXmlStreamReader::EndDocument ? m_cells
                                                                         : -1;
    }

private:
    QXmlStreamReader m_reader;
    long long m_cells = 0;
};

} // namespace

QString CheckWorkbook(const QString &path, long long cells)
{
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip)
        return "die Arbeitsmappe ist kein lesbares Zip-Archiv";
    const zip_int64_t sheet = zip_name_locate(zip.get(), kSheet, 0);
    if (sheet < 0)
        return "der Arbeitsmappe fehlt ihre Tabelle";
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip.get(), 0); ++i) {
        // The sheet is skipped here because it is read once below, through the counter.
        if (i != sheet && !readEntry(zip.get(), zip_uint64_t(i), [](QByteArrayView) {}))
            return "ein Teil der Arbeitsmappe ist beschädigt";
    }
    CellCounter counter;
    if (!readEntry(zip.get(), zip_uint64_t(sheet), [&](QByteArrayView data) { counter.add(data); }))
        return "die Tabelle der Arbeitsmappe ist beschädigt";
    const long long found = counter.cells();
    if (found < 0)
        return "die Tabelle der Arbeitsmappe ist unvollständig";
    // For example, 12 cells found where 15 were expected gives "hält 12 statt 15 Zellen".
    if (found != cells)
        return QString("die Tabelle der Arbeitsmappe hält %1 statt %2 Zellen").arg(found).arg(cells);
    return {};
}
