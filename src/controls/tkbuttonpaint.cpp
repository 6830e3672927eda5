// Painting of TKButton: state values, shapes, gradients, picture and caption.
#include "tkbutton.h"

#include <QPainter>
#include <QPainterPath>

namespace {
QColor blend(const QColor &a, const QColor &b, int num, int den)
{
    // Interpolates linearly num/den of the way from a to b per channel; a non-positive den returns
    // a. For example, 0 to 200 with 1/4 gives 50. Alpha is not carried.
    if (den <= 0)
        return a;
    auto ch = [&](int x, int y) { return qRound(x + double(num) * (y - x) / den); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()));
}
} // namespace

// Writes back into the public arrays (Color, Font, BrushStyle, RoundedWidth), so values set there
// are overwritten whenever the flags ask for it. It must run before any drawing, because the m_
// values and currentPicture depend on m_state.
void TKButton::prepareState()
{
    m_state = ButtonState();
    if (ButtonKind == TKButtonKind::kkRound) {
        // A round button is forced square to its height unless AutoWidth is set. Radii equal to
        // the height make the rounded rectangle a circle.
        if (!AutoWidth && width() != height())
            resize(height(), height());
        RoundedWidth = RoundedHeight = height();
    }
    if (ParentColor && parentWidget())
        Color[0] = parentWidget()->palette().color(QPalette::Window);
    // Hover and pressed slots copy the normal colours, and with ColorOnlyOne they are then
    // darkened. For example, ColorOverDark 10 gives a hover colour 10 lightness steps darker.
    if (ColorOnlyOne || ParentColor) {
        Color[1] = Color[2] = Color[0];
        Color2[1] = Color2[2] = Color2[0];
    }
    if (ColorOnlyOne) {
        if (ColorOverDark != 0)
            Color[1] = Darken(Color[1], ColorOverDark);
        if (ColorDownDark != 0)
            Color[2] = Darken(Color[2], ColorDownDark);
    }
    if (BrushOnlyOne)
        BrushStyle[1] = BrushStyle[2] = BrushStyle[0];
    m_c1 = Color[m_state];
    m_c2 = Color2[m_state];
    m_pen = PenColor[m_state];
    m_brush = BrushStyle[m_state];
    // A disabled button gets one grey colour, so the gradient test in paintShape fails and a hatch
    // with a grey pen is drawn instead.
    if (!isEnabled()) {
        m_c1 = Grey(m_c1);
        m_c2 = m_c1;
        m_pen = Grey(m_pen);
        m_brush = Qt::BDiagPattern;
    }
    if (ParentFont && parentWidget() && Font[0] != parentWidget()->font())
        Font[0] = parentWidget()->font();
    if (FontOnlyOne)
        Font[1] = Font[2] = Font[0];
    m_pic = currentPicture();
    // The picture becomes two-tone: pixels near its top-left colour keep that colour, and the rest
    // turn mid grey.
    if (!isEnabled() && !m_pic.isNull())
        m_pic = QPixmap::fromImage(PicMonoColor(m_pic.toImage(), QColor(128, 128, 128), 30));

    // Derives the width from the caption and picture at the current height. Caption 40 px wide,
    // text 15 high, height 25, no picture, CaptionX 0 gives 40+25-15 = 50. A 16x16 picture alone
    // with PicX 0 gives 16+25-16 = 25.
    if (AutoWidth) {
        const QFontMetrics fm(Font[0]);
        const int tw = fm.horizontalAdvance(Caption[0]), th = fm.height();
        const int pw = m_pic.width(), ph = m_pic.height(), h = height();
        int w;
        if (Caption[0].isEmpty())
            w = m_pic.isNull() ? h : (PicX != 0 ? pw + 2 * PicX : pw + h - ph);
        else if (CaptionX != 0)
            w = tw + std::abs(CaptionX) + (h - th) / 2;
        else if (m_pic.isNull())
            w = tw + h - th;
        else
            w = PicX != 0 ? pw + 3 * std::abs(PicX) + tw : tw + h - th + pw + 8;
        if (w != width())
            resize(w, h);
    }
}

QPixmap TKButton::currentPicture() const
{
    // An image-list entry wins over Picture[0] only while ImageIndex is inside the list; hover and
    // pressed pictures override both when set.
    QPixmap pic = (ImageList && ImageIndex >= 0 && ImageIndex < ImageList->size()) ? ImageList->at(ImageIndex) : Picture[0];
    if (m_state == 1 && !Picture[1].isNull())
        pic = Picture[1];
    if (m_state == 2 && !Picture[2].isNull())
        pic = Picture[2];
    return pic;
}

