// The real boxes: DlgBox dialogs built from attribute strings and the standard message boxes,
// answered by a dialog script; each box stands over the window the user works in.
#include "dialogscript.h"
#include "dlgboxdialog.h"
#include "messages.h"
#include "platformtexts.h"
#include "widgetprompter.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

class TstDlgBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void question();
    void inputBox();
    void twoInputs();
    void colours_data();
    void colours();
    void longMessagePushesRowsDown();
    void manyButtonsFit();
    void standardBoxes();
    void escapeClosesQuestion();
    void discardQuestion();
    void yesToAll();
    void fileDialogCancelled();
    void savedNameTakesTheChosenFormat();
    void fileDialogTellsFilterChosen();
    void boxStandsOverTheActiveWindow_data();
    void boxStandsOverTheActiveWindow();

private:
    // It holds the prompter that setPrompter returns when the widget prompter takes its place.
    std::shared_ptr<Prompter> m_previous;
};

void TstDlgBox::initTestCase()
{
    QCoreApplication::setApplicationName("Kolvane");
    // The button captions checked below are the German ones these texts provide, and the widget
    // prompter shows real dialogs that DialogScript answers.
    QVERIFY(InstallGermanPlatformTexts());
    m_previous = setPrompter(std::make_shared<WidgetPrompter>());
}

void TstDlgBox::question()
{
    DialogScript script;
    // Each press answers the next box in turn: "Ja" gives "ok" and "Nein" gives DlgEscape().
    // seen() records every box's buttons, caption and object name.
    script.press("Ja").press("Nein");
    QCOMPARE(DlgBox("Rechnung löschen?", "q"), QString("ok"));
    QCOMPARE(DlgBox("Rechnung löschen?", "q"), DlgEscape());
    QCOMPARE(script.seen().size(), 2);
    QCOMPARE(script.seen()[0].buttons, QStringList({"Ja", "Nein"}));
    QCOMPARE(script.seen()[0].caption, QString::fromUtf8("Bestätigen"));
    QCOMPARE(script.seen()[0].objectName, QString("DlgBox"));
}

void TstDlgBox::inputBox()
{
    DialogScript script;
    // inspect runs the lambda on the shown dialog, which types into it and closes it itself.
    script.inspect([](QDialog &d) {
        const auto edits = d.findChildren<QLineEdit *>();
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits[0]->text(), QString());
        QTest::keyClicks(edits[0], "12");
        QTest::keyClick(edits[0], Qt::Key_Return); // OK is the default button
    });
    QCOMPARE(DlgBox("Gehe zu Datensatz", "ed"), QString("12"));
    QCOMPARE(script.seen()[0].buttons, QStringList({"OK", "Abbrechen"}));

    // fill types into the edits in order and then presses the button; "Abbrechen" gives DlgEscape
    // even with text typed.
    script.fill({"7"}, "Abbrechen");
    QCOMPARE(DlgBox("Gehe zu Datensatz", "ed"), DlgEscape());
    script.press("OK");
    QCOMPARE(DlgBox("Seite", "ed", "3"), QString("3")); // the default text fills the edit
}

void TstDlgBox::twoInputs()
{
    DialogScript script;
    script.fill({"Meier", "Bern"}, "OK");
    // Attributes split by ";" make rows, "lb:" for a label and "ed" for an edit, and the texts of
    // several edits come back joined by CR LF.
    QCOMPARE(DlgBox("Adresse", "lb:Name;ed;lb:Ort;ed"), QString("Meier\r\nBern"));
    QVERIFY(script.seen()[0].labels.contains("Name"));
    QVERIFY(script.seen()[0].labels.contains("Ort"));

    script.fill({"geheim"}, "OK");
    // "pw" is an edit as well and returns what was typed.
    QCOMPARE(DlgBox("Kennwort", "pw"), QString("geheim"));
}

void TstDlgBox::colours_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    // "e" gives an error caption in red and "w" a warning in blue; with no attribute, the caption
    // is the title passed to ParseDlgAttributes and the colour is dark blue.
    QTest::newRow("e") << "e" << "Fehler" << QColor(Qt::red);
    QTest::newRow("w") << "w" << "Warnung" << QColor(Qt::blue);
    QTest::newRow("plain") << "" << "Kolvane" << QColor(0, 0, 128);
}

void TstDlgBox::colours()
{
    QFETCH(QString, attributes);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    const DlgBoxLayout layout = ParseDlgAttributes(attributes, {}, "Kolvane");
    DlgBoxDialog d("Meldung", layout, nullptr);
    QCOMPARE(d.windowTitle(), caption);
    QCOMPARE(d.messageLabel()->palette().color(QPalette::WindowText), colour);
    QVERIFY(d.messageLabel()->font().bold());
    QCOMPARE(d.messageLabel()->objectName(), QString("lbMsg"));
}

