#pragma once
// The ruler of the rich-text editor: first-line, left and right indent markers over a row of
// tick marks. The markers stand at fixed pixel places computed from the paragraph's indents in
// whole points (4/3 pixel per point and a gutter of 6 pixels, truncating), and dragging one
// gives new indents by the reverse rules.

#include <QWidget>

// A paragraph's indents as the ruler shows them, in points: the first line's indent from the
// left edge, the other lines' indent relative to the first line's, and the right indent.
struct RulerIndents {
    int first = 0;
    int left = 0;
    int right = 0;
    bool operator==(const RulerIndents &) const = default;
};

namespace ruler {
constexpr int kGutter = 6;
int firstMarkerLeft(int first);
int leftMarkerLeft(int first, int left);
int rightMarkerLeft(int rulerWidth, int right);
// The indents a marker dropped at `markerLeft` gives; `offset` is where the marker was held.
int firstFromMarker(int markerLeft, int offset);
int leftFromMarker(int markerLeft, int offset, int first);
int rightFromMarker(int rulerWidth, int markerLeft, int offset);
} // namespace ruler

class RtfRuler : public QWidget {
    Q_OBJECT
public:
    explicit RtfRuler(QWidget *parent = nullptr);

    // Places the markers for these indents.
    void setIndents(const RulerIndents &indents);
    RulerIndents indents() const { return m_indents; }

    QWidget *FirstInd, *LeftInd, *RightInd;

signals:
    // A marker was dropped; the paragraph takes these indents.
    void indentsDropped(const RulerIndents &indents);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeMarkers();

    RulerIndents m_indents;
    int FDragOfs = 0;
    bool FDragging = false;
};
