// Field action buttons: placement, options, the actions, the calendar dialog.
#include "dataset.h"
#include "datasource.h"
#include "dbcontrols.h"
#include "dialogscript.h"
#include "files.h"
#include "sandbox.h"
#include "tbtdlg.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

// Each private slot is one QtTest case, and init and cleanup run around every one of them.
class TstTBtDlg : public QObject {
    Q_OBJECT
private slots:
    // Every test function gets its own Sandbox, built before it runs and destroyed by cleanup
    // after it.
    void init() { m_box = std::make_unique<Sandbox>(); }
    void cleanup() { m_box.reset(); }
    void buttonBesideControl_data();
    void buttonBesideControl();
    void options();
    void writeText();
    void dateAndLinks();
    void calendarChoosesDate();
    void calendarTitleDoubleClick();
    void dataAwareEmptyAppends();
    void lookupsAndSettings();

private:
    std::unique_ptr<Sandbox> m_box;
};

void TstTBtDlg::buttonBesideControl_data()
{
    // The rows expect the 20 x 20 button to be centred vertically on the control, with a half
    // pixel going away from zero: height 17 gives (17 - 20) / 2 = -1.5, so -2, and height 21 gives
    // 0.5, so 1.
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("offset"); // button top minus control top
    QTest::newRow("17") << 17 << -2;
    QTest::newRow("18") << 18 << -1;
    QTest::newRow("21") << 21 << 1;
    QTest::newRow("20") << 20 << 0;
}

void TstTBtDlg::buttonBesideControl()
{
    QFETCH(int, height);
    QFETCH(int, offset);
    QWidget page;
    auto *edit = new QLineEdit(&page);
    edit->setGeometry(100, 50, 80, height);
    TBtDlg dlg;
    // The option string is split at ';' and its first item is the kind, which Kind reports back as
    // "cal".
    TBtDlgData *e = dlg.Add(edit, "cal;l");
    QCOMPARE(e->Bt->size(), QSize(20, 20));
    QCOMPARE(e->Bt->y() - edit->y(), offset);
    // With "l" the button stands left of the control with a one-pixel gap: 100 - 20 - 1 = 79.
    QCOMPARE(e->Bt->x(), 100 - 20 - 1);
    QCOMPARE(e->Kind, QString("cal"));
}

void TstTBtDlg::options()
{
    QWidget page;
    auto *edit = new QLineEdit(&page);
    edit->setObjectName("eKontakt");
    edit->setGeometry(100, 50, 80, 20);
    TBtDlg dlg;
    // "r" puts the button on the right and "btx:3" sets the gap to 3 pixels, so x is 100 + 80 + 3
    // = 183. "n:" gives the entry's Name, "btn:" the button's object name and "h:" its tooltip.
    TBtDlgData *e = dlg.Add(edit, "cal;r;h:Datum: wählen;n:Kontakt;btn:btKal;btx:3");
    QCOMPARE(e->Bt->x(), 100 + 80 + 3);
    QCOMPARE(e->Bt->toolTip(), QString("Datum: wählen")); // everything after the first colon
    QCOMPARE(e->Name, QString("Kontakt"));
    QCOMPARE(e->Bt->objectName(), QString("btKal"));
    // The test expects "e" to disable the control and its button, "E" to enable the control again
    // and "v" to hide it.
    dlg.setOpt("e");
    QVERIFY(!edit->isEnabled());
    QVERIFY(!e->Bt->isEnabled());
    dlg.setOpt("E;v");
    QVERIFY(edit->isEnabled());
    QVERIFY(edit->isHidden());
}

void TstTBtDlg::writeText()
{
    QWidget page;
    auto *edit = new QLineEdit(&page);
    auto *label = new QLabel(&page);
    TBtDlg dlg;
    // wText writes into the registered controls. A QLabel takes the text as well as an edit does.
    dlg.Add(label, "date");
    dlg.wText("05.03.2020");
    QCOMPARE(label->text(), QString("05.03.2020"));
    dlg.Add(edit, "date");
    edit->setEnabled(false);
    dlg.wText("x");
    QCOMPARE(edit->text(), QString()); // a disabled control is never written
    edit->setEnabled(true);
    // A hidden control is skipped as well, even when it is enabled.
    edit->hide();
    dlg.wText("x");
    QCOMPARE(edit->text(), QString());
}

