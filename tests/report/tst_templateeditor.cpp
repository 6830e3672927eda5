// The template editor on real files in the report folder: the fault of a text with its line
// and column, the preview of the edited text through the invoice print, saving through a
// temporary file (and a save the system refuses), the question on closing, the preview
// window's edit button, and the built-in templates.
#include "invoicefixture.h"
#include "linenumberedit.h"
#include "nofilegrowth.h"
#include "preparedpage.h"
#include "templateeditor.h"
#include "templatetext.h"
#include "templatexml.h"
#include "tfprwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <optional>
#include <unistd.h>

using namespace report;

namespace {

// Seven lines; line 5 holds the one text.
const QByteArray kProbe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<report name=\"Probe\">\n"
                          "  <page width=\"210\" height=\"297\"/>\n"
                          "  <pageHeader height=\"20\">\n"
                          "    <text x=\"0\" y=\"0\" w=\"80\" h=\"6\">Kopf [Page#]</text>\n"
                          "  </pageHeader>\n"
                          "</report>\n";

// Makes the writes into a folder fail for real while it lives: the folder becomes read-only
// and, since root writes into read-only folders anyway, no file may grow.
class BlockedFolder {
public:
    BlockedFolder(const QString &folder, bool readOnly) : m_folder(folder)
    {
        if (readOnly)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (!readOnly || QFileInfo(folder).isWritable() || geteuid() == 0)
            m_noGrowth.emplace();
    }
    ~BlockedFolder()
    {
        m_noGrowth.reset();
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString m_folder;
    std::optional<NoFileGrowth> m_noGrowth;
};

// Whether a text of the prepared pages contains the words.
bool pagesContain(const PreparedReport &pages, const QString &words)
{
    for (const PreparedPage &page : pages.pages)
        for (const PageItem &item : page.items)
            if (const auto *t = std::get_if<TextItem>(&item); t && t->text.contains(words))
                return true;
    return false;
}

// Replaces the editor's whole text as typing would (the document counts as changed).
void typeText(TemplateEditor &editor, const QString &text)
{
    editor.eText->selectAll();
    editor.eText->insertPlainText(text);
}

void shot(QWidget *window, const QString &name)
{
    if (const QString shots = qEnvironmentVariable("KOLVANE_SHOTS"); !shots.isEmpty()) {
        QCoreApplication::processEvents();
        window->grab().save(shots + "/templateeditor-" + name + ".png");
    }
}

QList<TemplateEditor *> openEditors()
{
    QList<TemplateEditor *> editors;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<TemplateEditor *>(w); e && e->isVisible())
            editors << e;
    return editors;
}

} // namespace

class TstTemplateEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void faultWithLineAndColumn_data();
    void faultWithLineAndColumn();
    void previewShowsTheEditedText();
    void previewRefusesAFaultyText();
    void saveWritesTheFile();
    void savingAFaultyText_data();
    void savingAFaultyText();
    void saveThatCannotBeWritten_data();
    void saveThatCannotBeWritten();
    void closeWithUnsavedChanges_data();
    void closeWithUnsavedChanges();
    void previewEditButtonOpensTheEditor();
    void builtInTemplates();
    void defaultTemplateNotWritable();
    void untouchedCharactersKept();
    void encodings_data();
    void encodings();
    void templateInLatin1();

private:
    // The delivered invoice layout with "Seite:" replaced, as the file Auftrag1.fr3 of the
    // report folder; returns its path.
    QString writeLayout(const QByteArray &pageText = "Seite:");
    TemplateEditor *edit(const QString &name);
    std::unique_ptr<InvoiceFixture> m_f;
};

void TstTemplateEditor::init()
{
    m_f = std::make_unique<InvoiceFixture>();
    FPr = m_f->runner.get();
    fRep = m_f->rep.get();
    m_f->addInvoice(2017, "Meier");
    m_f->addPosition(2, 15.5);
    m_f->dbm->VarForm.ReportIndex = 1;
}

void TstTemplateEditor::cleanup()
{
    for (TemplateEditor *e : openEditors())
        delete e;
    FPr = nullptr;
    fRep = nullptr;
    const int unexpected = m_f->script->unexpected();
    const int unanswered = m_f->script->unanswered();
    m_f.reset();
    QCOMPARE(unexpected, 0);
    QCOMPARE(unanswered, 0);
}

