#pragma once
// Invoices, positions, articles and addresses for the invoice page's tests, made through the
// data module so that its rules run.

#include <QString>

// A posted invoice for that company; it becomes the current one. Its number (AuftrNr).
qlonglong MakeInvoice(const QString &firma, int rechnung = 0);
// A posted position of the current invoice.
void MakePosition(const QString &artNr, double preis, double menge = 1);
// An article written to the file and read into the catalogue.
void MakeArticle(const QString &artNr, const QString &bez, double preis, const QString &einheit = "Stk",
                 const QString &bemerkung = {}, const QString &gruppe = {});
// An address written to the file and read into the address book; its number.
qlonglong MakeAddress(const QString &firma, const QString &name, const QString &ort = "Bern");
