// The layout page in the program: a column moved, hidden, renamed and recoloured on the page and
// "Vorschau" pressed changes the printed invoice so; "Wiederherstellen" writes the delivered
// template again after asking.
#include "../report/invoicefixture.h"
#include "colorbox.h"
#include "files.h"
#include "globals.h"
#include "nofilegrowth.h"
#include "programfixture.h"
#include "radiogroup.h"
#include "startup.h"
#include "linenumberedit.h"
#include "templateeditor.h"
#include "tauftragmain.h"
#include "tformlay.h"
#include "tfprwindow.h"
#include "tkbutton.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QProcess>
#include <QSpinBox>
#include <QTest>

class TstLayoutPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void embedded();
    void previewShowsTheChangedColumns();
    void restoreTemplate();
    void valuesStoredWhenTheFileIsClosed();
    void closingAsksAboutAnEditedTemplate();
    void restoreClosesTheTemplatesEditor();

private:
    void clickColumn(const QString &name);
    QString printPdf(const QString &name);
    TemplateEditor *editTemplate(const QString &from, const QString &to);
    std::unique_ptr<ProgramFixture> m_f;
};

void TstLayoutPage::init()
{
    m_f = std::make_unique<ProgramFixture>();
    AuftragMain->resize(1000, 750);
}

void TstLayoutPage::cleanup()
{
    m_f->closeWindows();
    const int unexpected = m_f->script->unexpected(), unanswered = m_f->script->unanswered();
    m_f.reset();
    QCOMPARE(unexpected, 0);
    QCOMPARE(unanswered, 0);
}

void TstLayoutPage::clickColumn(const QString &name)
{
    QListWidgetItem *item = FormLay->LayoutList->findItems(name, Qt::MatchExactly).value(0);
    QVERIFY(item);
    QTest::mouseClick(FormLay->LayoutList->viewport(), Qt::LeftButton, {}, FormLay->LayoutList->visualItemRect(item).center());
}

// The current invoice to PDF through the invoice print, as "PDF erstellen" does.
QString TstLayoutPage::printPdf(const QString &name)
{
    const QString file = m_f->box->path(name);
    m_f->script->chooseFile(file);
    setShellOpenHandler([](const QString &) { return true; });
    AuftragMain->action("mnPdf")->trigger();
    if (qEnvironmentVariableIsSet("KOLVANE_KEEP_PDF"))
        QFile::copy(file, qEnvironmentVariable("KOLVANE_KEEP_PDF") + "/" + name);
    return file;
}

// To look at the page: KOLVANE_SHOTS=<folder> saves the window with either panel there.
void TstLayoutPage::embedded()
{
    QCOMPARE(AuftragMain->pageForm("tabLay"), FormLay);
    QCOMPARE(FormLay->parentWidget(), AuftragMain->tab("tabLay")->findChild<QWidget *>("pLay"));
    m_f->openWithInvoice();
    AuftragMain->showPage("tabLay");
    QVERIFY(FormLay->isVisible() && FormLay->pRepInt->isVisible());
    const QString shots = qEnvironmentVariable("KOLVANE_SHOTS");
    auto shot = [&shots](const QString &name) {
        if (!shots.isEmpty()) {
            QTest::qWait(200);
            AuftragMain->grab().save(shots + "/" + name + ".png");
        }
    };
    shot("layout_intern");
    QTest::mouseClick(FormLay->btRepExt, Qt::LeftButton);
    QVERIFY(FormLay->pRepExt->isVisible() && !FormLay->pRepInt->isVisible());
    FormLay->eReport->setText(FPr->ReportPath + "Auftrag1.fr3");
    shot("layout_extern");
}

