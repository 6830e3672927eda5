// The plain-text editor on a real database file: the address notes through their edit, as the
// address page's zoom button opens it, writing back (and a write-back that fails keeping the
// text), read-only calls, find and replace in the window, the HTML actions, the file mode (and a
// text not saved there coming back), a dropped file and printing.
#include "databasefixture.h"
#include "dbact.h"
#include "dbcontrols.h"
#include "dialogscript.h"
#include "scriptedprompter.h"
#include "tdbm.h"
#include "tdbmemoform.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// These tests drive TdbMemoForm through its exec variants against a DatabaseFixture, with
// DialogScript inspecting each modal window and ScriptedPrompter answering its prompts.
class TstTdbMemoForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void zoomWritesNotesBack();
    void emptiedTextStoresNull();
    void readOnlyNeverWritesBack();
    void failedWriteBackKeepsText();
    void abbruchDiscards();
    void findWholeWordAndNotFound();
    void replaceOneAndAll();
    void htmlActions();
    void fileModeOffersSaving();
    void saveFailureTells();
    void fileNotSavedComesBack();
    void droppedFileIsLoaded();
    void listAndStringCopies();
    void printsFileNameAndLines();

private:
    // Appends one address with the given name and notes and posts it. The test fails at once if
    // either action does not succeed.
    void addAddress(const QString &name, const QVariant &notes);
    // Fires one of the dialog's actions, found by its object name.
    static void trigger(QDialog &d, const QString &action) { d.findChild<QAction *>(action)->trigger(); }
    // The form's text editor, found by its object name.
    static QPlainTextEdit *memo(QDialog &d) { return d.findChild<QPlainTextEdit *>("mText"); }
    // Replaces the text as typing would (setPlainText counts as no change).
    static void type(QDialog &d, const QString &text)
    {
        QTextCursor c(memo(d)->document());
        c.select(QTextCursor::Document);
        c.insertText(text);
    }

    std::unique_ptr<DatabaseFixture> m_fx;
    QPlainTextEdit *m_notes = nullptr; // the address notes' edit
    // As a member of the single test object, this one temporary directory serves every test
    // function.
    QTemporaryDir m_dir;
};

void TstTdbMemoForm::init()
{
    // Each test gets a new fixture. The notes edit is bound to the Notizen field through
    // dbAdresse, and the global dbMemoForm is created with the fixture's host as its parent.
    m_fx = std::make_unique<DatabaseFixture>();
    m_notes = new QPlainTextEdit(m_fx->host());
    BindDbControl(m_notes, &DBM->dbAdresse, "Notizen");
    dbMemoForm = new TdbMemoForm(m_fx->host());
}

void TstTdbMemoForm::cleanup()
{
    // The global pointer is cleared before the fixture goes, so no later code reaches the form.
    dbMemoForm = nullptr;
    m_fx.reset();
}

void TstTdbMemoForm::addAddress(const QString &name, const QVariant &notes)
{
    db::Dataset *ds = &DBM->aAdresse;
    QVERIFY(dbAct(ds, "new", 2));
    ds->fieldByName("Name")->setValue(name);
    ds->fieldByName("Notizen")->setValue(notes);
    QVERIFY(dbAct(ds, "post", 2));
}

void TstTdbMemoForm::zoomWritesNotesBack()
{
    // The notes are stored with CRLF line breaks; the editor shows them with LF, and the
    // write-back turns them into CRLF again.
    addAddress("Meier", "alt\r\nzweite");
    DialogScript script;
    script.inspect([](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Edit: Notizen"));
        QCOMPARE(memo(d)->toPlainText(), QString("alt\nzweite"));
        QVERIFY(d.findChild<QAction *>("mnAbbruch")->isVisible());
        type(d, "neu\nzweite Zeile\ndritte");
        // Moving the cursor to the end of the third line makes the status bar read "Line: 3".
        QTextCursor c = memo(d)->textCursor();
        c.movePosition(QTextCursor::End);
        memo(d)->setTextCursor(c);
        QCOMPARE(d.findChild<QStatusBar *>()->currentMessage(), QString("Line: 3"));
        trigger(d, "mnSchliessen");
    });
    dbMemoForm->exec(m_notes, "Notizen", false); // as the zoom button does
    // Every queued inspection has run.
    QCOMPARE(script.pending(), 0);
    // exec writes into the field but does not post: the dataset is left in Edit, and the test
    // posts it itself.
    QCOMPARE(DBM->aAdresse.state(), db::DatasetState::Edit);
    QCOMPARE(m_notes->toPlainText(), QString("neu\nzweite Zeile\ndritte"));
    QVERIFY(dbAct(&DBM->aAdresse, "post", 2));
    QCOMPARE(m_fx->fileValue("SELECT Notizen FROM Adresse").toString(), QString("neu\r\nzweite Zeile\r\ndritte"));
}

