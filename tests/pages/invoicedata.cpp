/*
 * Test helpers that make invoices and positions by appending and posting records on DBM's
 * datasets, and articles and addresses by SQL inserts into the file followed by a refresh of the
 * matching dataset, so that the rows are visible to what reads the datasets.
 */
#include "invoicedata.h"

#include "tdbm.h"

qlonglong MakeInvoice(const QString &firma, int rechnung)
{
    db::Dataset &a = DBM->aAuftrag;
    a.append();
    a.fieldByName("Firma")->setValue(firma);
    // A rechnung of zero or less leaves the field unset.
    if (rechnung > 0)
        a.fieldByName("Rechnung")->setValue(rechnung);
    a.post();
    // Read after post, so it is the number of the record just written.
    return DBM->currentAuftrNr();
}

void MakePosition(const QString &artNr, double preis, double menge)
{
    db::Dataset &p = DBM->aPos;
    p.append();
    p.fieldByName("ArtikelNr")->setValue(artNr);
    p.fieldByName("Bezeichnung")->setValue("Pos " + artNr);
    p.fieldByName("Preis")->setValue(preis);
    p.fieldByName("Menge")->setValue(menge);
    p.post();
}

void MakeArticle(const QString &artNr, const QString &bez, double preis, const QString &einheit,
                 const QString &bemerkung, const QString &gruppe)
{
    DBM->ABSDatabase1.exec("insert into Artikel (ArtikelNr, Bezeichnung, Preis, Einheit, MwstC, Bemerkung, "
                           "ArtikelGruppe) values (?, ?, ?, ?, 'N', ?, ?)",
                           {artNr, bez, preis, einheit, bemerkung, gruppe});
    // Without the refresh the catalogue dataset would not show the inserted row.
    DBM->aArtikel.refresh();
}

qlonglong MakeAddress(const QString &firma, const QString &name, const QString &ort)
{
    DBM->ABSDatabase1.exec("insert into Adresse (Firma, Name, Ort, Strasse) values (?, ?, ?, 'Gasse 1')",
                           {firma, name, ort});
    DBM->aAdresse.refresh();
    // Returns the highest Adrnr, which the tests take as the new address's number.
    return DBM->ABSDatabase1.queryValue("select max(Adrnr) from Adresse").toLongLong();
}