void TstLayoutPage::previewShowsTheChangedColumns()
{
    if (const QString tool = missingPdfTool(); !tool.isEmpty())
        QSKIP(qPrintable(tool + " is not installed"));
    m_f->openWithInvoice();
    const QString before = printPdf("vorher.pdf");
    auto word = [](const QString &pdf, const QString &text) {
        for (const PdfWord &w : pdfWords(pdf, 1))
            if (w.text == text)
                return w;
        return PdfWord{{}, -1, -1, -1, -1};
    };
    const PdfWord menge = word(before, "Menge");
    QVERIFY(menge.xMin > 0 && word(before, "ArtikelNr").xMin > 0 && word(before, "A-77").xMin > 0);
    QVERIFY(qAbs(word(before, "Beratung").xMin - 61) < 0.3);

    AuftragMain->showPage("tabLay");
    QVERIFY(FormLay->isVisible());
    clickColumn("Menge"); // renamed
    FormLay->eSpText->selectAll();
    QTest::keyClicks(FormLay->eSpText, "Anzahl");
    clickColumn("ArtNr"); // hidden
    QTest::mouseClick(FormLay->eSpVis->findChildren<QRadioButton *>().at(1), Qt::LeftButton);
    clickColumn("Bezeichnung"); // moved
    FormLay->eSpPos->selectAll();
    QTest::keyClicks(FormLay->eSpPos, "75");
    const int blue = FormLay->eTitleColorHg->findText("Blau"); // recoloured
    FormLay->eTitleColorHg->setCurrentIndex(blue);
    emit FormLay->eTitleColorHg->activated(blue);
    QTest::mouseClick(FormLay->btPreview, Qt::LeftButton);
    TFPrWindow *w = FPr->window();
    QVERIFY(w && w->isVisible());
    w->close();

    const QString after = printPdf("nachher.pdf");
    QCOMPARE(word(after, "Menge").xMin, -1.0);
    QVERIFY(qAbs(word(after, "Anzahl").xMin - menge.xMin) < 0.3);
    QCOMPARE(word(after, "ArtikelNr").xMin, -1.0);
    QCOMPARE(word(after, "A-77").xMin, -1.0);
    QVERIFY(qAbs(word(after, "Beratung").xMin - 75) < 0.3);
    QVERIFY(qAbs(word(after, "Bezeichnung").xMin - 75) < 0.3);
    // The title bar behind the column titles, between two of them.
    auto titleColour = [this, &word](const QString &pdf, const QString &png) {
        toolOutput("pdftoppm", {"-r", "100", "-png", "-singlefile", "-f", "1", "-l", "1", pdf, m_f->box->path(png)});
        const QImage page(m_f->box->path(png + ".png"));
        const PdfWord caption = word(pdf, "Preis"); // only a column title
        const double y = (caption.yMin + caption.yMax) / 2, x = 120; // no column title stands there
        return page.pixelColor(int(x / 25.4 * 100), int(y / 25.4 * 100));
    };
    QCOMPARE(titleColour(before, "vorher"), QColor(192, 192, 192));
    QCOMPARE(titleColour(after, "nachher"), QColor(0, 0, 255));
}

void TstLayoutPage::restoreTemplate()
{
    m_f->openWithInvoice();
    const QString file = FPr->ReportPath + "Auftrag1.fr3";
    QVERIFY(QFile::exists(file)); // written when the window was shown
    m_f->box->writeFile(file.mid(m_f->box->root().size() + 1), "geändert");
    AuftragMain->showPage("tabLay");
    QTest::mouseClick(FormLay->btRepExt, Qt::LeftButton);
    m_f->script->no();
    QTest::mouseClick(FormLay->btUndoReport, Qt::LeftButton);
    QCOMPARE(m_f->box->readFile(file.mid(m_f->box->root().size() + 1)), QByteArray("geändert"));
    QVERIFY2(m_f->script->texts().last().startsWith("Report überschreiben?"), qPrintable(m_f->script->texts().last()));
    // A full disk: the user is told, the file stays as it was.
    m_f->script->yes().ok();
    {
        NoFileGrowth full;
        QTest::mouseClick(FormLay->btUndoReport, Qt::LeftButton);
    }
    QVERIFY2(m_f->script->texts().last().startsWith("Die Vorlage wurde nicht wiederhergestellt"),
             qPrintable(m_f->script->texts().last()));
    QCOMPARE(m_f->box->readFile(file.mid(m_f->box->root().size() + 1)), QByteArray("geändert"));
    m_f->script->yes();
    QTest::mouseClick(FormLay->btUndoReport, Qt::LeftButton);
    QCOMPARE(m_f->box->readFile(file.mid(m_f->box->root().size() + 1)), TFPr::resourceTemplate("Auftrag1.fr3"));
}

