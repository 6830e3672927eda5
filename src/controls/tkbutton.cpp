/*
 * Implements the button's construction, its state tracking and its colour and picture helpers.
 * Mouse, key and focus events set MouseOver, MouseDown and Active and then ask for a repaint.
 * ButtonState turns those flags into the 0/1/2 index that the paint code uses for its per-state
 * arrays. Click is the single way clicked() is emitted, used by mouse release, by keys on the
 * focused button and by the window-level Enter filter installed on show. The application focus
 * connection keeps Active for the focused TKButton, or for the default button while no TKButton
 * has focus.
 */
#include "tkbutton.h"

#include "files.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

TKButton::TKButton(QWidget *parent) : QWidget(parent)
{
    // Each state slot starts from the palette's button colour, text colour and the widget font, so
    // a button with nothing set looks like a plain push button. StrongFocus lets both Tab and a
    // click give focus, which keyPressEvent needs.
    resize(75, 25);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    const QPalette pal = palette();
    for (int s = 0; s < 3; ++s) {
        Color[s] = Color2[s] = pal.color(QPalette::Button);
        PenColor[s] = pal.color(QPalette::WindowText);
        Font[s] = font();
    }
    OnFocusedColor = pal.color(QPalette::Highlight);
    OnDefaultColor = pal.color(QPalette::WindowText);
    // The connection handle is kept so the destructor can cut exactly this connection.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget *, QWidget *now) { focusChanged(now); });
}

TKButton::~TKButton()
{
    // A focused button loses its focus while the widget part is destroyed; that change is no
    // longer this button's to follow.
    disconnect(m_focusWatch);
}

void TKButton::setCaption(const QString &text)
{
    // Only the normal caption changes; hover and pressed captions still win in drawCaption when
    // they are non-empty.
    Caption[0] = text;
    update();
}

void TKButton::setColor(const QColor &c)
{
    Color[0] = c;
    // An explicit colour must switch ParentColor off, or prepareState overwrites Color[0] with the
    // parent's window colour at the next paint.
    ParentColor = false;
    update();
}

void TKButton::setStateColors(const QColor &over, const QColor &down, const QColor &over2, const QColor &down2)
{
    Color[1] = over;
    Color[2] = down;
    Color2[1] = over2;
    Color2[2] = down2;
    // With ColorOnlyOne on, prepareState would replace these slots with darkened copies of
    // Color[0].
    ColorOnlyOne = false;
    update();
}

void TKButton::setButtonFont(const QFont &f)
{
    Font[0] = f;
    // Without this, prepareState replaces Font[0] with the parent's font whenever they differ.
    ParentFont = false;
    update();
}

void TKButton::setPicture(const QPixmap &pic)
{
    Picture[0] = pic;
    // A real picture drops the image-list index so currentPicture takes Picture[0]; a null picture
    // leaves the index as it is.
    if (!pic.isNull())
        ImageIndex = -1;
    update();
}

int TKButton::ButtonState() const
{
    // Disabled or read-only buttons always report state 0, so hover and pressed looks never show.
    if (!isEnabled() || ReadOnly)
        return 0;
    // Pressed beats hover: MouseDown together with MouseOver gives 2.
    return MouseDown ? 2 : MouseOver ? 1 : 0;
}

void TKButton::Click()
{
    if (ReadOnly || !isEnabled())
        return;
    emit clicked();
}

void TKButton::focusChanged(QWidget *now)
{
    // Focus on a TKButton makes only that button active; focus on any other widget, or none, makes
    // the default button active. For example, with a line edit focused, the Default button turns
    // active and Enter goes to it.
    const bool active = qobject_cast<TKButton *>(now) ? now == this : Default;
    if (active != Active) {
        Active = active;
        update();
    }
}

void TKButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The filter sits on the top-level window, so Enter is seen whatever child has focus.
    window()->installEventFilter(this); // the Enter key handed to the window
    // Active is set at once rather than waiting for the next focus change.
    Active = Default && !qobject_cast<TKButton *>(QApplication::focusWidget());
}

