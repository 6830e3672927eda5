#pragma once
// vCards of a dataset's records, and records made from vCards. A map names the field of each
// item ("Company=Firma,Name=Name,..."); an item without a field is neither written nor read.

#include "dataset.h"
#include "vcard.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The maps of the address book and of an invoice's address.
QString AddressVCardMap();
QString InvoiceVCardMap();

class VCardMap {
public:
    explicit VCardMap(const QString &mapText = {});
    QString field(const QString &item) const { return m_fields.value(item); }
    bool isEmpty() const { return m_fields.isEmpty(); }

private:
    QMap<QString, QString> m_fields;
};

// The item's value in the current record ("Bday" as yyyy-MM-dd); empty without a field.
QString VCardGetVal(const db::Dataset *ds, const VCardMap &map, const QString &item);
// Writes the value into the item's field of the record being edited: "Bday" into a date field
// read as a date (unreadable: empty), line breaks as CR LF; nothing for an empty value or an
// unmapped item.
// A field named in the map but missing raises the dataset's error.
void VCardSetVal(db::Dataset *ds, const VCardMap &map, const QString &item, const QString &value);

// The card lines of the current record, or of every record the dataset shows (a pending edit
// is posted first; the cursor does not move). count is the number of cards.
QStringList VCardsOfRecords(db::Dataset *ds, const VCardMap &map, bool all, int &count);

// Appends a record for each card of the text and posts it; a card that lacks END is posted
// as well, unless nothing was read into it. count grows with every record posted, so after a
// failure (the record is cancelled and the error raised) it tells what reached the table.
// log gets a line for every value of a posted record that its field cut to its size and
// every birthday a date field could not hold (card number and name, field, value).
void ImportVCards(db::Dataset *ds, const VCardMap &map, const QString &text, int &count, QStringList &log);
