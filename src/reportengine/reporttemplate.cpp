/*
 * Lookups and font inheritance over the template model. Fonts fill unset fields from a parent.
 * Bands are found by kind among top-level bands only. Bands or objects are found by name, ignoring
 * case, through the whole tree including child chains. The name searches go depth first, so the
 * first match found is returned.
 */
#include "reporttemplate.h"

namespace report {

// Only fields with no value are filled, so an explicit bold=false stays false even under a bold
// parent, and a size of 0 or less counts as unset.
FontSpec FontSpec::inherit(const FontSpec &parent) const
{
    FontSpec f = *this;
    if (f.family.isEmpty())
        f.family = parent.family;
    if (f.size <= 0)
        f.size = parent.size;
    if (!f.bold)
        f.bold = parent.bold;
    if (!f.italic)
        f.italic = parent.italic;
    if (!f.underline)
        f.underline = parent.underline;
    if (!f.strike)
        f.strike = parent.strike;
    return f;
}

const Band *ReportTemplate::band(BandKind kind) const
{
    for (const Band &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

namespace {
// Depth first: a band's own name is tested before its child chain, and that whole chain before the
// next sibling.
Band *findIn(QList<Band> &bands, const QString &name)
{
    for (Band &b : bands) {
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
        if (Band *c = findIn(b.children, name))
            return c;
    }
    return nullptr;
}

// A band's own objects are searched before the objects of its children.
ReportObject *findObjectIn(QList<Band> &bands, const QString &name)
{
    for (Band &b : bands) {
        for (ReportObject &o : b.objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
        if (ReportObject *o = findObjectIn(b.children, name))
            return o;
    }
    return nullptr;
}
} // namespace

Band *ReportTemplate::findBand(const QString &name)
{
    return findIn(bands, name);
}

ReportObject *ReportTemplate::findObject(const QString &name)
{
    return findObjectIn(bands, name);
}

// Gives the same words the XML reader takes as band element names; a value outside the enum yields
// an empty string.
QString bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::PageHeader: return "pageHeader";
    case BandKind::ColumnHeader: return "columnHeader";
    case BandKind::MasterData: return "masterData";
    case BandKind::ColumnFooter: return "columnFooter";
    case BandKind::Summary: return "summary";
    case BandKind::PageFooter: return "pageFooter";
    }
    return {};
}

} // namespace report
