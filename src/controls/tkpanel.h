#pragma once
// A panel with a gradient body that can slide in to a handle strip on one side and out to its
// full size again, step by step on timers; it may open when the mouse enters and close when it
// leaves, and it can place itself and lay out its children in rows.

#include <QColor>
#include <QWidget>

class QTimer;

enum class TKPanelPos { pLeft, pTop, pRight, pBottom };
enum class TKPanelGradient { grNone, grLeftToRight, grTopToBottom, grRightToLeft, grBottomToTop };

class TKPanel : public QWidget {
    Q_OBJECT
public:
    explicit TKPanel(QWidget *parent = nullptr);

    bool AutoClose = false;
    bool AutoOpen = false;
    int PanelSize = 0;
    bool PanelFix = false;
    int SpeedInPixel = 10, SpeedOutPixel = 10;
    QColor Color1, Color2, PanelColor1, PanelColor2;
    QString PanelCaption;
    QString Caption;
    bool ShowCaption = false;
    TKPanelGradient Gradient = TKPanelGradient::grLeftToRight;
    TKPanelGradient GradientPanel = TKPanelGradient::grNone;
    TKPanelPos PanelPos = TKPanelPos::pRight;
    bool Border = true;
    QColor BorderColor = QColor(128, 128, 128);
    int ArrowSize = 6;
    QColor ArrowColor = Qt::black;
    bool ParentColor = true;
    bool Locked = false;
    int RealLeft = 0, RealTop = 0, RealWidth = 75, RealHeight = 25;

    bool DrivenOut() const { return m_drivenOut; }
    void setDrivenOut(bool out); // always restarts the matching timer
    void setSpeedIntervals(int inMs, int outMs);

    void drive();
    void DriveIn();
    void DriveOut();
    void Click(const QPoint &pos);
    void Clip(QWidget *c, const QString &attr, int spacing);
    void ClipComp(const QString &attr, int spacing);
    QTimer *closingTimer() const { return m_in; }
    QTimer *openingTimer() const { return m_out; }
    QRect stripRect() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void record();
    void anchor();
    void gradient(class QPainter &p, const QRect &r, const QColor &c1, const QColor &c2, TKPanelGradient g);
    QTimer *m_in;
    QTimer *m_out;
    bool m_drivenOut = true;
};