QString TstTemplateEditor::writeLayout(const QByteArray &pageText)
{
    QDir().mkpath(m_f->runner->ReportPath);
    const QString path = m_f->runner->ReportPath + "Auftrag1.fr3";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(TFPr::resourceTemplate("Auftrag1.fr3").replace("Seite:", pageText));
    return path;
}

TemplateEditor *TstTemplateEditor::edit(const QString &name)
{
    TemplateEditor *editor = EditReport(name);
    if (editor)
        editor->resize(900, 560);
    return editor;
}

void TstTemplateEditor::faultWithLineAndColumn_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("at"); // the column is where this stands on the line
    QTest::addColumn<QString>("words");
    // An attribute's or an expression's fault is told at the end of its element's start tag.
    QTest::newRow("unknown attribute") << QByteArray("h=\"6\">") << QByteArray("hieght=\"6\">") << 5
                                       << QByteArray(">Kopf") << QString("kennt das Attribut \"hieght\" nicht");
    QTest::newRow("expression") << QByteArray("[Page#]") << QByteArray("[Page# +]") << 5 << QByteArray(">Kopf")
                                << QString("Kopf [Page# +]");
    QTest::newRow("misspelt field") << QByteArray("[Page#]") << QByteArray("[DBPos.\"Totl\"]") << 5 << QByteArray(">Kopf")
                                    << QString("die Datenquelle \"DBPos\" hat kein Feld \"Totl\"");
    QTest::newRow("wrong end tag") << QByteArray("</pageHeader>") << QByteArray("</pageHeadr>") << 6
                                   << QByteArray(">\n</report>") << QString("kein gültiges XML");
    QTest::newRow("cut short") << QByteArray("  </pageHeader>\n</report>\n") << QByteArray() << 6
                               << QByteArray() << QString("endet vorzeitig");
}

void TstTemplateEditor::faultWithLineAndColumn()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(int, line);
    QFETCH(QByteArray, at);
    QFETCH(QString, words);
    QByteArray broken = kProbe;
    broken.replace(from, to);
    const QList<QByteArray> lines = broken.split('\n');
    const int column = at.isEmpty() ? 1 : int(lines[line - 1].indexOf(at.split('\n').first())) + 1;
    QVERIFY(column > 0);

    m_f->box->writeFile("Documents/Kolvane/report/Probe.fr3", kProbe);
    TemplateEditor *editor = edit("Probe");
    QVERIFY(editor);
    QVERIFY(editor->checkText());
    QVERIFY(!editor->lError->isVisibleTo(editor));
    typeText(*editor, QString::fromUtf8(broken));
    QVERIFY(!editor->checkText());
    const QString place = QString("(Zeile %1, Spalte %2)").arg(line).arg(column);
    QVERIFY2(editor->lError->text().contains(place) && editor->lError->text().contains(words),
             qPrintable(editor->lError->text() + " / " + place));
    QVERIFY(editor->lError->isVisibleTo(editor));
    QCOMPARE(editor->eText->markedLine(), line);
    QTest::mouseClick(editor->btError, Qt::LeftButton);
    QCOMPARE(editor->eText->cursorLine(), line);
    QCOMPARE(editor->eText->cursorColumn(), column);
    QCOMPARE(editor->lPosition->text(), QString("Zeile %1, Spalte %2").arg(line).arg(column));
    if (QByteArray(QTest::currentDataTag()) == "unknown attribute")
        shot(editor, "fault");

    typeText(*editor, QString::fromUtf8(kProbe)); // mended: the mark goes
    QVERIFY(editor->checkText());
    QVERIFY(!editor->lError->isVisibleTo(editor));
    QCOMPARE(editor->eText->markedLine(), 0);
    // The text is read again by itself after a pause in typing.
    typeText(*editor, QString::fromUtf8(broken));
    QTRY_COMPARE(editor->eText->markedLine(), line);
}