void TstTdbMemoForm::emptiedTextStoresNull()
{
    addAddress("Meier", "etwas");
    DialogScript script;
    script.inspect([](QDialog &d) {
        // Text made only of blanks and line breaks counts as empty and is stored as null.
        type(d, "  \n \n");
        trigger(d, "mnSchliessen");
    });
    // This variant takes the dataset, the field name, a caption and a read-only flag. It returns
    // true when the field was written.
    QVERIFY(dbMemoForm->exec(&DBM->aAdresse, "Notizen", "", false));
    QVERIFY(DBM->aAdresse.fieldByName("Notizen")->isNull());
    QVERIFY(dbAct(&DBM->aAdresse, "post", 2));
    QVERIFY(m_fx->fileValue("SELECT Notizen FROM Adresse").isNull());
}

void TstTdbMemoForm::readOnlyNeverWritesBack()
{
    addAddress("Meier", "bleibt");
    DialogScript script;
    script.inspect([](QDialog &d) {
        // Typing through a QTextCursor still changes the document of a read-only editor. exec must
        // nevertheless return false and leave the dataset in Browse.
        QVERIFY(memo(d)->isReadOnly());
        type(d, "getippt");
        trigger(d, "mnSchliessen");
    });
    QVERIFY(!dbMemoForm->exec(&DBM->aAdresse, "Notizen", "Lesen", true));
    QCOMPARE(DBM->aAdresse.state(), db::DatasetState::Browse);
    QCOMPARE(DBM->aAdresse.fieldByName("Notizen")->asString(), QString("bleibt"));
}

void TstTdbMemoForm::failedWriteBackKeepsText()
{
    addAddress("Meier", "alt");
    // With the dataset read-only the write-back fails: the error prompt is answered with ok, the
    // window reopens with the typed text, and the second inspection cancels it.
    DBM->aAdresse.setReadOnly(true);
    ScriptedPrompter prompts;
    prompts.ok();
    DialogScript script;
    script.inspect([](QDialog &d) {
        type(d, "wichtiger Text");
        trigger(d, "mnSchliessen");
    });
    QString secondTime;
    script.inspect([&secondTime](QDialog &d) {
        secondTime = memo(d)->toPlainText();
        trigger(d, "mnAbbruch"); // the user gives it up
    });
    // Nothing was written, so exec returns false.
    QVERIFY(!dbMemoForm->exec(m_notes, "Notizen", false));
    DBM->aAdresse.setReadOnly(false);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(secondTime, QString("wichtiger Text"));
    // Exactly one error prompt, naming the field.
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked()[0].type, DlgType::Error);
    QVERIFY(prompts.asked()[0].text.contains("Notizen"));
    QVERIFY(prompts.asked()[0].text.contains("kann nicht geändert werden"));
    QCOMPARE(DBM->aAdresse.fieldByName("Notizen")->asString(), QString("alt"));
}

void TstTdbMemoForm::abbruchDiscards()
{
    addAddress("Meier", "alt");
    DialogScript script;
    script.inspect([](QDialog &d) {
        type(d, "verworfen");
        trigger(d, "mnAbbruch");
    });
    // Cancelling returns false and never puts the dataset into Edit.
    QVERIFY(!dbMemoForm->exec(&DBM->aAdresse, "Notizen", "", false));
    QCOMPARE(DBM->aAdresse.state(), db::DatasetState::Browse);
    QCOMPARE(DBM->aAdresse.fieldByName("Notizen")->asString(), QString("alt"));
}

