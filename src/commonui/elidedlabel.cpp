/*
 * Keeps the full text aside and shows an elided copy fitted to the contents width. The copy is
 * recomputed whenever the text is set, the label is resized or its font changes.
 */
#include "elidedlabel.h"

#include <QEvent>
#include <QFontMetrics>

ElidedLabel::ElidedLabel(QWidget *parent, Qt::TextElideMode mode) : QLabel(parent), m_mode(mode)
{
    // An ignored horizontal size policy lets layouts make the label narrower than its text instead
    // of widening the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    elide();
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidedLabel::elide()
{
    const int room = contentsRect().width();
    // The elided text is measured with the current font, which is why a font change triggers it
    // again.
    setText(fontMetrics().elidedText(m_fullText, m_mode, room));
}
