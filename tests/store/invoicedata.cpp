/*
 * Writes test rows through the datasets of a TDBM, appending, filling fields in list order and
 * posting, so the data module's own handling of each row takes part. The Make* shorthands work on
 * the global DBM; articles and addresses are instead inserted with SQL and their dataset refreshed
 * so it shows the new row.
 */
#include "invoicedata.h"

#include "tdbm.h"

namespace testdata {

void post(db::Dataset &ds, const Fields &fields)
{
    ds.append();
    // Fields are set in list order, so a value that an earlier field filled in can be overwritten
    // by a later entry.
    for (const auto &[name, value] : fields)
        ds.fieldByName(name)->setValue(value);
    ds.post();
}

qlonglong postInvoice(TDBM &dbm, const Fields &fields)
{
    post(dbm.aAuftrag, fields);
    // Read after the post, when the new invoice is the current one.
    return dbm.currentAuftrNr();
}

void postPosition(TDBM &dbm, const Fields &fields)
{
    post(dbm.aPos, fields);
}

void postVatCode(TDBM &dbm, const QString &code, double rate, const QString &text)
{
    post(dbm.aMwst, {{"MwStC", code}, {"Satz", rate}, {"MwStText", text}});
}

void setCompany(TDBM &dbm, const char *field, const QVariant &value)
{
    db::Dataset &f = dbm.aFirma;
    // Edits the row aFirma is currently on rather than appending a new company.
    f.edit();
    f.fieldByName(field)->setValue(value);
    f.post();
}

} // namespace testdata

qlonglong MakeInvoice(const QString &firma, int rechnung)
{
    testdata::Fields fields{{"Firma", firma}};
    // A zero or negative number leaves Rechnung unset, so the data module's own value applies.
    if (rechnung > 0)
        fields.append({"Rechnung", rechnung});
    return testdata::postInvoice(*DBM, fields);
}

void MakePosition(const QString &artNr, double preis, double menge)
{
    testdata::postPosition(*DBM, {{"ArtikelNr", artNr}, {"Bezeichnung", "Pos " + artNr}, {"Preis", preis}, {"Menge", menge}});
}

void MakeArticle(const QString &artNr, const QString &bez, double preis, const QString &einheit,
                 const QString &bemerkung, const QString &gruppe)
{
    DBM->ABSDatabase1.exec("insert into Artikel (ArtikelNr, Bezeichnung, Preis, Einheit, MwstC, Bemerkung, "
                           "ArtikelGruppe) values (?, ?, ?, ?, 'N', ?, ?)",
                           {artNr, bez, preis, einheit, bemerkung, gruppe});
    // Without the refresh the catalogue dataset would not show the row just inserted.
    DBM->aArtikel.refresh();
}

qlonglong MakeAddress(const QString &firma, const QString &name, const QString &ort)
{
    DBM->ABSDatabase1.exec("insert into Adresse (Firma, Name, Ort, Strasse) values (?, ?, ?, 'Gasse 1')",
                           {firma, name, ort});
    DBM->aAdresse.refresh();
    // Returns the largest Adrnr after the insert, which is the new row's number only while address
    // numbers increase.
    return DBM->ABSDatabase1.queryValue("select max(Adrnr) from Adresse").toLongLong();
}