void TstTBtDlg::dateAndLinks()
{
    QWidget page;
    auto *datum = new QLineEdit(&page);
    auto *mail = new QLineEdit("anna@kolvane.example", &page);
    auto *web = new QLineEdit("https://www.kolvane.example/", &page);
    auto *empty = new QLineEdit(&page);
    TBtDlg dlg;
    QStringList opened;
    // Shell opens are collected in a list instead of being carried out. The empty handler set
    // further down restores the default for later tests.
    setShellOpenHandler([&](const QString &t) { opened << t; return true; });
    // The "date" kind writes today's date into its control, in the user's date format.
    dlg.BtClick(dlg.Add(datum, "date;l")->Bt);
    QCOMPARE(datum->text(), QString("14.03.2026")); // today, in the user's format
    dlg.BtClick(dlg.Add(mail, "mail;r")->Bt);
    dlg.BtClick(dlg.Add(web, "web;r")->Bt);
    // An empty web field opens nothing, so only two targets are expected.
    dlg.BtClick(dlg.Add(empty, "web;r")->Bt);
    setShellOpenHandler({});
    // The mail address gets the "mailto:" prefix, while the web address is passed on as it stands.
    QCOMPARE(opened, QStringList({"mailto:anna@kolvane.example", "https://www.kolvane.example/"}));
    // A caller's callback may stop the action.
    TBtDlgData *e = dlg.rData(datum, {});
    e->onBtClick = [](TBtDlgData &) { return false; };
    datum->clear();
    dlg.BtClick(e->Bt);
    QCOMPARE(datum->text(), QString());
}

void TstTBtDlg::calendarChoosesDate()
{
    QWidget page;
    auto *edit = new QLineEdit("05.03.2020", &page);
    TBtDlg dlg;
    TBtDlgData *e = dlg.Add(edit, "cal;l");
    DialogScript script;
    script.inspect([&](QDialog &) {
        QCOMPARE(dlg.Calendar->selectedDate(), QDate(2020, 3, 5)); // the control's date proposed
        dlg.Calendar->setSelectedDate(QDate(2020, 3, 20));
        // The argument is the click position: here it lands on a day, which accepts the dialog,
        // while a position on the month title does not (see calendarTitleDoubleClick).
        dlg.calendarDoubleClick(80); // a day: accepted
    });
    // BtClick opens the calendar modally, and the script's inspection runs while it is shown.
    dlg.BtClick(e->Bt);
    QCOMPARE(edit->text(), QString("20.03.2020"));
    edit->setText("kein Datum");
    script.inspect([&](QDialog &) {
        QCOMPARE(dlg.Calendar->selectedDate(), QDate(2026, 3, 14)); // unreadable: today
    }); // then cancelled
    dlg.BtClick(e->Bt);
    QCOMPARE(edit->text(), QString("kein Datum")); // a cancelled dialog changes nothing
}

void TstTBtDlg::calendarTitleDoubleClick()
{
    TBtDlg dlg;
    DialogScript script;
    script.inspect([&](QDialog &d) {
        dlg.calendarDoubleClick(20); // on the month title
        QVERIFY(d.isVisible());
        QVERIFY(!dlg.Ok);
    });
    // The dialog is left without being accepted, so CalExec reports false.
    QVERIFY(!dlg.CalExec(QDate(2020, 1, 1)));
}

void TstTBtDlg::dataAwareEmptyAppends()
{
    db::Dataset ds("aAdresse");
    ds.setFieldDefs({db::fieldDef("Kontakt", db::FieldKind::Date)});
    ds.open();
    db::DataSource src(&ds);
    QWidget page;
    auto *edit = new QLineEdit(&page);
    // The dataset is open but holds no record when the button is clicked.
    BindDbControl(edit, &src, "Kontakt");
    TBtDlg dlg;
    // On an empty, data-aware control the date button puts the dataset into Insert and writes
    // today into the bound field.
    dlg.BtClick(dlg.Add(edit, "date;l")->Bt);
    QCOMPARE(ds.state(), db::DatasetState::Insert);
    QCOMPARE(ds.fieldByName("Kontakt")->asDateTime().date(), QDate(2026, 3, 14));
}

void TstTBtDlg::lookupsAndSettings()
{
    QWidget page;
    auto *a = new QLineEdit(&page);
    a->setObjectName("eDatum");
    auto *b = new QLineEdit(&page);
    b->setObjectName("eKontakt");
    TBtDlg dlg;
    dlg.Add(a, "cal;l");
    // The same control is registered twice, once with each kind.
    dlg.Add(b, "date;l");
    dlg.Add(b, "cal;r");
    QCOMPARE(dlg.rData("eKontakt", "cal")->Kind, QString("cal"));
    QCOMPARE(dlg.rData("eKontakt")->Kind, QString("date")); // the first in list order
    // A name that is not registered gives null, and afterwards Data is null too.
    QVERIFY(!dlg.rData("eFehlt"));
    QVERIFY(!dlg.Data);
    dlg.rData("eDatum");
    // rIni returns the default until wIni has stored a value under that key.
    QCOMPARE(dlg.rIni("x", "300"), QString("300"));
    dlg.wIni("x", "420");
    QCOMPARE(dlg.rIni("x", "300"), QString("420"));
    // The QPointer turns null once the button is destroyed, which shows that Del deletes the
    // button widget as well as the entry.
    QPointer<QToolButton> bt = dlg.rData("eDatum")->Bt;
    dlg.Del("eDatum");
    QVERIFY(!bt);
    // Three entries were added and one deleted, which leaves 2. Clear then removes the rest.
    QCOMPARE(dlg.count(), 2);
    dlg.Clear();
    QCOMPARE(dlg.count(), 0);
}

QTEST_MAIN(TstTBtDlg)
#include "tst_tbtdlg.moc"