void TstTemplateEditor::previewShowsTheEditedText()
{
    const QString file = writeLayout();
    const QByteArray saved = m_f->box->readFile("Documents/Kolvane/report/Auftrag1.fr3");
    TemplateEditor *editor = edit("Auftrag1");
    QVERIFY(editor);
    QCOMPARE(editor->fileName(), file);
    QVERIFY(!editor->isReadOnly());
    typeText(*editor, editor->eText->toPlainText().replace("Seite: [Page#]", "Entwurf Blatt [Page#]"));

    QVERIFY(editor->btPreviewClick());
    TFPrWindow *w = m_f->runner->window();
    QVERIFY(w && w->isVisible());
    QVERIFY(pagesContain(*w->pages(), "Entwurf Blatt 1"));
    QVERIFY(pagesContain(*w->pages(), "Nr. 2017")); // the current invoice, through the invoice print
    QCOMPARE(w->statusText->text(), QString("Auftrag1 (Editor)"));
    QCOMPARE(m_f->box->readFile("Documents/Kolvane/report/Auftrag1.fr3"), saved); // not written
    QVERIFY(editor->isModified());

    // The invoice print itself still reads the file.
    QVERIFY(m_f->rep->Pr("v"));
    QVERIFY(!pagesContain(*w->pages(), "Entwurf"));
    QVERIFY(pagesContain(*w->pages(), "Seite: 1"));
    QCOMPARE(w->statusText->text(), QString("Auftrag1(f)"));
}

void TstTemplateEditor::previewRefusesAFaultyText()
{
    writeLayout();
    TemplateEditor *editor = edit("Auftrag1");
    QVERIFY(editor);
    typeText(*editor, editor->eText->toPlainText().replace("<pageFooter", "<pageFooter hoehe=\"3\""));
    m_f->script->ok();
    QVERIFY(!editor->btPreviewClick());
    QVERIFY(m_f->script->texts().last().startsWith("Die Vorlage ist fehlerhaft (Zeile"));
    QVERIFY(!m_f->runner->window()); // nothing run
    QCOMPARE(editor->eText->cursorLine(), editor->errorLine());
}

void TstTemplateEditor::saveWritesTheFile()
{
    const QString file = writeLayout();
    TemplateEditor *editor = edit("Auftrag1");
    QVERIFY(editor);
    QVERIFY(m_f->rep->Pr("v")); // the runner has the file loaded
    const QString text = editor->eText->toPlainText().replace("Seite: [Page#]", "Blatt Nr. [Page#]");
    typeText(*editor, text);
    QVERIFY(editor->isWindowModified());
    QVERIFY(editor->btSaveClick());
    QCOMPARE(m_f->box->readFile("Documents/Kolvane/report/Auftrag1.fr3"), text.toUtf8());
    QCOMPARE(QDir(m_f->runner->ReportPath).entryList(QDir::Files | QDir::Hidden), QStringList{"Auftrag1.fr3"});
    QVERIFY(!editor->isModified());
    QVERIFY(!editor->isWindowModified());
    // The next print reads the file saved, although the same layout ran before.
    QVERIFY(m_f->rep->Pr("v"));
    QVERIFY(pagesContain(*m_f->runner->window()->pages(), "Blatt Nr. 1"));
    QVERIFY(editor->close()); // nothing left to ask
}

void TstTemplateEditor::savingAFaultyText_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("saved anyway") << true;
    QTest::newRow("not saved") << false;
}

void TstTemplateEditor::savingAFaultyText()
{
    QFETCH(bool, confirm);
    writeLayout();
    const QByteArray before = m_f->box->readFile("Documents/Kolvane/report/Auftrag1.fr3");
    TemplateEditor *editor = edit("Auftrag1");
    QVERIFY(editor);
    const QString broken = editor->eText->toPlainText().replace("</pageFooter>", "</pageFoter>");
    typeText(*editor, broken);
    confirm ? m_f->script->yes() : m_f->script->no();
    QCOMPARE(editor->btSaveClick(), confirm);
    const QString question = m_f->script->texts().last();
    QVERIFY2(question.startsWith("Die Vorlage ist fehlerhaft (Zeile") && question.endsWith("Trotzdem speichern?"),
             qPrintable(question));
    QCOMPARE(m_f->box->readFile("Documents/Kolvane/report/Auftrag1.fr3"), confirm ? broken.toUtf8() : before);
    QCOMPARE(editor->isModified(), !confirm);
    QCOMPARE(editor->eText->cursorLine(), editor->errorLine()); // the fault is shown
}

void TstTemplateEditor::saveThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("no room for the file") << false;
}