void TstTdbMemoForm::findWholeWordAndNotFound()
{
    ScriptedPrompter prompts;
    // The two ok answers are for the two "Nicht gefunden!" prompts below.
    prompts.ok().ok();
    // Positions in this text: "Gr" begins at 9 and "gr" at 17. With whole words on, the "Gr" at 0
    // inside "Grüße" is skipped, and the search ignores case.
    QString text = "Grüße an Gr. und gr";
    DialogScript script;
    script.inspect([](QDialog &) {
        TdbMemoForm *f = dbMemoForm;
        // Opening the find dialog enables "find next".
        f->mnSuchenClick();
        QVERIFY(f->mnWeitersuchen->isEnabled());
        f->FindDialog->setFindText("Gr");
        f->FindDialog->cbWord->setChecked(true);
        f->FindDialog->btNext->click();
        QCOMPARE(f->mText->textCursor().selectionStart(), 9); // not inside "Grüße"
        f->mnWeitersuchenClick();
        QCOMPARE(f->mText->textCursor().selectionStart(), 17);
        QVERIFY(!f->findNext(f->FindDialog->find())); // nothing after the last one
        f->FindDialog->rbUp->setChecked(true);
        f->mText->moveCursor(QTextCursor::Start);
        QVERIFY(!f->findNext(f->FindDialog->find())); // backward from the start
        f->FindDialog->close();
    });
    // The result is not checked; only the search and its prompts matter here.
    dbMemoForm->execStr(text, "Suche", false);
    QCOMPARE(prompts.texts(), QStringList({"Nicht gefunden! (Gr)", "Nicht gefunden! (Gr)"}));
    QCOMPARE(prompts.asked()[0].type, DlgType::Error);
}

void TstTdbMemoForm::replaceOneAndAll()
{
    ScriptedPrompter prompts;
    prompts.ok();
    // Matching ignores case, so "Haus", "haus" and "HAUS" are hits, while "Häuser" is not, because
    // "ä" is not "a".
    QString text = "Haus haus HAUS Häuser";
    DialogScript script;
    script.inspect([](QDialog &) {
        TdbMemoForm *f = dbMemoForm;
        f->mnErsetzenClick();
        f->ReplaceDialog->setFindText("haus");
        f->ReplaceDialog->eReplace->setText("Heim");
        f->ReplaceDialog->btReplace->click(); // nothing selected: finds the first
        QCOMPARE(f->mText->textCursor().selectedText(), QString("Haus"));
        f->ReplaceDialog->btReplace->click(); // replaces it, finds the next
        QCOMPARE(f->mText->toPlainText(), QString("Heim haus HAUS Häuser"));
        // Replace-all replaces the two hits that are still left.
        f->ReplaceDialog->btReplaceAll->click();
        QCOMPARE(f->mText->toPlainText(), QString("Heim Heim Heim Häuser"));
        // The single "not found" prompt comes from this click.
        f->ReplaceDialog->btReplace->click(); // nothing left
        f->mText->undo(); // the replace-all is one step
        QCOMPARE(f->mText->toPlainText(), QString("Heim haus HAUS Häuser"));
        f->mText->redo();
        f->ReplaceDialog->close();
        trigger(*f, "mnSchliessen");
    });
    // With the third argument true a changed text is written back into the QString, so text holds
    // the result.
    QVERIFY(dbMemoForm->execStr(text, "Ersetzen", true));
    QCOMPARE(text, QString("Heim Heim Heim Häuser"));
    QCOMPARE(prompts.texts(), QStringList({"Nicht gefunden! (haus)"}));
}

void TstTdbMemoForm::htmlActions()
{
    ScriptedPrompter prompts;
    // The answers in order: ok for the "nothing selected" notice, then the link target and then
    // the picture address.
    prompts.ok().type("https://example.de").type("bild.png");
    QString text = "ein <b>fettes</b> Wort";
    DialogScript script;
    script.inspect([](QDialog &d) {
        TdbMemoForm *f = dbMemoForm;
        // With no selection, acA only prompts and leaves the text unchanged.
        trigger(d, "acA"); // nothing selected
        QCOMPARE(f->mText->toPlainText(), QString("ein <b>fettes</b> Wort"));
        f->mText->selectAll();
        // acX removes the tags inside the selection.
        trigger(d, "acX");
        QCOMPARE(f->mText->toPlainText(), QString("ein fettes Wort"));
        QTextCursor c = f->mText->textCursor();
        // Positions 4 to 10 select "fettes", which acA wraps in a link that opens in a new window.
        c.setPosition(4);
        c.setPosition(10, QTextCursor::KeepAnchor);
        f->mText->setTextCursor(c);
        trigger(d, "acA");
        QCOMPARE(f->mText->toPlainText(),
                 QString("ein <a href=\"https://example.de\" target=\"_blank\">fettes</a> Wort"));
        f->mText->moveCursor(QTextCursor::End);
        // At the end of the text the picture, the line break and an empty h2 element are appended
        // in that order.
        trigger(d, "acImg");
        trigger(d, "acBr");
        trigger(d, "acH2");
        QVERIFY(f->mText->toPlainText().endsWith(" Wort<img src=\"bild.png\" alt=\"\" border=\"0\"><br><h2></h2>"));
        // The first entry of the HTML menu is a caption.
        QCOMPARE(f->tbHtml->menu()->actions().first()->text(), QString("** HTML **"));
        // Cancelling keeps the caller's text, as the final check shows.
        trigger(d, "mnAbbruch");
    });
    dbMemoForm->execStr(text, "Html", true);
    QCOMPARE(prompts.texts(), QStringList({"Nichts markiert!", "Zieladresse?", "Bildadresse eingeben:"}));
    QCOMPARE(text, QString("ein <b>fettes</b> Wort")); // given up
}

