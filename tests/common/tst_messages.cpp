// Message routines: kinds, captions, buttons and answers, through the scripted prompter;
// the attribute language of DlgBox; the application's error handler.
#include "dlgboxlayout.h"
#include "errors.h"
#include "messages.h"
#include "scriptedprompter.h"

#include <QTest>

class TstMessages : public QObject {
    Q_OBJECT
private slots:
    // Boxes without a kind are expected to carry this application name as their caption, so it is
    // set before any test runs.
    void initTestCase() { QCoreApplication::setApplicationName("Kolvane"); }
    void msgKinds_data();
    void msgKinds();
    void msgBoxKinds_data();
    void msgBoxKinds();
    void showDlgLineBreaks();
    void confirmAndError();
    void dlgBoxAnswers();
    void dlgAttributes_data();
    void dlgAttributes();
    void dlgAttributeWidths();
    void errorHandler();
    void noPrompterAnswersNo();
};

void TstMessages::msgKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("caption");
    // Each kind letter selects a dialog type, its buttons and a German caption; q, c and ? all ask
    // with yes and no.
    QTest::newRow("e") << "e" << int(DlgType::Error) << int(mbOk) << "Fehler";
    QTest::newRow("w") << "w" << int(DlgType::Warning) << int(mbOk) << "Warnung";
    QTest::newRow("q") << "q" << int(DlgType::Confirmation) << int(mbYes | mbNo) << QString::fromUtf8("Bestätigen");
    QTest::newRow("c") << "c" << int(DlgType::Confirmation) << int(mbYes | mbNo) << QString::fromUtf8("Bestätigen");
    QTest::newRow("?") << "?" << int(DlgType::Confirmation) << int(mbYes | mbNo) << QString::fromUtf8("Bestätigen");
    // An empty kind gives a custom box captioned with the application name, while an unknown
    // letter is treated like "i".
    QTest::newRow("empty") << "" << int(DlgType::Custom) << int(mbOk) << "Kolvane";
    QTest::newRow("i") << "i" << int(DlgType::Information) << int(mbOk) << "Information";
    QTest::newRow("other") << "z" << int(DlgType::Information) << int(mbOk) << "Information";
}

void TstMessages::msgKinds()
{
    QFETCH(QString, kind);
    QFETCH(int, type);
    QFETCH(int, buttons);
    QFETCH(QString, caption);
    ScriptedPrompter script;
    const bool question = buttons & mbYes;
    // Questions get yes and then no, while every other kind gets two oks.
    question ? script.yes().no() : script.ok().ok();
    // Msg also accepts a number and shows it as its text; it returns true only when a yes/no
    // question is answered yes.
    const bool first = Msg(42, kind);
    const bool second = Msg("Text", kind);
    QCOMPARE(first, question); // only a question answered yes gives true
    QCOMPARE(second, false);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(script.asked().size(), 2);
    // Only the first request is checked, since both calls use the same kind.
    const BoxRequest &r = script.asked().first();
    QCOMPARE(r.kind, BoxRequest::Kind::Standard);
    QCOMPARE(r.text, QString("42"));
    QCOMPARE(int(r.type), type);
    QCOMPARE(r.buttons, buttons);
    QCOMPARE(r.caption, caption);
}

void TstMessages::msgBoxKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("type");
    // MsgBox sends a system request and has captions of its own, such as "Info" where Msg uses
    // "Information".
    QTest::newRow("i") << "i" << "Info" << int(DlgType::Information);
    QTest::newRow("w") << "w" << "Warnung" << int(DlgType::Warning);
    QTest::newRow("e") << "e" << "Fehler" << int(DlgType::Error);
    QTest::newRow("q") << "q" << QString::fromUtf8("Bestätigen") << int(DlgType::Confirmation);
    QTest::newRow("empty: title, no symbol") << "" << "Kolvane" << int(DlgType::Custom);
    QTest::newRow("other: title with symbol") << "x" << "Kolvane" << int(DlgType::Information);
}

void TstMessages::msgBoxKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(int, type);
    ScriptedPrompter script;
    type == int(DlgType::Confirmation) ? script.yes() : script.ok();
    const bool answer = MsgBox("Hallo", kind);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(answer, type == int(DlgType::Confirmation));
    const BoxRequest &r = script.asked().first();
    QCOMPARE(r.kind, BoxRequest::Kind::System);
    QCOMPARE(r.caption, caption);
    QCOMPARE(int(r.type), type);
}

void TstMessages::showDlgLineBreaks()
{
    ScriptedPrompter script;
    script.ok();
    // "/n" in the text is replaced by a real line break before the box is shown.
    QCOMPARE(ShowDlg("Zeile 1/nZeile 2", DlgType::Information, mbOk), int(mrOk));
    QCOMPARE(script.asked().first().text, QString("Zeile 1\nZeile 2"));
}

void TstMessages::confirmAndError()
{
    ScriptedPrompter script;
    // Three answers are queued for three boxes: yes and no for the confirmations, and ok for the
    // error.
    script.yes().no().ok();
    QVERIFY(Confirm("Wirklich?"));
    QVERIFY(!Confirm("Wirklich?"));
    ShowError(QString("Auftrag fehlt!"));
    QCOMPARE(script.asked().last().type, DlgType::Error);
    QCOMPARE(script.asked().last().text, QString("Auftrag fehlt!"));
    QCOMPARE(script.unanswered(), 0);
    QCOMPARE(script.unexpected(), 0);
}

