// The invoice page: its controls and captions, the position frame, Ok/Abbrechen following the
// edit state, the total's format, the extra fields, the article number typed into a position,
// the commands that pick a record in the record window, and the sliding panels.
#include "dialogscript.h"
#include "invoicedata.h"
#include "invoicecommands.h"
#include "articletakeover.h"
#include "datasetmodel.h"
#include "pagefixture.h"
#include "scriptedprompter.h"
#include "tdbframe.h"
#include "tdbnavi.h"
#include "tformauftrag.h"
#include "tkbutton.h"
#include "tkpanel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// The invoice page's tests; each slot gets a new fixture and page from init.
class TstTFormAuftrag : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsAndCaptions();
    void positionFrame();
    void okCancelFollowEditing();
    void totalFormatted_data();
    void totalFormatted();
    void extraFieldsFollowCaptions();
    void articleNumberTyped();
    void movingOnInTheNumberFieldCopiesNothing();
    void typedNumberTakenOverBeforePost_data();
    void typedNumberTakenOverBeforePost();
    void pickedArticleNotLookedUpAgain();
    void newFromArticlePicked();
    void newFromAddressCancelledCreatesNothing();
    void newFromAddressPicked();
    void slidingPanels();
    void reportButtonsCallTheRunner();
    void everyButtonHasItsCommand();

private:
    std::unique_ptr<PageFixture> m_fx;
    TFormAuftrag *m_page = nullptr;
    // Looks a label up by object name anywhere under the page.
    QString labelText(const char *name) const { return m_page->findChild<QLabel *>(name)->text(); }
};

void TstTFormAuftrag::init()
{
    m_fx = std::make_unique<PageFixture>();
    m_page = new TFormAuftrag(m_fx->host());
    m_page->resize(1000, 700);
    m_fx->host()->resize(1000, 700);
    m_fx->host()->show();
    m_fx->host()->activateWindow();
    // Several tests set focus and check hasFocus, which in Qt only holds while the window is
    // active, so init waits for that.
    QVERIFY(QTest::qWaitForWindowActive(m_fx->host()));
}

void TstTFormAuftrag::cleanup()
{
    m_fx.reset();
}

