/*
 * Sorts a number field into a style by case-insensitive lookup of its name in two fixed lists,
 * then formats a value with the text helper that matches that style.
 */
#include "numberstyle.h"

#include "numbers.h"

#include <QStringList>

NumberStyle numberStyleOf(const QString &fieldName)
{
    static const QStringList prices{"Preis", "Einkauf"};
    static const QStringList amounts{"Total", "Netto", "Brutto", "BetrMwst", "Zuschlag", "BetrBez"};
    if (prices.contains(fieldName, Qt::CaseInsensitive))
        return NumberStyle::Price;
    if (amounts.contains(fieldName, Qt::CaseInsensitive))
        return NumberStyle::Amount;
    return NumberStyle::Plain;
}

QString styledNumberText(NumberStyle style, double value, bool forEdit)
{
    switch (style) {
    case NumberStyle::Amount: return AmountText(value, true, forEdit);
    case NumberStyle::Price: return PriceText(value, forEdit);
    case NumberStyle::Plain: break;
    }
    // Plain breaks out of the switch, as would any value outside the enum, and ends in the
    // shortest float form.
    return FloatText(value);
}
