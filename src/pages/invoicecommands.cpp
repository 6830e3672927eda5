#include "invoicecommands.h"

#include "dbact.h"
#include "errors.h"
#include "fieldvalues.h"
#include "messages.h"
#include "tdbm.h"
#include "texts.h"

namespace {
bool editing(const db::Dataset &ds)
{
    return ds.state() == db::DatasetState::Edit || ds.state() == db::DatasetState::Insert;
}

// Posts the dataset's pending edit; on failure the error is shown (once) and the edit dropped.
void postOrDrop(db::Dataset &ds)
{
    if (!editing(ds))
        return;
    if (!RunGuarded([&ds] { dbPostIf(&ds, false, true); })) {
        if (editing(ds))
            ds.cancel();
    } else if (editing(ds)) {
        ds.checkBrowseMode(); // a new record nothing was typed into goes
    }
}
} // namespace

bool InvoiceEditing(const TDBM &dbm)
{
    return editing(dbm.aAuftrag) || editing(dbm.aPos);
}

void InsertInvoiceNumber(TDBM &dbm)
{
    db::Dataset &invoices = dbm.aAuftrag;
    if (!invoices.active())
        return;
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
    if (answer == DlgEscape())
        return;
    bool isNumber = false;
    const int place = answer.trimmed().toInt(&isNumber);
    if (!isNumber || place < 1) {
        Msg(Tr("auftrag.w_move_nr", "Bitte eine Positionsnummer ab 1 eingeben."), "w");
        return;
    }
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
    if (editing(dbm.aPos))
        dbm.aPos.cancel();
    if (editing(dbm.aAuftrag))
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
        if (!editing(*ds))
            continue;
        if (!RunGuarded([ds] { dbPostIf(ds, false, true); }))
            return;
        if (editing(*ds))
            ds->checkBrowseMode(); // a new record nothing was typed into goes
    }
}
