/*
 * A panel that slides between its full recorded geometry and a strip PanelSize pixels deep on the
 * PanelPos edge. The Real fields hold the full geometry; record refreshes them only while the
 * panel is open and no timer runs. setDrivenOut sets the target, and drive starts one of two
 * timers. Each tick of DriveIn or DriveOut shrinks or grows the panel by one step and re-anchors
 * it, until its size stops changing. Clicks in the strip toggle the panel, other clicks emit
 * clicked(), and the pointer can open or close it automatically.
 */
#include "placebeside.h"
#include "tkpanel.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

TKPanel::TKPanel(QWidget *parent) : QWidget(parent)
{
    resize(75, 25);
    Color1 = PanelColor1 = QColor(192, 192, 192);
    Color2 = PanelColor2 = palette().color(QPalette::Button);
    m_in = new QTimer(this);
    // Timer intervals are milliseconds between animation steps.
    m_in->setInterval(5);
    m_out = new QTimer(this);
    m_out->setInterval(5);
    connect(m_in, &QTimer::timeout, this, &TKPanel::DriveIn);
    connect(m_out, &QTimer::timeout, this, &TKPanel::DriveOut);
    // The starting geometry is stored only if the panel begins open.
    record();
}

void TKPanel::setSpeedIntervals(int inMs, int outMs)
{
    m_in->setInterval(inMs);
    m_out->setInterval(outMs);
}

void TKPanel::setDrivenOut(bool out)
{
    // At rest and open, the panel's geometry is its full one (a hidden panel gets no resize
    // events to record it by).
    if (!out)
        record();
    m_drivenOut = out;
    drive();
}

// The opposite timer is stopped first, so a reversal mid-motion carries on from the current size.
void TKPanel::drive()
{
    if (m_drivenOut) {
        m_in->stop();
        m_out->start();
    } else {
        m_out->stop();
        m_in->start();
    }
}

// Keeps one edge at its recorded place while the size changes. With RealLeft 100, RealWidth 200, a
// current width of 30 and the right edge kept, x becomes 270.
void TKPanel::anchor()
{
    const bool horizontal = PanelPos == TKPanelPos::pLeft || PanelPos == TKPanelPos::pRight;
    if (horizontal) {
        const bool keepRight = (PanelFix && PanelPos == TKPanelPos::pRight) || (!PanelFix && PanelPos == TKPanelPos::pLeft);
        move(keepRight ? RealLeft + RealWidth - width() : RealLeft, y());
    } else {
        const bool keepBottom = (PanelFix && PanelPos == TKPanelPos::pBottom) || (!PanelFix && PanelPos == TKPanelPos::pTop);
        move(x(), keepBottom ? RealTop + RealHeight - height() : RealTop);
    }
}

void TKPanel::DriveIn()
{
    const bool horizontal = PanelPos == TKPanelPos::pLeft || PanelPos == TKPanelPos::pRight;
    const QSize before = size();
    // One step, never below PanelSize. A width of 200 with step 50 and PanelSize 20 gives 150,
    // 100, 50, 20.
    if (horizontal && width() > PanelSize)
        resize(std::max(width() - SpeedInPixel, PanelSize), height());
    else if (!horizontal && height() > PanelSize)
        resize(width(), std::max(height() - SpeedInPixel, PanelSize));
    anchor();
    // The first tick without a size change stops the timer and repaints, so the arrow shows the
    // new direction.
    if (size() == before) {
        m_in->stop();
        update();
    }
}

void TKPanel::DriveOut()
{
    const bool horizontal = PanelPos == TKPanelPos::pLeft || PanelPos == TKPanelPos::pRight;
    const QSize before = size();
    // Grows toward the recorded full size, never beyond it.
    if (horizontal)
        resize(std::min(width() + SpeedOutPixel, RealWidth), height());
    else
        resize(width(), std::min(height() + SpeedOutPixel, RealHeight));
    anchor();
    if (size() == before) {
        m_out->stop();
        update();
    }
}

void TKPanel::record()
{
    // Resize and move events caused by the animation, or seen while closed, must not overwrite the
    // full geometry.
    if (m_drivenOut && !m_in->isActive() && !m_out->isActive()) {
        RealLeft = x();
        RealTop = y();
        RealWidth = width();
        RealHeight = height();
    }
}

void TKPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    record();
}

void TKPanel::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    record();
}

