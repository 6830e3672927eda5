#pragma once
// Invoices, positions, VAT codes, the company, articles and addresses for the tests, written
// through the data module so that its rules run (totals, numbering, VAT) on the file it has open.

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

class TDBM;
namespace db {
class Dataset;
}

namespace testdata {

// Field values typed in this order (typing one may fill others, as an article number does).
using Fields = QList<std::pair<const char *, QVariant>>;

// A row appended, typed and posted.
void post(db::Dataset &ds, const Fields &fields);
// A posted invoice; it becomes the current one. Its number (AuftrNr).
qlonglong postInvoice(TDBM &dbm, const Fields &fields);
// A posted position of the current invoice.
void postPosition(TDBM &dbm, const Fields &fields);
// A VAT code with its rate in percent.
void postVatCode(TDBM &dbm, const QString &code, double rate, const QString &text);
// One field of the company, posted.
void setCompany(TDBM &dbm, const char *field, const QVariant &value);

} // namespace testdata

// The invoice page's shorthands, on the data module DBM:
// A posted invoice for that company; it becomes the current one. Its number (AuftrNr).
qlonglong MakeInvoice(const QString &firma, int rechnung = 0);
// A posted position of the current invoice.
void MakePosition(const QString &artNr, double preis, double menge = 1);
// An article written to the file and read into the catalogue.
void MakeArticle(const QString &artNr, const QString &bez, double preis, const QString &einheit = "Stk",
                 const QString &bemerkung = {}, const QString &gruppe = {});
// An address written to the file and read into the address book; its number.
qlonglong MakeAddress(const QString &firma, const QString &name, const QString &ort = "Bern");
