// Name=value lists and the settings file bound to controls by the controls' names.
#include "controlbinding.h"
#include "radiogroup.h"
#include "sandbox.h"
#include "settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

namespace {
// The widget is owned by parent; the binding functions build the settings key from its object
// name.
template <typename W>
W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    return w;
}
} // namespace

class TstControlBinding : public QObject {
    Q_OBJECT
private slots:
    void checkBoxValues_data();
    void checkBoxValues();
    void listLoadAndStore();
    void radioAndSpin();
    void iniModes();
    void memoLines();
};

void TstControlBinding::checkBoxValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("checked");
    // "1", "ja" and "-1" load as checked, while "0" and "nein" load as unchecked.
    QTest::newRow("1") << "1" << true;
    QTest::newRow("ja") << "ja" << true;
    QTest::newRow("-1") << "-1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("nein") << "nein" << false;
}

void TstControlBinding::checkBoxValues()
{
    QFETCH(QString, stored);
    QFETCH(bool, checked);
    QWidget form;
    auto *cb = named<QCheckBox>(&form, "eRechNr");
    // The control "eRechNr" reads the key "RechNr": all the names here lose their leading
    // lower-case letters in the same way.
    StrArray list{"RechNr=" + stored};
    BindListToControl(list, cb, 0);
    QCOMPARE(cb->isChecked(), checked);
    // Mode 0 loads and mode 1 stores; a check box is written back as 1 or 0, whatever spelling was
    // read.
    BindListToControl(list, cb, 1);
    QCOMPARE(list, QStringList({QString("RechNr=") + (checked ? "1" : "0")}));
}

void TstControlBinding::listLoadAndStore()
{
    QWidget form;
    auto *ed = named<QLineEdit>(&form, "eRgNrDisp");
    auto *lb = named<QLabel>(&form, "lTitel");
    auto *combo = named<QComboBox>(&form, "edLand");
    combo->setEditable(true);
    // "Titel=" is there with an empty value, so the label shows the default passed in.
    StrArray list{"RgNrDisp=R-%d", "Titel="};
    BindListToControl(list, ed, 0, "x");
    BindListToControl(list, lb, 0, "Rechnung"); // empty value: the default
    BindListToControl(list, combo, 0, "CH");
    QCOMPARE(ed->text(), QString("R-%d"));
    QCOMPARE(lb->text(), QString("Rechnung"));
    QCOMPARE(combo->currentText(), QString("CH"));

    ed->setText("");
    combo->setCurrentText("DE");
    BindListToControl(list, ed, 1); // storing empty removes the line
    BindListToControl(list, combo, 1);
    // The emptied RgNrDisp line is gone, "Titel=" is untouched, and the missing Land key is
    // appended at the end.
    QCOMPARE(list, QStringList({"Titel=", "Land=DE"}));
}

void TstControlBinding::radioAndSpin()
{
    QWidget form;
    auto *rg = named<RadioGroup>(&form, "eMwStMode");
    rg->setItems({"zuzüglich", "inklusive", "ohne"});
    auto *sp = named<QSpinBox>(&form, "eCopies");
    StrArray list{"MwStMode=2", "Copies=3"};
    // A RadioGroup binds by item index and a spin box by number.
    BindListToControl(list, rg, 0);
    BindListToControl(list, sp, 0);
    QCOMPARE(rg->itemIndex(), 2);
    QCOMPARE(sp->value(), 3);
    rg->setItemIndex(0);
    sp->setValue(5);
    BindListToControl(list, rg, 1);
    BindListToControl(list, sp, 1);
    QCOMPARE(list, QStringList({"MwStMode=0", "Copies=5"}));
    // Index -1 means no item is selected.
    rg->setItemIndex(-1);
    QCOMPARE(rg->itemIndex(), -1);
}

void TstControlBinding::iniModes()
{
    Sandbox box;
    QWidget form;
    auto *ed = named<QLineEdit>(&form, "edLand");
    auto *cb = named<QCheckBox>(&form, "eRechNr");
    // In an empty sandbox, loading fills in the default and does not mark the edit as modified.
    BindIniToControl(ed, 0, "Schweiz");
    QCOMPARE(ed->text(), QString("Schweiz"));
    QVERIFY(!ed->isModified());

    // Mode 2 stores only what the user changed.
    BindIniToControl(ed, 2);
    // The edit is unmodified, so mode 2 writes nothing and reading Land falls back to "none".
    QCOMPARE(IniRead({}, "Land", "none"), QString("none"));
    ed->selectAll();
    QTest::keyClicks(ed, "Deutschland");
    QVERIFY(ed->isModified());
    BindIniToControl(ed, 2);
    QCOMPARE(IniRead({}, "Land"), QString("Deutschland"));
    // Storing clears the modified flag, so a second mode-2 store without a change writes nothing.
    QVERIFY(!ed->isModified());

    cb->setChecked(true);
    BindIniToControl(cb, 1);
    QCOMPARE(IniRead({}, "RechNr"), QString("1"));
    cb->setChecked(false);
    // Loading reads the stored "1" back and overrides the unchecked state.
    BindIniToControl(cb, 0);
    QVERIFY(cb->isChecked());
    // The fourth argument selects the section "Other"; the other calls use the default section,
    // passed as {}.
    BindIniToControl(ed, 1, {}, "Other");
    QCOMPARE(IniRead("Other", "Land"), QString("Deutschland"));
}

void TstControlBinding::memoLines()
{
    Sandbox box;
    QWidget form;
    auto *memo = named<QPlainTextEdit>(&form, "eFooter");
    memo->setPlainText("Zeile 1\nZeile 2");
    BindIniToControl(memo, 1);
    // The lines of a memo are stored joined by ";".
    QCOMPARE(IniRead({}, "Footer"), QString("Zeile 1;Zeile 2"));
    memo->clear();
    BindIniToControl(memo, 0);
    QCOMPARE(memo->toPlainText(), QString("Zeile 1\nZeile 2"));
    IniWrite({}, "Footer", "a|b|c"); // written by hand with another separator
    // On loading the separator is detected, so "|" splits the lines as well.
    BindIniToControl(memo, 0);
    QCOMPARE(memo->toPlainText(), QString("a\nb\nc"));
}

// QTEST_MAIN creates a full QApplication, which the widgets need.
QTEST_MAIN(TstControlBinding)
#include "tst_controlbinding.moc"
