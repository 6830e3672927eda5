#include "vcardexchange.h"

#include "dates.h"
#include "dbact.h"
#include "errors.h"

#include <QDateTime>

namespace {
const QStringList kItems = {"Company", "Name",    "Firstname", "AddrTitle", "Street", "City",
                            "State",   "Zip",     "Country",   "TelHome",   "TelWork", "Mobile",
                            "Fax",     "EMail",   "Url",       "Bday",      "Note"};

QString itemText(const QString &item, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (item == "Bday") {
        const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date()
                                                                   : ParseDate(value.toString());
        return date.isValid() ? date.toString("yyyy-MM-dd") : QString();
    }
    return value.toString();
}

template <typename ValueOf>
VCardItems itemsOf(const VCardMap &map, ValueOf valueOf)
{
    VCardItems items;
    for (const QString &item : kItems)
        if (const QString field = map.field(item); !field.isEmpty())
            items.append({item, itemText(item, valueOf(field))});
    return items;
}

bool editing(const db::Dataset &ds)
{
    return ds.state() == db::DatasetState::Edit || ds.state() == db::DatasetState::Insert;
}
} // namespace

QString AddressVCardMap()
{
    return QStringLiteral("Company=Firma,Name=Name,Firstname=Vorname,Street=Strasse,Zip=PLZ,City=Ort,"
                          "Country=Land,TelHome=TelefonP,TelWork=TelefonG,Mobile=Mobile,Fax=Fax,"
                          "EMail=EMail,Url=Url,Bday=Geburtsdat");
}

QString InvoiceVCardMap()
{
    return QStringLiteral("Company=Firma,Name=Name,Firstname=Vorname,Street=Strasse,Zip=PLZ,City=Ort,"
                          "Country=Land");
}

VCardMap::VCardMap(const QString &mapText)
{
    for (const QString &pair : mapText.split(',', Qt::SkipEmptyParts)) {
        const QString item = pair.section('=', 0, 0).trimmed();
        const QString field = pair.section('=', 1).trimmed();
        if (!item.isEmpty() && !field.isEmpty())
            m_fields.insert(item, field);
    }
}

QString VCardGetVal(const db::Dataset *ds, const VCardMap &map, const QString &item)
{
    const QString field = map.field(item);
    if (field.isEmpty() || !ds)
        return {};
    return itemText(item, ds->fieldByName(field)->value());
}

void VCardSetVal(db::Dataset *ds, const VCardMap &map, const QString &item, const QString &value)
{
    const QString fieldName = map.field(item);
    if (fieldName.isEmpty() || value.isEmpty())
        return;
    db::Field *field = ds->fieldByName(fieldName);
    if (item == "Bday") {
        const QDate date = QDate::fromString(value, "yyyy-MM-dd");
        if (date.isValid())
            field->setValue(WallClock(date));
        else
            field->clear();
        return;
    }
    QString text = value;
    text.replace("\r\n", "\n").replace('\r', '\n').replace('\n', "\r\n");
    field->setValue(text);
}

QStringList VCardsOfRecords(db::Dataset *ds, const VCardMap &map, bool all, int &count)
{
    count = 0;
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    if (!all) {
        count = 1;
        return VCardLines(itemsOf(map, [ds](const QString &f) { return ds->fieldByName(f)->value(); }));
    }
    if (editing(*ds))
        ds->checkBrowseMode();
    QStringList lines;
    for (int row = 0; row < ds->recordCount(); ++row) {
        lines += VCardLines(itemsOf(map, [ds, row](const QString &f) {
            return ds->valueAt(row, ds->fieldByName(f)->index());
        }));
        ++count;
    }
    return lines;
}

void ImportVCards(db::Dataset *ds, const VCardMap &map, const QString &text, int &count)
{
    for (const VCardRead &card : ReadVCards(text)) {
        bool anything = false;
        for (const auto &[item, value] : card.items)
            anything = anything || !map.field(item).isEmpty();
        if (!anything)
            continue; // nothing of it would reach the table
        if (!dbAct(ds, "new", 2))
            throw Error(QStringLiteral("Die Tabelle nimmt keine neuen Datensätze an."));
        try {
            for (const auto &[item, value] : card.items)
                VCardSetVal(ds, map, item, value);
            dbAct(ds, "post", 2);
        } catch (const Error &) {
            dbAct(ds, "cancel");
            throw;
        }
        ++count;
    }
}