void TstTFormAuftrag::controlsAndCaptions()
{
    // Expected label texts by object name; lTotal's is empty because it shows the computed total,
    // and the loop below skips it.
    const QList<QPair<const char *, const char *>> labels = {
        {"lTitel", "Titel"},          {"lRech", "RgNr/ ZusatzNr/ Anrede"}, {"lAdrNr", "AdrNr/ Firma"},
        {"lVorname", "Vorname/Name"}, {"lZusatz", "Zusatz"},               {"lStrasse", "Strasse"},
        {"lLand", "Land/ PLZ/ Ort"},  {"lTotalCaption", "Total"},          {"lDatum", "Datum"},
        {"lDatErl", "Erledigt"},      {"lMenge", "Menge"},                 {"lEinheit", "Einheit"},
        {"lArtikelNr", "ArtikelNr"},  {"lMwStC", "MwStC"},                 {"lBezeichnung", "Bezeichnung"},
        {"lPreis", "Preis"},          {"lTotal", ""},                      {"lRabatt", "Rabatt%"},
        {"lPositionen", "Positionen"}, {"lTitle", "Rechnung"}};
    for (const auto &l : labels)
        if (qstrlen(l.second) > 0)
            QCOMPARE(labelText(l.first), QString::fromUtf8(l.second));
    // llText holds markup, so only the word between its tags is checked.
    QVERIFY(labelText("llText").contains(">Text<"));
    const QList<QPair<const char *, const char *>> hints = {
        {"btTitle", "Titel"},     {"btRechNr", "Rechnung Nr. einfügen"}, {"btAdrToAufNr", "Adresse neu übertragen"},
        {"btAdrCopy", "Adresse in Zwischenablage"}, {"btSumme", "Neu berechnen"}, {"btUp", "Auf"},
        {"btUp1", "Auf"},         {"btDown", "Ab"},                     {"btDown1", "Ab"},
        {"btRefresh", "Refresh"}, {"btExit", "Schliessen"},             {"btAufToAdr", "In Adress DB übertragen"},
        {"btAdrToAuf", "Adresse neu zuweisen"}};
    for (const auto &h : hints)
        QCOMPARE(m_page->findChild<QWidget *>(h.first)->toolTip(), QString::fromUtf8(h.second));
    const QList<QPair<const char *, const char *>> captions = {
        {"btNew", "Neuer Auftrag"},         {"btDel", "Auftrag löschen"},
        {"btTool", "Drucken / Tools"},      {"btSearch", "Auftrag suchen"},
        {"btOk", "Ok"},                     {"btCancel", "Abbrechen"},
        {"btPosNew", "Neue Position"},      {"btPosArt", "Neu von Artikel"},
        {"btPosChg", "Position verschieben"}, {"btPosToArt", "Position -> Artikel"},
        {"btNewLeer", "Neuer Auftrag leer"}, {"btNewAdr", "Neuer Auftrag von Adresse"},
        {"btPreview", "Vorschau"},          {"btPDF", "PDF erstellen"},
        {"btPrint", "Drucken"},             {"btCalc", "Rechner"},
        {"btAufToAdr", "Auftrag -> Adresse"}, {"btAdrToAuf", "Adresse -> Auftrag"},
        {"btPrSetup", "Drucker einrichten"}, {"btVCard", "Adresse VCard"}};
    // The buttons with a Caption are gathered from Ok, Cancel and the four panels; button()
    // searches only these and returns null when the name is not among them.
    QList<TKButton *> own = QList<TKButton *>{m_page->btOk, m_page->btCancel} +
                            m_page->pTool->findChildren<TKButton *>() + m_page->pNewPanel->findChildren<TKButton *>() +
                            m_page->pTools->findChildren<TKButton *>() + m_page->pPos->findChildren<TKButton *>();
    auto button = [&own](const char *name) -> TKButton * {
        for (TKButton *b : own)
            if (b->objectName() == name)
                return b;
        return nullptr;
    };
    for (const auto &c : captions) {
        // Checked first so a missing button fails with its name.
        QVERIFY2(button(c.first), c.first);
        QCOMPARE(button(c.first)->Caption[0], QString::fromUtf8(c.second));
    }
    for (const char *name : {"btPrintX", "btPreviewX", "btPDFX"})
        QVERIFY(m_page->findChild<QAbstractButton *>(name));
    // These are plain buttons whose text carries the & mnemonic marker.
    QCOMPARE(m_page->btPrintX->text(), QString("&Drucken"));
    QCOMPARE(m_page->btPDFX->text(), QString("&PDF erstellen"));
    // A caption the main window turns into "Rechnung" still fits its button.
    for (TKButton *b : {m_page->btNew, m_page->btDel, m_page->btSearch})
        QVERIFY(b->width() >= b->getTextWidth(QString(b->Caption[0]).replace("Auftrag", "Rechnung")) + 20);
}

void TstTFormAuftrag::positionFrame()
{
    // An invoice exists before init, so the position frame has a dataset to show.
    MakeInvoice("Kunde");
    m_page->init();
    TDBFrame *frame = m_page->fPos;
    QCOMPARE(frame->dataset(), &DBM->aPos);
    QVERIFY(!frame->gridEditable());
    QStringList headers;
    for (int c = 0; c < frame->DBGrid->model()->columnCount(); ++c)
        headers << frame->DBGrid->model()->headerData(c, Qt::Horizontal).toString();
    // Seven columns; Preis is the sixth and Total the seventh, which totalFormatted reads by
    // index.
    QCOMPARE(headers.join(',').toLower(), QString("menge,einheit,artikelnr,mwstc,bezeichnung,preis,total"));
    for (const char *shown : {"btRec", "btFirst", "btSearch", "btRefresh", "btPost", "btCancel", "mnDuplicate", "mnDelAll"})
        QVERIFY2(frame->DBNavi->shows(shown), shown);
    for (const char *hidden : {"btFilter", "btFilterDel", "btSort"})
        QVERIFY2(!frame->DBNavi->shows(hidden), hidden);
    // The position edit strip is moved into the frame's top panel, which is visible and exactly as
    // tall as the strip.
    QCOMPARE(m_page->pAufPos->parentWidget(), frame->PanelTop); // the edit strip sits in the frame
    QVERIFY(!frame->PanelTop->isHidden());
    QCOMPARE(frame->PanelTop->height(), m_page->pAufPos->height());
}

