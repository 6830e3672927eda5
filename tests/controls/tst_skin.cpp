// The colour scheme: the stored colour applied to every window, picked from the list or the
// sliders, saved or dropped.
#include "dialogscript.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "settingsfile.h"
#include "tskin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QSlider>
#include <QTest>
#include <QToolBar>

namespace {
// Reads the window background colour that the skin sets through the palette.
QColor background(QWidget *w)
{
    return w->palette().color(QPalette::Window);
}
} // namespace

class TstSkin : public QObject {
    Q_OBJECT
private slots:
    void startsSkyBlue();
    void storedColour();
    void namedColoursTable();
    void sliderPreview();
    void saveAndCancel();
    void classicGrey();
    void unwritableSettings();
};

void TstSkin::startsSkyBlue()
{
    Sandbox box;
    QMainWindow main;
    TSkin skin(&main);
    // With no colour stored, the number passed to Ini is used. The test expects it to show as 166,
    // 202, 240.
    skin.Ini(15780518);
    QCOMPARE(background(&main), QColor(166, 202, 240));
    QCOMPARE(skin.colour(), 15780518);
}

void TstSkin::storedColour()
{
    Sandbox box;
    // A stored number overrides the default passed to Ini, and calling Ini again reapplies
    // whatever is stored.
    IniWrite({}, "FormColor", "13820159");
    QMainWindow main;
    TSkin skin(&main);
    skin.Ini(15780518);
    QCOMPARE(background(&main), QColor(255, 224, 210));
    IniWrite({}, "FormColor", "rosa");
    skin.Ini(15780518);
    QCOMPARE(background(&main), QColor(0, 0, 0)); // not a number: black
}

void TstSkin::namedColoursTable()
{
    const auto &colours = TSkin::namedColours();
    QCOMPARE(colours.size(), 20);
    // Table entries are checked by position. Entry 17 matches the default sky blue, and entry 19,
    // the last, is Weiss.
    QCOMPARE(ColourOf(colours[1].number), QColor(215, 225, 255));
    QCOMPARE(ColourOf(colours[17].number), QColor(166, 202, 240));
    QCOMPARE(QString::fromUtf8(colours[19].caption), QString("Weiss"));
}

void TstSkin::sliderPreview()
{
    Sandbox box;
    // A skin without a main window still has its own dialog controls to test.
    TSkin skin;
    QCOMPARE(skin.preview()->text(), QString("#C8C8C8")); // starts at 200, 200, 200
    // Slider 0 is red, giving #FFC8C8. colour() packs red into the lowest byte: 200 * 65536 + 200
    // * 256 + 255 = 13158655.
    skin.slider(0)->setValue(255);
    QCOMPARE(skin.preview()->text(), QString("#FFC8C8"));
    QCOMPARE(skin.colour(), 200 * 65536 + 200 * 256 + 255);
}

void TstSkin::saveAndCancel()
{
    Sandbox box;
    QMainWindow main;
    main.show();
    TSkin skin(&main);
    skin.Ini(15780518);
    DialogScript script;
    // The callback runs while the modal dialog is open.
    script.inspect([&](QDialog &d) {
        QCOMPARE(background(&d), QColor(166, 202, 240)); // opens in the current colour
        QCOMPARE(skin.preview()->palette().color(QPalette::Window), QColor(166, 202, 240));
        skin.ListBox1Click(9); // "Rot", then cancelled
    });
    skin.execute();
    // The dialog ended without saving, so the main window, colour() and the settings are all
    // unchanged.
    QCOMPARE(background(&main), QColor(166, 202, 240)); // other windows unchanged
    QCOMPARE(skin.colour(), 15780518);
    QCOMPARE(IniRead({}, "FormColor", "none"), QString("none"));
    script.inspect([&](QDialog &) {
        skin.ListBox1Click(3); // "Hellgrün"
        QCOMPARE(skin.slider(1)->value(), 255);
        // Saving stores 14024661 = 213 * 65536 + 255 * 256 + 213, and the main window shows it as
        // 213, 255, 213.
        skin.btSaveClick();
    });
    skin.execute();
    QCOMPARE(background(&main), QColor(213, 255, 213));
    QCOMPARE(IniRead({}, "FormColor"), QString("14024661"));
}

void TstSkin::classicGrey()
{
    Sandbox box;
    QMainWindow main;
    auto *bar = new QToolBar(&main);
    main.addToolBar(bar);
    TSkin skin(&main);
    // Called directly without opening the dialog. Entry 0 stores kButtonFaceColour, which gives
    // tool bars a grey gradient and gives windows the system button colour.
    skin.ListBox1Click(0);
    skin.btSaveClick();
    QCOMPARE(IniRead({}, "FormColor"), QString::number(kButtonFaceColour));
    QCOMPARE(bar->property("gradientEndColor").value<QColor>(), QColor(214, 214, 214));
    QCOMPARE(background(&main), QApplication::palette().color(QPalette::Button)); // the system's face
}

void TstSkin::unwritableSettings()
{
    Sandbox box;
    QVERIFY(QDir().mkpath(SettingsFileName())); // a folder in its place: not even root writes it
    QMainWindow main;
    main.show();
    TSkin skin(&main);
    skin.Ini(15780518);
    ScriptedPrompter boxes;
    boxes.ok();
    DialogScript script;
    bool stillOpen = false;
    script.inspect([&](QDialog &d) {
        skin.ListBox1Click(9); // "Rot"
        // Saving fails because a folder sits at the settings path. One error box names the file,
        // the dialog stays open and the main window keeps its old colour.
        QTest::mouseClick(findButton(d, "Speichern"), Qt::LeftButton);
        stillOpen = d.isVisible();
    });
    skin.execute();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].type, DlgType::Error);
    QCOMPARE(boxes.texts()[0], "Datei kann nicht gesichert werden! (" + SettingsFileName() + ")");
    QVERIFY(stillOpen);
    QCOMPARE(background(&main), QColor(166, 202, 240)); // the colour that could not be kept is not shown
    QCOMPARE(skin.colour(), 15780518);
}

QTEST_MAIN(TstSkin)
#include "tst_skin.moc"
