// The company page: leaving it saves the parameters and posts the record; the invoice rules see
// rounding and VAT mode as the page shows them; entering shows what another instance wrote; a
// locked file keeps the edit; "Kopfzeile" opens the letterhead editor; the seller's data typed
// lands in the file in its normalised form, and a wrong IBAN, VAT ID or country is refused at
// the field with nothing written.
#include "dialogscript.h"
#include "messages.h"
#include "pagefixture.h"
#include "radiogroup.h"
#include "scriptedprompter.h"
#include "tdbrtfform.h"
#include "tformfirma.h"
#include "tkbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

// QTest runs init before and cleanup after each slot, so every test below gets its own PageFixture
// and a TFormFirma built on that fixture's host.
class TstTFormFirma : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void exitSavesParamsAndPosts();
    void rulesSeeUnsavedChoice();
    void enterShowsWhatOthersWrote();
    void exitWhileFileLockedKeepsEdit();
    void kopfzeileOpensLetterhead();
    void sellerDataTypedLands_data();
    void sellerDataTypedLands();
    void wrongSellerDataRefused_data();
    void wrongSellerDataRefused();
    void sellerDataBesideSettings();

private:
    // The test never deletes m_page itself; it is built on this fixture's host, and the fixture is
    // reset in cleanup.
    std::unique_ptr<PageFixture> m_fx;
    TFormFirma *m_page = nullptr;
};

void TstTFormFirma::init()
{
    m_fx = std::make_unique<PageFixture>();
    m_page = new TFormFirma(m_fx->host());
    // The host is shown before the page's init runs, so visibility checks such as isHidden and
    // isVisibleTo act on a widget tree that is on screen.
    m_fx->host()->show();
    m_page->init();
}

void TstTFormFirma::cleanup()
{
    // The fixture goes first and the check on DBM comes after it: DBM is only expected to be null
    // once the fixture has been torn down.
    m_fx.reset();
    QVERIFY(!DBM); // the page gave its hooks back before the data module went
}

