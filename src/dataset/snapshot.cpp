/*
 * Writes a dataset's field definitions and records to a versioned QDataStream file, and reads such
 * a file back into a new in-memory dataset. Each part read is checked, so a damaged or foreign
 * file raises DbError. dbSnapshotSave fills a snapshot dataset, built from the relaxed definitions
 * of snapshotDefs, through dbCopyRecords, and can also write it to a file. dbSnapshotLoad reads a
 * file and appends its records to a dataset, again through dbCopyRecords. Both show their errors
 * to the user themselves.
 */
#include "snapshot.h"

#include "dbact.h"
#include "dberror.h"
#include "errors.h"
#include "files.h"
#include "messages.h"
#include "recordcopy.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

using db::Dataset;
using db::DbError;
using db::FieldDef;
using db::FieldKind;

namespace {
// These bytes open every snapshot file and are compared byte for byte on reading.
const QByteArray kMagic("KolvaneSnapshot");
constexpr qint32 kVersion = 1;
// The stream format is fixed, so a file is read with the same encoding it was written with.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

FieldKind kindFromName(const QString &name, bool *ok)
{
    // The kinds are tried by number from String to Blob, comparing each kind's name. An unknown
    // name sets ok to false, and the String it returns is not used.
    for (int k = int(FieldKind::String); k <= int(FieldKind::Blob); ++k)
        if (db::kindName(FieldKind(k)) == name) {
            *ok = true;
            return FieldKind(k);
        }
    *ok = false;
    return FieldKind::String;
}

// The definitions of a snapshot of the dataset: counters become plain integers, nothing is
// read-only.
QList<FieldDef> snapshotDefs(const Dataset &dataset)
{
    QList<FieldDef> defs;
    for (const db::Field *f : dataset.fields()) {
        FieldDef d = f->def();
        // A counter becomes a plain integer so the copied values can be written; record copying
        // skips auto-increment targets.
        if (d.kind == FieldKind::AutoInc)
            d.kind = FieldKind::Integer;
        // With nothing read-only or required, every field can be written and empty values can be
        // posted.
        d.readOnly = false;
        d.required = false;
        defs.append(d);
    }
    return defs;
}
} // namespace

void WriteSnapshotFile(const Dataset &dataset, const QString &fileName)
{
    // A failed write of the stream is seen by the file, which then is not committed.
    const auto write = [&dataset](QIODevice &file) {
        QDataStream out(&file);
        out.setVersion(kStreamVersion);
        // The magic is written raw, with no length prefix, so the reader can compare a fixed
        // number of bytes.
        out.writeRawData(kMagic.constData(), int(kMagic.size()));
        out << kVersion << qint32(dataset.fieldCount());
        for (const db::Field *f : dataset.fields())
            out << f->name() << db::kindName(f->kind()) << qint32(f->size()) << f->required()
                << qint32(f->precision());
        out << qint32(dataset.recordCount());
        // Values go record by record, field by field, in the order the reader expects.
        for (int r = 0; r < dataset.recordCount(); ++r)
            for (int i = 0; i < dataset.fieldCount(); ++i)
                out << dataset.valueAt(r, i);
    };
    WriteFileAtomically(fileName, write, "Die Datei \"%1\" kann nicht geschrieben werden.");
}

std::unique_ptr<Dataset> ReadSnapshotFile(const QString &fileName)
{
    const QString damaged = QString("Die Datei \"%1\" ist kein Tabellen-Schnappschuss dieses Programms "
                                    "oder beschädigt.").arg(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QString("Die Datei \"%1\" kann nicht gelesen werden.").arg(fileName));
    QDataStream in(&file);
    in.setVersion(kStreamVersion);
    // A short read, or bytes that differ from the magic, mean the file is damaged.
    QByteArray magic(kMagic.size(), '\0');
    if (in.readRawData(magic.data(), int(magic.size())) != magic.size() || magic != kMagic)
        throw DbError(damaged);
    qint32 version = 0, fieldCount = 0;
    in >> version >> fieldCount;
    // The field count must lie between 0 and 10000, so a damaged count cannot drive a huge loop.
    if (in.status() != QDataStream::Ok || version != kVersion || fieldCount < 0 || fieldCount > 10000)
        throw DbError(damaged);
    QList<FieldDef> defs;
    for (int i = 0; i < fieldCount; ++i) {
        FieldDef d;
        QString kind;
        qint32 size = 0, precision = 0;
        in >> d.name >> kind >> size >> d.required >> precision;
        bool ok = false;
        d.kind = kindFromName(kind, &ok);
        d.size = size;
        d.precision = precision;
        // The stored required flag is read but then cleared, just as snapshotDefs does, so empty
        // values can be posted.
        d.required = false;
        if (!ok || d.name.isEmpty() || in.status() != QDataStream::Ok)
            throw DbError(damaged);
        defs.append(d);
    }
    qint32 records = 0;
    in >> records;
    if (in.status() != QDataStream::Ok || records < 0)
        throw DbError(damaged);
    auto ds = std::make_unique<Dataset>("Snapshot");
    ds->setFieldDefs(defs);
    ds->open();
    for (qint32 r = 0; r < records; ++r) {
        ds->append();
        for (int i = 0; i < fieldCount; ++i) {
            QVariant v;
            in >> v;
            // Each value is checked, so a truncated file stops at the first read that fails.
            if (in.status() != QDataStream::Ok)
                throw DbError(damaged);
            ds->field(i)->setValue(v);
        }
        ds->post();
    }
    // Bytes left over after the last record also mark the file as damaged.
    if (!in.atEnd())
        throw DbError(damaged);
    // The appended records are applied, and the cursor is placed on the first one.
    ds->applyUpdates();
    ds->first();
    return ds;
}

bool dbSnapshotSave(Dataset *dataset, Dataset *snapshot, const QString &fileName, bool report)
{
    if (!dataset || !dataset->active())
        return false;
    try {
        std::unique_ptr<Dataset> temporary;
        Dataset *target = snapshot;
        if (!target) {
            temporary = std::make_unique<Dataset>("Snapshot");
            target = temporary.get();
        }
        // A reused snapshot is closed, redefined and emptied, so none of its old definitions or
        // records remain.
        target->close();
        target->setFieldDefs(snapshotDefs(*dataset));
        target->open();
        target->emptyDataset();
        // Count 0 with an empty field list and no keys appends every record with all fields.
        dbCopyRecords(dataset, target, {}, {}, 0);
        target->applyUpdates();
        if (!fileName.isEmpty()) {
            WriteSnapshotFile(*target, fileName);
            if (report)
                Msg("Backup erstellt: " + fileName, "i");
        }
        return true;
    } catch (const Error &e) {
        ShowError("Fehler Backup: " + fileName + "\n" + e.message());
        return false;
    }
}

int dbSnapshotLoad(const QString &fileName, Dataset *dataset)
{
    // A missing file answers -1 before any reading.
    if (!QFileInfo::exists(fileName))
        return -1;
    try {
        const std::unique_ptr<Dataset> snapshot = ReadSnapshotFile(fileName);
        return dbCopyRecords(snapshot.get(), dataset, {}, {}, 0);
    } catch (const Error &e) {
        if (!dynamic_cast<const ReportedError *>(&e)) // the data module has shown its own
            ShowError(e.message());
        // The message stays in dbLastError in either case.
        dbLastError() = e.message();
        return 0;
    }
}
