// The options dialog: automatic numbering and the external address book.
#include "dialogscript.h"
#include "globals.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "settingsfile.h"
#include "tauftragmain.h"
#include "tdbm.h"
#include "tfoption.h"
#include "userstore.h"

#include <QCheckBox>
#include <QDir>
#include <QTest>

class TstOptions : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_box = std::make_unique<Sandbox>();
        CreateWindows();
    }
    void cleanup()
    {
        DestroyWindows();
        m_box.reset();
    }
    void numberingAtOnce();
    void addressBoxWithoutPath();
    void cancelStoresNothing();
    void unwritableSettings();

private:
    std::unique_ptr<Sandbox> m_box;
};

void TstOptions::numberingAtOnce()
{
    DialogScript script;
    script.inspect([](QDialog &) {
        QTest::mouseClick(fOption->edRechNr, Qt::LeftButton);
        fOption->btOkClick();
    });
    AuftragMain->action("mnOptions")->trigger();
    QCOMPARE(IniRead({}, "RechNr"), QString("1"));
    QVERIFY(DBM->autoNumber); // takes effect at once
    QCOMPARE(IniRead({}, "AdrDB"), QString("0"));
    QCOMPARE(script.seen().first().caption, QString("Optionen"));
}

void TstOptions::addressBoxWithoutPath()
{
    IniWrite({}, "AdrDB", "1");
    DialogScript script;
    script.inspect([](QDialog &) {
        QVERIFY(!fOption->edAdrDB->isEnabled()); // no path in the per-user store
        QVERIFY(fOption->edAdrDB->isChecked());  // still shows the setting
    });
    fOption->execute();
    RegWrite({}, "AdrDB", "/irgendwo/adressen.mdb");
    script.inspect([](QDialog &) { QVERIFY(fOption->edAdrDB->isEnabled()); });
    fOption->execute();
}

void TstOptions::cancelStoresNothing()
{
    DialogScript script;
    script.inspect([](QDialog &) { fOption->edRechNr->setChecked(true); }); // then Escape
    fOption->execute();
    QCOMPARE(IniRead({}, "RechNr", "none"), QString("none"));
    QVERIFY(!DBM->autoNumber);
}

void TstOptions::unwritableSettings()
{
    // A folder where the settings file belongs: no one, not even root, can replace it.
    QVERIFY(QDir().mkpath(SettingsFileName()));
    ScriptedPrompter boxes;
    boxes.ok();
    DialogScript script;
    bool stillOpen = false;
    script.inspect([&](QDialog &d) {
        fOption->edRechNr->setChecked(true);
        QTest::mouseClick(findButton(d, "OK"), Qt::LeftButton);
        stillOpen = d.isVisible(); // the user may cancel or try again
    });
    AuftragMain->action("mnOptions")->trigger();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].type, DlgType::Error);
    QCOMPARE(boxes.texts()[0], "Datei kann nicht gesichert werden! (" + SettingsFileName() + ")");
    QVERIFY(stillOpen);
    QVERIFY(!DBM->autoNumber); // nothing taken over that was not stored
}

QTEST_MAIN(TstOptions)
#include "tst_options.moc"