void TstTemplateEditor::saveThatCannotBeWritten()
{
    QFETCH(bool, readOnlyFolder);
    const QString file = writeLayout();
    const QByteArray before = m_f->box->readFile("Documents/Kolvane/report/Auftrag1.fr3");
    TemplateEditor *editor = edit("Auftrag1");
    QVERIFY(editor);
    typeText(*editor, editor->eText->toPlainText().replace("Seite:", "Blatt:"));
    m_f->script->ok();
    {
        BlockedFolder blocked(m_f->runner->ReportPath, readOnlyFolder);
        QVERIFY(!editor->btSaveClick());
    }
    const QString message = m_f->script->texts().last();
    QVERIFY2(message.startsWith("Die Vorlage wurde nicht gespeichert; die Datei bleibt, wie sie war.\n") &&
                 message.contains(QDir::toNativeSeparators(file)),
             qPrintable(message));
    QCOMPARE(m_f->box->readFile("Documents/Kolvane/report/Auftrag1.fr3"), before);
    QCOMPARE(QDir(m_f->runner->ReportPath).entryList(QDir::Files | QDir::Hidden), QStringList{"Auftrag1.fr3"});
    QVERIFY(editor->isModified()); // the edited text is still there to be saved
    QVERIFY(editor->eText->toPlainText().contains("Blatt:"));
}

void TstTemplateEditor::closeWithUnsavedChanges_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("yes") << "yes" << true << true;
    QTest::newRow("no") << "no" << true << false;
    QTest::newRow("cancel") << "cancel" << false << false;
    QTest::newRow("unchanged") << "" << true << false;
}

void TstTemplateEditor::closeWithUnsavedChanges()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    const QString file = writeLayout();
    const QByteArray before = m_f->box->readFile("Documents/Kolvane/report/Auftrag1.fr3");
    QPointer<TemplateEditor> editor = edit("Auftrag1");
    QVERIFY(editor);
    const QString text = editor->eText->toPlainText().replace("Seite:", "Blatt:");
    if (!answer.isEmpty()) {
        typeText(*editor, text);
        answer == "yes" ? m_f->script->yes() : answer == "no" ? m_f->script->no() : m_f->script->cancel();
    }
    const qsizetype asked = m_f->script->asked().size();
    QCOMPARE(editor->close(), closed);
    if (!answer.isEmpty()) {
        QCOMPARE(m_f->script->asked().size(), asked + 1);
        const BoxRequest &q = m_f->script->asked().last();
        QCOMPARE(q.text, "Änderungen speichern?\n" + QDir::toNativeSeparators(file));
        QCOMPARE(q.caption, QString("Vorlage bearbeiten - Auftrag1.fr3"));
        QCOMPARE(q.buttons, mbYes | mbNo | mbCancel);
    } else {
        QCOMPARE(m_f->script->asked().size(), asked);
    }
    QCOMPARE(m_f->box->readFile("Documents/Kolvane/report/Auftrag1.fr3"), written ? text.toUtf8() : before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(editor.isNull(), closed);
    if (!closed)
        QVERIFY(editor->isVisible() && editor->isModified());
}

void TstTemplateEditor::previewEditButtonOpensTheEditor()
{
    // A built-in layout has no file to edit: no button.
    QVERIFY(m_f->rep->Pr("v"));
    TFPrWindow *w = m_f->runner->window();
    QCOMPARE(w->statusText->text(), QString("Auftrag1(r)"));
    QVERIFY(!w->btEdit->isVisibleTo(w));

    const QString file = writeLayout();
    m_f->runner->forgetLoaded(); // as the editor does when it writes a file
    QVERIFY(m_f->rep->Pr("v"));
    QCOMPARE(w->statusText->text(), QString("Auftrag1(f)"));
    QVERIFY(w->btEdit->isVisibleTo(w));
    QVERIFY(w->btEdit->isEnabled());
    QVERIFY(w->btEdit->toolTip().endsWith(file));
    QVERIFY(openEditors().isEmpty());
    w->showNormal();
    w->resize(1000, 500);
    shot(w, "preview-edit-button");
    QTest::mouseClick(w->btEdit, Qt::LeftButton);
    QCOMPARE(openEditors().size(), 1);
    TemplateEditor *editor = openEditors().first();
    QCOMPARE(editor->fileName(), file);
    QCOMPARE(editor->parentWidget(), w);
    QCOMPARE(editor->eText->toPlainText().toUtf8(), m_f->box->readFile("Documents/Kolvane/report/Auftrag1.fr3"));
    // Its preview shows in the same window, and its edit button opens the same editor again.
    typeText(*editor, editor->eText->toPlainText().replace("Seite:", "Probe:"));
    QVERIFY(editor->btPreviewClick());
    QVERIFY(pagesContain(*w->pages(), "Probe: 1"));
    QVERIFY(w->btEdit->isVisibleTo(w));
    QTest::mouseClick(w->btEdit, Qt::LeftButton);
    QCOMPARE(openEditors(), QList<TemplateEditor *>{editor});
    QVERIFY(editor->eText->toPlainText().contains("Probe:")); // the edited text is kept
}

