/*
 * Reads a written xlsx back through libzip before it is trusted. The archive is opened with a
 * consistency check, and the first sheet's part must be present. Every entry is then read to its
 * end so that libzip verifies its checksum. XML and .rels parts are fed chunk by chunk to a
 * streaming XML reader, which counts cell elements and tells whether the document reached its end.
 * The first problem found is returned as a German message, or an empty string when there is none.
 */
#include "xlsxcheck.h"

#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>
#include <zip.h>

#include <memory>

namespace {

constexpr const char *kSheet = "xl/worksheets/sheet1.xml";

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, since it is only read.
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
    // One 256 KiB buffer is reused for every chunk of the entry.
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), chunk.data(), zip_uint64_t(chunk.size()));
        // A negative count is a read error, which includes a checksum mismatch found at the end;
        // zero means all data has been read.
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        each(QByteArrayView(chunk.constData(), qsizetype(n)));
    }
}

// An XML part read as it arrives: its cells, and whether it was complete, well-formed XML.
class XmlPart {
public:
    void add(QByteArrayView data)
    {
        // The reader takes data piece by piece. When a chunk ends mid-document it stops at atEnd,
        // and the next chunk continues the parse.
        m_reader.addData(data.toByteArray());
        while (!m_reader.atEnd()) {
            // This counts every start element named c anywhere in the part; a sheet of 3 rows of 4
            // cells counts 12.
            if (m_reader.readNext() == QXmlStreamReader::StartElement && m_reader.name() == u"c")
                ++m_cells;
        }
    }
    // True only when the parse reached the document's end; a truncated or malformed part stops at
    // an error token first.
    bool complete() const { return m_reader.tokenType() == QXmlStreamReader::EndDocument; }
    long long cells() const { return m_cells; }

private:
    QXmlStreamReader m_reader;
    long long m_cells = 0;
};

bool isXmlPart(const QByteArray &name)
{
    return name.endsWith(".xml") || name.endsWith(".rels");
}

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
    // Every entry is read, binary ones too, so a damaged image or other part also fails the check.
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip.get(), 0); ++i) {
        const QByteArray name = zip_get_name(zip.get(), zip_uint64_t(i), 0);
        XmlPart part;
        const bool xml = isXmlPart(name);
        if (!readEntry(zip.get(), zip_uint64_t(i), [&](QByteArrayView data) {
                if (xml)
                    part.add(data);
            }))
            return QString("der Teil %1 der Arbeitsmappe ist beschädigt").arg(QString::fromUtf8(name));
        if (xml && !part.complete())
            return QString("der Teil %1 der Arbeitsmappe ist unvollständig").arg(QString::fromUtf8(name));
        // The cell count is checked only for sheet1, and only when cells is zero or more.
        if (i == sheet && cells >= 0 && part.cells() != cells)
            return QString("die Tabelle der Arbeitsmappe hält %1 statt %2 Zellen").arg(part.cells()).arg(cells);
    }
    return {};
}
