#pragma once
// The invoice page's commands on the current invoice and position that need no window: the
// invoice number, moving a position, the address block, Ok and Abbrechen, and what leaving the
// page does with pending edits.

#include <QString>

class TDBM;

// True while the invoice or its current position is being edited or inserted.
bool InvoiceEditing(const TDBM &dbm);

// The current invoice gets the next invoice number (highest + 1), also when it has one.
void InsertInvoiceNumber(TDBM &dbm);

// Asks for the place ("Datensatz verschieben auf Position (Nr)?") and moves the current position
// there; a cancelled box, a text that is no number or a number below 1 moves nothing.
void MovePositionAsked(TDBM &dbm);

// The invoice's address block without the salutation.
QString InvoiceAddressBlock(const TDBM &dbm);

// Ok: posts the position, then the invoice; an error is raised and stops there.
void PostInvoiceAndPosition(TDBM &dbm);
// Abbrechen: the position's edit, then the invoice's, are dropped.
void CancelInvoiceAndPosition(TDBM &dbm);

// Leaving the page: the position, then the invoice, are posted; an edit that cannot be posted
// is told (its error box) and then dropped, so nothing stays half-edited behind the page.
void PostOnLeaving(TDBM &dbm);

// Before the database is closed: the position, then the invoice, are posted; an edit that
// cannot be posted is told and kept with what was typed (the invoice is then not tried), so the
// user can still save it or decide to drop it.
void PostKeepingRefused(TDBM &dbm);