void TstTFormAuftrag::okCancelFollowEditing()
{
    const qlonglong nr = MakeInvoice("Kunde");
    MakePosition("A", 1);
    m_page->init();
    // Ok and Cancel are both shown or both hidden; the two helpers check each case.
    auto shown = [this] { return !m_page->btOk->isHidden() && !m_page->btCancel->isHidden(); };
    auto hidden = [this] { return m_page->btOk->isHidden() && m_page->btCancel->isHidden(); };
    QVERIFY(hidden());
    m_page->edFirma->setFocus();
    // Typing into the header's company starts an edit, which shows the buttons.
    QTest::keyClicks(m_page->edFirma, "X");
    QVERIFY(shown());
    QTest::mouseClick(m_page->btOk, Qt::LeftButton);
    QVERIFY(hidden());
    // Ok posted the header: the typed X follows the company the invoice was made with.
    QCOMPARE(m_fx->fileValue("select Firma from Auftrag where AuftrNr=?", {nr}).toString(), QString("KundeX"));

    m_page->edBez->setFocus();
    QTest::keyClicks(m_page->edBez, "Y");
    QVERIFY(shown());
    // Cancel drops the typed Y and restores the position's description.
    QTest::mouseClick(m_page->btCancel, Qt::LeftButton);
    QVERIFY(hidden());
    QCOMPARE(DBM->aPos.fieldByName("Bezeichnung")->asString(), QString("Pos A"));

    // Inserting a position also shows the buttons.
    m_page->btPosNewClick(); // a new position counts as well
    QVERIFY(shown());
    QTest::mouseClick(m_page->btCancel, Qt::LeftButton);
    QVERIFY(hidden());
}

void TstTFormAuftrag::totalFormatted_data()
{
    QTest::addColumn<double>("preis");
    QTest::addColumn<double>("menge");
    // Expected texts use a dot for grouping and a comma for decimals.
    QTest::addColumn<QString>("totalText");   // the invoice's total, below the positions
    QTest::addColumn<QString>("gridPreis");   // the unit price and the total in the grid
    QTest::addColumn<QString>("gridTotal");
    QTest::addColumn<QString>("editPreis");   // and in the strip's edits, without grouping
    QTest::addColumn<QString>("editTotal");
    QTest::newRow("thousands") << 1234.5 << 1.0 << "1.234,50" << "1.234,50" << "1.234,50" << "1234,50" << "1234,50";
    // 0.35 × 3 gives 1,05 in the total while the unit price keeps its two decimals.
    QTest::newRow("cents") << 0.35 << 3.0 << "1,05" << "0,35" << "1,05" << "0,35" << "1,05";
    // 99999.99 × 11 = 1099999.89, grouped as 1.099.999,89 in the label and grid and left ungrouped
    // in the edits.
    QTest::newRow("million") << 99999.99 << 11.0 << "1.099.999,89" << "99.999,99" << "1.099.999,89" << "99999,99"
                             << "1099999,89";
    // 0.335 × 200 = 67, shown as 67,00 while the unit price keeps its third decimal, 0,335.
    QTest::newRow("unit price with three decimals") << 0.335 << 200.0 << "67,00" << "0,335" << "67,00" << "0,335"
                                                    << "67,00";
}

void TstTFormAuftrag::totalFormatted()
{
    QFETCH(double, preis);
    QFETCH(double, menge);
    QFETCH(QString, totalText);
    QFETCH(QString, gridPreis);
    QFETCH(QString, gridTotal);
    QFETCH(QString, editPreis);
    QFETCH(QString, editTotal);
    MakeInvoice("Kunde");
    m_page->init();
    // The position is made after init, so the label must follow the new total without another
    // init.
    MakePosition("A", preis, menge);
    const double total = DBM->aAuftrag.fieldByName("Total")->asFloat();
    // Allows a small floating-point shortfall against the exact product.
    QVERIFY(total >= preis * menge - 0.001);
    QCOMPARE(m_page->lTotal->text(), totalText);
    // The label must also fit the general form: groups of three with one of the listed separators,
    // then two decimals.
    QVERIFY(QRegularExpression("^\\d{1,3}([,.' ]\\d{3})*[.,]\\d\\d$").match(m_page->lTotal->text()).hasMatch());
    // The position's total with two decimals, its unit price with the decimals it has (at
    // least two), in the grid and in the strip's edits.
    const QAbstractItemModel *grid = m_page->fPos->model();
    // Columns by index, in the header order positionFrame checks.
    QCOMPARE(grid->data(grid->index(0, 5)).toString(), gridPreis); // Preis
    QCOMPARE(grid->data(grid->index(0, 6)).toString(), gridTotal);
    QCOMPARE(m_page->edPreis->text(), editPreis);
    QCOMPARE(m_page->edTotal->text(), editTotal);
    // To look at the page: KOLVANE_SHOTS=<folder>
    if (const QString shots = qEnvironmentVariable("KOLVANE_SHOTS"); !shots.isEmpty())
        m_fx->host()->grab().save(shots + "/invoice-" + QTest::currentDataTag() + ".png");
}