void TstTemplateEditor::builtInTemplates()
{
    // The default invoice is written out to the report folder and edited there.
    const QString file = m_f->runner->ReportPath + "Auftrag1.fr3";
    QVERIFY(!QFile::exists(file));
    TemplateEditor *editor = edit("Auftrag1");
    QVERIFY(editor);
    QCOMPARE(editor->fileName(), file);
    QCOMPARE(m_f->box->readFile("Documents/Kolvane/report/Auftrag1.fr3"), TFPr::resourceTemplate("Auftrag1.fr3"));
    QVERIFY(!editor->isReadOnly());
    QVERIFY(editor->btSave->isEnabled());

    // The integrated layout is never written out: it is shown read-only, and its preview runs.
    TemplateEditor *intern = edit("AuftragIntern");
    QVERIFY(intern);
    QVERIFY(intern->isReadOnly());
    QVERIFY(intern->eText->isReadOnly());
    QVERIFY(!intern->btSave->isEnabled());
    QVERIFY(intern->windowTitle().contains("schreibgeschützt"));
    QVERIFY(!QFile::exists(m_f->runner->ReportPath + "AuftragIntern.fr3"));
    QCOMPARE(intern->eText->toPlainText().toUtf8(), TFPr::resourceTemplate("AuftragIntern.fr3"));
    QVERIFY(intern->btPreviewClick());
    QVERIFY(!m_f->runner->window()->btEdit->isVisibleTo(m_f->runner->window()));
    QVERIFY(intern->close());

    // A name found nowhere is told.
    m_f->script->ok();
    QVERIFY(!EditReport("Fehlt"));
    QCOMPARE(m_f->script->texts().last(), QString("Report nicht gefunden!\nFehlt"));
}

// The default invoice cannot be written out (a full disk): the user is told, and the built-in
// copy opens to be looked at.
void TstTemplateEditor::defaultTemplateNotWritable()
{
    QDir().mkpath(m_f->runner->ReportPath);
    m_f->script->ok();
    TemplateEditor *editor = nullptr;
    {
        BlockedFolder blocked(m_f->runner->ReportPath, false);
        editor = edit("Auftrag1");
    }
    QVERIFY(editor);
    QVERIFY(editor->isReadOnly());
    const QString message = m_f->script->texts().last();
    QVERIFY2(message.startsWith("Die Vorlage konnte nicht in den Report-Ordner geschrieben werden; sie wird nur zum "
                                "Ansehen geöffnet.\n"),
             qPrintable(message));
    QVERIFY(!QFile::exists(m_f->runner->ReportPath + "Auftrag1.fr3"));
}

// Characters the user did not touch are saved as they were: a non-breaking space stays one.
void TstTemplateEditor::untouchedCharactersKept()
{
    writeLayout("Seite:\xC2\xA0");
    TemplateEditor *editor = edit("Auftrag1");
    QVERIFY(editor);
    editor->eText->moveCursor(QTextCursor::End);
    editor->eText->insertPlainText("<!-- Faktura -->\n");
    QVERIFY(editor->btSaveClick());
    const QByteArray saved = m_f->box->readFile("Documents/Kolvane/report/Auftrag1.fr3");
    QVERIFY(saved.contains("Seite:\xC2\xA0 [Page#]"));
    QVERIFY(saved.endsWith("<!-- Faktura -->\n"));
}