void TstTFormFirma::layout()
{
    QVERIFY(m_page->btKopf->isEnabled());
    QCOMPARE(m_page->btKopf->Caption[0], QString("Kopfzeile"));
    QVERIFY(m_page->btLogo->isEnabled());
    QCOMPARE(m_page->btLogo->Caption[0], QString("Firmenlogo (Bild)"));
    // gZFeld belongs to the page but starts hidden.
    QVERIFY(m_page->gZFeld->isHidden());
    // The order of the items matters: the radio button at index 1 is the inclusive mode used by
    // the tests below.
    QCOMPARE(m_page->eMwstArt->items(), QStringList({"zuzüglich MwSt (Betrag netto)", "inklusive MwSt (Betrag brutto)"}));
    // Each footer edit has its own default alignment, left, centre and right. Only eFussM is typed
    // into in these tests.
    QCOMPARE(m_page->eFussL->document()->defaultTextOption().alignment(), Qt::AlignLeft);
    QCOMPARE(m_page->eFussM->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    QCOMPARE(m_page->eFussR->document()->defaultTextOption().alignment(), Qt::AlignRight);
}

void TstTFormFirma::exitSavesParamsAndPosts()
{
    QTest::keyClicks(m_page->eOrt, "Bern");
    QTest::keyClicks(m_page->eRgNrDisp, "Nr. #R/#Z");
    m_page->eFussM->setFocus();
    QTest::keyClicks(m_page->eFussM, "Bank 123");
    // The second radio button (index 1) is stored as MwStArt 2. enterShowsWhatOthersWrote shows
    // the same mapping the other way: MwStArt 1 loads as index 0. So item i is stored as i + 1.
    QTest::mouseClick(m_page->eMwstArt->findChildren<QRadioButton *>().at(1), Qt::LeftButton);
    m_page->form_exit();
    // Browse means the company record was posted, not just left in Edit.
    QCOMPARE(DBM->aFirma.state(), db::DatasetState::Browse);
    // Three columns are joined into one string to check them at once. The text typed into eFussM
    // is stored in the column FussC.
    QCOMPARE(m_fx->fileValue("select Ort || '|' || FussC || '|' || MwStArt from Firma").toString(),
             QString("Bern|Bank 123|2"));
    // Parameters are stored as lines in the Param text, each ending in CRLF. Only the RgNrDisp
    // line is checked here, not the whole text.
    QVERIFY(m_fx->fileValue("select Param from Firma").toString().contains("RgNrDisp=Nr. #R/#Z\r\n"));
}

void TstTFormFirma::rulesSeeUnsavedChoice()
{
    // This is the starting state before any click: exclusive VAT and a position step of Decimal(1,
    // 2).
    QVERIFY(!DBM->inclusiveMode());
    QCOMPARE(DBM->positionStep(), Decimal(1, 2));
    QTest::mouseClick(m_page->eMwstArt->findChildren<QRadioButton *>().at(1), Qt::LeftButton);
    // The click goes to the point (5, 8) near the control's left edge, not to its centre.
    QTest::mouseClick(m_page->eRund05, Qt::LeftButton, {}, QPoint(5, 8));
    QCOMPARE(m_page->vatMode(), 2);
    // The data module follows the page's current controls. The file still holds nothing, which the
    // last check proves with coalesce turning NULL into 0.
    QVERIFY(DBM->inclusiveMode());
    QCOMPARE(DBM->positionStep(), Decimal(5, 2));
    QCOMPARE(m_fx->fileValue("select coalesce(MwStArt, 0) from Firma").toInt(), 0); // not saved yet
}

void TstTFormFirma::enterShowsWhatOthersWrote()
{
    // The file is written directly to stand in for another program instance. The page is not told
    // about it.
    m_fx->fileExec("update Firma set Ort = 'Zug', MwStArt = 1");
    QString param = m_fx->fileValue("select Param from Firma").toString();
    // A RgNrDisp line is inserted right after the [Param] header, so the rest of the stored
    // parameters stay as they were.
    param.replace("[Param]\r\n", "[Param]\r\nRgNrDisp=R-#R\r\n");
    m_fx->fileExec("update Firma set Param = ?", {param});
    // Calling init again is what entering the page does, and it must read the file anew.
    m_page->init();
    QCOMPARE(m_page->eOrt->text(), QString("Zug"));
    QCOMPARE(m_page->eMwstArt->itemIndex(), 0);
    QCOMPARE(m_page->eRgNrDisp->text(), QString("R-#R"));
}

void TstTFormFirma::exitWhileFileLockedKeepsEdit()
{
    QTest::keyClicks(m_page->eWaehrung, "CHF");
    // The file is locked after the edit, so only the posting on exit meets the lock.
    m_fx->lockFile();
    ScriptedPrompter script;
    // One OK answer is queued for the single message the failed save is expected to show.
    script.ok();
    m_page->form_exit();
    // The file is unlocked right away so the second exit below can write.
    m_fx->unlockFile();
    QCOMPARE(script.asked().size(), 1);
    QVERIFY(script.texts().first().contains("gesperrt")); // the direct table says why
    // The record stays in Edit, with the typed value still there, so retrying later needs no new
    // typing.
    QCOMPARE(DBM->aFirma.state(), db::DatasetState::Edit);
    QCOMPARE(m_page->eWaehrung->text(), QString("CHF"));
    // Nothing reached the file while it was locked.
    QVERIFY(m_fx->fileValue("select Waehrung from Firma").isNull());
    m_page->form_exit();
    QCOMPARE(m_fx->fileValue("select Waehrung from Firma").toString(), QString("CHF"));
}

void TstTFormFirma::kopfzeileOpensLetterhead()
{
    // dbRtfForm is set only for the duration of the click and cleared straight after. The form is
    // left on the fixture's host.
    dbRtfForm = new TDBRtfForm(m_fx->host());
    DialogScript script;
    m_page->btKopf->Click();
    dbRtfForm = nullptr;
    // DialogScript records each dialog that opens. Exactly one is expected, and its caption names
    // the letterhead editor and the application title.
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen()[0].caption, "Briefkopf - " + AppTitle());
}

namespace {
// Types the text over what the edit holds, as a user selecting all and typing does (umlauts
// as key events carrying their text).
void typeOver(QLineEdit *edit, const QString &text)
{
    // Ctrl+A selects the whole content, so the characters that follow replace it instead of being
    // added to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Empty text types nothing. Delete then removes the selection, so typing "nothing" really
    // clears the edit.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    // Each character is sent as a press and release carrying that character as its text. This is
    // how characters such as ö and ß reach the edit.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, c, Qt::NoModifier);
}

void showTabOf(QTabWidget *tabs, QWidget *w)
{
    // The loop walks from w up through its parents, and any parent that is a page of tabs becomes
    // the current tab. A field set deep inside a page's layouts still gets its page shown. A
    // widget that sits on no page leaves the current tab as it is.
    for (; w; w = w->parentWidget())
        if (const int i = tabs->indexOf(w); i >= 0)
            tabs->setCurrentIndex(i);
}
} // namespace

