/*
 * Sorts the field kinds into the families that conversion, comparison and filtering switch on, and
 * names each kind.
 */
#include "fieldkind.h"

namespace db {

bool isTextKind(FieldKind k)
{
    return k == FieldKind::String || k == FieldKind::Memo || k == FieldKind::FormattedMemo;
}

bool isNumberKind(FieldKind k)
{
    return isIntegerKind(k) || k == FieldKind::Float || k == FieldKind::Currency;
}

// AutoInc counts as an integer, so counters are parsed and compared like other integer fields.
bool isIntegerKind(FieldKind k)
{
    return k == FieldKind::Integer || k == FieldKind::LargeInt || k == FieldKind::AutoInc;
}

bool isDateKind(FieldKind k)
{
    return k == FieldKind::Date || k == FieldKind::Time || k == FieldKind::DateTime;
}

bool isBinaryKind(FieldKind k)
{
    return k == FieldKind::Graphic || k == FieldKind::Blob;
}

// Every enumerator returns inside the switch. The empty string is reached only for a value outside
// the enumeration.
QString kindName(FieldKind k)
{
    switch (k) {
    case FieldKind::String: return "String";
    case FieldKind::Integer: return "Integer";
    case FieldKind::LargeInt: return "LargeInt";
    case FieldKind::AutoInc: return "AutoInc";
    case FieldKind::Float: return "Float";
    case FieldKind::Currency: return "Currency";
    case FieldKind::Boolean: return "Boolean";
    case FieldKind::Date: return "Date";
    case FieldKind::Time: return "Time";
    case FieldKind::DateTime: return "DateTime";
    case FieldKind::Memo: return "Memo";
    case FieldKind::FormattedMemo: return "FormattedMemo";
    case FieldKind::Graphic: return "Graphic";
    case FieldKind::Blob: return "Blob";
    }
    return {};
}

} // namespace db