// Only arrow and one-sided pointed kinds have polygons; the other kinds get an empty one. Index 0
// is the slightly larger clip outline, 2 the focus outline inset by one to two pixels, and 3 the
// default outline whose arrow tip reaches y 0. For a right arrow with W 60 and H 24, the shaft
// runs from y 4 to 20 and the head starts at x 30.
QPolygon TKButton::shapePolygon(int which) const
{
    const int W = width(), H = height();
    switch (ButtonKind) {
    case TKButtonKind::kkArrowRight:
        if (which == 0)
            return QPolygon({{1, H - H / 6 + 1}, {1, H / 6}, {W / 2, H / 6}, {W / 2, 0}, {W, H / 2}, {W / 2, H}, {W / 2, H - H / 6 + 1}});
        if (which == 2)
            return QPolygon({{2, H - H / 6 - 1}, {2, H / 6 + 1}, {W / 2 + 1, H / 6 + 1}, {W / 2 + 1, 2}, {W - 2, H / 2},
                             {W / 2 + 1, H - 2}, {W / 2 + 1, H - H / 6 - 1}});
        return QPolygon({{1, H - H / 6}, {1, H / 6}, {W / 2, H / 6}, {W / 2, which == 3 ? 0 : 1}, {W - 1, H / 2},
                         {W / 2, H - 1}, {W / 2, H - H / 6}});
    case TKButtonKind::kkArrowLeft:
        if (which == 0)
            return QPolygon({{W, H - H / 6}, {W, H / 6}, {W / 2 + 1, H / 6}, {W / 2 + 1, 0}, {0, H / 2}, {W / 2 + 1, H},
                             {W / 2 + 1, H - H / 6 + 1}});
        if (which == 2)
            return QPolygon({{W - 2, H - H / 6 - 1}, {W - 2, H / 6 + 1}, {W / 2, H / 6 + 1}, {W / 2, 2}, {2, H / 2},
                             {W / 2, H - 2}, {W / 2, H - H / 6 - 1}});
        return QPolygon({{W - 1, H - H / 6}, {W - 1, H / 6}, {W / 2, H / 6}, {W / 2, which == 3 ? 0 : 1}, {1, H / 2},
                         {W / 2, H - 1}, {W / 2, H - H / 6}});
    case TKButtonKind::kkButtonRight:
        if (which == 0)
            return QPolygon({{1, 0}, {W - H / 3, 0}, {W, H / 2}, {W - H / 3, H}, {1, H}});
        return QPolygon({{1, 0}, {W - H / 3, 0}, {W, H / 2}, {W - H / 3, H - 1}, {1, H - 1}});
    case TKButtonKind::kkButtonLeft:
        if (which == 0)
            return QPolygon({{1, H / 2}, {H / 3 + 1, 0}, {W, 0}, {W, H}, {H / 3 + 1, H}});
        return QPolygon({{1, H / 2}, {H / 3 + 1, 0}, {W - 1, 0}, {W - 1, H - 1}, {H / 3 + 1, H - 1}});
    default: return {};
    }
}

// Draws one-pixel lines; "horizontal" means the colour changes along x. This holds for the In/Out
// V kinds too, per the test below.
void TKButton::drawGradient(QPainter &p, const QColor &c1, const QColor &c2, TKGradient g)
{
    const int W = width(), H = height();
    const bool horizontal = g == TKGradient::kgLeftToRight || g == TKGradient::kgRightToLeft ||
                            g == TKGradient::kgInToOutV || g == TKGradient::kgOutToInV;
    const int n = horizontal ? W : H;
    auto line = [&](int i, const QColor &c) {
        p.setPen(c);
        if (horizontal)
            p.drawLine(i, 0, i, H - 1);
        else
            p.drawLine(0, i, W - 1, i);
    };
    QColor from = c1, to = c2;
    if (g == TKGradient::kgRightToLeft || g == TKGradient::kgBottomToTop || g == TKGradient::kgInToOutV ||
        g == TKGradient::kgInToOutH)
        std::swap(from, to);
    const bool mirrored = g == TKGradient::kgInToOutV || g == TKGradient::kgInToOutH || g == TKGradient::kgOutToInV ||
                          g == TKGradient::kgOutToInH;
    // Line i gets i/n of the way, so the last line stops one step short of the end colour.
    if (!mirrored) {
        for (int i = 0; i < n; ++i)
            line(i, blend(from, to, i, n));
        return;
    }
    // Mirrored kinds give the same colour to lines i and 2m-i and the centre colour to m and m+1.
    // In-to-out swaps the colours so c1 is in the middle; out-to-in puts c2 there.
    line(n - 1, from);
    const int m = n / 2;
    for (int i = 0; i < m; ++i) {
        const QColor c = blend(from, to, i, m);
        line(i, c);
        line(2 * m - i, c);
    }
    line(m, to);
    line(m + 1, to);
}

