/*
 * Places three triangle markers on a ruler strip from a paragraph's indents, and turns a dropped
 * marker back into indents. The ruler namespace holds the pixel formulas in both directions.
 * RtfRuler keeps the indents in m_indents and places the markers from them on setIndents and on
 * resize. A drag moves the marker widget itself; only the release computes new indents and emits
 * indentsDropped, and m_indents stays unchanged until setIndents is called.
 */
#include "rtfruler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ruler {

// Four pixels for three points; the conversions truncate as the markers can only stand on
// whole pixels and the indents are whole points.
int firstMarkerLeft(int first) { return first * 4 / 3 + 2; }
int leftMarkerLeft(int first, int left) { return (left + first) * 4 / 3 + 2; }
// On a 600-pixel ruler with right 15, the marker stands at 600 - 28 - 6 = 566.
int rightMarkerLeft(int rulerWidth, int right) { return rulerWidth - (right + kGutter) * 4 / 3 - kGutter; }
// This reverses firstMarkerLeft. With first 30, the marker's left edge is 42; dropped there and
// held at 4, (42 + 4 - 6) * 3 / 4 gives 30 again.
int firstFromMarker(int markerLeft, int offset) { return (markerLeft + offset - kGutter) * 3 / 4; }
int leftFromMarker(int markerLeft, int offset, int first) { return (markerLeft + offset - kGutter) * 3 / 4 - first; }
int rightFromMarker(int rulerWidth, int markerLeft, int offset)
{
    // From 566, held at 4: (600 + 4 - 566 - 2) * 3 / 4 - 12 = 15.
    return (rulerWidth + offset - markerLeft - 2) * 3 / 4 - 12;
}

} // namespace ruler

namespace {
constexpr int kMarkerWidth = 9;
constexpr int kMarkerHeight = 7;
constexpr int kRulerHeight = 26;

// A triangle pointing down (the first-line marker, on top) or up (left and right, below).
class Marker : public QWidget {
public:
    Marker(bool down, const QString &name, const QString &tip, QWidget *parent) : QWidget(parent), m_down(down)
    {
        setObjectName(name);
        setToolTip(tip);
        setFixedSize(kMarkerWidth, kMarkerHeight);
        setCursor(Qt::SizeHorCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Half-pixel coordinates put the outline on pixel centres.
        const qreal w = width() - 1, h = height() - 1;
        if (m_down) {
            path.moveTo(0.5, 0.5);
            path.lineTo(w, 0.5);
            path.lineTo(w / 2, h);
        } else {
            path.moveTo(w / 2, 0.5);
            path.lineTo(w, h);
            path.lineTo(0.5, h);
        }
        path.closeSubpath();
        p.fillPath(path, QColor(90, 90, 90));
    }

private:
    bool m_down;
};
} // namespace

RtfRuler::RtfRuler(QWidget *parent) : QWidget(parent)
{
    setObjectName("Ruler");
    setFixedHeight(kRulerHeight);
    setAutoFillBackground(true);
    FirstInd = new Marker(true, "FirstInd", "Erste Zeile", this);
    LeftInd = new Marker(false, "LeftInd", "Linker Einzug", this);
    RightInd = new Marker(false, "RightInd", "Rechter Einzug", this);
    for (QWidget *m : {FirstInd, LeftInd, RightInd})
        m->installEventFilter(this);
    placeMarkers();
}

void RtfRuler::setIndents(const RulerIndents &indents)
{
    m_indents = indents;
    placeMarkers();
}

void RtfRuler::placeMarkers()
{
    FirstInd->move(ruler::firstMarkerLeft(m_indents.first), 2);
    LeftInd->move(ruler::leftMarkerLeft(m_indents.first, m_indents.left), kRulerHeight - kMarkerHeight - 2);
    // The right marker depends on the ruler's width, which is why resizeEvent places the markers
    // again.
    RightInd->move(ruler::rightMarkerLeft(width(), m_indents.right), kRulerHeight - kMarkerHeight - 2);
}

bool RtfRuler::eventFilter(QObject *watched, QEvent *event)
{
    auto *marker = qobject_cast<QWidget *>(watched);
    if (!marker || (marker != FirstInd && marker != LeftInd && marker != RightInd))
        return QWidget::eventFilter(watched, event);
    const auto moveTo = [&](QMouseEvent *e) {
        // The mouse's place in the marker's old position, less where it was held.
        marker->move(marker->x() + qRound(e->position().x()) - FDragOfs, marker->y());
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Half the marker's width, 4 pixels, puts the marker's middle under the mouse. It is also
        // the offset the reverse formulas take.
        FDragOfs = marker->width() / 2;
        FDragging = true;
        moveTo(static_cast<QMouseEvent *>(event));
        // Mouse events on a marker are consumed here, so they never reach the marker itself.
        return true;
    case QEvent::MouseMove:
        if (FDragging)
            moveTo(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonRelease: {
        if (!FDragging)
            return true;
        FDragging = false;
        RulerIndents n = m_indents;
        if (marker == FirstInd) {
            // Left is computed again from the left marker, which has not moved, because left is
            // relative to first: the other lines stay put while the first line's indent changes.
            n.first = ruler::firstFromMarker(FirstInd->x(), FDragOfs);
            n.left = ruler::leftFromMarker(LeftInd->x(), FDragOfs, n.first);
        } else if (marker == LeftInd) {
            n.left = ruler::leftFromMarker(LeftInd->x(), FDragOfs, n.first);
        } else {
            n.right = ruler::rightFromMarker(width(), RightInd->x(), FDragOfs);
        }
        emit indentsDropped(n);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void RtfRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // The line spans the ruler less the gutter on both sides; a tick every 1/4 cm, longer
    // every centimetre, counted from the gutter.
    const int line = kRulerHeight / 2;
    p.setPen(QColor(140, 140, 140));
    p.drawLine(ruler::kGutter, line, width() - ruler::kGutter, line);
    // This is about 37.8 pixels per centimetre, so a tick every 9.45 pixels. Each tick is rounded
    // from its own index, so rounding does not add up along the ruler.
    const qreal pixelsPerCm = 72 / 2.54 * 4 / 3;
    for (int i = 0;; ++i) {
        const int x = ruler::kGutter + qRound(i * pixelsPerCm / 4);
        if (x > width() - ruler::kGutter)
            break;
        // Each centimetre tick reaches 4 pixels each way, each half-centimetre tick 3, and the
        // rest 1.
        const int h = i % 4 == 0 ? 4 : (i % 2 == 0 ? 3 : 1);
        p.drawLine(x, line - h, x, line + h);
    }
}

void RtfRuler::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMarkers();
}