// Each row gives the edit's object name, the Firma column it writes, the text typed and the form
// expected in the file.
void TstTFormFirma::sellerDataTypedLands_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    const auto row = [](const char *edit, const char *column, const QString &typed, const QString &stored) {
        // Rows are named by column plus typed text. Several rows share LandISO, UStId or IBAN, and
        // the typed text keeps their names apart.
        QTest::addRow("%s %s", column, qPrintable(typed)) << edit << column << typed << stored;
    };
    row("eName", "Name", "Muster Möbel GmbH", "Muster Möbel GmbH");
    row("eStrasse", "Strasse", "Hauptstraße 5", "Hauptstraße 5");
    row("eZusatz", "Zusatz", "Hinterhaus", "Hinterhaus");
    row("ePLZ", "PLZ", "10115", "10115");
    row("eAdrOrt", "Ort", "Berlin", "Berlin");
    // A country may be typed as a name or as a code, and it is stored as a code. "Deutschland" and
    // "D" both become DE, and "Österreich" becomes AT.
    row("eLandISO", "LandISO", "Deutschland", "DE");
    row("eLandISO", "LandISO", "CH", "CH");
    row("eLandISO", "LandISO", "D", "DE");
    row("eLandISO", "LandISO", "Österreich", "AT");
    // VAT IDs are stored upper-cased with spaces, dots and hyphens taken out, so "CHE-123.456.789
    // MWST" becomes CHE123456789MWST.
    row("eUStId", "UStId", "de 123 456 789", "DE123456789");
    row("eUStId", "UStId", "CHE-123.456.789 MWST", "CHE123456789MWST");
    row("eStNr", "StNr", "30/123/45678", "30/123/45678");
    row("eHRNr", "HRNr", "Amtsgericht Charlottenburg HRB 12345", "Amtsgericht Charlottenburg HRB 12345");
    row("eKontakt", "Kontakt", "Erika Muster", "Erika Muster");
    row("eTelefon", "Telefon", "+49 30 1234567", "+49 30 1234567");
    row("eEMail", "EMail", "info@muster.de", "info@muster.de");
    row("eEAdresse", "EAdresse", "rechnung@muster.de", "rechnung@muster.de");
    row("eEAdrSchema", "EAdrSchema", "0204", "0204");
    // IBANs lose their spaces and are upper-cased. The Maltese row shows that letters inside the
    // account part are kept.
    row("eIBAN", "IBAN", "de89 3704 0044 0532 0130 00", "DE89370400440532013000");
    row("eIBAN", "IBAN", "MT84 MALT 0110 0001 2345 MTLC AST0 01S", "MT84MALT011000012345MTLCAST001S");
    row("eBIC", "BIC", "COBADEFFXXX", "COBADEFFXXX");
    row("eKontoinhaber", "Kontoinhaber", "Muster Möbel GmbH", "Muster Möbel GmbH");
    row("eQRIBAN", "QRIBAN", "CH44 3199 9123 0008 8901 2", "CH4431999123000889012");
    row("eWaehrungISO", "WaehrungISO", "EUR", "EUR");
}

void TstTFormFirma::sellerDataTypedLands()
{
    QFETCH(QString, edit);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // Edits are looked up by object name, so the first column of each row must match the edit's
    // objectName.
    auto *e = m_page->findChild<QLineEdit *>(edit);
    QVERIFY(e);
    // The field's tab is shown first so the edit is visible and typed into as a user would see it.
    showTabOf(m_page->tFirma, e);
    QVERIFY(e->isVisibleTo(m_page));
    typeOver(e, typed);
    QCOMPARE(e->text(), typed); // the edit takes the typed form whole, spaces and all
    // No answers are queued, because valid data must pass without any message.
    ScriptedPrompter script;
    m_page->form_exit();
    QCOMPARE(script.asked().size(), 0);
    QCOMPARE(DBM->aFirma.state(), db::DatasetState::Browse);
    // The column name from the row is pasted into the query, so each row reads back only its own
    // column.
    QCOMPARE(m_fx->fileValue(QString("select %1 from Firma").arg(column)).toString(), stored);
    QCOMPARE(e->text(), stored); // the page shows what was stored
}

void TstTFormFirma::wrongSellerDataRefused_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("IBAN check digits") << "IBAN" << "DE89 3704 0044 0532 0130 01"
                                       << "Die Prüfziffern der IBAN stimmen nicht: bitte die Eingabe auf Tippfehler prüfen.";
    // Once the spaces are removed this IBAN has 20 characters, two fewer than the 22 the message
    // names for DE.
    QTest::newRow("IBAN length") << "IBAN" << "DE89 3704 0044 0532 0130"
                                 << "Eine IBAN aus DE hat 22 Stellen, diese hat 20.";
    // The same IBAN is stored without complaint in the IBAN field in sellerDataTypedLands, but the
    // QRIBAN field refuses it.
    QTest::newRow("QR-IBAN of a German account") << "QRIBAN" << "DE89 3704 0044 0532 0130 00"
                                                 << "Das ist keine QR-IBAN";
    // "DE 12345" has the DE prefix but too few digits. The message quotes the text exactly as
    // typed.
    QTest::newRow("VAT ID shape") << "UStId" << "DE 12345"
                                  << "Eine USt-IdNr. mit „DE“ hat die Form DE und 9 Ziffern; „DE 12345“ hat sie nicht.";
    QTest::newRow("VAT ID without prefix") << "UStId" << "123456789"
                                           << "Eine USt-IdNr. beginnt mit dem Länderpräfix, z. B. „DE123456789“.";
    QTest::newRow("unknown country") << "LandISO" << "Atlantis" << "„Atlantis“ ist kein bekanntes Land";
}

