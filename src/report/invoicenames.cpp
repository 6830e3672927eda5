/*
 * Lists the names the invoice print offers its templates. Each list is built on the first call and
 * kept in a function-local static, so every caller gets the same instance.
 */
#include "invoicenames.h"

#include "schema.h"

namespace report {

const QStringList &invoiceVariables()
{
    static const QStringList names = {"Titel",    "UTitel",   "AuftragNr", "NrList",   "Adresse",  "AdrList",
                                      "TextOben", "TextUnten", "Waehrung", "FussL",    "FussM",    "FussR",
                                      "FussLines", "MwstCode", "MwstSatz",  "Mwst",    "Netto",    "Brutto",
                                      "ifEof",    "ifBrutto", "SumF1",     "SumF2",    "SumF3",    "Params"};
    return names;
}

const TemplateNames &invoiceTemplateNames()
{
    // The three table datasets take their columns from the schema, so their names follow the
    // Auftrag, AufPos and Firma tables.
    static const TemplateNames names = [] {
        TemplateNames n;
        n.addDataset("DBAuftrag", SchemaColumns("Auftrag"));
        n.addDataset("DBPos", SchemaColumns("AufPos"));
        n.addDataset("DBFirma", SchemaColumns("Firma"));
        n.addDataset("DBVar", invoiceVariables());
        n.addFunction("setPage");
        n.addRoutine("applyLayout");
        n.addRoutine("placeAddress");
        return n;
    }();
    return names;
}

} // namespace report
