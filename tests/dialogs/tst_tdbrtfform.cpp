// The letterhead editor on a real database file, opened as the company page's "Kopfzeile"
// button opens it: the field holds RTF, an emptied letterhead is stored as null, the record is
// posted; the tool bar's actions, the status texts, the RTF clipboard; saving the current text
// as RTF and telling a failed write; opening and dropping only RTF and plain text; a letterhead
// written by LibreOffice; pictures inserted from PNG, JPEG, BMP and GIF files, stored and read
// back; saving only by "OK" (or "Ja" when closing asks), the field kept otherwise; replacing all
// upwards.
#include "databasefixture.h"
#include "dbact.h"
#include "dialogscript.h"
#include "gifwriter.h"
#include "messages.h"
#include "rtfreader.h"
#include "rtftextedit.h"
#include "scriptedprompter.h"
#include "tdbm.h"
#include "tdbrtfform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QToolButton>

namespace {
// Reads the letterhead straight from the database file, bypassing the dataset.
QString briefkopf(DatabaseFixture &fx) { return fx.fileValue("SELECT Briefkopf FROM Firma").toString(); }

// The letterhead as the reader reads it.
std::unique_ptr<QTextDocument> read(const QString &rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    // The RTF is handed over as Latin-1 bytes and read with Arial 10 as the default font.
    loadRtf(*doc, rtf.toLatin1(), QFont("Arial", 10));
    return doc;
}

// keyClicks types character by character through the editor's key handling, as a user would, so
// the modified status follows.
void typeText(TDBRtfForm &f, const QString &text) { QTest::keyClicks(f.Editor, text); }

// "OK": the text goes into the field and the window closes.
void save(QDialog &d) { d.findChild<QPushButton *>("btOk")->click(); }

void selectAll(TDBRtfForm &f)
{
    // Selects the whole document and makes that the editor's cursor, so the tool buttons act on
    // all of it.
    QTextCursor c(f.Editor->document());
    c.select(QTextCursor::Document);
    f.Editor->setTextCursor(c);
}

QTextCharFormat formatAt(QTextDocument &doc, int pos)
{
    // A cursor's charFormat is that of the character before it, so the cursor is placed at pos + 1
    // to read the character at pos; formatAt(doc, 3) reads the fourth character.
    QTextCursor c(&doc);
    c.setPosition(pos + 1);
    return c.charFormat();
}
} // namespace

class TstTDBRtfForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void kopfzeileStoresRtf();
    void emptiedLetterheadIsNull_data();
    void emptiedLetterheadIsNull();
    void statusAndToolBarFollowTheSelection();
    void attributesCopiedAndPasted();
    void clipboardCarriesRtf();
    void saveAsWritesTheCurrentText();
    void saveAsTellsAFailedWrite();
    void saveAsAsksBeforeOverwriting();
    void openTakesRtfAndTextOnly_data();
    void openTakesRtfAndTextOnly();
    void droppedFileChecked();
    void opensLibreOfficeLetterhead();
    void picturesInserted_data();
    void picturesInserted();
    void pictureRefused_data();
    void pictureRefused();
    void closingAsksBeforeDropping_data();
    void closingAsksBeforeDropping();
    void replaceAllUpwardEnds();

private:
    // Writes bytes into a file in the temporary directory and returns its path. If the write
    // fails, qFatal ends the run.
    QString file(const QString &name, const QByteArray &bytes);
    // What the company page's "Kopfzeile" button does.
    static void editLetterhead()
    {
        // After exec the record is posted whatever way the window was closed, so each test can
        // check the database file.
        dbRtfForm->exec(&DBM->aFirma, "Briefkopf");
        dbAct(&DBM->aFirma, "post", OnErrorRaise);
    }
    std::unique_ptr<DatabaseFixture> m_fx;
    QTemporaryDir m_dir;
};

void TstTDBRtfForm::init()
{
    m_fx = std::make_unique<DatabaseFixture>();
    // Each test gets a new fixture and a new global form whose parent is the fixture's host.
    dbRtfForm = new TDBRtfForm(m_fx->host());
}