// The file's bytes as the editor shows them, and the text saved unchanged gives the same bytes
// (a UTF-8 byte-order mark aside, which is dropped).
void TstTemplateEditor::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved");
    const QString utf8 = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report name=\"Größe\"/>\n");
    QTest::newRow("UTF-8") << utf8.toUtf8() << utf8 << utf8.toUtf8();
    QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + utf8.toUtf8() << utf8 << utf8.toUtf8();
    const QString none = QString::fromUtf8("<report name=\"Größe\"/>");
    QTest::newRow("no declaration") << none.toUtf8() << none << none.toUtf8();
    QString latin1 = utf8;
    latin1.replace("UTF-8", "ISO-8859-1");
    QTest::newRow("ISO-8859-1") << latin1.toLatin1() << latin1 << latin1.toLatin1();
    QString lower = latin1;
    lower.replace("ISO-8859-1", "latin1").replace('"', '\'');
    QTest::newRow("latin1, single quotes") << lower.toLatin1() << lower << lower.toLatin1();
    QString wide = utf8;
    wide.replace("UTF-8", "UTF-16");
    QByteArray utf16("\xFF\xFE");
    for (QChar c : wide)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    QTest::newRow("UTF-16 with a byte-order mark") << utf16 << wide << utf16;
    // Code pages the loader reads too, with the euro sign where each has it.
    const QString euro = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"%1\"?>\n<report name=\"Größe €\"/>\n");
    QTest::newRow("windows-1252") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<report name=\"Gr\xF6\xDF" "e \x80\"/>\n")
                                  << euro.arg("windows-1252")
                                  << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<report name=\"Gr\xF6\xDF" "e \x80\"/>\n");
    QTest::newRow("ISO-8859-15") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<report name=\"Gr\xF6\xDF" "e \xA4\"/>\n")
                                 << euro.arg("ISO-8859-15")
                                 << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<report name=\"Gr\xF6\xDF" "e \xA4\"/>\n");
    // Western bytes that claim to be UTF-8 are shown as what they are and saved as UTF-8.
    QTest::newRow("Western bytes declared UTF-8") << utf8.toLatin1() << utf8 << utf8.toUtf8();
}

void TstTemplateEditor::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    QCOMPARE(templateTextOf(bytes), text);
    const TemplateBytes written = templateBytesOf(text);
    QVERIFY(written.fault.isEmpty());
    QCOMPARE(written.bytes, saved);
    // The template loader reads the saved bytes as the editor showed them.
    if (text.contains("<report")) {
        const ReportTemplate loaded = loadTemplate(written.bytes);
        static const QRegularExpression name(R"(<report name=["']([^"']*))");
        QCOMPARE(loaded.name, name.match(text).captured(1));
    }
}

// A template in ISO-8859-1 shows its umlauts, is saved in ISO-8859-1 and prints them; a
// character that encoding cannot hold is shown where it stands and refused, and the file stays.
void TstTemplateEditor::templateInLatin1()
{
    QDir().mkpath(m_f->runner->ReportPath);
    const QString original = QString::fromUtf8(TFPr::resourceTemplate("Auftrag1.fr3"))
                                 .replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"")
                                 .replace("Seite: [Page#]", "Stück [Page#]");
    const QString file = "Documents/Kolvane/report/Auftrag1.fr3";
    m_f->box->writeFile(file, original.toLatin1());
    TemplateEditor *editor = edit("Auftrag1");
    QVERIFY(editor);
    QVERIFY(editor->eText->toPlainText().contains(QString::fromUtf8("Stück [Page#]")));
    QVERIFY(editor->checkText());
    QString edited = editor->eText->toPlainText().replace(QString::fromUtf8("Stück [Page#]"), QString::fromUtf8("Blatt [Page#] Maß"));
    typeText(*editor, edited);
    QVERIFY(editor->btSaveClick());
    QCOMPARE(m_f->box->readFile(file), edited.toLatin1());
    QVERIFY(m_f->rep->Pr("v"));
    QVERIFY(pagesContain(*m_f->runner->window()->pages(), QString::fromUtf8("Blatt 1 Maß")));

    typeText(*editor, QString(edited).replace(QString::fromUtf8("Maß"), QString::fromUtf8("in €")));
    QVERIFY(!editor->checkText());
    const int line = int(edited.left(edited.indexOf(QString::fromUtf8("Maß"))).count('\n')) + 1;
    QCOMPARE(editor->errorLine(), line);
    m_f->script->ok();
    QVERIFY(!editor->btSaveClick());
    const QString message = m_f->script->texts().last();
    QVERIFY2(message.startsWith(QString::fromUtf8("Das Zeichen „€“ (Zeile %1, Spalte ").arg(line)) &&
                 message.contains("ISO-8859-1") && message.contains("&#8364;"),
             qPrintable(message));
    QCOMPARE(m_f->box->readFile(file), edited.toLatin1());
    QVERIFY(editor->isModified());
    QCOMPARE(editor->eText->cursorLine(), line);
}

QTEST_MAIN(TstTemplateEditor)
#include "tst_templateeditor.moc"
