#include "wordpage.h"

namespace report {

namespace {

constexpr double kRoom = 3;   // mm
constexpr double kMargin = 0.3; // mm kept clear of another text's letters

bool sideBySide(const QRectF &a, const QRectF &b)
{
    return a.top() < b.bottom() - 0.01 && b.top() < a.bottom() - 0.01;
}

// Where the frame's letters are: its lines' extent across, its height.
QRectF ink(const TextFrame &frame)
{
    QRectF across;
    for (const TextLine &l : frame.lines)
        across = across.isNull() ? l.rect : across.united(l.rect);
    return QRectF(across.left(), frame.rect.top(), across.width(), frame.rect.height());
}

// The frame's area widened by up to kRoom away from its alignment, and cut short of whatever
// stands beside its letters: the letters of other texts and the pictures. (An area that
// overlaps either is drawn over it or under it, in LibreOffice white.)
QRectF withRoom(const TextFrame &frame, const QList<QRectF> &taken)
{
    const QRectF r = frame.rect, own = ink(frame);
    const double wanted = frame.align == HAlign::Center ? kRoom / 2 : kRoom;
    double left = frame.align == HAlign::Right || frame.align == HAlign::Center ? r.left() - wanted : r.left();
    double right = frame.align != HAlign::Right ? r.right() + wanted : r.right();
    for (const QRectF &o : taken) {
        if (!sideBySide(r, o))
            continue;
        if (o.right() <= own.left())
            left = std::max(left, std::min(o.right() + kMargin, own.left()));
        else if (o.left() >= own.right())
            right = std::min(right, std::max(o.left() - kMargin, own.right()));
    }
    return QRectF(QPointF(left, r.top()), QPointF(right, r.bottom()));
}

// The part of the picture that shows: its area cut at its object, the image cut alike.
PictureItem visiblePart(const PictureItem &p)
{
    const QRectF area = pictureArea(p);
    if (area == p.rect || p.rect.isEmpty() || p.image.isNull())
        return p;
    PictureItem cut = p;
    const double sx = p.image.width() / p.rect.width(), sy = p.image.height() / p.rect.height();
    const QRectF pixels((area.left() - p.rect.left()) * sx, (area.top() - p.rect.top()) * sy, area.width() * sx,
                        area.height() * sy);
    cut.image = p.image.copy(pixels.toAlignedRect().intersected(p.image.rect()));
    cut.rect = area;
    cut.clip = area;
    return cut;
}

void addFrameSides(QList<DrawnLine> &lines, const RectItem &box)
{
    const FrameSides &f = box.frame;
    const QRectF &r = box.rect;
    if (f.top)
        lines.append({QLineF(r.topLeft(), r.topRight()), f.width, f.color});
    if (f.bottom)
        lines.append({QLineF(r.bottomLeft(), r.bottomRight()), f.width, f.color});
    if (f.left)
        lines.append({QLineF(r.topLeft(), r.bottomLeft()), f.width, f.color});
    if (f.right)
        lines.append({QLineF(r.topRight(), r.bottomRight()), f.width, f.color});
}

} // namespace

WordPage wordPage(const PreparedPage &page)
{
    WordPage out;
    const auto addPicture = [&out](const PictureItem &p) {
        if (!pictureArea(p).isEmpty())
            out.pictures.append(visiblePart(p));
    };
    for (const PageItem &item : page.items) {
        if (const auto *p = std::get_if<PictureItem>(&item))
            addPicture(*p);
        else if (const auto *r = std::get_if<RichTextItem>(&item))
            for (const PictureItem &inText : richTextPictures(*r))
                addPicture(inText);
        else if (const auto *l = std::get_if<LineItem>(&item))
            out.lines.append({l->line, l->width, l->color});
        else if (const auto *box = std::get_if<RectItem>(&item)) {
            if (box->fill.isValid() && box->fill.alpha() > 0)
                out.boxes.append({box->rect, box->fill});
            addFrameSides(out.lines, *box);
        }
    }
    const QList<TextFrame> frames = pageTexts(page);
    QList<QRectF> inks;
    for (const TextFrame &f : frames)
        inks.append(ink(f));
    for (qsizetype i = 0; i < frames.size(); ++i) {
        QList<QRectF> taken = inks;
        taken.removeAt(i);
        for (const PictureItem &p : out.pictures)
            taken.append(p.rect);
        const QRectF area = withRoom(frames[i], taken);
        QColor background;
        for (const FilledBox &b : out.boxes)
            if (b.rect.contains(area.center()))
                background = b.fill;
        out.texts.append({frames[i], area, background});
    }
    return out;
}

} // namespace report
