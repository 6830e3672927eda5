#pragma once
// The customer's address between the address book and the invoice: taken over by its number,
// by the record the user picked, as a new invoice, and the invoice's address into the book.

#include "dataset.h"

#include <QString>

class TDBM;

// The address fields an invoice takes from the address book.
extern const QString kAddressToInvoice;

// The address whose number was typed into the invoice (edAdrNr): read as a number, located in
// the address book with its filter lifted for the search (the address page keeps its filter and
// record) and copied into the invoice, which is then being edited. A text that is no number or
// a number no address has is told, and the invoice stays as it was. True when copied.
bool AddressToInvoiceByNumber(TDBM &dbm, const QString &typed);

// The current record of addresses into the current invoice (a new one when there is none),
// which is then being edited; the invoice filter is removed first.
void AddressToInvoice(TDBM &dbm, db::Dataset &addresses);

// A new invoice for the current record of addresses: the filter is removed, the address copied,
// the date set to today and the invoice posted. A refused post is raised and the new invoice
// stays being inserted with what was copied. False when nothing could be copied (then no
// invoice is left behind).
bool NewInvoiceFromAddress(TDBM &dbm, db::Dataset &addresses);

// Posts the invoice (its error is raised), asks, and appends its address to the address book.
// The invoice cursor stays. True when an address was written.
bool InvoiceToAddressBook(TDBM &dbm);
