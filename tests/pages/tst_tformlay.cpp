// The layout page on a real database: the parameters it loads and writes into Firma.Param (and
// only when they changed), the two panels, the column table with its editors, the column titles
// it refuses, the report file buttons and the letterhead.
#include "colorbox.h"
#include "dialogscript.h"
#include "pagefixture.h"
#include "radiogroup.h"
#include "scriptedprompter.h"
#include "tdbrtfform.h"
#include "tformfirma.h"
#include "tformlay.h"
#include "tkbutton.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {
// What a new company's parameters are.
const QString kDefaultText = "[Param]\r\nP_Report=0\r\nShowSeite2=0\r\nFont=Arial\r\nTitleColorHg=12632256\r\n"
                             "AdrPosX=120\r\nAdrPosY=35\r\nOrtPosX=0\r\nOrtPosY=0\r\nAbsPosX=20\r\nAbsPosY=20\r\n"
                             "AbsPosL=100\r\nAbsPosH=30\r\nLogoPosX=0\r\nLogoPosY=0\r\nLogoPosL=0\r\nLogoPosH=0\r\n"
                             "[Layout]\r\nId;Name;Text;Pos;Len;Orient;Vis\r\n1;Menge;Menge;15;0;1;0\r\n"
                             "2;Einheit;;27;0;1;0\r\n3;ArtNr;ArtikelNr;35;0;1;0\r\n4;Bezeichnung;Bezeichnung;61;0;1;0\r\n"
                             "5;MwStC;C;146;0;0;0\r\n6;Preis;Preis;162;0;-1;0\r\n7;Rabatt;;153;0;1;0\r\n"
                             "8;Total;Total;190;0;-1;0\r\n9;Feld1;;97;0;1;-1\r\n10;Feld2;;112;0;1;-1\r\n"
                             "11;Feld3;;127;0;1;-1";
} // namespace

// Each test gets a fresh fixture, a fresh ScriptedPrompter for message answers, and a TFormLay
// built on the fixture's host.
class TstTFormLay : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadsAndSaves_data();
    void loadsAndSaves();
    void unchangedWritesNothing();
    void clearedNumberFormatLosesItsLine();
    void panels();
    void listClickSelectsTheColumn();
    void columnEdited();
    void defaultLayout_data();
    void defaultLayout();
    void titleRefused_data();
    void titleRefused();
    void otherColour();
    void reportFile();
    void editAndRestoreReport();
    void previewSavesFirst();
    void typedFontWithoutEnter_data();
    void typedFontWithoutEnter();
    void letterhead();

private:
    // These two helpers read and write Firma.Param straight in the file, bypassing the page, to
    // set up a state or check the result.
    QString fileParam() { return m_fx->fileValue("select Param from Firma").toString(); }
    void setFileParam(const QString &text) { m_fx->fileExec("update Firma set Param = ?", {text}); }
    void clickColumn(const QString &name);
    std::unique_ptr<PageFixture> m_fx;
    // The prompter is owned per test. cleanup reads its counters before destroying it.
    std::unique_ptr<ScriptedPrompter> m_script;
    TFormLay *m_page = nullptr;
};

void TstTFormLay::init()
{
    m_fx = std::make_unique<PageFixture>();
    m_script = std::make_unique<ScriptedPrompter>();
    m_page = new TFormLay(m_fx->host());
    // The host gets its size before it is shown, so the page is laid out at 900 by 700.
    m_fx->host()->resize(900, 700);
    m_fx->host()->show();
    m_page->init();
}

void TstTFormLay::cleanup()
{
    // Both counts are read before the resets, and the comparisons come only after both resets. A
    // failing QCOMPARE returns at once, so this order still tears down the prompter and the
    // fixture.
    const int unexpected = m_script->unexpected(), unanswered = m_script->unanswered();
    m_script.reset();
    m_fx.reset();
    QCOMPARE(unexpected, 0);
    QCOMPARE(unanswered, 0);
}

