/*
 * Drives modal dialogs in tests. The constructor installs a driver callback that hands each dialog
 * to handle, which shows it, records its caption, labels, buttons and picture, then runs the next
 * queued step or rejects it. press, fill, escape and inspect queue steps in the order the dialogs
 * will come. The destructor uninstalls the driver and fails the test for every step left over.
 */
#include "dialogscript.h"

#include "dialogdriver.h"
#include "unusedanswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
QString plain(QString text)
{
    // Every ampersand is dropped, so "&OK" and "OK" compare equal.
    return text.remove('&');
}
} // namespace

QAbstractButton *findButton(QWidget &dialog, const QString &text)
{
    // The first visible match in findChildren order wins; hidden buttons never match.
    for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
        if (b->isVisible() && plain(b->text()) == plain(text))
            return b;
    return nullptr;
}

DialogScript::DialogScript()
{
    setDialogDriver([this](QDialog &d) { handle(d); });
}

DialogScript::~DialogScript()
{
    // The driver is uninstalled before the check of leftover steps, so no later dialog reaches
    // this object.
    setDialogDriver({});
    QStringList unused;
    for (const Step &s : std::as_const(m_steps))
        unused.append(s.name);
    failOnUnusedAnswers("DialogScript", unused);
}

DialogScript &DialogScript::press(const QString &buttonText)
{
    return fill({}, buttonText);
}

DialogScript &DialogScript::fill(const QStringList &texts, const QString &buttonText)
{
    // The name reads as the call did, e.g. press("OK") or fill({"a", "b"}, "OK"), for the message
    // about unused steps.
    const QString name = texts.isEmpty() ? "press(\"" + buttonText + "\")"
                                         : "fill({\"" + texts.join("\", \"") + "\"}, \"" + buttonText + "\")";
    m_steps.append({name, [texts, buttonText](QDialog &d) {
        const auto edits = d.findChildren<QLineEdit *>();
        // Texts go to the line edits by index in findChildren order; extra texts or extra edits
        // are ignored.
        for (int i = 0; i < texts.size() && i < edits.size(); ++i) {
            edits[i]->clear();
            QTest::keyClicks(edits[i], texts[i]);
        }
        QAbstractButton *b = findButton(d, buttonText);
        // QVERIFY2 returns from the lambda only: a missing button fails the test and skips the
        // click, and handle then rejects the dialog, which is still visible.
        QVERIFY2(b, qPrintable("no button " + buttonText));
        QTest::mouseClick(b, Qt::LeftButton);
    }});
    return *this;
}

DialogScript &DialogScript::escape()
{
    m_steps.append({"escape()", [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }});
    return *this;
}

DialogScript &DialogScript::inspect(std::function<void(QDialog &)> step)
{
    m_steps.append({"inspect(...)", std::move(step)});
    return *this;
}

void DialogScript::handle(QDialog &dialog)
{
    // A dialog closed without accept or reject reads as rejected, result 0.
    dialog.setResult(0);
    dialog.show();
    // Events are processed once, so the layout is settled before the button positions and the
    // picture are taken.
    QApplication::processEvents();
    SeenDialog seen;
    seen.objectName = dialog.objectName();
    seen.caption = dialog.windowTitle();
    for (QLabel *l : dialog.findChildren<QLabel *>())
        if (!l->text().isEmpty())
            seen.labels.append(l->text());
    QList<QAbstractButton *> buttons;
    for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
        if (b->isVisible())
            buttons.append(b);
    // The buttons are ordered by their global x position, left to right as the user sees them, not
    // in creation order.
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton *a, QAbstractButton *b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    for (QAbstractButton *b : buttons)
        seen.buttons.append(plain(b->text()));
    seen.picture = dialog.grab().toImage();
    m_seen.append(seen);
    // To look at what the tests show: KOLVANE_SHOTS=<folder>
    if (const QString shots = qEnvironmentVariable("KOLVANE_SHOTS"); !shots.isEmpty())
        seen.picture.save(QString("%1/%2_%3.png").arg(shots).arg(m_seen.size()).arg(seen.objectName));

    if (m_steps.isEmpty()) {
        dialog.reject(); // nothing scripted: closed as Escape would
    } else {
        // The step is removed before it runs, so a dialog it opens in turn takes the step after
        // it.
        m_steps.takeFirst().run(dialog);
        // A step that leaves the dialog open, such as inspect without a click, ends with reject,
        // as Escape would.
        if (dialog.isVisible())
            dialog.reject();
    }
    dialog.hide();
}
