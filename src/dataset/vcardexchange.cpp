/*
 * Links a dataset's records and vCard text through a VCardMap that names a field for each item.
 * Export walks kItems in order, turns each mapped field's value into item text (birthdays as
 * yyyy-MM-dd or --MM-dd) and passes the pairs to VCardLines. Import reads cards with ReadVCards,
 * keeps only mapped items, appends a record, writes the values through VCardSetVal and posts it.
 * Log lines about cut values and dropped birthdays are gathered per card and kept only once that
 * card's record is posted.
 */
#include "vcardexchange.h"

#include "dates.h"
#include "dbact.h"
#include "errors.h"

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>

namespace {
// The order in which items are exported and written into a new record.
const QStringList kItems = {"Company", "Name",  "Firstname", "AddrTitle", "AddrExtra", "Street",
                            "City",    "State", "Zip",       "Country",   "TelHome",   "TelWork",
                            "Mobile",  "Fax",   "EMail",     "Url",       "Bday",      "Note"};

// Accepts "--02-03" and "--0203"; capture 1 is the month and capture 2 the day.
const QRegularExpression kNoYear("^--(\\d\\d)-?(\\d\\d)$");

QString itemText(const QString &item, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (item == "Bday") {
        // A text field may hold a birthday without a year; it goes out without one.
        if (const auto m = kNoYear.match(value.toString().trimmed()); m.hasMatch())
            return "--" + m.captured(1) + '-' + m.captured(2);
        // A date-time value gives its date, and any other value is parsed as text. A value that
        // cannot be read gives empty text, which leaves the birthday out of the card.
        const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date()
                                                                   : ParseDate(value.toString());
        return date.isValid() ? date.toString("yyyy-MM-dd") : QString();
    }
    return value.toString();
}

// A value as a field stores it: line breaks as CR LF.
QString storedText(QString value)
{
    // CR LF is turned into LF first so the last step does not double it: "a\r\nb\rc" becomes
    // "a\nb\nc" and then "a\r\nb\r\nc".
    return value.replace("\r\n", "\n").replace('\r', '\n').replace('\n', "\r\n");
}

// "--02-03" as a German reader writes it: "03.02."
QString shownBirthday(const QString &value)
{
    const auto m = kNoYear.match(value);
    // For "--02-03", capture 2 is "03" and capture 1 is "02", which gives "03.02.".
    return m.hasMatch() ? m.captured(2) + '.' + m.captured(1) + '.' : value;
}

// How the log names a card: its number in the text and its name.
QString cardTitle(int number, const QMap<QString, QString> &values)
{
    // Gives "Meier, Hans", or only one of the two, or the company when both are empty.
    QString name = values.value("Name");
    if (!values.value("Firstname").isEmpty())
        name += (name.isEmpty() ? "" : ", ") + values.value("Firstname");
    if (name.isEmpty())
        name = values.value("Company");
    return QString("Karte %1 (%2)").arg(number).arg(name);
}

// A birthday that a date field cannot hold (no year, or not a date) is not stored with a year
// made up: it is told, and kept in the notes when the map has them.
void keepBirthday(const db::Dataset *ds, const VCardMap &map, QMap<QString, QString> &values, const QString &who,
                  QStringList &log)
{
    const QString field = map.field("Bday");
    const QString bday = values.value("Bday");
    // Returns early when Bday is unmapped, empty, not in a date field, or already a full valid
    // date.
    if (field.isEmpty() || bday.isEmpty() || !isDateKind(ds->fieldByName(field)->kind())
        || QDate::fromString(bday, "yyyy-MM-dd").isValid())
        return;
    values.remove("Bday");
    const bool noYear = kNoYear.match(bday).hasMatch();
    QString line = QString("%1, Feld %2: der Geburtstag \"%3\" %4 und wurde nicht übernommen")
                       .arg(who, field, shownBirthday(bday), noYear ? "hat kein Jahr" : "ist kein Datum");
    if (!map.field("Note").isEmpty()) {
        // operator[] creates Note when it is absent. The birthday goes first, so the note "x"
        // becomes "Geburtstag: 03.02.\nx", and the import loop then writes it.
        QString &note = values["Note"];
        note = "Geburtstag: " + shownBirthday(bday) + (note.isEmpty() ? "" : "\n" + note);
        line += "; er steht in den Notizen";
    }
    log.append(line + '.');
}

// Names a value that its text field cuts to the field's size.
void tellCut(const db::Dataset *ds, const VCardMap &map, const QString &item, const QString &value,
             const QString &who, QStringList &log)
{
    const QString name = map.field(item);
    if (name.isEmpty())
        return;
    const db::Field *f = ds->fieldByName(name);
    // Counts length after CR LF conversion, because that is what the field stores: "a\nb" takes 4
    // characters. Only string fields with a positive size are checked.
    if (f->kind() == db::FieldKind::String && f->size() > 0 && storedText(value).size() > f->size())
        log.append(QString("%1, Feld %2: der Wert \"%3\" ist länger als %4 Zeichen und wurde gekürzt.")
                       .arg(who, f->name(), value)
                       .arg(f->size()));
}

// valueOf maps a field name to its value, so the current record and a row by index share this
// code. A mapped field yields an item even when empty.
template <typename ValueOf>
VCardItems itemsOf(const VCardMap &map, ValueOf valueOf)
{
    VCardItems items;
    for (const QString &item : kItems)
        if (const QString field = map.field(item); !field.isEmpty())
            items.append({item, itemText(item, valueOf(field))});
    return items;
}
} // namespace