void TstTDBRtfForm::cleanup()
{
    // The global pointer is cleared before the fixture is destroyed.
    dbRtfForm = nullptr;
    m_fx.reset();
}

QString TstTDBRtfForm::file(const QString &name, const QByteArray &bytes)
{
    QFile f(m_dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write test file");
    return f.fileName();
}

void TstTDBRtfForm::kopfzeileStoresRtf()
{
    DialogScript script;
    script.inspect([](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        QCOMPARE(d.windowTitle(), "Briefkopf - " + AppTitle());
        // "Save" is hidden when the form edits a field.
        QVERIFY(!d.findChild<QAction *>("mnSpeichern")->isVisible());
        typeText(f, "Kolvane GmbH");
        // With the whole text selected, bold, centre and size 16 all apply to every character.
        selectAll(f);
        f.BoldButton->click();
        f.CenterAlign->click();
        f.FontSize->setValue(16);
        QCOMPARE(f.StatusModified->text(), QString("geändert"));
        save(d);
    });
    editLetterhead();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(DBM->aFirma.state(), db::DatasetState::Browse);
    const QString stored = briefkopf(*m_fx);
    QVERIFY2(stored.startsWith("{\\rtf1"), qPrintable(stored)); // RTF, not Qt's HTML
    auto doc = read(stored);
    QCOMPARE(doc->toPlainText(), QString("Kolvane GmbH"));
    QCOMPARE(formatAt(*doc, 3).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(*doc, 3).fontPointSize(), 16.0);
    // Only the horizontal bits of the alignment are compared.
    QCOMPARE(doc->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Opened again, the editor shows it as stored.
    DialogScript again;
    again.inspect([](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        QCOMPARE(f.Editor->toPlainText(), QString("Kolvane GmbH"));
        QVERIFY(f.BoldButton->isChecked());
        QVERIFY(f.CenterAlign->isChecked());
        QCOMPARE(f.FontSize->value(), 16);
        // Right after opening, the text counts as unchanged.
        QCOMPARE(f.StatusModified->text(), QString());
        save(d);
    });
    editLetterhead();
    // Opening and saving without a change stores exactly the same RTF.
    QCOMPARE(briefkopf(*m_fx), stored);
}

void TstTDBRtfForm::emptiedLetterheadIsNull_data()
{
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QString>("typed"); // replaces the whole text; "-" types nothing
    QTest::addColumn<bool>("null");
    // Blanks only, an emptied text and an untouched empty field all end as null; only a kept text
    // stays as it was.
    QTest::newRow("emptied to blanks") << QVariant("{\\rtf1 Alt}") << "  " << true;
    QTest::newRow("emptied") << QVariant("{\\rtf1 Alt}") << "" << true;
    QTest::newRow("empty field, untouched") << QVariant() << "-" << true;
    QTest::newRow("empty field, blanks typed") << QVariant() << "   " << true;
    QTest::newRow("text kept") << QVariant("{\\rtf1 Alt}") << "-" << false;
}

void TstTDBRtfForm::emptiedLetterheadIsNull()
{
    QFETCH(QVariant, before);
    QFETCH(QString, typed);
    QFETCH(bool, null);
    // The field is given its starting value and posted before the editor opens.
    QVERIFY(dbAct(&DBM->aFirma, "edit", 2));
    DBM->aFirma.fieldByName("Briefkopf")->setValue(before);
    QVERIFY(dbAct(&DBM->aFirma, "post", 2));
    DialogScript script;
    script.inspect([typed](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        if (typed != "-") {
            selectAll(f);
            // After select-all, Delete empties the editor before the new text is typed.
            QTest::keyClick(f.Editor, Qt::Key_Delete);
            typeText(f, typed);
        }
        save(d);
    });
    editLetterhead();
    QCOMPARE(DBM->aFirma.state(), db::DatasetState::Browse); // posted in every case
    QCOMPARE(m_fx->fileValue("SELECT Briefkopf IS NULL FROM Firma").toBool(), null);
    if (!null)
        QCOMPARE(briefkopf(*m_fx), before.toString()); // untouched: stored as it was
}

void TstTDBRtfForm::statusAndToolBarFollowTheSelection()
{
    DialogScript script;
    script.inspect([](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        typeText(f, "eins");
        QTest::keyClick(f.Editor, Qt::Key_Return);
        typeText(f, "zwei");
        QCOMPARE(f.StatusPos->text(), QString(" 2 / 5 "));
        // Copy is enabled only while something is selected.
        QVERIFY(!d.findChild<QAction *>("mnKopieren")->isEnabled());
        QTest::keyClick(f.Editor, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(f.StatusPos->text(), QString(" 2 / 4 "));
        QVERIFY(d.findChild<QAction *>("mnKopieren")->isEnabled());
        // Italic goes onto the selected "i"; right alignment and bullets go onto the second
        // paragraph.
        f.ItalicButton->click();
        f.RightAlign->click();
        f.BulletsButton->click();
        QVERIFY(f.Editor->textCursor().currentList());
        QTest::keyClick(f.Editor, Qt::Key_End); // after the italic "i"
        // The first line has none of these formats, so the buttons clear when the cursor moves up
        // and come back when it moves down.
        QTest::keyClick(f.Editor, Qt::Key_Up);
        QVERIFY(!f.ItalicButton->isChecked());
        QVERIFY(f.LeftAlign->isChecked());
        QVERIFY(!f.BulletsButton->isChecked());
        QTest::keyClick(f.Editor, Qt::Key_Down);
        QVERIFY(f.ItalicButton->isChecked());
        QVERIFY(f.RightAlign->isChecked());
        QVERIFY(f.BulletsButton->isChecked());
        // The ruler follows the paragraph: an item's text stands in from the edge.
        QVERIFY(f.Ruler->FirstInd->x() > 2);
        save(d);
    });
    editLetterhead();
    QCOMPARE(script.pending(), 0);
}

void TstTDBRtfForm::attributesCopiedAndPasted()
{
    DialogScript script;
    script.inspect([](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        // "Vorbild" takes positions 0 to 6 and "Ziel" positions 8 to 11, with the blank at 7.
        typeText(f, "Vorbild Ziel");
        QTextCursor c(f.Editor->document());
        c.setPosition(0);
        c.setPosition(7, QTextCursor::KeepAnchor);
        f.Editor->setTextCursor(c);
        f.BoldButton->click();
        f.FontSize->setValue(20);
        // The format of "Vorbild" is copied and then pasted onto "Ziel".
        f.findChild<QAction *>("mnAttrCopy")->trigger();
        c.setPosition(8);
        c.setPosition(12, QTextCursor::KeepAnchor);
        f.Editor->setTextCursor(c);
        f.findChild<QAction *>("mnAttrPaste")->trigger();
        QVERIFY(f.BoldButton->isChecked());
        QCOMPARE(f.FontSize->value(), 20);
        QCOMPARE(formatAt(*f.Editor->document(), 10).fontPointSize(), 20.0);
        QCOMPARE(formatAt(*f.Editor->document(), 7).fontPointSize() == 20.0, false); // the blank between
        save(d);
    });
    editLetterhead();
}

void TstTDBRtfForm::clipboardCarriesRtf()
{
    DialogScript script;
    script.inspect([](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        typeText(f, "fett normal");
        QTextCursor c(f.Editor->document());
        c.setPosition(0);
        c.setPosition(4, QTextCursor::KeepAnchor);
        f.Editor->setTextCursor(c);
        f.BoldButton->click();
        // Copying puts RTF under every type that rtfMimeTypes lists, plus plain text, and no HTML.
        d.findChild<QAction *>("mnKopieren")->trigger();
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime);
        for (const QString &type : RtfTextEdit::rtfMimeTypes())
            QVERIFY2(isRtf(mime->data(type)), qPrintable(type));
        QCOMPARE(mime->text(), QString("fett"));
        QVERIFY(!mime->hasHtml());
        // RTF from another program is pasted with its formats.
        auto *other = new QMimeData;
        // \fs counts half-points, so \fs30 is 15 pt, the size checked after pasting.
        other->setData("application/rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs30\\i kursiv}");
        other->setText("kursiv");
        QApplication::clipboard()->setMimeData(other);
        c.movePosition(QTextCursor::End);
        f.Editor->setTextCursor(c);
        d.findChild<QAction *>("mnEinfuegen")->trigger();
        // "fett normal" has 11 characters, so the pasted word takes positions 11 to 16 and
        // position 13 lies inside it.
        QCOMPARE(f.Editor->toPlainText(), QString("fett normalkursiv"));
        QVERIFY(formatAt(*f.Editor->document(), 13).fontItalic());
        QCOMPARE(formatAt(*f.Editor->document(), 13).fontPointSize(), 15.0);
        save(d);
    });
    editLetterhead();
    QCOMPARE(script.pending(), 0);
}

void TstTDBRtfForm::saveAsWritesTheCurrentText()
{
    const QString target = m_dir.filePath("brief.rtf");
    ScriptedPrompter prompter;
    prompter.chooseFile(target);
    DialogScript script;
    script.inspect([](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        typeText(f, "noch nicht gebucht"); // the field itself is still empty
        // FileSaveAs writes what the editor holds now, although the field is still empty, and puts
        // the file name into the title.
        QVERIFY(f.FileSaveAs());
        QCOMPARE(d.windowTitle(), "Briefkopf (brief.rtf) - " + AppTitle());
        save(d);
    });
    editLetterhead();
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(isRtf(bytes));
    QCOMPARE(read(QString::fromLatin1(bytes))->toPlainText(), QString("noch nicht gebucht"));
    // Every queued answer was used.
    QCOMPARE(prompter.unexpected(), 0);
}

void TstTDBRtfForm::saveAsTellsAFailedWrite()
{
    ScriptedPrompter prompter;
    // The folder does not exist, so the write fails; ok answers the error.
    prompter.chooseFile(m_dir.filePath("fehlt/brief.rtf")).ok();
    DialogScript script;
    script.inspect([](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        typeText(f, "Text");
        QVERIFY(!f.FileSaveAs());
        QCOMPARE(f.currentFile(), QString("Unbenannt")); // the name is not taken
        save(d);
    });
    editLetterhead();
    QCOMPARE(prompter.asked().size(), 1);
    // The error message begins with the saving error and names the file.
    QVERIFY(prompter.texts().join("|").startsWith("Fehler beim Speichern"));
    QVERIFY(prompter.texts().join("|").contains("brief.rtf"));
    QVERIFY(!QFile::exists(m_dir.filePath("fehlt/brief.rtf")));
}

void TstTDBRtfForm::saveAsAsksBeforeOverwriting()
{
    const QString target = file("alt.rtf", "{\\rtf1 alt}");
    ScriptedPrompter prompter;
    // The first save-as chooses the existing file and answers "no" to overwriting, so it returns
    // false. The second answers "yes" and writes.
    prompter.chooseFile(target).no().chooseFile(target).yes();
    DialogScript script;
    script.inspect([](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        typeText(f, "neu");
        QVERIFY(!f.FileSaveAs());
        QVERIFY(f.FileSaveAs());
        save(d);
    });
    editLetterhead();
    QCOMPARE(prompter.asked().size(), 2);
    // The two overwrite questions are the only prompts counted.
    QVERIFY(prompter.asked()[0].text.startsWith("Ueberschreiben "));
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(read(QString::fromLatin1(saved.readAll()))->toPlainText(), QString("neu"));
}

void TstTDBRtfForm::openTakesRtfAndTextOnly_data()
{
    // The length is given explicitly because the bytes contain zero bytes.
    QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown"); // the editor's text after opening; empty when refused
    QTest::addColumn<QString>("message");
    QTest::newRow("rtf") << "a.rtf" << QByteArray("{\\rtf1\\ansi Briefkopf \\b fett}") << "Briefkopf fett" << "";
    QTest::newRow("plain text") << "a.txt" << QByteArray("Zeile eins\r\nZeile zwei") << "Zeile eins\nZeile zwei" << "";
    // The content is checked, not the extension: picture bytes in a .rtf file are refused.
    QTest::newRow("a picture") << "logo.rtf" << png << "" << "weder RTF noch reiner Text";
    // One byte over 4 * 1024 * 1024 = 4194304 is refused as too large.
    QTest::newRow("too large") << "gross.txt" << QByteArray(4 * 1024 * 1024 + 1, 'x') << "" << "zu groß";
    // An empty name stands for a path to a file that does not exist.
    QTest::newRow("missing") << "" << QByteArray() << "" << "kann nicht gelesen werden";
}

void TstTDBRtfForm::openTakesRtfAndTextOnly()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QVERIFY(dbAct(&DBM->aFirma, "edit", 2));
    DBM->aFirma.fieldByName("Briefkopf")->setValue("{\\rtf1 bisher}");
    QVERIFY(dbAct(&DBM->aFirma, "post", 2));
    const QString path = name.isEmpty() ? m_dir.filePath("gibt-es-nicht.rtf") : file(name, bytes);
    ScriptedPrompter prompter;
    prompter.chooseFile(path);
    // An ok is queued only when a message is expected.
    if (!message.isEmpty())
        prompter.ok();
    DialogScript script;
    script.inspect([shown](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        d.findChild<QAction *>("mnOeffnen")->trigger();
        // A refused file leaves the previous text in the editor.
        QCOMPARE(f.Editor->toPlainText(), shown.isEmpty() ? QString("bisher") : shown);
        save(d);
    });
    editLetterhead();
    QCOMPARE(prompter.unexpected(), 0);
    if (message.isEmpty()) {
        QVERIFY(prompter.asked().isEmpty());
        // The stored letterhead holds what was opened.
        QCOMPARE(read(briefkopf(*m_fx))->toPlainText(), shown);
    } else {
        QCOMPARE(prompter.asked().size(), 1);
        QVERIFY2(prompter.texts().first().contains(message), qPrintable(prompter.texts().first()));
        QCOMPARE(briefkopf(*m_fx), QString("{\\rtf1 bisher}")); // nothing of the file came in
    }
}

void TstTDBRtfForm::droppedFileChecked()
{
    const QString text = file("brief.txt", "Absender");
    // GIF bytes under an .rtf name are refused by their content; the explicit length keeps the
    // zero bytes.
    const QString picture = file("bild.rtf", QByteArray("GIF89a\x01\0\x01\0\0\0\0", 13));
    ScriptedPrompter prompter;
    prompter.ok();
    DialogScript script;
    script.inspect([&](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        // The picture is dropped first and refused with one prompt; the text file dropped after it
        // is loaded.
        for (const QString &path : {picture, text}) {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(path)});
            // The drop goes where the drag entered, as with a real drag.
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
            QApplication::sendEvent(f.Editor->viewport(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
            QApplication::sendEvent(f.Editor->viewport(), &drop);
        }
        QCOMPARE(f.Editor->toPlainText(), QString("Absender"));
        // A dropped file's name goes into the title as an opened one's would.
        QCOMPARE(d.windowTitle(), "Briefkopf (brief.txt) - " + AppTitle());
        save(d);
    });
    editLetterhead();
    QCOMPARE(prompter.asked().size(), 1);
    QVERIFY(prompter.texts().first().contains("weder RTF noch reiner Text"));
    QCOMPARE(read(briefkopf(*m_fx))->toPlainText(), QString("Absender"));
}

void TstTDBRtfForm::opensLibreOfficeLetterhead()
{
    // The letterhead comes from the test's Qt resources and is copied to a real file for loadFile.
    QFile res(":/letterhead/libreoffice-letterhead.rtf");
    QVERIFY(res.open(QIODevice::ReadOnly));
    const QString path = file("libreoffice.rtf", res.readAll());
    DialogScript script;
    script.inspect([&](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        f.loadFile(path);
        QTextDocument &doc = *f.Editor->document();
        const QTextBlock title = doc.firstBlock();
        QCOMPARE(title.text(), QString("Kolvane GmbH"));
        QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const QTextCharFormat t = formatAt(doc, title.position() + 2);
        QCOMPARE(t.fontWeight(), int(QFont::Bold));
        QCOMPARE(t.fontPointSize(), 16.0);
        QCOMPARE(t.foreground().color(), QColor("#1f4e79"));
        // Each flag is set once a fragment or block with that format is found anywhere in the
        // document.
        bool italic = false, underline = false, bullets = false, indented = false, picture = false;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat c = it.fragment().charFormat();
                italic |= it.fragment().text() == "kursiv" && c.fontItalic();
                underline |= it.fragment().text() == "unterstrichen" && c.fontUnderline();
                picture |= c.isImageFormat();
            }
            bullets |= b.text().contains("Erster Punkt") && b.textList();
            indented |= b.text().startsWith("Eingerückter") && b.blockFormat().leftMargin() > 0;
        }
        QVERIFY(italic);
        QVERIFY(underline);
        QVERIFY(bullets);
        QVERIFY(indented);
        QVERIFY(picture);
        // Exactly one object replacement character means exactly one picture.
        QCOMPARE(f.Editor->toPlainText().count(QChar::ObjectReplacementCharacter), 1);
        // To look at the editor with a letterhead: KOLVANE_SHOTS=<folder>
        if (const QString shots = qEnvironmentVariable("KOLVANE_SHOTS"); !shots.isEmpty()) {
            QTextCursor c(&doc);
            c.setPosition(doc.findBlockByNumber(2).position() + 3);
            f.Editor->setTextCursor(c);
            f.grab().save(shots + "/letterhead-editor.png");
        }
        save(d);
    });
    editLetterhead();
    // Stored as our RTF, the picture included.
    const QString stored = briefkopf(*m_fx);
    // The picture is stored as a PNG blip.
    QVERIFY(stored.contains("\\pngblip"));
    QCOMPARE(read(stored)->toPlainText().count(QChar::ObjectReplacementCharacter), 1);
}

