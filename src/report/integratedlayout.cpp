#include "integratedlayout.h"

#include "numbers.h"
#include "reporttemplate.h"

#include <algorithm>

namespace report {

namespace {

constexpr double kLeftMargin = 15, kTopMargin = 10;
constexpr double kFooterLineHeight = 3.4; // one line of the 8 pt footer, mm
constexpr double kMinTextWidth = 10;
constexpr double kColumnGap = 0.5; // mm between the texts of two columns
constexpr double kSmallestPt = 6;  // a value or caption too wide for its column shrinks to this size

const char *const kColumns[] = {"Menge", "Einheit", "ArtNr", "Bezeichnung", "MwStC", "Rabatt", "Preis", "Total",
                                "Feld1", "Feld2", "Feld3"};

ReportObject *objectIn(Band *band, const QString &name)
{
    if (!band)
        return nullptr;
    for (ReportObject &o : band->objects)
        if (o.name.compare(name, Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

double number(const QHash<QString, QString> &p, const QString &name)
{
    return ParseFloat(p.value(name));
}

HAlign alignment(int value)
{
    return value > 0 ? HAlign::Left : value < 0 ? HAlign::Right : HAlign::Center;
}

void applyColumn(ReportTemplate &r, const QString &name, const QString &value)
{
    const QStringList f = value.split(';');
    auto field = [&f](int i) { return i < f.size() ? ParseFloat(f.at(i)) : 0.0; };
    ReportObject *caption = objectIn(r.findBand("ColumnHeader1"), name);
    ReportObject *cell = objectIn(r.findBand("MasterData1"), name);
    const bool total = name == "Total";
    QList<ReportObject *> both;
    for (ReportObject *o : {total ? nullptr : caption, cell})
        if (o)
            both << o;
    if (caption && !total)
        caption->text = f.value(0);
    for (ReportObject *o : both) {
        if (!total)
            o->x = field(1) - kLeftMargin;
        if (field(2) > 0)
            o->w = field(2);
        o->align = alignment(int(field(3)));
        if (field(4) > 0)
            o->visible.clear();
        else if (field(4) < 0)
            o->visible = "false";
    }
}

// The columns of a row never reach into each other: a left-aligned column of automatic length
// reaches to the next column, any other stops before it, and a right-aligned one starts after
// the one before. Each caption takes its value's box (the total's keeps its own); what is wider
// than its box is drawn smaller and then wraps, the row growing with it, so nothing is cut. The
// description only wraps, as it always did: a long one is the rule, not a slip.
void fitColumns(ReportTemplate &r, const QHash<QString, QString> &p)
{
    struct Column {
        ReportObject *cell, *caption;
        bool automatic;
    };
    QList<Column> columns;
    for (const char *name : kColumns) {
        ReportObject *cell = objectIn(r.findBand("MasterData1"), name);
        if (!cell || cell->visible == "false")
            continue;
        const bool total = QLatin1String(name) == QLatin1String("Total");
        ReportObject *caption = total ? nullptr : objectIn(r.findBand("ColumnHeader1"), name);
        const double length = ParseFloat(p.value(name).section(';', 2, 2));
        columns.append({cell, caption, length <= 0});
    }
    const double bandWidth = r.page.printableWidth();
    const auto left = [bandWidth](const ReportObject *o) { return o->rightAnchored ? bandWidth - o->w : o->x; };
    std::stable_sort(columns.begin(), columns.end(),
                     [&left](const Column &a, const Column &b) { return left(a.cell) < left(b.cell); });
    for (qsizetype i = 0; i < columns.size(); ++i) {
        ReportObject &o = *columns[i].cell;
        if (o.align == HAlign::Right) {
            if (i > 0) {
                const ReportObject &before = *columns[i - 1].cell;
                const double room = left(&before) + before.w + kColumnGap - left(&o);
                if (room > 0) {
                    o.w = std::max(0.0, o.w - room);
                    if (!o.rightAnchored)
                        o.x += room;
                }
            }
        } else if (i + 1 < columns.size() && !o.rightAnchored) {
            const double end = left(columns[i + 1].cell) - kColumnGap;
            if (o.align == HAlign::Left && columns[i].automatic)
                o.w = std::max(0.0, end - o.x);
            else
                o.w = std::max(0.0, std::min(o.w, end - o.x));
        }
        const bool description = o.name == "Bezeichnung";
        o.grows = true;
        o.shrink = description ? 0 : kSmallestPt;
        if (ReportObject *caption = columns[i].caption) {
            caption->x = o.x;
            caption->w = o.w;
            caption->shrink = description ? 0 : kSmallestPt;
        }
    }
    if (ReportObject *totalCaption = objectIn(r.findBand("ColumnHeader1"), "Total"))
        totalCaption->shrink = kSmallestPt;
}

// The letterhead and the logo: <prefix>X and Y from the paper's edges, L and H the size; each
// value of 0 keeps the design.
ReportObject *placeBox(ReportObject *o, const QHash<QString, QString> &p, const QString &prefix)
{
    if (!o)
        return nullptr;
    if (number(p, prefix + "X") > 0)
        o->x = number(p, prefix + "X") - kLeftMargin;
    if (number(p, prefix + "Y") > 0)
        o->y = number(p, prefix + "Y") - kTopMargin;
    if (number(p, prefix + "L") > 0)
        o->w = number(p, prefix + "L");
    if (number(p, prefix + "H") > 0)
        o->h = number(p, prefix + "H");
    return o;
}

} // namespace

QHash<QString, QString> parameterTable(const QString &lines)
{
    QHash<QString, QString> table;
    for (const QString &line : lines.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            table.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return table;
}

void applyLayoutParameters(ReportTemplate &r, const QHash<QString, QString> &p, int footerLines)
{
    for (const char *name : kColumns)
        if (p.contains(name))
            applyColumn(r, name, p.value(name));
    fitColumns(r, p);

    // The position text runs from the description to just before the total, never narrower
    // than a few letters, whatever the columns say.
    ReportObject *text = r.findObject("PosTextText");
    ReportObject *desc = objectIn(r.findBand("MasterData1"), "Bezeichnung");
    ReportObject *total = objectIn(r.findBand("MasterData1"), "Total");
    if (text && desc && total) {
        text->x = desc->x;
        text->w = std::max(kMinTextWidth, r.page.printableWidth() - total->w - 5.3 - desc->x);
    }

    placeBox(r.findObject("Briefkopf"), p, "AbsPos");
    if (ReportObject *logo = placeBox(r.findObject("Logo"), p, "LogoPos");
        logo && number(p, "LogoPosL") > 0 && number(p, "LogoPosH") > 0)
        logo->fit = PictureFit::Stretch;
    if (ReportObject *adr = r.findObject("AdrBlock"); adr && number(p, "AdrPosX") > 0)
        adr->x = number(p, "AdrPosX") - kLeftMargin;
    if (ReportObject *place = r.findObject("OrtDatum"); place && number(p, "OrtPosX") > 0)
        place->x = number(p, "OrtPosX") - kLeftMargin;
    if (ReportObject *bar = r.findObject("TitleBar"); bar && p.contains("TitleColorHg")) {
        const qlonglong c = p.value("TitleColorHg").toLongLong();
        bar->fill = QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
    }
    if (Band *footer = r.findBand("PageFooter1"))
        footer->height = std::max(footer->height, std::min(footerLines, 6) * kFooterLineHeight + 0.5);
    if (!p.value("Font").isEmpty())
        r.font.family = p.value("Font");
    if (Band *address = r.findBand("Adresse"))
        address->visible = ParseFloat(p.value("ShowSeite2")) < 1 ? QString() : QString("Page# < 2");
}

void placeAddress(ReportTemplate &r, const QHash<QString, QString> &p, double bandTop)
{
    if (ReportObject *adr = r.findObject("AdrBlock"); adr && number(p, "AdrPosY") > 0)
        adr->y = number(p, "AdrPosY") - bandTop;
    if (ReportObject *place = r.findObject("OrtDatum"); place && number(p, "OrtPosY") > 0)
        place->y = number(p, "OrtPosY") - bandTop;
}

} // namespace report
