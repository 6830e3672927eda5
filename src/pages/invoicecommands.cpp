/*
 * Commands on the invoice dataset aAuftrag and its positions aPos. Posting goes positions first,
 * then the invoice. The three posting variants differ when a post is refused.
 * PostInvoiceAndPosition lets the error out. PostOnLeaving has RunGuarded handle it and drops the
 * edit. PostKeepingRefused has RunGuarded handle it and stops, leaving the record being edited.
 */
#include "invoicecommands.h"

#include "dbact.h"
#include "errors.h"
#include "fieldvalues.h"
#include "messages.h"
#include "tdbm.h"
#include "texts.h"

namespace {
// Posts the dataset's pending edit; on failure the error is shown (once) and the edit dropped.
void postOrDrop(db::Dataset &ds)
{
    if (!ds.isEditing())
        return;
    // A false result from RunGuarded means the post failed; cancel then drops the pending edit.
    if (!RunGuarded([&ds] { dbPostIf(&ds, false, true); })) {
        if (ds.isEditing())
            ds.cancel();
    } else if (ds.isEditing()) {
        ds.checkBrowseMode(); // a new record nothing was typed into goes
    }
}
} // namespace

bool InvoiceEditing(const TDBM &dbm)
{
    return dbm.aAuftrag.isEditing() || dbm.aPos.isEditing();
}

void InsertInvoiceNumber(TDBM &dbm)
{
    db::Dataset &invoices = dbm.aAuftrag;
    if (!invoices.active())
        return;
    // The number is computed before dbAct, so it is computed even when dbAct returns false and the
    // invoice is left unchanged.
    const int next = dbm.nextInvoiceNumber();
    if (!dbAct(&invoices, "editadd", OnErrorRaise))
        return;
    invoices.fieldByName("Rechnung")->setValue(next);
}

void MovePositionAsked(TDBM &dbm)
{
    if (!dbm.aPos.active() || dbm.aPos.isEmpty())
        return;
    const QString answer = DlgBox(Tr("auftrag.q_move", "Datensatz verschieben auf Position (Nr)?"), "ed");
    // Escape returns without a message; a non-number or a number below 1 gets the warning.
    if (answer == DlgEscape())
        return;
    bool isNumber = false;
    const int place = answer.trimmed().toInt(&isNumber);
    if (!isNumber || place < 1) {
        Msg(Tr("auftrag.w_move_nr", "Bitte eine Positionsnummer ab 1 eingeben."), "w");
        return;
    }
    // The trimmed number is passed as text: " 03" becomes "3".
    dbm.movePosition(QString::number(place));
}

QString InvoiceAddressBlock(const TDBM &dbm)
{
    if (!dbm.aAuftrag.active() || dbm.aAuftrag.isEmpty())
        return {};
    return dbAddress(&dbm.aAuftrag, false);
}

void PostInvoiceAndPosition(TDBM &dbm)
{
    dbPostIf(&dbm.aPos, false, true);
    dbPostIf(&dbm.aAuftrag, false, true);
}

void CancelInvoiceAndPosition(TDBM &dbm)
{
    if (dbm.aPos.isEditing())
        dbm.aPos.cancel();
    if (dbm.aAuftrag.isEditing())
        dbm.aAuftrag.cancel();
}

void PostOnLeaving(TDBM &dbm)
{
    postOrDrop(dbm.aPos);
    postOrDrop(dbm.aAuftrag);
}

void PostKeepingRefused(TDBM &dbm)
{
    for (db::Dataset *ds : {&dbm.aPos, &dbm.aAuftrag}) {
        if (!ds->isEditing())
            continue;
        // A refused post stops the loop, so the invoice is not posted while its position is still
        // being edited.
        if (!RunGuarded([ds] { dbPostIf(ds, false, true); }))
            return;
        if (ds->isEditing())
            ds->checkBrowseMode(); // a new record nothing was typed into goes
    }
}