void TstTFormAuftrag::extraFieldsFollowCaptions()
{
    DBM->VarForm.setValue("ZFeld1", "Farbe");
    DBM->VarForm.setValue("ZFeld2", "");
    // The second caption is empty, so only the first and third fields show.
    DBM->VarForm.setValue("ZFeld3", "Grösse");
    m_page->init();
    QVERIFY(!m_page->eFeld[0]->isHidden());
    QVERIFY(m_page->eFeld[1]->isHidden());
    QVERIFY(!m_page->eFeld[2]->isHidden());
    QCOMPARE(m_page->lFeld[2]->text(), QString("Grösse"));
    // pField is hidden with these captions.
    QVERIFY(m_page->pField->isHidden());
    QCOMPARE(m_page->shownExtraFields(), QStringList({"Feld1", "Feld3"}));

    // Written straight into the file, so aArtikel is refreshed before the number is taken over.
    DBM->ABSDatabase1.exec("insert into Artikel (ArtikelNr, Preis, Feld1, Feld2, Feld3) values ('F-1', 1, 'rot', 'x', 'XL')");
    DBM->aArtikel.refresh();
    MakeInvoice("Kunde");
    m_page->btPosNewClick();
    // The enter and exit handlers are called directly around setText, in the order a focus change
    // would call them.
    m_page->edArtNrEnter();
    m_page->edArtNr->setText("F-1");
    m_page->edArtNrExit();
    QCOMPARE(DBM->aPos.fieldByName("Feld1")->asString(), QString("rot"));
    // Only shown extra fields are copied from the article; Feld2's x is not.
    QVERIFY(DBM->aPos.fieldByName("Feld2")->isNull()); // its edit is not shown
    QCOMPARE(DBM->aPos.fieldByName("Feld3")->asString(), QString("XL"));
}

void TstTFormAuftrag::articleNumberTyped()
{
    MakeArticle("A-1", "Schraube", 2.5, "Pack", "Verzinkt");
    MakeInvoice("Kunde");
    m_page->init();
    m_page->btPosNewClick();
    m_page->edArtNr->setFocus();
    QTest::keyClicks(m_page->edArtNr, "A-1");
    // Moving the focus on fires the take-over of the typed number.
    m_page->edMenge->setFocus(); // leaving the field takes the article over
    QCOMPARE(m_page->edBez->text(), QString("Schraube"));
    QCOMPARE(m_page->edEinheit->text(), QString("Pack"));
    QCOMPARE(DBM->aPos.fieldByName("ArtikelNr")->asString(), QString("A-1"));
    QTest::mouseClick(m_page->btOk, Qt::LeftButton);
    // The posted total equals the article's price 2.5.
    QCOMPARE(m_fx->fileValue("select Total from AufPos").toDouble(), 2.5);

    // The price changed by hand stays when the same number is entered and left again.
    m_page->edPreis->setFocus();
    // The price is replaced by 3 and posted.
    m_page->edPreis->selectAll();
    QTest::keyClicks(m_page->edPreis, "3");
    QTest::mouseClick(m_page->btOk, Qt::LeftButton);
    m_page->edArtNr->setFocus();
    // Entering and leaving the unchanged number must not fetch the catalogue price again: no edit
    // starts and the price stays 3.
    m_page->edMenge->setFocus();
    QCOMPARE(DBM->aPos.state(), db::DatasetState::Browse);
    QCOMPARE(DBM->aPos.fieldByName("Preis")->asFloat(), 3.0);
}