namespace {
// A logo of 240 x 96 pixels at 96 dpi: red on the left half, blue on the right.
QByteArray logo(const QByteArray &format)
{
    QImage image(240, 96, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, 120, 96, Qt::red);
    // 3780 dots per metre is about 96 dpi (96 / 0.0254 = 3779.5).
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    if (format == "gif")
        return EncodeGif(image); // Qt reads GIF but does not write it
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// The pictures of a document: each one's size in points and its image.
QList<QPair<QSizeF, QImage>> pictures(QTextDocument &doc)
{
    QList<QPair<QSizeF, QImage>> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat c = it.fragment().charFormat(); c.isImageFormat()) {
                const QTextImageFormat f = c.toImageFormat();
                // A picture resource may hold a QImage or encoded bytes, and both are turned into
                // an image.
                const QVariant r = doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
                QImage image = r.typeId() == QMetaType::QImage ? r.value<QImage>() : QImage::fromData(r.toByteArray());
                // The image format's size is in layout units; dividing by rtfLayoutUnitsPerPoint
                // gives points.
                found.append({QSizeF(f.width(), f.height()) / rtfLayoutUnitsPerPoint(), image});
            }
    return found;
}
} // namespace

void TstTDBRtfForm::picturesInserted_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << QByteArray("png") << "logo.png";
    QTest::newRow("jpeg") << QByteArray("jpeg") << "logo.jpg";
    QTest::newRow("bmp") << QByteArray("bmp") << "logo.bmp";
    QTest::newRow("gif") << QByteArray("gif") << "logo.gif";
    QTest::newRow("png named .bmp") << QByteArray("png") << "logo.bmp"; // known by its content
}