void TstTFormLay::clickColumn(const QString &name)
{
    // value(0) returns null when no item matches the name exactly, and the QVERIFY then fails.
    // That failure returns only from this helper; the calling test keeps running but is already
    // marked failed.
    QListWidgetItem *item = m_page->LayoutList->findItems(name, Qt::MatchExactly).value(0);
    QVERIFY(item);
    const QRect r = m_page->LayoutList->visualItemRect(item);
    // The click goes to the centre of the item's rectangle on the viewport, as a real mouse click
    // would, so the page's own click handling runs.
    QTest::mouseClick(m_page->LayoutList->viewport(), Qt::LeftButton, {}, r.center());
}

// A stored text in, what the page shows, and the line leaving the page writes.
void TstTFormLay::loadsAndSaves_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("showSeite2");
    QTest::addColumn<int>("adrPosX");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("written"); // the whole text, or a line of it
    // Empty stored text makes the page load the defaults, and leaving the page writes back exactly
    // kDefaultText.
    QTest::newRow("empty: defaults") << "" << 0 << 120 << "Arial" << kDefaultText;
    // ShowSeite2 that is not a number loads as 0, and the other values are still read.
    QTest::newRow("ShowSeite2 not a number") << "[Param]\r\nShowSeite2=ab\r\nAdrPosX=90\r\nFont=Courier New"
                                             << 0 << 90 << "Courier New" << "ShowSeite2=0\r\n";
    // A lower-case [param] header is still read.
    QTest::newRow("values kept") << "[param]\r\nShowSeite2=1\r\nAdrPosX=7" << 1 << 7 << "Arial" << "AdrPosX=7\r\n";
}

void TstTFormLay::loadsAndSaves()
{
    QFETCH(QString, stored);
    QFETCH(int, showSeite2);
    QFETCH(int, adrPosX);
    QFETCH(QString, font);
    QFETCH(QString, written);
    setFileParam(stored);
    m_page->init();
    QCOMPARE(m_page->eShowSeite2->itemIndex(), showSeite2);
    QCOMPARE(m_page->findChild<QSpinBox *>("eAdrPosX")->value(), adrPosX);
    // No row stores AbsPosL, so every row expects the default of 100.
    QCOMPARE(m_page->findChild<QSpinBox *>("eAbsPosL")->value(), 100);
    QCOMPARE(m_page->lFont->text(), font);
    QCOMPARE(m_page->lFont->font().family(), font);
    QCOMPARE(m_page->eTitleColorHg->colorValue(), 12632256);
    QCOMPARE(m_page->eTitleColorHg->currentText(), QString("Silber"));
    QCOMPARE(m_page->LayoutList->currentItem()->text(), QString("Menge"));
    QCOMPARE(m_page->lSpName->text(), QString("Menge"));
    m_page->form_exit();
    // A written value that starts with the header is compared whole. Any other value only has to
    // appear as a line, beside the [Layout] section.
    if (written.startsWith("[Param]"))
        QCOMPARE(fileParam(), written);
    else
        QVERIFY2(fileParam().contains(written) && fileParam().contains("[Layout]"), qPrintable(fileParam()));
}

// Looking at everything, changing panels back and forth and leaving writes nothing.
void TstTFormLay::unchangedWritesNothing()
{
    const QString before = fileParam();
    QCOMPARE(before, kDefaultText); // a new database has the defaults
    // The trigger counts every UPDATE on Firma, including one that writes identical text.
    // Comparing Param alone would not catch that kind of write.
    m_fx->fileExec("create table Writes (n integer)");
    m_fx->fileExec("create trigger FirmaWritten after update on Firma begin insert into Writes values (1); end");
    for (const char *column : {"Preis", "Total", "Menge"})
        clickColumn(column);
    QTest::mouseClick(m_page->btRepExt, Qt::LeftButton);
    QTest::mouseClick(m_page->btRepInt, Qt::LeftButton);
    m_page->form_exit();
    // A second visit to the page, entering and leaving again, must also write nothing.
    m_page->init();
    m_page->form_exit();
    QCOMPARE(m_fx->fileValue("select count(*) from Writes").toInt(), 0);
    QCOMPARE(fileParam(), before);
}

