/*
 * Builds a zip archive in memory with libzip. An empty buffer source receives the archive, each
 * file is added from a buffer over its own bytes under its name, and once the archive is closed
 * the buffer's contents are read back into a QByteArray. Every failure path releases the libzip
 * objects it holds and then raises Error through failed.
 */
#include "ziparchive.h"

#include "errors.h"

#include <zip.h>

namespace report {

namespace {

[[noreturn]] void failed(const char *what)
{
    throw Error(QString("Das Archiv der Datei konnte nicht erstellt werden (%1).").arg(what));
}

} // namespace

QByteArray zipArchive(const QList<ExportFile> &files)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!memory)
        failed("Speicher");
    zip_source_keep(memory); // kept past zip_close to read the archive from it
    zip_error_init(&error);
    // ZIP_TRUNCATE starts an empty archive in the buffer.
    zip_t *archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(memory);
        zip_source_free(memory);
        failed("öffnen");
    }
    for (const ExportFile &f : files) {
        zip_source_t *source = zip_source_buffer(archive, f.bytes.constData(), zip_uint64_t(f.bytes.size()), 0);
        // Names are flagged as UTF-8; if adding fails, the archive is discarded and the buffer
        // source released before raising Error.
        if (!source || zip_file_add(archive, f.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            zip_source_free(memory);
            failed("hinzufügen");
        }
    }
    if (zip_close(archive) < 0) {
        zip_discard(archive);
        zip_source_free(memory);
        failed("schließen");
    }
    QByteArray bytes;
    zip_stat_t stat;
    // The size comes from the source's stat; a missing size or a short read leaves bytes empty,
    // which is treated as failure below.
    if (zip_source_stat(memory, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && zip_source_open(memory) == 0) {
        bytes.resize(qsizetype(stat.size));
        const zip_int64_t read = zip_source_read(memory, bytes.data(), stat.size);
        zip_source_close(memory);
        if (read != zip_int64_t(stat.size))
            bytes.clear();
    }
    zip_source_free(memory);
    if (bytes.isEmpty())
        failed("lesen");
    return bytes;
}

} // namespace report