// "Bild einfügen..." puts the picture at the cursor at its size; saved, the letterhead's RTF holds
// it, and read back (as the invoice print reads it) it is there at that size with its colours.
void TstTDBRtfForm::picturesInserted()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, name);
    const QString path = file(name, logo(format));
    ScriptedPrompter prompter;
    prompter.chooseFile(path);
    DialogScript script;
    script.inspect([](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        typeText(f, "Kolvane GmbH ");
        d.findChild<QAction *>("mnBild")->trigger();
        typeText(f, " Musterweg 1");
        // The picture takes one object replacement character at the cursor, between the two typed
        // texts.
        QCOMPARE(f.Editor->toPlainText(), QString("Kolvane GmbH ") + QChar::ObjectReplacementCharacter + " Musterweg 1");
        QCOMPARE(pictures(*f.Editor->document()).size(), 1);
        QCOMPARE(f.StatusModified->text(), QString("geändert"));
        save(d);
    });
    editLetterhead();
    QCOMPARE(prompter.unexpected(), 0);
    // No prompt was shown.
    QCOMPARE(prompter.asked().size(), 0);
    const QString stored = briefkopf(*m_fx);
    // A JPEG stays JPEG (a photograph would grow as PNG); the others become PNG.
    QVERIFY2(stored.contains(format == "jpeg" ? "\\jpegblip" : "\\pngblip"), qPrintable(stored.left(300)));
    auto doc = read(stored);
    QCOMPARE(doc->toPlainText(), QString("Kolvane GmbH ") + QChar::ObjectReplacementCharacter + " Musterweg 1");
    const auto found = pictures(*doc);
    QCOMPARE(found.size(), 1);
    // 240 pixels at 96 dpi are 2.5 inches, which is 180 points; 96 pixels are 1 inch, which is 72
    // points.
    QCOMPARE(found[0].first.toSize(), QSize(180, 72)); // 240 x 96 pixels at 96 dpi
    const QImage image = found[0].second;
    QCOMPARE(image.size(), QSize(240, 96));
    // The pixels are sampled in the middle of each half, and the thresholds leave room for JPEG's
    // losses.
    const QColor left = image.pixelColor(30, 48), right = image.pixelColor(210, 48);
    QVERIFY2(left.red() > 200 && left.blue() < 60 && right.blue() > 200 && right.red() < 60,
             qPrintable(left.name() + " " + right.name()));
}