void TKButton::paintEvent(QPaintEvent *)
{
    // prepareState comes first, because it may resize the button and it fills the m_ values the
    // drawing uses.
    prepareState();
    const QPolygon clip = shapePolygon(0);
    // A mask limits both painting and mouse hits. Polygon kinds are masked before drawing, rounded
    // kinds after drawing with a path one pixel larger, and plain buttons are unmasked.
    if (ButtonKind == TKButtonKind::kkButton)
        clearMask();
    else if (!clip.isEmpty())
        setMask(QRegion(clip));
    QPainter p(this);
    paintShape(p);
    if (ButtonKind == TKButtonKind::kkRounded || ButtonKind == TKButtonKind::kkRound) {
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), RoundedWidth / 2.0, RoundedHeight / 2.0);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
}

void TKButton::paintShape(QPainter &p)
{
    const int W = width(), H = height();
    const bool rounded = ButtonKind == TKButtonKind::kkRounded || ButtonKind == TKButtonKind::kkRound;
    const QPolygon shape = shapePolygon(1);
    auto drawOutline = [&](int which, const QColor &c, const QRect &rect) {
        p.setPen(QPen(c, std::max(PenWidth, 1)));
        p.setBrush(Qt::NoBrush);
        if (rounded)
            p.drawRoundedRect(rect, RoundedWidth / 2.0, RoundedHeight / 2.0);
        else if (ButtonKind == TKButtonKind::kkButton)
            p.drawRect(rect);
        else
            p.drawPolygon(shapePolygon(which));
    };
    // (a) fill
    const TKGradient g = Gradient[m_state];
    // A gradient is drawn only when the state has one and its two colours differ; otherwise the
    // brush fills the shape.
    if (g != TKGradient::kgNone && m_c1 != m_c2) {
        drawGradient(p, m_c1, m_c2, g);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QBrush(m_c1, m_brush));
        if (m_brush != Qt::SolidPattern) {
            // A pattern is drawn in the frame colour over the paler face.
            p.fillRect(rect(), Grey(m_c1).lighter(115));
            p.setBrush(QBrush(m_pen, m_brush));
        }
        if (rounded)
            p.drawRoundedRect(QRect(0, 0, W + 1, H + 1), RoundedWidth / 2.0, RoundedHeight / 2.0);
        else if (ButtonKind == TKButtonKind::kkButton)
            p.drawRect(QRect(0, 0, W + 1, H + 1));
        else
            p.drawPolygon(shape);
    }
    // (b) picture, (c) frame, (d) caption, (e) focus, (f) default
    drawPicture(p);
    // PenWidth 0 means no frame, but focus and default outlines still get at least one pixel.
    if (PenWidth > 0)
        drawOutline(1, m_pen, QRect(0, 0, W - 1, H - 1));
    drawCaption(p);
    if (hasFocus() && OnFocusedShow)
        drawOutline(2, OnFocusedColor, QRect(1, 1, W - 3, H - 3));
    // The default frame follows Active, not Default, so it shows only on the button Enter would
    // press.
    if (Active && OnDefaultShow)
        drawOutline(3, OnDefaultColor, QRect(0, 0, W - 1, H - 1));
}

void TKButton::drawPicture(QPainter &p)
{
    if (m_pic.isNull())
        return;
    const int W = width(), H = height(), pw = m_pic.width(), ph = m_pic.height();
    // A negative PicX measures from the right edge: W 80, picture 16, PicX -4 gives x 60.
    int x = PicX < 0 ? W + PicX - pw : PicX, y = PicY;
    if (PicCenter) {
        x = (W - pw) / 2;
        if (Caption[0].isEmpty())
            y = (H - ph) / 2;
        else if (PicY == 0)
            y = 12;
    } else {
        // PicY 0 centres vertically; PicX 0 then makes the left gap equal the top gap, or the
        // right gap for a right arrow.
        if (y == 0)
            y = (H - ph) / 2;
        if (x == 0 && ButtonKind == TKButtonKind::kkArrowRight)
            x = W - y - pw;
        if (x == 0)
            x = y;
    }
    // The pressed look shifts the picture down and right by DownOnClick.
    if (m_state == 2) {
        x += DownOnClick;
        y += DownOnClick;
    }
    p.drawPixmap(x, y, m_pic);
}