QRect TKPanel::stripRect() const
{
    const int W = width(), H = height(), s = PanelSize;
    switch (PanelPos) {
    case TKPanelPos::pRight: return QRect(W - s, 0, s, H);
    case TKPanelPos::pLeft: return QRect(0, 0, s, H);
    case TKPanelPos::pBottom: return QRect(0, H - s, W, s);
    case TKPanelPos::pTop: return QRect(0, 0, W, s);
    }
    return {};
}

void TKPanel::Click(const QPoint &pos)
{
    if (Locked)
        return;
    // With PanelSize 0 there is no strip, so every click emits clicked(); a locked panel ignores
    // clicks entirely.
    if (PanelSize != 0) {
        const bool inStrip = (PanelPos == TKPanelPos::pRight && pos.x() >= width() - PanelSize) ||
                             (PanelPos == TKPanelPos::pLeft && pos.x() <= PanelSize) ||
                             (PanelPos == TKPanelPos::pBottom && pos.y() >= height() - PanelSize) ||
                             (PanelPos == TKPanelPos::pTop && pos.y() <= PanelSize);
        if (inStrip) {
            setDrivenOut(!m_drivenOut);
            return;
        }
    }
    emit clicked();
}

void TKPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Only a left-button release inside the panel counts.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click(event->position().toPoint());
}

void TKPanel::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (AutoOpen && !m_drivenOut)
        setDrivenOut(true);
}

void TKPanel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // A leave event also comes when the pointer moves onto a child widget. The cursor is therefore
    // tested against the full recorded rectangle in parent coordinates, and only leaving that area
    // closes the panel.
    if (!AutoClose || !m_drivenOut || !parentWidget())
        return;
    // Over a child control the pointer is still inside the full rectangle: the panel stays open.
    const QPoint p = parentWidget()->mapFromGlobal(QCursor::pos());
    if (!QRect(x(), y(), RealWidth, RealHeight).contains(p))
        setDrivenOut(false);
}

void TKPanel::gradient(QPainter &p, const QRect &r, const QColor &c1, const QColor &c2, TKPanelGradient g)
{
    // grNone or an empty rectangle draws nothing, so the plain fill stays.
    if (g == TKPanelGradient::grNone || r.isEmpty())
        return;
    QColor from = c1, to = c2;
    if (g == TKPanelGradient::grRightToLeft || g == TKPanelGradient::grBottomToTop)
        std::swap(from, to);
    const bool columns = g == TKPanelGradient::grLeftToRight || g == TKPanelGradient::grRightToLeft;
    const int n = columns ? r.width() : r.height();
    for (int i = 0; i < n; ++i) {
        // Line i gets i/n of the way; black to white over 4 lines gives 0, 64, 128, 191.
        auto ch = [&](int a, int b) { return qRound(a + double(i) * (b - a) / n); };
        p.setPen(QColor(ch(from.red(), to.red()), ch(from.green(), to.green()), ch(from.blue(), to.blue())));
        if (columns)
            p.drawLine(r.left() + i, r.top(), r.left() + i, r.bottom());
        else
            p.drawLine(r.left(), r.top() + i, r.right(), r.top() + i);
    }
}

void TKPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (ParentColor && parentWidget())
        Color1 = parentWidget()->palette().color(QPalette::Window);
    // The body is the widget minus the strip; the strip is painted separately.
    QRect body = rect();
    switch (PanelPos) {
    case TKPanelPos::pRight: body.setRight(width() - PanelSize - 1); break;
    case TKPanelPos::pLeft: body.setLeft(PanelSize); break;
    case TKPanelPos::pBottom: body.setBottom(height() - PanelSize - 1); break;
    case TKPanelPos::pTop: body.setTop(PanelSize); break;
    }
    p.fillRect(body, Color1);
    gradient(p, body, Color1, Color2, Gradient);
    if (ShowCaption && !Caption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(body, Qt::AlignCenter, Caption);
    }
    p.setBrush(Qt::NoBrush);
    // With no strip, only the body is framed.
    if (PanelSize == 0) {
        if (Border) {
            p.setPen(BorderColor);
            p.drawRect(body.adjusted(0, 0, -1, -1));
        }
        return;
    }
    const QRect strip = stripRect();
    p.fillRect(strip, PanelColor1);
    gradient(p, strip, PanelColor1, PanelColor2, GradientPanel);
    if (Border) {
        p.setPen(BorderColor);
        p.drawRect(body.adjusted(0, 0, -1, -1));
        p.drawRect(strip.adjusted(0, 0, -1, -1));
    }
    // A strip caption takes the place of the arrow.
    if (!PanelCaption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        if (PanelPos == TKPanelPos::pTop || PanelPos == TKPanelPos::pBottom) {
            p.drawText(strip, Qt::AlignCenter, PanelCaption);
        } else {
            const QFontMetrics fm(font());
            p.save();
            // The text is rotated to read upwards, so the origin sits at the baseline across the
            // strip and at the bottom of the centred text along it.
            p.translate(strip.left() + (strip.width() - fm.height()) / 2 + fm.ascent(),
                        strip.top() + (fm.horizontalAdvance(PanelCaption) + strip.height()) / 2);
            p.rotate(-90); // reading upwards
            p.drawText(0, 0, PanelCaption);
            p.restore();
        }
        return;
    }
    if (ArrowSize == 0)
        return;
    const int a = ArrowSize;
    QPoint o;
    // o is the arrow's top-left corner. Left and right triangles are a wide and 2a tall; up and
    // down ones are 2a wide and a tall.
    if (PanelPos == TKPanelPos::pLeft || PanelPos == TKPanelPos::pRight)
        o = QPoint(strip.right() - PanelSize / 2 - a / 2, strip.bottom() / 2 - a / 2);
    else
        o = QPoint(strip.right() / 2 - a / 2, strip.bottom() - PanelSize / 2 - a / 2);
    const bool out = m_drivenOut;
    enum { Left, Right, Up, Down } dir;
    // The direction flips with the open state; on a left strip, for example, it points right when
    // open and left when closed.
    switch (PanelPos) {
    case TKPanelPos::pLeft: dir = out ? Right : Left; break;
    case TKPanelPos::pTop: dir = out ? Down : Up; break;
    case TKPanelPos::pRight: dir = out ? Left : Right; break;
    default: dir = out ? Up : Down; break;
    }
    QPolygon tri;
    if (dir == Left)
        tri << QPoint(o.x() + a, o.y()) << QPoint(o.x() + a, o.y() + 2 * a) << QPoint(o.x(), o.y() + a);
    else if (dir == Right)
        tri << QPoint(o.x(), o.y()) << QPoint(o.x(), o.y() + 2 * a) << QPoint(o.x() + a, o.y() + a);
    else if (dir == Up)
        tri << QPoint(o.x(), o.y() + a) << QPoint(o.x() + 2 * a, o.y() + a) << QPoint(o.x() + a, o.y());
    else
        tri << QPoint(o.x(), o.y()) << QPoint(o.x() + 2 * a, o.y()) << QPoint(o.x() + a, o.y() + a);
    p.setPen(ArrowColor);
    p.setBrush(ArrowColor);
    p.drawPolygon(tri);
}

void TKPanel::Clip(QWidget *c, const QString &attr, int spacing)
{
    if (!c)
        return;
    QString a = attr;
    if (a.contains('p') && c->parentWidget())
        setParent(c->parentWidget());
    // With 'o' the panel becomes c's child, so c's own position no longer applies and the origin
    // is 0,0.
    if (a.contains('o'))
        setParent(c);
    QPoint cp = c->pos();
    if (parentWidget() == c)
        cp = QPoint(0, 0);
    else if (c->parentWidget() != parentWidget() && parentWidget() && c->parentWidget())
        cp = parentWidget()->mapFromGlobal(c->parentWidget()->mapToGlobal(c->pos()));
    if (a.contains('v'))
        hide();
    // The letters v, V, p and o are handled here and stripped before the placement. 'v' hides the
    // panel first, and 'V' shows it afterwards.
    setGeometry(PlaceBeside(geometry(), QRect(cp, c->size()), a.remove('v').remove('V').remove('p').remove('o'), spacing));
    if (attr.contains('V'))
        show();
}

// Lays out the visible non-window children in children() order, left to right with spacing. A
// child that does not fit in width() wraps below the first widget of its row. With width 200,
// spacing 5 and children 60 wide, x runs 5, 70, 135, and the fourth wraps back to x 5.
void TKPanel::ClipComp(const QString &, int spacing)
{
    QWidget *previous = nullptr, *rowStart = nullptr;
    for (QObject *o : children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isHidden() || w->isWindow())
            continue;
        if (!previous) {
            w->move(spacing, spacing);
            rowStart = w;
        } else if (width() >= previous->geometry().right() + 1 + spacing + w->width()) {
            w->move(previous->geometry().right() + 1 + spacing, previous->y());
        } else {
            w->move(rowStart->x(), rowStart->geometry().bottom() + 1 + spacing);
            rowStart = w;
        }
        previous = w;
    }
    // The height ends below the last child plus the spacing, the strip and two pixels.
    if (previous)
        resize(width(), previous->geometry().bottom() + 1 + spacing + PanelSize + 2);
}
