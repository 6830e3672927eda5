#pragma once
// The dialog that DlgBox builds from its attribute string.

#include "dlgboxlayout.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

class DlgBoxDialog : public QDialog {
    Q_OBJECT
public:
    DlgBoxDialog(const QString &message, const DlgBoxLayout &box, QWidget *owner);

    // "ok" or the inputs joined with CR LF after OK or Yes; the Escape character otherwise.
    QString resultText() const;
    QLabel *messageLabel() const { return m_message; }
    const QList<QWidget *> &rows() const { return m_rows; }
    const QList<QPushButton *> &buttons() const { return m_buttons; }

private:
    void addButton(const QString &kind, int x, int y);

    QLabel *m_message = nullptr;
    QList<QWidget *> m_rows;
    QList<QLineEdit *> m_edits;
    QList<QPushButton *> m_buttons;
    bool m_confirmed = false;
};