void TstTdbMemoForm::fileModeOffersSaving()
{
    const QString file = m_dir.filePath("notiz.txt");
    ScriptedPrompter prompts;
    // "yes" answers the question whether to save, ok the notice that the file was saved.
    prompts.yes().ok();
    DialogScript script;
    script.inspect([&file](QDialog &d) {
        QCOMPARE(d.windowTitle(), "Edit: " + file);
        type(d, "Zeile eins\nZeile zwei äöü");
        trigger(d, "mnSchliessen");
    });
    // In file mode the window title shows the path, and exec returns true once the file has been
    // written.
    QVERIFY(dbMemoForm->exec(file, "", true));
    QCOMPARE(prompts.texts(), QStringList({"Daten noch speichern?", "Datei gespeichert"}));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is read back as UTF-8 and has LF line breaks.
    QCOMPARE(QString::fromUtf8(f.readAll()), QString("Zeile eins\nZeile zwei äöü"));

    // Opened again, the file is loaded; saved while open, the call counts as a change.
    script.inspect([](QDialog &d) {
        QCOMPARE(memo(d)->toPlainText(), QString("Zeile eins\nZeile zwei äöü"));
        memo(d)->appendPlainText("drei");
        // After saving from inside the window only the "saved" notice is queued, and closing asks
        // nothing more.
        trigger(d, "mnSpeichern");
        trigger(d, "mnSchliessen");
    });
    prompts.ok();
    QVERIFY(dbMemoForm->exec(file, "", true));
    QVERIFY(dbMemoForm->Modified);
    QCOMPARE(prompts.texts().last(), QString("Datei gespeichert"));
}

void TstTdbMemoForm::saveFailureTells()
{
    ScriptedPrompter prompts;
    // The chosen path lies in a folder that does not exist, so the write fails; ok answers the
    // error.
    prompts.chooseFile(m_dir.filePath("fehlt/x.txt")).ok();
    QString text = "Text";
    DialogScript script;
    script.inspect([](QDialog &d) {
        type(d, "geändert");
        trigger(d, "mnSpeichernUnter");
        QVERIFY(memo(d)->document()->isModified()); // still unsaved
        trigger(d, "mnAbbruch");
    });
    dbMemoForm->execStr(text, "", true);
    QCOMPARE(prompts.asked().size(), 1);
    QVERIFY(prompts.asked()[0].text.startsWith("Fehler beim Speichern"));
    // The filter alternates descriptions and patterns, all separated by '|'.
    QCOMPARE(prompts.filesAsked()[0].filter, QString("Textdateien, *.txt|*.txt|Alle Dateien, *.*|*.*"));
    QVERIFY(!QFile::exists(m_dir.filePath("fehlt/x.txt")));
}

void TstTdbMemoForm::fileNotSavedComesBack()
{
    // The target folder does not exist, so saving on close fails and the window opens again with
    // the typed text.
    const QString file = m_dir.filePath("fehlt/notiz.txt");
    ScriptedPrompter prompts;
    prompts.yes().ok();
    DialogScript script;
    script.inspect([](QDialog &d) {
        type(d, "nicht verlieren");
        trigger(d, "mnSchliessen");
    });
    QString secondTime;
    script.inspect([&secondTime](QDialog &d) {
        secondTime = memo(d)->toPlainText();
        trigger(d, "mnAbbruch"); // the user gives it up
    });
    dbMemoForm->exec(file, "", true);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(secondTime, QString("nicht verlieren"));
    // Two prompts: the question whether to save, then the error.
    QCOMPARE(prompts.texts().size(), 2);
    QCOMPARE(prompts.texts()[0], QString("Daten noch speichern?"));
    QVERIFY(prompts.texts()[1].startsWith("Fehler beim Speichern"));
    QVERIFY(!QFile::exists(file));
}