void TstTFormLay::clearedNumberFormatLosesItsLine()
{
    // RgNrDisp is set in the stored text. The company page is created here beside the layout page,
    // and both load from the same Param text.
    setFileParam(QString(kDefaultText).replace("[Param]\r\n", "[Param]\r\nRgNrDisp=R-#R\r\n"));
    auto *firma = new TFormFirma(m_fx->host());
    firma->init();
    m_page->init();
    QCOMPARE(firma->eRgNrDisp->text(), QString("R-#R"));
    firma->eRgNrDisp->selectAll();
    // The number format is cleared on the company page, but the layout page is the one left. The
    // result equals kDefaultText exactly, so the RgNrDisp line is removed entirely rather than
    // kept with an empty value.
    QTest::keyClick(firma->eRgNrDisp, Qt::Key_Delete);
    m_page->form_exit();
    QCOMPARE(fileParam(), kDefaultText);
}

void TstTFormLay::panels()
{
    QVERIFY(m_page->pRepInt->isVisible() && !m_page->pRepExt->isVisible());
    // A PenWidth of 4 marks the button of the panel on show, and 1 marks the other button.
    QCOMPARE(m_page->btRepInt->PenWidth, 4);
    QCOMPARE(m_page->btRepExt->PenWidth, 1);
    QTest::mouseClick(m_page->btRepExt, Qt::LeftButton);
    QVERIFY(!m_page->pRepInt->isVisible() && m_page->pRepExt->isVisible());
    QCOMPARE(m_page->btRepInt->PenWidth, 1);
    QCOMPARE(m_page->btRepExt->PenWidth, 4);
    QCOMPARE(m_page->ReportIndex(), 1);
    m_page->form_exit();
    QVERIFY(fileParam().contains("\r\nP_Report=1\r\n"));
    // Entering again shows the panel of the stored choice.
    setFileParam(QString(fileParam()).replace("P_Report=1", "P_Report=0"));
    m_page->init();
    QVERIFY(m_page->pRepInt->isVisible() && !m_page->pRepExt->isVisible());
    setFileParam(QString(fileParam()).replace("P_Report=0", "P_Report=1"));
    m_page->init();
    QVERIFY(!m_page->pRepInt->isVisible() && m_page->pRepExt->isVisible());
}

void TstTFormLay::listClickSelectsTheColumn()
{
    clickColumn("Preis");
    QCOMPARE(m_page->lSpName->text(), QString("Preis"));
    QCOMPARE(m_page->eSpText->text(), QString("Preis"));
    // These values come from the default row 6;Preis;Preis;162;0;-1;0. Orient -1 shows as index 2
    // and Vis 0 shows as index 2.
    QCOMPARE(m_page->eSpPos->value(), 162);
    QCOMPARE(m_page->eSpOrient->itemIndex(), 2); // rechts
    QCOMPARE(m_page->eSpVis->itemIndex(), 2);    // automatisch
    clickColumn("MwStC");
    QCOMPARE(m_page->lSpName->text(), QString("MwStC"));
    QCOMPARE(m_page->eSpText->text(), QString("C"));
    // MwStC has Orient 0, which shows as index 1. So Orient 1, 0 and -1 map to index 0, 1 and 2.
    QCOMPARE(m_page->eSpOrient->itemIndex(), 1); // zentriert
}

