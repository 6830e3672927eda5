#pragma once
// One property line of a card as the reader splits it, and the card's items made from all of
// its properties (vcarditems.cpp). Used only by the vCard reader.

#include "vcard.h"

struct VCardProperty {
    QString group;      // upper case: "ITEM1" of "item1.EMAIL"; empty without
    QString name;       // upper case
    QStringList params; // upper case, as written ("TYPE=HOME,WORK", "QUOTED-PRINTABLE")
    QString value;      // quoted-printable decoded where declared, still escaped
};

// The items of one card: one value per item, the preferred line where several could fill
// it, the others kept in "Note".
VCardItems VCardItemsOf(const QList<VCardProperty> &properties);

// The value of a parameter ("CHARSET" of "CHARSET=UTF-8"), quotes removed; empty without.
QString VCardParamValue(const QStringList &params, const QString &name);
// A value split at ";" that is not escaped, each component unescaped.
QStringList VCardComponents(const QString &value);