// A value changed on the page and the database closed without leaving the page: the value is
// in the file, as if the page had been left.
void TstLayoutPage::valuesStoredWhenTheFileIsClosed()
{
    m_f->openWithInvoice();
    AuftragMain->showPage("tabLay");
    QSpinBox *adrX = FormLay->findChild<QSpinBox *>("eAdrPosX");
    QVERIFY(adrX);
    adrX->setValue(101);
    const QString file = DBM->FileName();
    AuftragMain->action("acClose")->trigger();
    QVERIFY(!DBM->Connected());
    QProcess p;
    p.start("sqlite3", {file, "select Param from Firma"});
    QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
    QVERIFY2(QString::fromUtf8(p.readAllStandardOutput()).contains("AdrPosX=101"), "the changed position is not stored");
}

// Opens the invoice template from the layout page's "Bearbeiten" and changes its text as
// typing would; null when no editor came up.
TemplateEditor *TstLayoutPage::editTemplate(const QString &from, const QString &to)
{
    m_f->openWithInvoice();
    AuftragMain->showPage("tabLay");
    QTest::mouseClick(FormLay->btRepExt, Qt::LeftButton);
    FormLay->eReport->setText("Auftrag1.fr3");
    QTest::mouseClick(FormLay->btUpdateReport, Qt::LeftButton);
    auto *editor = AuftragMain->findChild<TemplateEditor *>();
    if (editor) {
        const QString edited = editor->eText->toPlainText().replace(from, to);
        editor->eText->selectAll();
        editor->eText->insertPlainText(edited);
    }
    return editor;
}

// The template opened from the layout page and changed: closing the program asks about it;
// "Abbrechen" keeps the program and the editor open, "Ja" saves the template and closes.
void TstLayoutPage::closingAsksAboutAnEditedTemplate()
{
    TemplateEditor *editor = editTemplate("Seite:", "Blatt:");
    QVERIFY(editor && editor->isVisible());
    m_f->script->cancel();
    QVERIFY(!AuftragMain->close());
    QVERIFY2(m_f->script->texts().last().startsWith(QString::fromUtf8("Änderungen speichern?")), qPrintable(m_f->script->texts().last()));
    QVERIFY(editor->isVisible());
    QVERIFY(DBM->Connected());
    m_f->script->yes();
    QVERIFY(AuftragMain->close());
    QVERIFY(!DBM->Connected());
    QVERIFY(m_f->box->readFile((FPr->ReportPath + "Auftrag1.fr3").mid(m_f->box->root().size() + 1)).contains("Blatt:"));
}

// "Wiederherstellen" while the template is open and changed in its editor: the editor asks
// about its changes and closes first, so it cannot later write the old text over the restored
// file; "Abbrechen" there leaves everything as it was.
void TstLayoutPage::restoreClosesTheTemplatesEditor()
{
    QPointer<TemplateEditor> editor = editTemplate("Seite:", "Folio:");
    QVERIFY(editor);
    const QString file = (FPr->ReportPath + "Auftrag1.fr3").mid(m_f->box->root().size() + 1);
    m_f->box->writeFile(file, m_f->box->readFile(file).replace("Seite:", "Blatt:")); // changed outside
    m_f->script->cancel();
    QTest::mouseClick(FormLay->btUndoReport, Qt::LeftButton);
    QVERIFY(editor && editor->isVisible());
    QVERIFY(m_f->box->readFile(file).contains("Blatt:"));
    m_f->script->no().yes(); // the editor's changes dropped, the template restored
    QTest::mouseClick(FormLay->btUndoReport, Qt::LeftButton);
    const QStringList asked = m_f->script->texts().mid(m_f->script->texts().size() - 2);
    QVERIFY2(asked.at(0).startsWith(QString::fromUtf8("Änderungen speichern?")) &&
                 asked.at(1).startsWith(QString::fromUtf8("Report überschreiben?")),
             qPrintable(asked.join(" | ")));
    QTest::qWait(0);
    QVERIFY(!editor || !editor->isVisible());
    QCOMPARE(m_f->box->readFile(file), TFPr::resourceTemplate("Auftrag1.fr3"));
}

QTEST_MAIN(TstLayoutPage)
#include "tst_layoutpage.moc"