void TstTFormAuftrag::movingOnInTheNumberFieldCopiesNothing()
{
    // The focus stays in the article number while the navigator moves to a position with its
    // own price for that article: leaving the field later must not copy the catalogue over it.
    MakeArticle("B-1", "Brett", 12.4);
    MakeInvoice("Kunde");
    m_page->init();
    MakePosition("A-9", 1);
    MakePosition("B-1", 99); // priced by hand
    DBM->aPos.first();
    m_page->edArtNr->setFocus();
    // The navigator moves to the second position while the focus stays in the number field, whose
    // text follows the record.
    m_page->fPos->DBNavi->Act("next");
    QCOMPARE(m_page->edArtNr->text(), QString("B-1"));
    m_page->edMenge->setFocus();
    QCOMPARE(DBM->aPos.state(), db::DatasetState::Browse);
    // Leaving the field started no edit and kept the hand price 99.
    QCOMPARE(DBM->aPos.fieldByName("Preis")->asFloat(), 99.0);
}

// The number typed into a position (or the invoice header) and posted while the focus stays in
// the field: the navigator's check mark and "Ok" take no focus, and leaving the page posts too.
// The article (address) is taken over before the post all the same.
void TstTFormAuftrag::typedNumberTakenOverBeforePost_data()
{
    // Each row names the field typed into and the way the post happens.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("post");
    // The navigator belongs to the position frame, so it is paired only with the article number:
    // seven rows in all.
    for (const char *field : {"ArtikelNr", "AdrNr"})
        for (const char *post : {"navigator", "Ok", "page left", "field left"})
            if (QString(field) == "ArtikelNr" || QString(post) != "navigator")
                QTest::newRow(qPrintable(QString("%1, %2").arg(field, post))) << field << post;
}

void TstTFormAuftrag::typedNumberTakenOverBeforePost()
{
    QFETCH(QString, field);
    QFETCH(QString, post);
    MakeArticle("A-1", "Schraube", 2.5, "Pack", "Verzinkt");
    const qlonglong adrNr = MakeAddress("Holz AG", "Meier", "Thun");
    const qlonglong nr = MakeInvoice("Kunde");
    m_page->init();
    // The article number goes into a new position, the address number into the invoice header.
    QLineEdit *edit = field == "ArtikelNr" ? m_page->edArtNr : m_page->edAdrNr;
    if (field == "ArtikelNr")
        m_page->btPosNewClick();
    edit->setFocus();
    // The article number is typed in lower case, and the taken-over values below show it still
    // finds A-1.
    QTest::keyClicks(edit, field == "ArtikelNr" ? QString("a-1") : QString::number(adrNr));
    if (post == "navigator") {
        auto *check = m_page->fPos->DBNavi->findChild<TKButton *>("btPost");
        QVERIFY(check && check->isVisible());
        // The navigator's check mark must be visible to be clicked.
        QTest::mouseClick(check, Qt::LeftButton);
    } else if (post == "Ok") {
        m_page->btClick("btOk");
    } else if (post == "page left") {
        m_page->form_exit();
    } else {
        // Focus moves through two other edits so either field is left: edBez for the article
        // number, edFirma for the address number; the taken-over text is checked before Ok.
        m_page->edBez->setFocus();
        m_page->edFirma->setFocus();
        QCOMPARE((field == "ArtikelNr" ? m_page->edBez : m_page->edFirma)->text(),
                 QString(field == "ArtikelNr" ? "Schraube" : "Holz AG"));
        m_page->btClick("btOk");
    }
    // Every way but leaving the field keeps the focus in the edit, so the take-over cannot come
    // from a focus change.
    if (post != "field left")
        QVERIFY(edit->hasFocus()); // the post took no focus
    // Nothing is still being edited after the post.
    QVERIFY(!InvoiceEditing(*DBM));
    if (field == "ArtikelNr") {
        // Description, unit, price, total and text all come from article A-1, with the total at
        // the price 2.5.
        QCOMPARE(m_fx->fileValue("select Bezeichnung || '|' || Einheit || '|' || Preis || '|' || Total || '|' || "
                                 "Text from AufPos where AuftrNr=?",
                                 {nr})
                     .toString(),
                 QString("Schraube|Pack|2.5|2.5|Verzinkt"));
    } else {
        // Number, company, name and place all come from the address made above.
        QCOMPARE(m_fx->fileValue("select AdrNr || '|' || Firma || '|' || Name || '|' || Ort from Auftrag where AuftrNr=?",
                                 {nr})
                     .toString(),
                 QString("%1|Holz AG|Meier|Thun").arg(adrNr));
    }
}