void TstMessages::dlgBoxAnswers()
{
    ScriptedPrompter script;
    script.yes().no().type("12");
    // The answer yes comes back as "ok", and no comes back as DlgEscape, the value for a cancelled
    // box.
    QCOMPARE(DlgBox("Löschen?", "q"), QString("ok"));
    QCOMPARE(DlgBox("Löschen?", "q"), DlgEscape());
    // An "ed" box returns the typed text, and its request is a builder request carrying the
    // attributes unchanged.
    QCOMPARE(DlgBox("Gehe zu", "ed"), QString("12"));
    QCOMPARE(script.asked().last().kind, BoxRequest::Kind::Builder);
    QCOMPARE(script.asked().last().attributes, QString("ed"));
}

void TstMessages::dlgAttributes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("rows");
    // Each row gives the attribute string and then the caption, buttons, text colour and number of
    // rows the parsed layout must have.
    QTest::newRow("q") << "q" << QString::fromUtf8("Bestätigen") << QStringList{"yes", "no"} << "" << 0;
    QTest::newRow("ed") << "ed" << "Kolvane" << QStringList{"ok", "can"} << "" << 1;
    QTest::newRow("nothing") << "" << "Kolvane" << QStringList{"ok"} << "" << 0;
    // Error and warning kinds set a caption and a text colour.
    QTest::newRow("e") << "e" << "Fehler" << QStringList{"ok"} << "red" << 0;
    QTest::newRow("w") << "w" << "Warnung" << QStringList{"ok"} << "blue" << 0;
    QTest::newRow("i with title") << "i;t:Hinweis" << "Hinweis" << QStringList{"ok"} << "" << 0;
    // Buttons from several bt keys and comma lists add up, but they come out in a fixed order, not
    // the order given.
    QTest::newRow("buttons accumulate, fixed order") << "bt:can;bt:yes,ok" << "Kolvane"
                                                     << QStringList{"ok", "yes", "can"} << "" << 0;
    // lb, ed and pw entries each add one row, and a box with edit rows gets ok and can buttons.
    QTest::newRow("rows") << "lb:Name;ed;lb:Ort;ed;pw:geheim" << "Kolvane"
                          << QStringList{"ok", "can"} << "" << 5;
    // The spelling "geen" still sets green, and the following fs:b leaves the colour green.
    QTest::newRow("green spelled geen") << "fs:geen;fs:b" << "Kolvane" << QStringList{"ok"} << "green" << 0;
    // The unknown key is skipped, while the lb entry still gives one row.
    QTest::newRow("unknown keys ignored") << "zz:1;lb:a:b" << "Kolvane" << QStringList{"ok"} << "" << 1;
}

void TstMessages::dlgAttributes()
{
    QFETCH(QString, attributes);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttons);
    QFETCH(QString, colour);
    QFETCH(int, rows);
    // The second argument is the default text for edit rows and the third the default caption.
    const DlgBoxLayout layout = ParseDlgAttributes(attributes, {}, "Kolvane");
    QCOMPARE(layout.caption, caption);
    QCOMPARE(layout.buttons, buttons);
    QCOMPARE(layout.colour, colour);
    QCOMPARE(layout.rows.size(), rows);
}

void TstMessages::dlgAttributeWidths()
{
    // x sets the margin, l the content width and y the extra gap of the following row; the client
    // width adds the margin on both sides: 300 + 2 × 20 = 340.
    DlgBoxLayout layout = ParseDlgAttributes("x:20;l:300;y:7;ed:a;ed:b", "vorgabe", "T");
    QCOMPARE(layout.margin, 20);
    QCOMPARE(layout.contentWidth, 300);
    QCOMPARE(layout.clientWidth, 340);
    QCOMPARE(layout.rows[0].extraGap, 7);
    QCOMPARE(layout.rows[0].text, QString("vorgabe")); // the default text fills every edit
    QCOMPARE(layout.rows[1].text, QString("vorgabe"));
    // Here fw sets the client width and the content width comes out at 380, while the unreadable x
    // value leaves the margin at 0.
    layout = ParseDlgAttributes("fw:400;x:abc;lb:Zeile 1", {}, "T");
    QCOMPARE(layout.clientWidth, 400);
    QCOMPARE(layout.contentWidth, 380);
    QCOMPARE(layout.margin, 0); // unreadable: 0
    QCOMPARE(layout.rows[0].text, QString("Zeile 1"));
}

void TstMessages::errorHandler()
{
    ScriptedPrompter script;
    script.ok().ok();
    // RunGuarded returns true when the function finishes and false when it throws; both an Error
    // and a std::runtime_error are shown as error boxes with their message text.
    QVERIFY(RunGuarded([] {}));
    QVERIFY(!RunGuarded([] { RaiseError("Auftrag fehlt!"); }));
    QVERIFY(!RunGuarded([] { throw std::runtime_error("kaputt"); }));
    QCOMPARE(script.texts(), QStringList({"Auftrag fehlt!", "kaputt"}));
    // Every error box carries the caption of the error kind.
    QCOMPARE(script.asked().first().caption, QString("Fehler"));
}

void TstMessages::noPrompterAnswersNo()
{
    // Without a prompter nothing is confirmed and no input is given.
    QVERIFY(!Confirm("Frage ohne Antwort"));
    QCOMPARE(DlgBox("Eingabe", "ed"), DlgEscape());
    // A default FileRequest yields an empty name when no prompter is there to answer.
    QCOMPARE(AskFile(FileRequest{}), QString());
}

QTEST_GUILESS_MAIN(TstMessages)
#include "tst_messages.moc"