void TstTdbMemoForm::droppedFileIsLoaded()
{
    const QString file = m_dir.filePath("gezogen.txt");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file holds one line ending in LF.
    f.write("aus der Datei\n");
    f.close();
    ScriptedPrompter prompts;
    prompts.ok();
    QString text = "vorher";
    DialogScript script;
    script.inspect([&file, this](QDialog &d) {
        const auto drop = [&d](const QString &path) {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(path)});
            // The drop goes where the drag entered, as with a real drag.
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(memo(d)->viewport(), &enter);
            // The viewport must accept the drag with file URLs, or the drop would not reach it.
            QVERIFY(enter.isAccepted());
            QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(memo(d)->viewport(), &event);
        };
        drop(file);
        QCOMPARE(memo(d)->toPlainText(), QString("aus der Datei\n"));
        // Loading a dropped file also makes it the form's current file.
        QCOMPARE(dbMemoForm->currentFile(), file);
        // A missing file leaves the text as it was and shows the single "cannot load" prompt.
        drop(m_dir.filePath("gibtsnicht.txt"));
        QCOMPARE(memo(d)->toPlainText(), QString("aus der Datei\n"));
        trigger(d, "mnSchliessen");
    });
    // The loaded content counts as a change and is written back into text.
    QVERIFY(dbMemoForm->execStr(text, "", true));
    QCOMPARE(text, QString("aus der Datei\n"));
    QCOMPARE(prompts.asked().size(), 1);
    QVERIFY(prompts.asked()[0].text.startsWith("Datei kann nicht geladen werden."));
}

void TstTdbMemoForm::listAndStringCopies()
{
    QStringList list = {"a", "b"};
    DialogScript script;
    script.inspect([](QDialog &d) {
        type(d, "x\ny\nz");
        trigger(d, "mnSchliessen");
    });
    // exec returns true, but with the last argument false the list is not written.
    QVERIFY(dbMemoForm->exec(list, "Liste", false));
    QCOMPARE(list, QStringList({"a", "b"})); // without Resul the list stays
    script.inspect([](QDialog &d) {
        type(d, "x\ny\nz");
        trigger(d, "mnSchliessen");
    });
    QVERIFY(dbMemoForm->exec(list, "Liste", true));
    QCOMPARE(list, QStringList({"x", "y", "z"}));
    script.inspect([](QDialog &d) { trigger(d, "mnSchliessen"); });
    // When the text is left unchanged, exec returns false.
    QVERIFY(!dbMemoForm->exec(list, "Liste", true)); // unchanged
}

void TstTdbMemoForm::printsFileNameAndLines()
{
    // The print goes to a PDF in the temporary directory, so no printer is needed.
    const QString pdf = m_dir.filePath("druck.pdf");
    ScriptedPrompter prompts;
    prompts.ok();
    // The current file name is printed as a header above the text.
    dbMemoForm->setCurrentFile("/tmp/notizen.txt");
    QString text = "erste Zeile\nzweite Zeile";
    DialogScript script;
    // The first inspection is the memo window. Printing opens the print dialog modally, which the
    // second inspection handles before the window closes.
    script.inspect([](QDialog &) {
        trigger(*dbMemoForm, "mnDrucken");
        trigger(*dbMemoForm, "mnSchliessen");
    });
    script.inspect([&pdf](QDialog &d) {
        auto *print = qobject_cast<QPrintDialog *>(&d);
        QVERIFY(print);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        d.done(QDialog::Accepted); // accept() would take the settings from the dialog's fields
    });
    dbMemoForm->execStr(text, "", false);
    QCOMPARE(prompts.texts(), QStringList({"Druck beendet"}));
    QProcess p;
    // An external PDF-to-text tool extracts the text with its layout kept, with up to 30 seconds
    // allowed.
    p.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(p.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    // The expected lines are the file name, a blank line and then the two text lines.
    QCOMPARE(lines.value(0).trimmed(), QString("/tmp/notizen.txt"));
    QCOMPARE(lines.value(1).trimmed(), QString());
    QCOMPARE(lines.value(2).trimmed(), QString("erste Zeile"));
    QCOMPARE(lines.value(3).trimmed(), QString("zweite Zeile"));
}

QTEST_MAIN(TstTdbMemoForm)
#include "tst_tdbmemoform.moc"