// Every editor of a column and every parameter control reaches the stored text.
void TstTFormLay::columnEdited()
{
    clickColumn("Preis");
    m_page->eSpText->selectAll();
    QTest::keyClicks(m_page->eSpText, "Ansatz");
    m_page->eSpPos->selectAll();
    QTest::keyClicks(m_page->eSpPos, "150");
    m_page->eSpLen->selectAll();
    QTest::keyClicks(m_page->eSpLen, "22");
    QTest::mouseClick(m_page->eSpOrient->findChildren<QRadioButton *>().at(0), Qt::LeftButton);
    QTest::mouseClick(m_page->eSpVis->findChildren<QRadioButton *>().at(1), Qt::LeftButton);
    // Preis is shown again afterwards, and its position of 150 proves the edits were kept.
    clickColumn("Total"); // moving posts the column
    QCOMPARE(m_page->lSpName->text(), QString("Total"));
    clickColumn("Preis");
    QCOMPARE(m_page->eSpPos->value(), 150);
    auto *x = m_page->findChild<QSpinBox *>("eLogoPosX");
    x->selectAll();
    QTest::keyClicks(x, "33");
    QTest::mouseClick(m_page->eShowSeite2->findChildren<QRadioButton *>().at(1), Qt::LeftButton);
    m_page->eTitleColorHg->setFocus();
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's pick
    // would emit it.
    const int blue = m_page->eTitleColorHg->findText("Blau");
    m_page->eTitleColorHg->setCurrentIndex(blue);
    emit m_page->eTitleColorHg->activated(blue);
    // The same applies to the font box. It has to see textActivated, and lFont follows that
    // signal.
    m_page->edFont->setCurrentText("Times New Roman");
    emit m_page->edFont->textActivated("Times New Roman");
    QCOMPARE(m_page->lFont->text(), QString("Times New Roman"));
    m_page->form_exit();
    const QString text = fileParam();
    // Orient index 0 is stored as 1 and Vis index 1 as -1, which gives
    // "6;Preis;Ansatz;150;22;1;-1".
    for (const char *line : {"\r\n6;Preis;Ansatz;150;22;1;-1\r\n", "\r\nLogoPosX=33\r\n", "\r\nShowSeite2=1\r\n",
                             "\r\nTitleColorHg=16711680\r\n", "\r\nFont=Times New Roman\r\n"})
        QVERIFY2(text.contains(line), line);
}

void TstTFormLay::defaultLayout_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no keeps the table") << false;
    QTest::newRow("yes restores it") << true;
}

void TstTFormLay::defaultLayout()
{
    QFETCH(bool, yes);
    // The Total title is changed, and moving to Menge posts it before the default button is
    // pressed.
    clickColumn("Total");
    m_page->eSpText->selectAll();
    QTest::keyClicks(m_page->eSpText, "Betrag");
    clickColumn("Menge");
    yes ? m_script->yes() : m_script->no();
    QTest::mouseClick(m_page->btDefault, Qt::LeftButton);
    // The question is asked exactly once. The current column stays Menge whatever the answer.
    QCOMPARE(m_script->texts(), QStringList({"Layout zurückstellen?"}));
    QCOMPARE(m_page->LayoutList->currentItem()->text(), QString("Menge"));
    m_page->form_exit();
    QCOMPARE(fileParam().contains("8;Total;Betrag;190"), !yes);
    // Yes brings back the whole default text, so the edited Betrag title disappears with it.
    QCOMPARE(fileParam() == kDefaultText, yes);
}

void TstTFormLay::titleRefused_data()
{
    QTest::addColumn<QString>("title");
    // The rows of the [Layout] section separate their fields with semicolons.
    QTest::newRow("semicolon") << "Preis; netto";
    QTest::newRow("broken bar") << QString::fromUtf8("Preis¦netto");
}