void TKButton::drawCaption(QPainter &p)
{
    QString text = Caption[0];
    if (m_state == 1 && !Caption[1].isEmpty())
        text = Caption[1];
    if (m_state == 2 && !Caption[2].isEmpty())
        text = Caption[2];
    if (text.isEmpty())
        return;
    // A '|' becomes a line break, which sends the caption through the word-wrapped block path.
    text.replace('|', '\n');
    const QFont font = Font[m_state];
    // The caption uses the palette's button text colour, not PenColor.
    QColor colour = palette().color(QPalette::ButtonText);
    if (!isEnabled()) // a mid grey that stays readable on the hatch (the disabled palette is near white)
        colour = QColor(110, 110, 110);
    p.setFont(font);
    p.setPen(colour);
    const QFontMetrics fm(font);
    const int W = width(), H = height(), pw = m_pic.width(), ph = m_pic.height();
    const int down = m_state == 2 ? DownOnClick : 0;
    int offset = 0;
    // This is the picture's signed gap from its edge. H 25 and a 16-high picture with PicX 0 give
    // 4; a negative PicX gives a negative offset.
    if (!PicCenter && !m_pic.isNull())
        offset = std::max(PicX != 0 ? PicX : std::abs((H - ph) / 2), 1) * (PicX < 0 ? -1 : 1);
    int t = 0;
    // A centred picture reserves space above the caption: PicY, or 12, plus its height.
    if (PicCenter && !m_pic.isNull())
        t = (PicY > 0 ? PicY : 12) + ph;
    if (text.contains('\n')) {
        const QRect block = fm.boundingRect(QRect(0, 0, W, H), Qt::TextWordWrap | Qt::AlignHCenter, text);
        const int top = t + (H - t - block.height()) / 2 + down;
        int align = Qt::AlignHCenter;
        QRect area(down, top, W, H);
        if (CaptionX > 0) {
            align = Qt::AlignLeft;
            area.setLeft(CaptionX + down);
        } else if (CaptionX < 0) {
            align = Qt::AlignRight;
            area.setRight(W + CaptionX + down);
        }
        p.drawText(area, align | Qt::TextWordWrap, text);
        return;
    }
    const int tw = fm.horizontalAdvance(text), th = fm.height();
    int left;
    if (offset < 0)
        left = (W + 2 * offset - pw - tw) / 2 - offset;
    else if (offset == 0)
        left = (W - tw) / 2;
    else
        left = std::max((W - 2 * offset - pw - tw) / 2 + offset + pw, offset);
    int top = t > 0 ? (H - t - th) / 2 + t : (H - th) / 2;
    // Arrow kinds override the centring, and CaptionX then overrides everything: a positive value
    // is taken from the left edge, a negative one from the right.
    if (ButtonKind == TKButtonKind::kkArrowRight)
        left = (W - tw) / 6;
    else if (ButtonKind == TKButtonKind::kkArrowLeft)
        left = (W - tw) / 6 * 5;
    if (CaptionX < 0)
        left = W + CaptionX - tw;
    else if (CaptionX > 0)
        left = CaptionX;
    left += down;
    top += down;
    p.drawText(left, top + fm.ascent(), text);
}

// With vis false it paints off-screen onto a transparent pixmap clipped to the shape, without
// touching the mask. prepareState still runs, so the button itself may be resized.
QPixmap TKButton::PrintToPic(bool vis)
{
    if (vis)
        return grab();
    QPixmap pic(size());
    pic.fill(Qt::transparent);
    prepareState();
    QPainter p(&pic);
    if (ButtonKind != TKButtonKind::kkButton) {
        QPainterPath clip;
        if (ButtonKind == TKButtonKind::kkRounded || ButtonKind == TKButtonKind::kkRound)
            clip.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), RoundedWidth / 2.0, RoundedHeight / 2.0);
        else
            clip.addPolygon(shapePolygon(0));
        p.setClipPath(clip);
    }
    paintShape(p);
    return pic;
}