bool TKButton::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride arrives before shortcuts run; accepting it and returning true consumes the
    // key. Only the default button that is currently active and visible reacts, to unmodified
    // Return or Enter.
    if (watched == window() && event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier &&
            Active && Default && isVisible()) {
            Click();
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TKButton::keyPressEvent(QKeyEvent *event)
{
    // Space, Return and Enter without modifiers click; other keys go to the base class so focus
    // navigation keeps working.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TKButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (ReadOnly)
        return;
    MouseOver = true;
    update();
}

void TKButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (ReadOnly)
        return;
    MouseOver = false;
    update();
}

void TKButton::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // Only the left button presses; the base handler still runs first for every button.
    if (ReadOnly || event->button() != Qt::LeftButton)
        return;
    MouseDown = true;
    update();
}

void TKButton::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    const bool wasDown = MouseDown;
    // MouseDown is cleared before the read-only test, so a press begun before ReadOnly was set
    // cannot stay down.
    MouseDown = false;
    if (ReadOnly)
        return;
    update();
    // A click needs the press to have started here and the release to land inside the rectangle;
    // dragging off cancels it.
    if (wasDown && rect().contains(event->position().toPoint()))
        Click();
}

void TKButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TKButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TKButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The paint greys a disabled button, so a change of enabled state needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
}

void TKButton::Popup()
{
    if (PopupMenu)
        PopupMenu->popup(mapToGlobal(QPoint(0, height())));
}

int TKButton::getTextWidth(const QString &s) const
{
    // An empty argument measures Caption[0]; Font[0] is used whatever the state.
    return QFontMetrics(Font[0]).horizontalAdvance(s.isEmpty() ? Caption[0] : s);
}

int TKButton::getTextHeight(const QString &s) const
{
    return QFontMetrics(Font[0]).boundingRect(s.isEmpty() ? Caption[0] : s).height();
}

void TKButton::PicFromList(const QList<QPixmap> &iList, int i, QPixmap *pic, bool paint)
{
    QPixmap &target = pic ? *pic : Picture[0];
    // The target is cleared first, so an index outside the list leaves it empty (index 5 in a list
    // of 3 gives no picture).
    target = QPixmap();
    if (i >= 0 && i < iList.size())
        target = iList[i];
    if (paint)
        update();
}

void TKButton::PicFromRes(const QString &n, QPixmap *pic)
{
    QPixmap loaded;
    // If the loaded bytes do not decode as an image, the target keeps its old picture and no
    // repaint follows.
    if (loaded.loadFromData(LoadResourceText(n))) {
        (pic ? *pic : Picture[0]) = loaded;
        update();
    }
}

QColor TKButton::Grey(const QColor &c)
{
    // Weighted sum of the channels, rounded; white (255,255,255) gives 253.
    const int g = qRound(0.114 * c.red() + 0.578 * c.green() + 0.299 * c.blue());
    return QColor(g, g, g);
}

QColor TKButton::Darken(const QColor &c, int amount)
{
    const QColor hsl = c.toHsl();
    // Lightness drops by amount, clamped to 0..255, and hue and saturation are kept; lightness 200
    // with amount 10 gives 190.
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), std::clamp(hsl.lightness() - amount, 0, 255)).toRgb();
}

QImage TKButton::PicGray(const QImage &pic)
{
    // Conversion to 24-bit RGB drops any alpha.
    QImage img = pic.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            uchar *px = line + 3 * x;
            // The weights add up to 256, so white stays 255; pure red (255,0,0) gives 76.
            const int g = (77 * px[0] + 151 * px[1] + 28 * px[2]) / 256;
            px[0] = px[1] = px[2] = uchar(g);
        }
    }
    return img;
}

QImage TKButton::PicMonoColor(const QImage &pic, const QColor &c, int toleranz)
{
    if (pic.isNull())
        return pic;
    QImage img = pic.convertToFormat(QImage::Format_RGB888);
    // The top-left pixel defines the background colour.
    const QColor bg = img.pixelColor(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor px = img.pixelColor(x, y);
            // A pixel counts as background when every channel is within toleranz of it, and all
            // other pixels become c, so the result has two colours. With toleranz 30 and
            // background (200,200,200), the pixel (220,190,205) stays background.
            const bool background = std::abs(px.red() - bg.red()) <= toleranz &&
                                    std::abs(px.green() - bg.green()) <= toleranz &&
                                    std::abs(px.blue() - bg.blue()) <= toleranz;
            img.setPixelColor(x, y, background ? bg : c);
        }
    return img;
}
