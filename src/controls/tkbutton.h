#pragma once
// The program's own push button: it paints itself in one of several shapes, with a solid or
// gradient fill per state (normal, hover, pressed), a frame, a picture and a caption per state,
// a focus frame and a default-button frame. It also carries the layout tools the button
// manager and the navigator use (copying attributes, placing buttons, chaining them in rows).

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QMenu;

enum class TKButtonKind { kkButton, kkRounded, kkRound, kkArrowLeft, kkArrowRight, kkButtonLeft, kkButtonRight };
enum class TKGradient { kgNone, kgLeftToRight, kgTopToBottom, kgRightToLeft, kgBottomToTop,
                        kgInToOutV, kgInToOutH, kgOutToInV, kgOutToInH };

class TKButton : public QWidget {
    Q_OBJECT
public:
    explicit TKButton(QWidget *parent = nullptr);
    ~TKButton() override;

    // Per-state values: 0 normal, 1 hover, 2 pressed.
    QString Caption[3];
    QColor Color[3], Color2[3], PenColor[3];
    Qt::BrushStyle BrushStyle[3] = {Qt::SolidPattern, Qt::SolidPattern, Qt::SolidPattern};
    TKGradient Gradient[3] = {TKGradient::kgNone, TKGradient::kgNone, TKGradient::kgNone};
    QFont Font[3];
    QPixmap Picture[3];

    bool AutoWidth = false;
    bool ReadOnly = false;
    bool FontOnlyOne = true;
    bool ColorOnlyOne = true;
    int ColorOverDark = 10;
    int ColorDownDark = 10;
    bool BrushOnlyOne = true;
    bool ParentColor = true;
    bool ParentFont = true;
    int PenWidth = 1;
    int CaptionX = 0;
    TKButtonKind ButtonKind = TKButtonKind::kkButton;
    bool OnFocusedShow = false;
    QColor OnFocusedColor;
    bool OnDefaultShow = true;
    QColor OnDefaultColor;
    int RoundedWidth = 5;
    int RoundedHeight = 5;
    const QList<QPixmap> *ImageList = nullptr;
    int ImageIndex = -1;
    int DownOnClick = 1;
    bool PicCenter = false;
    int PicX = 0;
    int PicY = 0;
    QPointer<TKButton> Next;
    bool Default = false;
    QMenu *PopupMenu = nullptr;

    // Setters that also switch the "only one"/"parent" flags off, as the properties do.
    void setCaption(const QString &text);
    void setColor(const QColor &c);
    void setStateColors(const QColor &over, const QColor &down, const QColor &over2, const QColor &down2);
    void setButtonFont(const QFont &f);
    void setPicture(const QPixmap &pic);

    // Run-time state
    bool MouseOver = false;
    bool MouseDown = false;
    bool Active = false;
    int ButtonState() const;

    // Fires clicked() unless read-only or disabled.
    void Click();
    void Clone(TKButton *bt, const QString &attr) const;
    void Clip(QWidget *c, const QString &attr, int spacing);
    void ClipAll(const QString &attr, int spacing);
    void Popup();
    QPixmap PrintToPic(bool vis);
    int getTextWidth(const QString &s = {}) const;
    int getTextHeight(const QString &s = {}) const;
    void PicFromList(const QList<QPixmap> &iList, int i, QPixmap *pic = nullptr, bool paint = true);
    void PicFromRes(const QString &n, QPixmap *pic = nullptr);

    static QColor Grey(const QColor &c);
    static QImage PicGray(const QImage &pic);
    static QImage PicMonoColor(const QImage &pic, const QColor &c, int toleranz);
    static QColor Darken(const QColor &c, int amount);

    QSize sizeHint() const override { return {75, 25}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void prepareState();
    void paintShape(QPainter &p);
    void drawGradient(QPainter &p, const QColor &c1, const QColor &c2, TKGradient g);
    QPolygon shapePolygon(int which) const; // 0 clip, 1 paint, 2 focus, 3 default
    void drawPicture(QPainter &p);
    void drawCaption(QPainter &p);
    QPixmap currentPicture() const;
    void focusChanged(QWidget *now);
    QMetaObject::Connection m_focusWatch;

    // Working values of the current paint
    int m_state = 0;
    QColor m_c1, m_c2, m_pen;
    Qt::BrushStyle m_brush = Qt::SolidPattern;
    QPixmap m_pic;
};
