#pragma once
// vCard text without any dataset: one card written from item values, and cards read from the
// text of a file or the clipboard (versions 2.1, 3.0 and 4.0) into item values.
//
// Items are this program's names for what a card holds: "Company", "Name", "Firstname",
// "AddrTitle" (the name's prefix: "Dr.", "Herr"), "AddrExtra" (the address's post box and
// extended part), "Street", "City", "State", "Zip", "Country", "TelHome", "TelWork", "Mobile",
// "Fax", "EMail", "Url", "Bday", "Note". A birthday is given and read as "yyyy-MM-dd", or
// "--MM-dd" when it has no year; a birthday the reader cannot read is given as it stands.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

using VCardItems = QList<std::pair<QString, QString>>; // item, value

// The lines of one card (version 2.1, text values marked UTF-8, ";", "," and line breaks
// escaped, long lines folded). Empty items are left out; the name, the formatted name (FN)
// and the address lines are always there.
QStringList VCardLines(const VCardItems &items);
// The file's bytes: lines joined with CR LF, UTF-8.
QByteArray VCardFileBytes(const QStringList &lines);

struct VCardRead {
    VCardItems items;
    bool ended = false; // the card had its END line
};

// The cards of a text: lines unfolded, property groups stripped, quoted-printable decoded
// where a line declares it, escapes undone. A card that lacks END ends where the next begins
// or the text ends. Each item comes once, in the order of the list above: where a card holds
// several telephones, e-mail, postal or web addresses for one field, the preferred one fills
// it (else the first) and the others are added to "Note" as lines such as
// "E-Mail (privat): a@b.de". A card with FN but no N has its FN split into the names.
QList<VCardRead> ReadVCards(const QString &text);
// A file's bytes as text, card by card, folded lines joined: UTF-8 when the card's joined bytes
// are valid UTF-8, else Windows-1252.
QString VCardTextOfBytes(const QByteArray &bytes);
// True when the text holds a card at all.
bool HoldsVCard(const QString &text);