void TstTDBRtfForm::pictureRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Text under a .png name and an SVG are both refused as an unsupported format.
    QTest::newRow("text named .png") << "logo.png" << QByteArray("kein Bild") << "kein Bild im Format PNG, JPEG, BMP oder GIF";
    QTest::newRow("svg") << "logo.svg"
                         << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>")
                         << "kein Bild im Format PNG, JPEG, BMP oder GIF";
    // The first 60 bytes of a real PNG form a truncated file that cannot be read.
    QTest::newRow("broken png") << "logo.png" << logo("png").left(60) << "kann nicht gelesen werden";
    // "BM" followed by 5 MiB of zero bytes exceeds the size limit.
    QTest::newRow("too large") << "logo.bmp" << QByteArray("BM") + QByteArray(5 * 1024 * 1024, '\0') << "zu groß";
    QTest::newRow("missing") << "" << QByteArray() << "kann nicht gelesen werden";
}

// Refused with a message; the text and the field stay as they were.
void TstTDBRtfForm::pictureRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // An empty name stands for a missing file.
    const QString path = name.isEmpty() ? m_dir.filePath("fehlt.png") : file(name, bytes);
    ScriptedPrompter prompter;
    prompter.chooseFile(path).ok();
    DialogScript script;
    script.inspect([](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        d.findChild<QAction *>("mnBild")->trigger();
        QCOMPARE(f.Editor->toPlainText(), QString());
        // The refused picture leaves the text counted as unchanged.
        QVERIFY(!f.changedSinceOpened());
        d.findChild<QPushButton *>("btCancel")->click();
    });
    editLetterhead();
    QCOMPARE(prompter.asked().size(), 1);
    QVERIFY2(prompter.texts().first().contains(message), qPrintable(prompter.texts().first()));
    // The field was never set in this test and is still null after the post.
    QVERIFY(m_fx->fileValue("SELECT Briefkopf IS NULL FROM Firma").toBool());
    QCOMPARE(DBM->aFirma.state(), db::DatasetState::Browse);
}

