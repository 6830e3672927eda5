#include "testtables.h"

using namespace db;

std::unique_ptr<Dataset> makeTable(const QList<QVariantList> &rows, const QString &name)
{
    auto ds = std::make_unique<Dataset>(name);
    FieldDef nr = fieldDef("Nr", FieldKind::AutoInc);
    ds->setFieldDefs({nr, fieldDef("Name", FieldKind::String, 30), fieldDef("Ort", FieldKind::String, 30),
                      fieldDef("Preis", FieldKind::Float), fieldDef("Betrag", FieldKind::Currency),
                      fieldDef("Bezahlt", FieldKind::Boolean), fieldDef("Datum", FieldKind::Date),
                      fieldDef("Notiz", FieldKind::Memo), fieldDef("Bild", FieldKind::Blob),
                      fieldDef("Gross", FieldKind::LargeInt)});
    ds->open();
    for (const QVariantList &r : rows) {
        ds->append();
        for (int i = 0; i < r.size(); ++i)
            if (r[i].isValid())
                ds->setFieldValue(i, Field::convert(r[i], ds->field(i)->kind(), ds->field(i)->name()));
        ds->post();
    }
    ds->applyUpdates();
    ds->first();
    return ds;
}

std::unique_ptr<Dataset> makeAddressTable()
{
    auto ds = std::make_unique<Dataset>("aAdresse");
    QList<FieldDef> defs{fieldDef("Nr", FieldKind::Integer)};
    for (const char *n : {"Name", "Vorname", "Anrede", "Firma", "Zusatz", "Strasse", "PLZ", "Ort", "Land"})
        defs.append(fieldDef(n, FieldKind::String, 60));
    ds->setFieldDefs(defs);
    ds->open();
    return ds;
}
