/*
 * Builds a filter condition that matches the named field's value in the current record: the
 * bracketed field name, the operator and a literal shaped by the field's kind. A missing or binary
 * field gives an empty string, and an invalid, null or empty text value gives an is-null test.
 */
#include "exactcondition.h"

#include "fieldlists.h"
#include "userformats.h"

using db::FieldKind;

QString dbExactCondition(const db::Dataset *dataset, const QString &field, const QString &op)
{
    const db::Field *f = dbField(dataset, field);
    if (!f || db::isBinaryKind(f->kind()))
        return {};
    // Only "<>" counts as unequal for the null test; op itself goes into the result unchanged.
    const bool equal = op != "<>";
    const QString name = "[" + f->name() + "] ";
    const QVariant v = f->value();
    const bool text = db::isTextKind(f->kind());
    if (!v.isValid() || v.isNull() || (text && v.toString().isEmpty()))
        return name + (equal ? "is null" : "is not null");
    QString literal;
    if (text) {
        literal = "'" + v.toString().replace("'", "''") + "'";
    } else if (f->kind() == FieldKind::Boolean) {
        literal = v.toBool() ? "-1" : "0";
    } else if (db::isNumberKind(f->kind())) {
        // The shortest form that reads back as the same number (1.5, not 1,50).
        literal = QString::number(v.toDouble(), 'g', 17);
        // The 17-digit form always reads back exactly, and the 15-digit form replaces it when it
        // does too: 0.1 gives "0.1" instead of "0.10000000000000001".
        if (const double d = v.toDouble(); QString::number(d, 'g', 15).toDouble() == d)
            literal = QString::number(d, 'g', 15);
    } else {
        const QDateTime dt = v.toDateTime();
        literal = dt.date().toString(userFormats().shortDateFormat);
        // Date fields, and times of exactly midnight, get no time part.
        if (f->kind() != FieldKind::Date && dt.time() != QTime(0, 0))
            literal += " " + dt.time().toString(userFormats().timeFormat);
        literal = "'" + literal + "'";
    }
    return name + op + " " + literal;
}