void TstTDBRtfForm::closingAsksBeforeDropping_data()
{
    QTest::addColumn<QString>("how");    // how the window is closed
    QTest::addColumn<QString>("answer"); // to "Änderungen am Briefkopf übernehmen?"; empty: not asked
    QTest::addColumn<QString>("stored"); // the letterhead's text afterwards
    // "Abbrechen" drops the text without asking; "Beenden" and Escape ask, and only "Ja" stores
    // the text.
    QTest::newRow("Abbrechen") << "btCancel" << "" << "bisher";
    QTest::newRow("Beenden, Nein") << "mnBeenden" << "no" << "bisher";
    QTest::newRow("Beenden, Ja") << "mnBeenden" << "yes" << "bisherneu ";
    QTest::newRow("Escape, Nein") << "escape" << "no" << "bisher";
    QTest::newRow("Escape, Abbrechen, then OK") << "escape" << "cancel" << "bisherneu ";
}

void TstTDBRtfForm::closingAsksBeforeDropping()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QFETCH(QString, stored);
    QVERIFY(dbAct(&DBM->aFirma, "edit", 2));
    DBM->aFirma.fieldByName("Briefkopf")->setValue("{\\rtf1 bisher}");
    QVERIFY(dbAct(&DBM->aFirma, "post", 2));
    ScriptedPrompter prompter;
    // At most one answer is queued, matching the single question.
    if (answer == "yes")
        prompter.yes();
    else if (answer == "no")
        prompter.no();
    else if (answer == "cancel")
        prompter.cancel();
    DialogScript script;
    script.inspect([how, answer](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        typeText(f, "neu ");
        // Escape, the "Beenden" action and the "Abbrechen" button are the three ways of closing.
        if (how == "escape")
            QTest::keyClick(f.Editor, Qt::Key_Escape);
        else if (how == "mnBeenden")
            d.findChild<QAction *>(how)->trigger();
        else
            d.findChild<QPushButton *>(how)->click();
        QCOMPARE(d.isVisible(), answer == "cancel"); // a cancelled question keeps the window open
        if (d.isVisible())
            save(d);
    });
    editLetterhead();
    QCOMPARE(prompter.unexpected(), 0);
    // "Abbrechen" asks nothing; every other way of closing asks exactly once.
    QCOMPARE(prompter.asked().size(), answer.isEmpty() ? 0 : 1);
    if (!answer.isEmpty())
        QCOMPARE(prompter.asked().first().text, QString("Änderungen am Briefkopf übernehmen?"));
    QCOMPARE(DBM->aFirma.state(), db::DatasetState::Browse);
    // "bisherneu " shows the typed text going in after the stored one.
    QCOMPARE(read(briefkopf(*m_fx))->toPlainText(), stored);
}

// The new text holds the one searched for: every search starts beside the text just put in,
// never inside it, so replacing all upwards comes to an end.
void TstTDBRtfForm::replaceAllUpwardEnds()
{
    DialogScript script;
    QString replaced;
    script.inspect([&replaced](QDialog &d) {
        auto &f = static_cast<TDBRtfForm &>(d);
        selectAll(f);
        typeText(f, "a b a");
        // Each "a" in "a b a" becomes "aa", searching upward from the end.
        f.ReplaceDialog->setFindText("a");
        f.ReplaceDialog->eReplace->setText("aa");
        f.ReplaceDialog->rbUp->setChecked(true);
        f.ReplaceDialog->btReplaceAll->click();
        replaced = f.Editor->toPlainText();
        d.findChild<QPushButton *>("btCancel")->click();
    });
    editLetterhead();
    QCOMPARE(script.pending(), 0);
    // Both hits were replaced once each, and the loop came to an end.
    QCOMPARE(replaced, QString("aa b aa"));
}

QTEST_MAIN(TstTDBRtfForm)
#include "tst_tdbrtfform.moc"
