#pragma once
// A label that shows a file path on one line: shortened in the middle when it is too long, the
// whole path in its tooltip. It asks for the width of the whole path up to a limit, so a
// dialog with a fixed-size layout grows with the path before it shortens it.

#include <QLabel>

class PathLabel : public QLabel {
    Q_OBJECT
public:
    explicit PathLabel(QWidget *parent = nullptr);

    void setPath(const QString &path);
    const QString &path() const { return m_path; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString shown() const; // the path with the platform's separators
    void showElided();
    QString m_path;
};