void TstTFormFirma::wrongSellerDataRefused()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // A valid street is typed first. This shows that a refused field holds back the whole record,
    // not just its own column.
    typeOver(m_page->companyEdit("Strasse"), "Hauptstraße 5");
    QLineEdit *e = m_page->companyEdit(column);
    QVERIFY(e);
    showTabOf(m_page->tFirma, e);
    typeOver(e, typed);
    ScriptedPrompter script;
    // One OK answers the refusal message, which is expected to be the only prompt.
    script.ok();
    m_page->form_exit();
    QCOMPARE(script.asked().size(), 1);
    // The message's full text is passed as the failure output, so a mismatch shows what was
    // actually said.
    QVERIFY2(script.texts().first().contains(message), qPrintable(script.texts().first()));
    // The refused text stays in the edit as typed, unchanged, so the user can correct it.
    QCOMPARE(e->text(), typed);
    QCOMPARE(DBM->aFirma.state(), db::DatasetState::Edit);
    QVERIFY(m_fx->fileValue(QString("select %1 from Firma").arg(column)).isNull());
    QVERIFY(m_fx->fileValue("select Strasse from Firma").isNull()); // nothing of the record written

    // Clearing the bad field lets the record post. asked() staying at 1 shows that the second exit
    // raised no new message.
    typeOver(e, QString()); // emptied, the rest is written
    m_page->form_exit();
    QCOMPARE(script.asked().size(), 1);
    QCOMPARE(m_fx->fileValue("select Strasse from Firma").toString(), QString("Hauptstraße 5"));
}

void TstTFormFirma::sellerDataBesideSettings()
{
    // The settings keep their place at the top left; the seller's data stands to their right,
    // above the footers, in the room the main window's first size leaves the page.
    // KOLVANE_SHOTS=<folder> saves the page there.
    typeOver(m_page->companyEdit("Name"), "Muster Möbel GmbH");
    typeOver(m_page->companyEdit("IBAN"), "DE89 3704 0044 0532 0130 00");
    typeOver(m_page->companyEdit("Kontoinhaber"), "Muster Möbel GmbH");
    // The host and the page are both set to 790 by 520, and the checks below must fit in that
    // room.
    m_fx->host()->resize(790, 520);
    m_page->resize(790, 520);
    // Processing events and then waiting gives the layouts time to settle before any geometry is
    // measured.
    QApplication::processEvents();
    QTest::qWait(100);
    const QString shots = qEnvironmentVariable("KOLVANE_SHOTS");
    // Each tab is made current once, so every page of tabs has been laid out. Screenshots are
    // saved only when KOLVANE_SHOTS is set.
    for (int tab = 0; tab < m_page->tFirma->count(); ++tab) {
        m_page->tFirma->setCurrentIndex(tab);
        QTest::qWait(20);
        if (!shots.isEmpty())
            QVERIFY(m_fx->host()->grab().save(QDir(shots).filePath(QString("company_page_%1.png").arg(tab + 1))));
    }
    QVERIFY(m_page->minimumSizeHint().width() <= 790);
    QVERIFY(m_page->minimumSizeHint().height() <= 520);
    // onPage maps a widget's rectangle into page coordinates, so widgets with different parents
    // can be compared.
    const auto onPage = [this](const QWidget *w) { return QRect(w->mapTo(m_page, QPoint()), w->size()); };
    const QRect tabs = onPage(m_page->tFirma);
    // eOrt, eMwstArt and eRgNrDisp from the settings must all end left of the tab widget.
    for (QWidget *w : {static_cast<QWidget *>(m_page->eOrt), static_cast<QWidget *>(m_page->eMwstArt),
                       static_cast<QWidget *>(m_page->eRgNrDisp)})
        QVERIFY(onPage(w).right() < tabs.left());
    // The parent of eFussL holds the footers, and the tabs must end above its top edge.
    QVERIFY(tabs.bottom() < onPage(m_page->eFussL->parentWidget()).top());
    QVERIFY(onPage(m_page->eOrt).top() < 60); // below the tool bar, as before
    // eMwstArt must keep at least its minimum height, and the space for this comes from the
    // footers.
    QVERIFY(m_page->eMwstArt->height() >= m_page->eMwstArt->minimumSizeHint().height()); // footers give way
}

QTEST_MAIN(TstTFormFirma)
#include "tst_tformfirma.moc"
