// libFuzzer target: the filter language must reject any text with DbError or accept it, and an
// accepted filter must evaluate on a record without crashing.

#include "dberror.h"
#include "filterexpression.h"

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>

using namespace db;

namespace {
// The three lists line up by index: field i is named kNames[i], has kind kKinds[i] and holds
// kRecord[i] in the record, so "Zeit" is a Time field holding a null value.
const QStringList kNames = {"Name", "AuftrNr", "Total", "Bezahlt", "Datum", "Bild", "Zeit"};
const QList<FieldKind> kKinds = {FieldKind::String, FieldKind::AutoInc, FieldKind::Float, FieldKind::Boolean,
                                 FieldKind::DateTime, FieldKind::Blob, FieldKind::Time};
const QVariantList kRecord = {QString("Müller"), qlonglong(17), 107.7, true,
                              QDateTime(QDate(2020, 3, 5), QTime(0, 0), Qt::UTC), QByteArray("x"), QVariant()};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Looks up a name case-insensitively and gives its index and kind, or nullopt for any name not
    // in kNames.
    const FieldResolver resolve = [](const QString &name) -> std::optional<FilterField> {
        for (int i = 0; i < kNames.size(); ++i)
            if (kNames[i].compare(name, Qt::CaseInsensitive) == 0)
                return FilterField{i, kKinds[i]};
        return std::nullopt;
    };
    try {
        const FilterExpression e = FilterExpression::parse(text, resolve);
        // Each accepted filter is matched twice, once with ci false and once with ci true. The row
        // accessor gives a pointer into kRecord, or null for an index outside it.
        for (bool ci : {false, true})
            e.matches([](int i) { return i >= 0 && i < kRecord.size() ? &kRecord[i] : nullptr; }, ci);
        e.equalities();
    } catch (const DbError &) {
    }
    return 0;
}