void TstDlgBox::longMessagePushesRowsDown()
{
    const DlgBoxLayout layout = ParseDlgAttributes("lb:Name;ed", {}, "T");
    DlgBoxDialog shortBox("Kurz", layout, nullptr);
    // Six repetitions force the message onto several lines, so it needs more height than "Kurz".
    DlgBoxDialog longBox(QString("Ein sehr langer Text, der umbrechen muss. ").repeated(6), layout, nullptr);
    // Both rows, the buttons and the height must move down by the same amount, so the message
    // label is the only part that grows.
    const int shift = longBox.rows()[0]->y() - shortBox.rows()[0]->y();
    QVERIFY(shift > 30);
    QCOMPARE(longBox.rows()[1]->y() - shortBox.rows()[1]->y(), shift);
    QCOMPARE(longBox.buttons()[0]->y() - shortBox.buttons()[0]->y(), shift);
    QCOMPARE(longBox.height() - shortBox.height(), shift);
    // Layout: rows at the margin, 3 pixels apart; buttons 6 below, 100 wide, side by side.
    QCOMPARE(shortBox.rows()[0]->x(), 10);
    QCOMPARE(shortBox.rows()[1]->y(), shortBox.rows()[0]->geometry().bottom() + 1 + 3);
    QCOMPARE(shortBox.buttons()[0]->y(), shortBox.rows()[1]->geometry().bottom() + 1 + 6);
    // The buttons start at x 12, and the second one at 112, one button width of 100 further on.
    QCOMPARE(shortBox.buttons()[0]->x(), 12);
    QCOMPARE(shortBox.buttons()[1]->x(), 112);
    QCOMPARE(shortBox.width(), 260);
    // The dialog ends 10 pixels below the buttons.
    QCOMPARE(shortBox.height(), shortBox.buttons()[0]->geometry().bottom() + 1 + 10);
}

void TstDlgBox::manyButtonsFit()
{
    const DlgBoxLayout layout = ParseDlgAttributes("bt:yes,no,can", {}, "T");
    DlgBoxDialog d("Speichern?", layout, nullptr);
    QCOMPARE(d.buttons().size(), 3);
    // With three buttons, the right edge of the last one still lies inside the dialog.
    QVERIFY(d.buttons().last()->geometry().right() < d.width());
}

void TstDlgBox::standardBoxes()
{
    DialogScript script;
    script.press("Ja").press("Nein").press("OK");
    // A "q" box gives true for "Ja" and false for "Nein", and an "i" box gives false even when OK
    // is pressed; seen() counts boxes over the whole script, so [2] is the third box.
    QVERIFY(Msg("Speichern?", "q"));
    QVERIFY(!Msg("Speichern?", "q"));
    QVERIFY(!Msg("Gespeichert", "i"));
    QCOMPARE(script.seen()[0].caption, QString::fromUtf8("Bestätigen"));
    QCOMPARE(script.seen()[0].buttons, QStringList({"Ja", "Nein"}));
    QCOMPARE(script.seen()[2].caption, QString("Information"));

    script.press("OK");
    // "/n" in the text becomes a line break in the label.
    ShowDlg("Zeile 1/nZeile 2", DlgType::Warning, mbOk);
    QVERIFY(script.seen()[3].labels.contains("Zeile 1\nZeile 2"));
    QCOMPARE(script.seen()[3].caption, QString("Warnung"));
}

void TstDlgBox::escapeClosesQuestion()
{
    DialogScript script;
    // escape answers the next box with the Escape key: Confirm then gives false and the input box
    // DlgEscape().
    script.escape();
    QVERIFY(!Confirm("Beenden?"));
    script.escape();
    QCOMPARE(DlgBox("Eingabe", "ed"), DlgEscape());
}