// A refused title is told, stays in the editor and in its column, and nothing is written.
void TstTFormLay::titleRefused()
{
    QFETCH(QString, title);
    const QString before = fileParam();
    // AdrPosX is changed as well, to show that a refused title holds back the parameters too.
    auto *adrX = m_page->findChild<QSpinBox *>("eAdrPosX");
    adrX->selectAll();
    QTest::keyClicks(adrX, "99");
    clickColumn("Preis");
    m_page->eSpText->selectAll();
    QTest::keyClicks(m_page->eSpText, title);
    m_script->ok();
    // Trying to move to another column brings up the refusal, and the selection stays on Preis.
    clickColumn("Total");
    QCOMPARE(m_script->asked().size(), 1);
    QVERIFY2(m_script->texts().first().contains("Spaltentitel") && m_script->texts().first().contains(title),
             qPrintable(m_script->texts().first()));
    QCOMPARE(m_page->LayoutList->currentItem()->text(), QString("Preis"));
    QCOMPARE(m_page->lSpName->text(), QString("Preis"));
    QCOMPARE(m_page->eSpText->text(), title);
    m_script->ok();
    m_page->form_exit();
    // Leaving the page asks a second time and writes nothing.
    QCOMPARE(m_script->asked().size(), 2);
    QCOMPARE(fileParam(), before);
    // Entering the page again keeps what was not written.
    m_page->init();
    QCOMPARE(m_page->lSpName->text(), QString("Preis"));
    QCOMPARE(m_page->eSpText->text(), title);
    QCOMPARE(adrX->value(), 99);
    // Corrected, it is written with the rest.
    m_page->eSpText->selectAll();
    QTest::keyClicks(m_page->eSpText, "Preis netto");
    m_page->form_exit();
    QVERIFY(fileParam().contains("\r\n6;Preis;Preis netto;162;0;-1;0\r\n"));
    QVERIFY(fileParam().contains("\r\nAdrPosX=99\r\n"));
}

void TstTFormLay::otherColour()
{
    DialogScript dialogs;
    dialogs.inspect([](QDialog &d) {
        d.setProperty("currentColor", QColor(10, 20, 200));
        d.accept();
    });
    ColorBox *box = m_page->eTitleColorHg;
    const int other = box->findText("Andere Farbe...");
    box->setCurrentIndex(other);
    emit box->activated(other);
    // pending() being 0 shows that the scripted dialog was opened and handled.
    QCOMPARE(dialogs.pending(), 0);
    // 10 | 20 << 8 | 200 << 16 is 10 + 5120 + 13107200, which is 13112330. Red sits in the low
    // byte, which matches the shown #0A14C8, where 0A is 10, 14 is 20 and C8 is 200.
    QCOMPARE(box->colorValue(), 10 | 20 << 8 | 200 << 16);
    QCOMPARE(box->currentText(), QString("#0A14C8"));
    m_page->form_exit();
    QVERIFY(fileParam().contains(QString("\r\nTitleColorHg=%1\r\n").arg(10 | 20 << 8 | 200 << 16)));
}

void TstTFormLay::reportFile()
{
    QTemporaryDir dir;
    // reportFile is redirected so that report names are resolved in the temporary folder.
    m_page->reportFile = [&dir](const QString &name) { return QDir(dir.path()).absoluteFilePath(name); };
    QTest::mouseClick(m_page->btRepExt, Qt::LeftButton);
    const QString mine = dir.filePath("Mein.fr3");
    // An empty file is created so the chosen path exists.
    QFile(mine).open(QIODevice::WriteOnly);
    m_script->chooseFile(mine);
    QTest::mouseClick(m_page->btSelReport, Qt::LeftButton);
    QCOMPARE(m_script->filesAsked().size(), 1);
    QCOMPARE(m_script->filesAsked()[0].filter, QString("Reports (*.fr3)|*.fr3"));
    QCOMPARE(m_script->filesAsked()[0].fileName, dir.filePath("Auftrag1.fr3")); // nothing chosen yet
    QCOMPARE(m_page->eReport->text(), mine);
    // The next choice starts at the file chosen; cancelling keeps it.
    m_script->chooseFile({});
    QTest::mouseClick(m_page->btSelReport, Qt::LeftButton);
    QCOMPARE(m_script->filesAsked()[1].fileName, mine);
    QCOMPARE(m_page->eReport->text(), mine);
    m_page->form_exit();
    QVERIFY(fileParam().contains("\r\nReport=" + mine + "\r\n"));
    // P_Report=1 is stored because the external panel was selected.
    QVERIFY(fileParam().contains("\r\nP_Report=1\r\n"));
}

