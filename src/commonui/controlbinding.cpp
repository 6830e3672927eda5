/*
 * Moves values between dialog controls and a name=value list or the settings file. valueOf and
 * setValue turn each supported control type into text and back, and the first matching cast wins.
 * A control of any other type reads as empty and ignores a load. The setting's name comes from
 * SettingNameOf applied to the control's object name. The settings-file binding also uses the
 * controls' changed marks to skip storing text the user did not touch.
 */
#include "controlbinding.h"

#include "numbers.h"
#include "radiogroup.h"
#include "settingsfile.h"
#include "textfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {
QString valueOf(QWidget *c)
{
    if (auto *e = qobject_cast<QLineEdit *>(c))
        return e->text();
    if (auto *l = qobject_cast<QLabel *>(c))
        return l->text();
    if (auto *cb = qobject_cast<QComboBox *>(c))
        return cb->currentText();
    if (auto *ch = qobject_cast<QCheckBox *>(c))
        return BoolText(ch->isChecked());
    if (auto *s = qobject_cast<QSpinBox *>(c))
        return IntText(s->value());
    if (auto *r = qobject_cast<RadioGroup *>(c))
        return IntText(r->itemIndex());
    // Memo lines are joined with ";" to fit a one-line value: "a\nb" is stored as "a;b".
    if (auto *m = qobject_cast<QPlainTextEdit *>(c))
        return m->toPlainText().split('\n').join(';');
    return {};
}

void setValue(QWidget *c, const QString &v)
{
    if (auto *e = qobject_cast<QLineEdit *>(c))
        e->setText(v);
    else if (auto *l = qobject_cast<QLabel *>(c))
        l->setText(v);
    else if (auto *cb = qobject_cast<QComboBox *>(c))
        cb->setCurrentText(v);
    else if (auto *ch = qobject_cast<QCheckBox *>(c))
        ch->setChecked(IsYes(v));
    else if (auto *s = qobject_cast<QSpinBox *>(c))
        s->setValue(ParseInt(v));
    else if (auto *r = qobject_cast<RadioGroup *>(c))
        r->setItemIndex(ParseInt(v));
    else if (auto *m = qobject_cast<QPlainTextEdit *>(c))
        m->setPlainText(v.isEmpty() ? v : QString(v).replace(DetectDelimiter(v), "\n"));
}

bool userChanged(QWidget *c)
{
    if (auto *e = qobject_cast<QLineEdit *>(c))
        return e->isModified();
    if (auto *m = qobject_cast<QPlainTextEdit *>(c))
        return m->document()->isModified();
    return true; // other controls have no changed mark: always stored
}

void clearChanged(QWidget *c)
{
    if (auto *e = qobject_cast<QLineEdit *>(c))
        e->setModified(false);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(c))
        m->document()->setModified(false);
}
} // namespace

QString BindListToControl(StrArray &list, QWidget *control, int mode, const QString &def)
{
    if (!control)
        return {};
    const QString name = SettingNameOf(control->objectName());
    // Mode zero or below loads; the loaded value is also the return value.
    if (mode <= 0) {
        const QString v = ListValue(list, name, def, 0);
        setValue(control, v);
        return v;
    }
    return ListValue(list, name, def, 1, valueOf(control));
}

QString BindIniToControl(QWidget *control, int mode, const QString &def, const QString &section,
                         const QString &file)
{
    if (!control)
        return {};
    const QString name = SettingNameOf(control->objectName());
    QString v;
    if (mode <= 0) {
        v = IniRead(section, name, QString(), {}, file);
        // A missing or empty stored value falls back to def, so an empty setting cannot override a
        // non-empty default.
        if (v.isEmpty())
            v = def;
        setValue(control, v);
    } else {
        v = valueOf(control);
        // Mode 1 always writes. Mode 2 and above writes only when userChanged says so, which is
        // always true for controls other than line edits and memos.
        if (mode == 1 || userChanged(control))
            IniWrite(section, name, v, {}, file);
    }
    // The mark is also cleared after a load, so the text just loaded does not count as a user edit
    // at the next mode-2 store.
    clearChanged(control);
    return v;
}