// "Verwerfen" confirms; Enter and Escape keep: the focus is on "Abbrechen" and no button is the
// default one.
void TstDlgBox::discardQuestion()
{
    DialogScript script;
    bool enterKeeps = false;
    script.press("Verwerfen").press("Abbrechen").inspect([&](QDialog &d) {
        QPushButton *keep = qobject_cast<QPushButton *>(findButton(d, "Abbrechen"));
        enterKeeps = keep && d.focusWidget() == keep;
        // "Abbrechen" has the focus, so it may be auto-default; every other button must be neither
        // default nor auto-default, so that Enter does not press it.
        for (QPushButton *b : d.findChildren<QPushButton *>())
            enterKeeps = enterKeeps && !b->isDefault() && !(b != keep && b->autoDefault());
        d.reject();
    });
    QCOMPARE(DlgBox("Eingabe verwerfen?", "bt:dis,can"), QString("ok"));
    QCOMPARE(DlgBox("Eingabe verwerfen?", "bt:dis,can"), DlgEscape());
    // Pressing "Abbrechen" and rejecting the dialog both give DlgEscape().
    QCOMPARE(DlgBox("Eingabe verwerfen?", "bt:dis,can"), DlgEscape());
    QCOMPARE(script.seen()[0].buttons, QStringList({"Verwerfen", "Abbrechen"}));
    QVERIFY(enterKeeps);
}

void TstDlgBox::yesToAll()
{
    DialogScript script;
    script.press("Ja, alle").escape();
    // The button flags are or'ed together, and ShowDlg returns the result as an int.
    const int buttons = mbYes | mbNo | mbCancel | mbYesToAll;
    QCOMPARE(ShowDlg("Report überschreiben?", DlgType::Confirmation, buttons), int(mrYesToAll));
    QCOMPARE(script.seen()[0].buttons.size(), 4);
    QVERIFY(script.seen()[0].buttons.contains("Ja, alle"));
    // Escape on a box that has a Cancel button gives mrCancel.
    QCOMPARE(ShowDlg("Report überschreiben?", DlgType::Confirmation, buttons), int(mrCancel));
}

void TstDlgBox::fileDialogCancelled()
{
    DialogScript script;
    script.escape();
    FileRequest r;
    r.filter = "Auftrag (*.auf)|*.auf";
    // A cancelled file dialog gives an empty name.
    QCOMPARE(AskFile(r), QString());
    QCOMPARE(script.seen().size(), 1);
    // QtFileFilter turns "name|pattern" pairs into Qt's ";;" form and adds the pattern to a name
    // that has no parentheses.
    QCOMPARE(QtFileFilter("Auftrag (*.auf)|*.auf|Alle|*.*"), QString("Auftrag (*.auf);;Alle (*.*)"));
    // The patterns in the name are the ones Qt filters by.
    QCOMPARE(QtFileFilter("Textdatei (txt,csv)|*.txt;*.csv|Excel (xls)|*.xls"),
             QString("Textdatei (*.txt *.csv);;Excel (*.xls)"));
}