void TstTFormLay::editAndRestoreReport()
{
    QTemporaryDir dir;
    m_page->reportFile = [&dir](const QString &name) { return QDir(dir.path()).absoluteFilePath(name); };
    QStringList edited;
    // These hooks replace the real editing and restoring of reports, and only record that they
    // were called.
    m_page->onEditReport = [&edited](const QString &file) { edited << file; };
    int restored = 0;
    // The hook returns the running count of its calls.
    m_page->onRestoreReport = [&restored] { return ++restored; };
    QTest::mouseClick(m_page->btRepExt, Qt::LeftButton);
    // A file that is not there is told, and nothing opens.
    QTest::keyClicks(m_page->eReport, "Fehlt.fr3");
    m_script->ok();
    QTest::mouseClick(m_page->btUpdateReport, Qt::LeftButton);
    QVERIFY2(m_script->texts().value(0).contains(dir.filePath("Fehlt.fr3")), qPrintable(m_script->texts().value(0)));
    QVERIFY(edited.isEmpty());
    // A name in the report folder is found there.
    QFile(dir.filePath("Fehlt.fr3")).open(QIODevice::WriteOnly);
    QTest::mouseClick(m_page->btUpdateReport, Qt::LeftButton);
    QCOMPARE(edited, QStringList({dir.filePath("Fehlt.fr3")}));
    QTest::mouseClick(m_page->btUndoReport, Qt::LeftButton);
    QCOMPARE(restored, 1);
}

void TstTFormLay::previewSavesFirst()
{
    QString seen;
    // The hook copies the file's Param at the moment of preview. This proves the page saved before
    // the preview ran.
    m_page->onPreview = [this, &seen] { seen = fileParam(); };
    clickColumn("Menge");
    m_page->eSpText->selectAll();
    QTest::keyClicks(m_page->eSpText, "Anz.");
    QTest::mouseClick(m_page->btPreview, Qt::LeftButton);
    QVERIFY2(seen.contains("\r\n1;Menge;Anz.;15;0;1;0\r\n"), qPrintable(seen));
}

// A font name typed into the box and left without Enter is stored too: on the preview and on
// leaving the page.
void TstTFormLay::typedFontWithoutEnter_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("preview") << true;
    QTest::newRow("leaving the page") << false;
}

void TstTFormLay::typedFontWithoutEnter()
{
    QFETCH(bool, preview);
    QString seen;
    m_page->onPreview = [this, &seen] { seen = fileParam(); };
    QLineEdit *typed = m_page->edFont->lineEdit();
    typed->selectAll();
    // The font name is typed straight into the line edit of the combo box, with no Enter and no
    // activation.
    QTest::keyClicks(typed, "Kolvane Serif");
    if (preview) {
        QTest::mouseClick(m_page->btPreview, Qt::LeftButton);
    } else {
        m_page->form_exit();
        seen = fileParam();
    }
    QVERIFY2(seen.contains("\r\nFont=Kolvane Serif\r\n"), qPrintable(seen));
    // The label also follows the typed name, in both cases.
    QCOMPARE(m_page->lFont->text(), QString("Kolvane Serif"));
}

void TstTFormLay::letterhead()
{
    // dbRtfForm is set only around the click, as in the company page test.
    dbRtfForm = new TDBRtfForm(m_fx->host());
    DialogScript dialogs;
    dialogs.inspect([](QDialog &d) {
        auto *edit = d.findChild<QTextEdit *>();
        QVERIFY(edit);
        edit->insertPlainText("Muster AG, Bern");
        d.findChild<QPushButton *>("btOk")->click(); // saved into the field
    });
    QTest::mouseClick(m_page->btKopf, Qt::LeftButton);
    dbRtfForm = nullptr;
    QCOMPARE(dialogs.pending(), 0);
    // The letterhead is saved and posted, so the company record is back in Browse.
    QCOMPARE(DBM->aFirma.state(), db::DatasetState::Browse);
    const QString stored = m_fx->fileValue("select Briefkopf from Firma").toString();
    // The field holds RTF text that contains the inserted line.
    QVERIFY2(stored.startsWith("{\\rtf1") && stored.contains("Muster AG, Bern"), qPrintable(stored));
}

QTEST_MAIN(TstTFormLay)
#include "tst_tformlay.moc"
