#pragma once
// A one-line label that never asks its window for the width of its text: a text longer than
// the room it has is shortened with "…" (in the middle by default, which keeps both ends of a
// path). text() is what is shown; fullText() what was set.

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr, Qt::TextElideMode mode = Qt::ElideMiddle);
    void setFullText(const QString &text);
    const QString &fullText() const { return m_fullText; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();
    QString m_fullText;
    Qt::TextElideMode m_mode;
};
