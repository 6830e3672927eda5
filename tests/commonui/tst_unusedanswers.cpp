// A test whose script ends with answers no dialog asked for fails: the scripted prompter and the
// dialog script check it when they go, so every fixture that scripts answers does.
#include "dialogscript.h"
#include "dialogdriver.h"
#include "messages.h"
#include "scriptedprompter.h"

#include <QMessageBox>
#include <QTest>

class TstUnusedAnswers : public QObject {
    Q_OBJECT
private slots:
    void unusedAnswerFails_data();
    void unusedAnswerFails();
    void unusedDialogStepFails();
    void usedAnswersPass();
};

void TstUnusedAnswers::unusedAnswerFails_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("yes") << 0;
    QTest::newRow("file") << 1;
    QTest::newRow("progress stop") << 2;
    QTest::newRow("one of two") << 3;
}

// Qt fails a test whose expected failure never came, so each of these fails unless the script
// reports its unused answer.
void TstUnusedAnswers::unusedAnswerFails()
{
    QFETCH(int, kind);
    ScriptedPrompter script;
    switch (kind) {
    case 0: script.yes(); break;
    case 1: script.chooseFile("rechnung.csv"); break;
    case 2: script.stopProgressAt(5); break;
    case 3:
        script.yes().no();
        QVERIFY(Confirm("Weiter?"));
        break;
    }
    QEXPECT_FAIL("", "an answer no box asked for", Continue); // when the script goes, below
}

void TstUnusedAnswers::unusedDialogStepFails()
{
    DialogScript dialogs;
    dialogs.press("OK");
    QEXPECT_FAIL("", "a step no dialog asked for", Continue);
}

void TstUnusedAnswers::usedAnswersPass()
{
    ScriptedPrompter script;
    script.yes();
    QVERIFY(Confirm("Weiter?"));
    DialogScript dialogs;
    dialogs.press("OK");
    QMessageBox box(QMessageBox::Information, "Test", "Text", QMessageBox::Ok);
    RunDialog(box);
    QCOMPARE(dialogs.seen().size(), 1);
}

QTEST_MAIN(TstUnusedAnswers)
#include "tst_unusedanswers.moc"