// An article picked in the record window whose number another article shares is not looked up
// again by that number when the position is posted.
void TstTFormAuftrag::pickedArticleNotLookedUpAgain()
{
    MakeArticle("D-1", "Erster", 1);
    MakeArticle("D-1", "Zweiter", 2);
    MakeInvoice("Kunde");
    m_page->init();
    MakePosition("X", 5);
    m_page->edArtNr->setFocus();
    DBM->aArtikel.last();
    // Focus is in the number field when the second D-1 is taken over from the dataset's last
    // record.
    NewPositionFromArticle(*DBM, DBM->aArtikel);
    m_page->edMenge->setFocus();
    QCOMPARE(DBM->aPos.state(), db::DatasetState::Browse);
    // After the post the description is still the picked article's, not that of the first D-1.
    QCOMPARE(DBM->aPos.fieldByName("Bezeichnung")->asString(), QString("Zweiter"));
    // And only one position holds it.
    QCOMPARE(m_fx->fileValue("select count(*) from AufPos where Bezeichnung='Zweiter'").toInt(), 1);
}

void TstTFormAuftrag::newFromArticlePicked()
{
    MakeArticle("A-1", "Schraube", 2.5);
    MakeArticle("B-1", "Brett", 12.4, "m", "Eiche");
    const qlonglong nr = MakeInvoice("Kunde");
    m_page->init();
    DialogScript dialogs;
    // Runs once the record window shows: it moves to B-1 and presses the take-over button.
    dialogs.inspect([&](QDialog &d) {
        DBM->aArtikel.locate("ArtikelNr", {"B-1"});
        QTest::mouseClick(findButton(d, "OK - übernehmen"), Qt::LeftButton);
    });
    m_page->btPosArtClick();
    QCOMPARE(dialogs.seen().value(0).caption, QString("Artikel"));
    QCOMPARE(DBM->aPos.recordCount(), 1);
    QCOMPARE(DBM->aPos.state(), db::DatasetState::Browse);
    // The new position has quantity 1 and the article's description and text, with its price as
    // the total.
    QCOMPARE(m_fx->fileValue("select Menge || '|' || Bezeichnung || '|' || Total || '|' || Text from AufPos "
                             "where AuftrNr=?", {nr}).toString(),
             QString("1.0|Brett|12.4|Eiche"));
    // The page's total follows the new position.
    QCOMPARE(m_page->lTotal->text(), QString("12,40"));

    // From here each dialog is dismissed with Escape.
    dialogs.escape(); // a cancelled choice adds nothing
    m_page->btPosArtClick();
    QCOMPARE(m_fx->fileValue("select count(*) from AufPos").toInt(), 1);
}

void TstTFormAuftrag::newFromAddressCancelledCreatesNothing()
{
    MakeAddress("Alpha GmbH", "Ammann");
    MakeInvoice("Alt");
    m_page->init();
    DialogScript dialogs;
    // The address window is dismissed with Escape before anything is picked.
    dialogs.escape();
    m_page->btNewClick("btNewAdr");
    QCOMPARE(dialogs.seen().value(0).caption, QString("Adresse"));
    QCOMPARE(m_fx->fileValue("select count(*) from Auftrag").toInt(), 1);
    QCOMPARE(DBM->aAuftrag.state(), db::DatasetState::Browse);
    // No invoice was added and the page stays on the old one.
    QCOMPARE(DBM->aAuftrag.fieldByName("Firma")->asString(), QString("Alt"));
}

void TstTFormAuftrag::newFromAddressPicked()
{
    MakeAddress("Alpha GmbH", "Ammann");
    MakeAddress("Beta AG", "Berger", "Basel");
    MakeInvoice("Alt");
    m_page->init();
    DialogScript dialogs;
    dialogs.inspect([&](QDialog &d) {
        // Picks the last of the two addresses, the second one made.
        DBM->aAdresse.last();
        QTest::mouseClick(findButton(d, "OK - übernehmen"), Qt::LeftButton);
    });
    m_page->btNewClick("btNewAdr");
    QCOMPARE(m_fx->fileValue("select count(*) from Auftrag").toInt(), 2);
    // The new invoice takes the company and place of the picked address and its number 2.
    QCOMPARE(m_fx->fileValue("select Firma || '|' || Ort || '|' || AdrNr from Auftrag where Firma<>'Alt'").toString(),
             QString("Beta AG|Basel|2"));
    QCOMPARE(m_page->edFirma->text(), QString("Beta AG"));
    // Nothing is left in edit after the pick, so Ok is hidden.
    QVERIFY(m_page->btOk->isHidden());
}

