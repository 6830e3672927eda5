// Moving, measuring and cutting laid-out items.

#include "layoutrun.h"

namespace report {

namespace {
// Tolerance for comparing positions, so an item touching the cut within 0.001 counts as above or
// below it instead of being split.
constexpr double kEpsilon = 0.001;

// Overload set for std::visit: it merges the lambdas into one callable, and a generic lambda
// listed last catches every alternative not named before it.
template <typename... F>
struct Visitor : F... {
    using F::operator()...;
};
template <typename... F>
Visitor(F...) -> Visitor<F...>;

// A line item has no rect, so its box is the normalized rect spanned by its end points. A picture
// is measured by its clip, not by its full rect.
QRectF rectOf(const PageItem &item)
{
    return std::visit(Visitor{[](const LineItem &l) { return QRectF(l.line.p1(), l.line.p2()).normalized(); },
                              [](const PictureItem &p) { return p.clip; }, [](const auto &i) { return i.rect; }},
                      item);
}
} // namespace

double itemTop(const PageItem &item)
{
    return rectOf(item).top();
}

double itemBottom(const PageItem &item)
{
    return rectOf(item).bottom();
}

void moveItem(PageItem &item, QPointF by)
{
    // A picture moves its rect and its clip together, so the visible part stays over the same part
    // of the image.
    std::visit(Visitor{[&](LineItem &l) { l.line.translate(by); },
                       [&](PictureItem &p) {
                           p.rect.translate(by);
                           p.clip.translate(by);
                       },
                       [&](auto &i) { i.rect.translate(by); }},
               item);
}

namespace {
// Lines of a text that end above `cut` (band coordinates); at least one when the text starts
// at the top of the band.
int linesAbove(const TextItem &t, double cut)
{
    // lineBottoms hold each line's bottom relative to the text's top, in ascending order. Example:
    // top 50, bottoms {12, 24, 36} and cut 80 give n = 2, since 62 and 74 fit and 86 does not.
    int n = 0;
    while (n < t.lineBottoms.size() && t.rect.top() + t.lineBottoms[n] <= cut + kEpsilon)
        ++n;
    // A text at the band's top gives up at least its first line, even when that line reaches below
    // the cut.
    if (n == 0 && t.rect.top() <= kEpsilon && !t.lineBottoms.isEmpty())
        n = 1;
    return n;
}

} // namespace

std::pair<LaidBand, LaidBand> splitBand(const LaidBand &band, double cut)
{
    // Cut between the lines of a text that crosses the cut, when that leaves something above.
    double at = cut;
    for (const PageItem &item : band.items)
        if (const auto *t = std::get_if<TextItem>(&item))
            if (t->rect.top() < cut - kEpsilon && t->rect.top() + t->textHeight() > cut + kEpsilon) {
                // With the example in linesAbove, the cut moves up from 80 to 74, so every item is
                // cut at a line boundary. When no line fits, end is the text's top, and the whole
                // text goes to the rest.
                const int n = linesAbove(*t, cut);
                const double end = n > 0 ? t->rect.top() + t->lineBottoms[n - 1] : t->rect.top();
                if (end > kEpsilon)
                    at = std::min(at, end);
            }
    if (at <= kEpsilon)
        at = cut;

    LaidBand head, rest;
    head.height = at;
    // Clamped so that a cut below the band's height gives an empty rest rather than a negative
    // height.
    rest.height = std::max(0.0, band.height - at);
    // Shifts the items of the rest so that the cut line becomes their y = 0.
    const QPointF up(0, -at);
    for (const PageItem &item : band.items) {
        const double top = itemTop(item), bottom = itemBottom(item);
        // An item ending at the cut within the tolerance stays whole in the head. An item starting
        // at it moves whole to the rest. Only items spanning the cut are split below.
        if (bottom <= at + kEpsilon) {
            head.items.append(item);
            continue;
        }
        if (top >= at - kEpsilon) {
            PageItem moved = item;
            moveItem(moved, up);
            rest.items.append(std::move(moved));
            continue;
        }
        if (const auto *t = std::get_if<TextItem>(&item)) {
            const int n = linesAbove(*t, at);
            // first keeps the n lines that end at the cut. second gets the remaining lines, with
            // their bottoms rebased on the last kept line. Example: bottoms {12, 24, 36} and n = 2
            // give done = 24 and second bottoms {12}.
            TextItem first = *t, second = *t;
            first.lineBottoms = t->lineBottoms.mid(0, n);
            first.endLine = t->firstLine + n;
            first.rect.setBottom(at);
            const double done = n > 0 ? t->lineBottoms[n - 1] : 0;
            second.firstLine = t->firstLine + n;
            second.lineBottoms.clear();
            for (qsizetype i = n; i < t->lineBottoms.size(); ++i)
                second.lineBottoms.append(t->lineBottoms[i] - done);
            second.rect = QRectF(t->rect.left(), 0, t->rect.width(), std::max(0.0, t->rect.bottom() - at));
            // The box of the rest is made at least as tall as the text that remains in it.
            second.rect.setHeight(std::max(second.rect.height(), second.textHeight()));
            // A part with no lines is dropped, so a text cut above its first line appears only in
            // the rest.
            if (n > 0)
                head.items.append(std::move(first));
            if (!second.lineBottoms.isEmpty())
                rest.items.append(std::move(second));
        } else if (const auto *r = std::get_if<RectItem>(&item)) {
            RectItem first = *r, second = *r;
            first.rect.setBottom(at);
            // The frame edge at the cut is removed on both parts, so a framed box reads as
            // continuing across the break.
            first.frame.bottom = false;
            second.rect = QRectF(r->rect.left(), 0, r->rect.width(), r->rect.bottom() - at);
            second.frame.top = false;
            head.items.append(first);
            rest.items.append(second);
        } else if (const auto *l = std::get_if<LineItem>(&item)) {
            // A line crossing the cut continues from the page's top.
            const QLineF &line = l->line;
            // Only a line that spans the cut gets here, so y1 and y2 differ and the division is
            // defined. Example: (0,60)-(0,100) cut at 74 gives f = 0.35 and mid (0,74), and the
            // rest part becomes (0,0)-(0,26).
            const double f = (at - line.y1()) / (line.y2() - line.y1());
            const QPointF mid = line.pointAt(f);
            LineItem first = *l, second = *l;
            // The head always gets the upper piece, whichever end of the line is higher.
            first.line = line.y1() < line.y2() ? QLineF(line.p1(), mid) : QLineF(mid, line.p2());
            second.line = line.y1() < line.y2() ? QLineF(mid, line.p2()) : QLineF(line.p1(), mid);
            second.line.translate(up);
            head.items.append(first);
            rest.items.append(second);
        } else if (const auto *rt = std::get_if<RichTextItem>(&item)) {
            RichTextItem first = *rt;
            // Example: a top of 60 and a cut at 74 give a clip height of 14.
            first.clipHeight = at - rt->rect.top();
            head.items.append(first);
        } else if (const auto *p = std::get_if<PictureItem>(&item)) {
            PictureItem first = *p;
            first.clip.setBottom(at);
            head.items.append(first);
        }
    }
    return {head, rest};
}

} // namespace report
