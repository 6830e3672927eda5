/*
 * Moves address fields between the address book and the invoice dataset aAuftrag. Three functions
 * copy the fields named in kAddressToInvoice from an address record into the invoice with
 * dbCopyFields, after dbAct has put the invoice into editing. InvoiceToAddressBook goes the other
 * way: it appends the invoice as a new address record with dbCopyRecords and names the texts that
 * were too long for the address fields. Errors from dbAct with OnErrorRaise and from post reach
 * the caller.
 */
#include "addresstakeover.h"

#include "dbact.h"
#include "filterlift.h"
#include "messages.h"
#include "recordcopy.h"
#include "userformats.h"
#include "tdbm.h"
#include "texts.h"

const QString kAddressToInvoice = "AdrNr,Anrede,Firma,Name,Vorname,Zusatz,Strasse,Land,PLZ,Ort";

bool AddressToInvoiceByNumber(TDBM &dbm, const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return false;
    bool isNumber = false;
    // Only a whole positive number is accepted: "12" gives 12, while "12a" or "0" gets the warning
    // and false.
    const qlonglong nr = text.toLongLong(&isNumber);
    if (!isNumber || nr < 1) {
        Msg(Tr("auftrag.w_adrnr", "Die Adressnummer \"%1\" ist keine Zahl.").arg(text), "w");
        return false;
    }
    db::Dataset *addresses = dbm.dbAdresse.dataset();
    if (!addresses || !addresses->active())
        return false;
    // The lift lasts until the function returns, after the copy. An address hidden by the page's
    // filter can still be found, and that filter and the page's record come back afterwards.
    FilterLift lift(*addresses);
    if (!addresses->locate("AdrNr", {nr})) {
        Msg(Tr("auftrag.w_no_adr", "Keine Adresse mit der Nummer %1.").arg(nr), "w");
        return false;
    }
    // When dbAct returns false, the invoice is not touched and false is returned.
    if (!dbAct(&dbm.aAuftrag, "editadd", OnErrorRaise))
        return false;
    dbCopyFields(addresses, &dbm.aAuftrag, kAddressToInvoice);
    return true;
}

void AddressToInvoice(TDBM &dbm, db::Dataset &addresses)
{
    // The invoice filter is reset before dbAct picks the record to edit or add.
    dbm.setAufFilter();
    if (!dbAct(&dbm.aAuftrag, "editadd", OnErrorRaise))
        return;
    dbCopyFields(&addresses, &dbm.aAuftrag, kAddressToInvoice);
}

bool NewInvoiceFromAddress(TDBM &dbm, db::Dataset &addresses)
{
    dbm.setAufFilter();
    dbAct(&dbm.aAuftrag, "new", OnErrorRaise);
    // When no field was copied, the new record is cancelled, so no empty invoice is left behind.
    if (dbCopyFields(&addresses, &dbm.aAuftrag, kAddressToInvoice) == 0) {
        dbm.aAuftrag.cancel();
        return false;
    }
    dbm.aAuftrag.fieldByName("Datum")->setValue(Today());
    // A refused post raises and leaves the record being inserted.
    dbm.aAuftrag.post();
    return true;
}

namespace {
// The invoice's texts that the address book's narrower fields will cut, as "PLZ (5 Zeichen)".
QStringList fieldsCut(const db::Dataset &invoices, const db::Dataset &addresses)
{
    QStringList cut;
    for (int i = 0; i < invoices.fieldCount(); ++i) {
        const db::Field *from = invoices.field(i);
        const db::Field *to = addresses.findField(from->name());
        // Fields of size 0, fields missing from the address book and null values are skipped. An
        // 8-character PLZ against an address PLZ of size 5 adds "PLZ (5 Zeichen)".
        if (to && to->size() > 0 && !from->isNull() && from->asString().size() > to->size())
            cut << QString("%1 (%2 Zeichen)").arg(to->name()).arg(to->size());
    }
    return cut;
}
} // namespace

bool InvoiceToAddressBook(TDBM &dbm)
{
    db::Dataset &invoices = dbm.aAuftrag;
    if (!invoices.active() || invoices.isEmpty())
        return false;
    // The position first: moving back to the invoice after the copy would post it, and a
    // refusal there would hide that the address was written.
    dbPostIf(&dbm.aPos, false, true);
    dbPostIf(&invoices, false, true);
    if (!Msg(Tr("auftrag.q_to_adr", "In Adresse (DB) einfügen?"), "q"))
        return false;
    db::Dataset *addresses = dbm.dbAdresse.dataset();
    // The list is built before the copy, from the invoice record that is still current.
    const QStringList cut = fieldsCut(invoices, *addresses);
    const auto here = invoices.bookmark();
    const int written = dbCopyRecords(&invoices, addresses, "*", {}, 1);
    // The copy may move the invoice cursor, so the bookmark brings it back to the invoice that was
    // copied.
    if (here && !invoices.atBookmark(here))
        invoices.gotoBookmark(here);
    // The address book's fields are narrower than the invoice's: what did not fit is told.
    if (written > 0 && cut.isEmpty())
        Msg(Tr("auftrag.i_to_adr", "In Adresse eingefügt"), "i");
    else if (written > 0)
        Msg(Tr("auftrag.i_to_adr", "In Adresse eingefügt") + "\n" +
                Tr("auftrag.w_adr_cut", "Gekürzt, weil das Adressfeld kürzer ist: %1").arg(cut.join(", ")),
            "w");
    return written > 0;
}
