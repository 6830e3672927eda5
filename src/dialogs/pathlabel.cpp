#include "pathlabel.h"

#include <QDir>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QScreen>

namespace {
constexpr int kMinChars = 40; // the narrowest the label gets, in average characters
constexpr int kMaxChars = 80; // beyond this a path is shortened in the middle
} // namespace

PathLabel::PathLabel(QWidget *parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString PathLabel::shown() const
{
    return QDir::toNativeSeparators(m_path);
}

void PathLabel::setPath(const QString &path)
{
    m_path = path;
    setToolTip(shown());
    showElided();
    updateGeometry();
}

QSize PathLabel::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    int widest = kMaxChars * fm.averageCharWidth();
    if (const QScreen *s = screen())
        widest = std::min(widest, s->availableGeometry().width() * 2 / 3);
    const int wanted = fm.horizontalAdvance(shown()) + 2 * margin() + contentsMargins().left()
                       + contentsMargins().right() + 2;
    const int width = std::clamp(wanted, minimumSizeHint().width(), std::max(widest, minimumSizeHint().width()));
    return {width, minimumSizeHint().height()};
}

QSize PathLabel::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    // One line, with room for descenders: the font's full height, not the text's tight box.
    const int height = fm.height() + 2 * margin() + contentsMargins().top() + contentsMargins().bottom();
    return {kMinChars * fm.averageCharWidth(), height};
}

void PathLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showElided();
}

void PathLabel::showElided()
{
    const int room = contentsRect().width() - 2 * margin();
    setText(fontMetrics().elidedText(shown(), Qt::ElideMiddle, std::max(room, 0)));
}
