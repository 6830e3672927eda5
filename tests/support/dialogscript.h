#pragma once
// Answers real dialogs (message boxes, DlgBox, the program's own dialogs) without waiting: each
// dialog that would run modally is shown, recorded and answered by the next step of the script.

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct SeenDialog {
    QString objectName;
    QString caption;
    QStringList labels;  // texts of its labels, in creation order
    QStringList buttons; // texts of its visible buttons, left to right
    QImage picture;      // the dialog as it was shown
};

class DialogScript {
public:
    DialogScript();
    ~DialogScript();

    // Presses the button with that text ("&" ignored) in the next dialog.
    DialogScript &press(const QString &buttonText);
    // Types texts into the next dialog's line edits (in order), then presses the button.
    DialogScript &fill(const QStringList &texts, const QString &buttonText);
    // Closes the next dialog as Escape would.
    DialogScript &escape();
    // Runs any check or action on the next dialog, then closes it as Escape would unless the
    // step closed it itself.
    DialogScript &inspect(std::function<void(QDialog &)> step);

    const QList<SeenDialog> &seen() const { return m_seen; }
    int pending() const { return int(m_steps.size()); }

private:
    struct Step {
        QString name; // as the script wrote it, for the message about steps left unused
        std::function<void(QDialog &)> run;
    };
    void handle(QDialog &dialog);
    QList<Step> m_steps;
    QList<SeenDialog> m_seen;
};

// The button with that text (ignoring "&") among the dialog's buttons, or null.
class QAbstractButton;
QAbstractButton *findButton(QWidget &dialog, const QString &text);