QString AddressVCardMap()
{
    return QStringLiteral("Company=Firma,AddrTitle=Anrede,Name=Name,Firstname=Vorname,AddrExtra=Zusatz,"
                          "Street=Strasse,Zip=PLZ,City=Ort,Country=Land,TelHome=TelefonP,TelWork=TelefonG,"
                          "Mobile=Mobile,Fax=Fax,EMail=EMail,Url=Url,Bday=Geburtsdat,Note=Notizen");
}

QString InvoiceVCardMap()
{
    return QStringLiteral("Company=Firma,AddrTitle=Anrede,Name=Name,Firstname=Vorname,AddrExtra=Zusatz,"
                          "Street=Strasse,Zip=PLZ,City=Ort,Country=Land");
}

VCardMap::VCardMap(const QString &mapText)
{
    // Everything after the first "=" is the field. A pair without a field is skipped, and a
    // repeated item keeps its last field.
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
    // An unreadable birthday clears a date field rather than keeping stale data. A text field
    // takes the text as given, such as "--02-03".
    if (item == "Bday" && isDateKind(field->kind())) {
        const QDate date = QDate::fromString(value, "yyyy-MM-dd");
        if (date.isValid())
            field->setValue(WallClock(date));
        else
            field->clear();
        return;
    }
    field->setValue(storedText(value));
}

QStringList VCardsOfRecords(db::Dataset *ds, const VCardMap &map, bool all, int &count)
{
    // count is reset first so every early return reports 0.
    count = 0;
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    if (!all) {
        count = 1;
        return VCardLines(itemsOf(map, [ds](const QString &f) { return ds->fieldByName(f)->value(); }));
    }
    // A pending edit is settled before rows are read by index.
    if (ds->isEditing())
        ds->checkBrowseMode();
    QStringList lines;
    // Rows are read through valueAt, so the cursor stays where it was.
    for (int row = 0; row < ds->recordCount(); ++row) {
        lines += VCardLines(itemsOf(map, [ds, row](const QString &f) {
            return ds->valueAt(row, ds->fieldByName(f)->index());
        }));
        ++count;
    }
    return lines;
}

void ImportVCards(db::Dataset *ds, const VCardMap &map, const QString &text, int &count, QStringList &log)
{
    int number = 0;
    for (const VCardRead &card : ReadVCards(text)) {
        // Skipped cards are numbered too, so log titles match each card's position in the text.
        ++number;
        QMap<QString, QString> values;
        for (const auto &[item, value] : card.items)
            if (!map.field(item).isEmpty())
                values.insert(item, value);
        // Such a card gets no record and is not counted.
        if (values.isEmpty())
            continue; // nothing of it would reach the table
        const QString who = cardTitle(number, values);
        if (!dbAct(ds, "new", OnErrorRaise))
            throw Error(QStringLiteral("Die Tabelle nimmt keine neuen Datensätze an."));
        // Kept apart so lines of a cancelled record never reach log.
        QStringList told;
        try {
            // Runs first, so a dropped birthday is removed from values and its note line is in
            // Note before Note is written.
            keepBirthday(ds, map, values, who, told);
            for (const QString &item : kItems)
                if (values.contains(item)) {
                    VCardSetVal(ds, map, item, values[item]);
                    tellCut(ds, map, item, values[item], who, told);
                }
            dbAct(ds, "post", OnErrorRaise);
        } catch (const Error &) {
            // Any error while filling or posting drops the appended record before it is raised
            // again; count leaves it out.
            dbAct(ds, "cancel");
            throw;
        }
        log += told; // a record not written has nothing cut
        ++count;
    }
}