void TstDlgBox::fileDialogTellsFilterChosen()
{
    QTemporaryDir dir;
    FileRequest r;
    r.kind = FileRequest::Kind::Save;
    r.filter = "Textdatei (txt)|*.txt|Datei (csv)|*.csv|alle Dateien (*.*)|*.*";
    r.defaultExtension = "txt";
    r.fileName = dir.path() + "/liste";
    // The user picks the filter entry (step entries down) and keeps the name without extension.
    const auto pick = [](int steps) {
        return [steps](QDialog &d) {
            auto *types = d.findChild<QComboBox *>("fileTypeCombo");
            QVERIFY(types);
            for (int i = 0; i < steps; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            d.accept();
        };
    };
    DialogScript script;
    script.inspect(pick(1));
    FileChoice c = prompter().askFileChoice(r);
    // filterIndex counts from 1, so one step down gives entry 2, and the name gets that entry's
    // extension, csv.
    QCOMPARE(c.filterIndex, 2);
    QCOMPARE(c.fileName, dir.path() + "/liste.csv");
    // An entry for any file leaves the default extension.
    script.inspect(pick(2));
    c = prompter().askFileChoice(r);
    // The third entry's pattern "*.*" has no extension of its own, so the default extension txt is
    // added.
    QCOMPARE(c.filterIndex, 3);
    QCOMPARE(c.fileName, dir.path() + "/liste.txt");
    // pending() of 0 means every scripted answer was used.
    QCOMPARE(script.pending(), 0);
}

void TstDlgBox::savedNameTakesTheChosenFormat()
{
    const QString filter = "PDF Dokument (*.pdf)|*.pdf|HTML Dokument (*.htm,*.html)|*.htm;*.html|Text (*.txt)|*.txt|"
                           "alle Dateien (*.*)|*.*";
    QCOMPARE(QtFileFilter(filter),
             QString("PDF Dokument (*.pdf);;HTML Dokument (*.htm *.html);;Text (*.txt);;alle Dateien (*.*)"));
    const QString folder = QDir::tempPath();
    // The format chosen in the dialog and a name typed without an extension.
    const auto save = [&](const QString &format, const QString &typed) {
        DialogScript script;
        script.inspect([&](QDialog &dialog) {
            auto &files = dynamic_cast<QFileDialog &>(dialog);
            if (!format.isEmpty()) { // picked in the list of formats, as the user does
                auto *formats = files.findChild<QComboBox *>("fileTypeCombo");
                QVERIFY(formats && formats->findText(format) >= 0);
                formats->setCurrentIndex(formats->findText(format));
                // setCurrentIndex emits neither activated nor textActivated, since those signals
                // come only from user interaction, so they are emitted by hand.
                emit formats->activated(formats->currentIndex());
                emit formats->textActivated(format);
            }
            auto *name = files.findChild<QLineEdit *>("fileNameEdit");
            QVERIFY(name);
            name->setText(typed);
            static_cast<QDialog &>(files).accept();
        });
        FileRequest r;
        r.kind = FileRequest::Kind::Save;
        r.filter = filter;
        r.defaultExtension = "pdf";
        r.fileName = folder + "/Auftrag";
        // Only the file name is compared, so the temporary folder does not matter.
        return QFileInfo(AskFile(r)).fileName();
    };
    // With no format chosen, the name gets the default extension pdf.
    QCOMPARE(save({}, "Rechnung"), QString("Rechnung.pdf"));
    QCOMPARE(save("Text (*.txt)", "Rechnung"), QString("Rechnung.txt"));
    // An entry with two patterns adds its first one, htm.
    QCOMPARE(save("HTML Dokument (*.htm *.html)", "Rechnung"), QString("Rechnung.htm"));
    QCOMPARE(save("Text (*.txt)", "Rechnung.pdf"), QString("Rechnung.pdf")); // an extension typed stays
    QCOMPARE(save("alle Dateien (*.*)", "Rechnung"), QString("Rechnung.pdf")); // the default extension
}

void TstDlgBox::boxStandsOverTheActiveWindow_data()
{
    QTest::addColumn<QString>("active"); // the window the user works in
    QTest::addColumn<QString>("kind");   // of the box
    QTest::addColumn<QString>("parent"); // the box's owner
    QTest::addColumn<QString>("over");   // the window it is told to stand over, "-" for its owner
    // Each of the three kinds of box runs in all three window situations, nine rows in all.
    for (const char *kind : {"message", "DlgBox", "file"}) {
        QTest::addRow("main window, %s", kind) << "Haupt" << kind << "Haupt" << "-";
        QTest::addRow("a window of the main window's, %s", kind) << "Kind" << kind << "Kind" << "-";
        // A window of its own (the preview): a box standing over the main window would bring
        // the main window in front of it.
        QTest::addRow("a window of its own, %s", kind) << "Vorschau" << kind << "Haupt" << "Vorschau";
    }
}

void TstDlgBox::boxStandsOverTheActiveWindow()
{
    QFETCH(QString, active);
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QString, over);
    QWidget main;
    main.setObjectName("Haupt");
    QDialog child(&main);
    child.setObjectName("Kind");
    QDialog own;
    own.setObjectName("Vorschau");
    // setMainWindow gives the boxes their owner; it is reset to nullptr at the end so that the
    // next row starts without one.
    setMainWindow(&main);
    main.show();
    child.show();
    own.show();
    for (QWidget *w : {static_cast<QWidget *>(&main), static_cast<QWidget *>(&child), static_cast<QWidget *>(&own)})
        if (w->objectName() == active) {
            w->raise();
            w->activateWindow();
        }
    // Activation goes through the window system and happens later, so QTRY_VERIFY waits until the
    // named window is active.
    QTRY_VERIFY(QApplication::activeWindow() && QApplication::activeWindow()->objectName() == active);
    QString seenParent, seenOver;
    DialogScript script;
    script.inspect([&](QDialog &d) {
        seenParent = d.parentWidget() ? d.parentWidget()->objectName() : "-";
        // A window standing over the main window or its child counts as "-", because in those rows
        // that window is the box's owner or its child; anything else, including no window at all,
        // counts as "other".
        const QWindow *over = d.windowHandle() ? d.windowHandle()->transientParent() : nullptr; // once shown
        seenOver = over == own.windowHandle() ? "Vorschau" : over == main.windowHandle() || over == child.windowHandle() ? "-" : "other";
    });
    if (kind == "message")
        Msg("Gespeichert", "i");
    else if (kind == "DlgBox")
        DlgBox("Zu welcher Seite?", "ed");
    else
        AskFile(FileRequest{});
    QCOMPARE(seenParent, parent);
    QCOMPARE(seenOver, over);
    setMainWindow(nullptr);
}

QTEST_MAIN(TstDlgBox)
#include "tst_dlgbox.moc"