void TstTFormAuftrag::slidingPanels()
{
    // The tool button slides the tools panel out and leaves the new panel in.
    m_page->btClick("btTool");
    QVERIFY(m_page->pTools->DrivenOut());
    QVERIFY(!m_page->pNewPanel->DrivenOut());
    // QTRY_COMPARE waits for the slide to finish: the panel ends 4 pixels below the vCard button.
    QTRY_COMPARE(m_page->pTools->height(), m_page->btVCard->geometry().bottom() + 4); // ends at its last button
    // It hangs from the tool button's bottom edge, in page coordinates.
    QCOMPARE(m_page->pTools->y(), m_page->btTool->mapTo(m_page, QPoint(0, m_page->btTool->height())).y());
    // The new button swaps the panels; pressing it again slides the new panel back in.
    m_page->btClick("btNew");
    QVERIFY(!m_page->pTools->DrivenOut());
    QVERIFY(m_page->pNewPanel->DrivenOut());
    QTRY_COMPARE(m_page->pTools->height(), 0);
    m_page->btClick("btNew"); // again: in
    QVERIFY(!m_page->pNewPanel->DrivenOut());
    m_page->btClick("btTool");
    // Any other button slides both panels in.
    m_page->btClick("btRefresh"); // any other button slides both in
    QVERIFY(!m_page->pTools->DrivenOut());
    QVERIFY(!m_page->pNewPanel->DrivenOut());
}

void TstTFormAuftrag::reportButtonsCallTheRunner()
{
    QStringList commands;
    // The report and printer-setup hooks are replaced so the clicks are recorded instead of run.
    m_page->onReport = [&](const QString &c) { commands << c; };
    int setups = 0;
    m_page->onPrinterSetup = [&] { ++setups; };
    for (const char *name : {"btPrintX", "btPreviewX", "btPDFX"})
        QTest::mouseClick(m_page->findChild<QAbstractButton *>(name), Qt::LeftButton);
    for (TKButton *b : {m_page->btPrint, m_page->btPreview, m_page->btPDF, m_page->btPrSetup})
        b->Click();
    // The plain and caption buttons give the same three commands in the same order, p, v and e;
    // printer setup goes to its own hook once.
    QCOMPARE(commands, QStringList({"p", "v", "e", "p", "v", "e"}));
    QCOMPARE(setups, 1);
}

void TstTFormAuftrag::everyButtonHasItsCommand()
{
    // The button table is the list of known names: none lost, none added, none in two rows.
    QStringList expected = {"btTool", "btNew", "btExit", "btOk", "btCancel", "btRefresh", "btSumme", "btDel",
                            "btRechNr", "btAdrCopy", "btTitle", "btSearch", "btPrint", "btPrintX", "btPreview",
                            "btPreviewX", "btPDF", "btPDFX", "btPrSetup", "btCalc", "btVCard", "btAufToAdr",
                            "btAdrToAuf", "btPosNew", "btPosArt", "btPosChg", "btPosToArt"};
    // Both lists are sorted so only their contents count.
    QStringList words = TFormAuftrag::buttonWords();
    expected.sort();
    words.sort();
    QCOMPARE(words, expected);
    // Every button of the page reaches a command of the table, but those with handlers of their
    // own: the new-invoice panel's, the arrows and the address number's.
    const QStringList own = {"btNewLeer", "btNewAdr", "btUp", "btUp1", "btDown", "btDown1", "btAdrToAufNr"};
    int buttons = 0;
    // Every widget whose name starts with bt is checked, whether a caption button or a plain one.
    for (const QWidget *b : m_page->findChildren<QWidget *>(QRegularExpression("^bt"))) {
        const bool button = qobject_cast<const TKButton *>(b) || qobject_cast<const QAbstractButton *>(b);
        if (!button || m_page->fPos->isAncestorOf(b))
            continue; // the position frame's navigator has a table of its own
        // The inequality makes each name belong to exactly one of the two lists: the table or its
        // own handler.
        QVERIFY2(words.contains(b->objectName()) != own.contains(b->objectName()), qPrintable(b->objectName()));
        ++buttons;
    }
    // The number of buttons found must equal the two lists' sizes together.
    QCOMPARE(buttons, expected.size() + own.size());
}

QTEST_MAIN(TstTFormAuftrag)
#include "tst_tformauftrag.moc"
