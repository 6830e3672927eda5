// The invoice page's commands without its window: the address and article take-overs (and the
// pages whose tables they search keep their filter and record), copies into the address book
// and the catalogue, the invoice number, moving a position, leaving with a failed edit, the
// calculator, and refused writes that stop a command with nothing half-written.
#include "addresstakeover.h"
#include "articletakeover.h"
#include "calculator.h"
#include "dbact.h"
#include "errors.h"
#include "invoicecommands.h"
#include "invoicedata.h"
#include "pagefixture.h"
#include "scriptedprompter.h"

#include <QTest>

// QTest runs init before and cleanup after each test function, so every test starts with its own
// fixture.
class TstInvoiceCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addressByNumber_data();
    void addressByNumber();
    void addressByNumberKeepsAddressFilter();
    void articleByNumberFillsPosition();
    void articleByNumberRestoresArticleFilter();
    void articleByNumberUnknownChangesNothing();
    void newPositionFromArticleOnEmptyInvoice();
    void newPositionFromArticleDropsUntouchedNewPosition();
    void newPositionFromArticleRefusedWritesNothing();
    void positionToArticleAsksWhenNumberExists();
    void positionToArticleDeclinedWritesNothing();
    void invoiceToAddressBook();
    void invoiceToAddressBookTellsWhatWasCut();
    void newInvoiceFromAddressRefusedWritesNothing();
    void insertInvoiceNumberGivesHighestPlusOne();
    void movePositionAsked_data();
    void movePositionAsked();
    void leavingWithFailedEditShowsErrorThenCancels();
    void calculatorFirstFound();
    void calculatorNoneInstalled();

private:
    // Owned here and rebuilt per test; resetting it closes the fixture's windows.
    std::unique_ptr<PageFixture> m_fx;
    QStringList positionOrder();
};

void TstInvoiceCommands::init()
{
    m_fx = std::make_unique<PageFixture>();
}

// The finder and starter set by the calculator tests capture those tests' locals by reference, so
// they are replaced before the test ends; then the fixture goes.
void TstInvoiceCommands::cleanup()
{
    setProgramFinder({});
    setProgramStarter({});
    m_fx.reset();
}

// Walks aPos by record number, counted from 1, collecting each ArtikelNr; it leaves the cursor on
// the last record.
QStringList TstInvoiceCommands::positionOrder()
{
    QStringList order;
    db::Dataset &p = DBM->aPos;
    for (int r = 1; r <= p.recordCount(); ++r) {
        p.setRecNo(r);
        order << p.fieldByName("ArtikelNr")->asString();
    }
    return order;
}

// A row passes text as typed and expects the invoice's Firma afterwards and the start of any
// message.
void TstInvoiceCommands::addressByNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("firma"); // of the invoice afterwards
    QTest::addColumn<QString>("told");  // the start of the message, none when empty
    QTest::newRow("number") << "2" << "Beta AG" << "";
    QTest::newRow("blanks around") << " 2 " << "Beta AG" << "";
    // A trailing apostrophe makes the input no number, so it is refused with a message and Firma
    // stays "Alt".
    QTest::newRow("apostrophe") << "2'" << "Alt" << "Die Adressnummer \"2'\" ist keine Zahl.";
    // Text that would change a query's condition is also refused by the number check.
    QTest::newRow("injected condition") << "0' or Adrnr>'0" << "Alt" << "Die Adressnummer";
    QTest::newRow("unknown number") << "99" << "Alt" << "Keine Adresse mit der Nummer 99.";
    // Empty input shows no message and copies nothing.
    QTest::newRow("empty") << "" << "Alt" << "";
}

void TstInvoiceCommands::addressByNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, firma);
    QFETCH(QString, told);
    // With a fresh table the two addresses get numbers 1 and 2, which the rows rely on.
    MakeAddress("Alpha GmbH", "Ammann");
    MakeAddress("Beta AG", "Berger", "Basel");
    const qlonglong nr = MakeInvoice("Alt");
    ScriptedPrompter script;
    // An answer is scripted only for rows that expect a message.
    if (!told.isEmpty())
        script.ok();
    const bool copied = AddressToInvoiceByNumber(*DBM, typed);
    // A copy happens exactly when no message is expected and something was typed.
    QCOMPARE(copied, told.isEmpty() && !typed.isEmpty());
    QCOMPARE(DBM->aAuftrag.fieldByName("Firma")->asString(), firma);
    if (!told.isEmpty())
        QVERIFY2(script.texts().value(0).startsWith(told), qPrintable(script.texts().join('|')));
    QCOMPARE(script.unexpected(), 0);
    // On a copy, Ort and AdrNr come from Beta's address; after posting, the file holds the new
    // Firma too.
    if (copied) {
        QCOMPARE(DBM->aAuftrag.fieldByName("Ort")->asString(), QString("Basel"));
        QCOMPARE(DBM->aAuftrag.fieldByName("AdrNr")->asInteger(), 2);
        PostInvoiceAndPosition(*DBM);
        QCOMPARE(m_fx->fileValue("select Firma from Auftrag where AuftrNr=?", {nr}).toString(), firma);
    }
}

void TstInvoiceCommands::addressByNumberKeepsAddressFilter()
{
    MakeAddress("Alpha GmbH", "Ammann");
    MakeAddress("Beta AG", "Berger");
    MakeAddress("Gamma SA", "Gerber");
    db::Dataset &adr = DBM->aAdresse;
    // A filter that leaves out Beta, the cursor on Gerber.
    adr.setFilter("Name = 'Gerber' or Name = 'Ammann'");
    adr.setFiltered(true);
    adr.last(); // the address page shows Gerber
    MakeInvoice("Alt");
    // Number 2 is Beta, outside the filter; afterwards filter, count and current record must all
    // be as before.
    QVERIFY(AddressToInvoiceByNumber(*DBM, "2")); // Beta: outside the address page's filter
    QCOMPARE(DBM->aAuftrag.fieldByName("Firma")->asString(), QString("Beta AG"));
    QVERIFY(adr.filtered());
    QCOMPARE(adr.filter(), QString("Name = 'Gerber' or Name = 'Ammann'"));
    QCOMPARE(adr.recordCount(), 2);
    QCOMPARE(adr.fieldByName("Name")->asString(), QString("Gerber"));
}

void TstInvoiceCommands::articleByNumberFillsPosition()
{
    // The position holds quantity 3, and a discount of 10 is set without posting; the take-over
    // must fill the article fields into that edit.
    MakeArticle("A-1", "Schraube", 2.5, "Pack", "Verzinkt");
    MakeInvoice("Kunde");
    MakePosition("", 0, 3);
    DBM->aPos.edit();
    DBM->aPos.fieldByName("Rabatt")->setValue(10);
    QVERIFY(ArticleToPositionByNumber(*DBM, "a-1", {})); // case does not matter
    db::Dataset &p = DBM->aPos;
    QCOMPARE(p.fieldByName("Einheit")->asString(), QString("Pack"));
    QCOMPARE(p.fieldByName("Bezeichnung")->asString(), QString("Schraube"));
    QCOMPARE(p.fieldByName("Preis")->asFloat(), 2.5);
    // "N" is the fixed MwstC value that MakeArticle inserts.
    QCOMPARE(p.fieldByName("MwStC")->asString(), QString("N"));
    QCOMPARE(p.fieldByName("Text")->asString(), QString("Verzinkt"));
    QCOMPARE(p.fieldByName("Menge")->asFloat(), 3.0); // quantity and discount stay
    QCOMPARE(p.fieldByName("Rabatt")->asFloat(), 10.0);
    p.post();
    QCOMPARE(m_fx->fileValue("select Total from AufPos").toDouble(), 6.75); // 3 x 2.50 less 10 %
}

// The catalogue is filtered to "Holz" with B-2 current; A-1 lies outside it, yet is found and the
// filter and cursor are kept.
void TstInvoiceCommands::articleByNumberRestoresArticleFilter()
{
    MakeArticle("A-1", "Schraube", 2.5, "Stk", {}, "Eisen");
    MakeArticle("B-1", "Brett", 12, "Stk", {}, "Holz");
    MakeArticle("B-2", "Latte", 8, "Stk", {}, "Holz");
    db::Dataset &art = DBM->aArtikel;
    art.setFilter("ArtikelGruppe = 'Holz'");
    art.setFiltered(true);
    art.last();
    MakeInvoice("Kunde");
    MakePosition("", 0);
    QVERIFY(ArticleToPositionByNumber(*DBM, "A-1", {}));
    QCOMPARE(DBM->aPos.fieldByName("Bezeichnung")->asString(), QString("Schraube"));
    QVERIFY(art.filtered());
    QCOMPARE(art.recordCount(), 2);
    QCOMPARE(art.fieldByName("ArtikelNr")->asString(), QString("B-2"));
}

// An unknown number and blanks both give false, and aPos stays in Browse with its price 4, so no
// edit was begun.
void TstInvoiceCommands::articleByNumberUnknownChangesNothing()
{
    MakeArticle("A-1", "Schraube", 2.5);
    MakeInvoice("Kunde");
    MakePosition("X-9", 4);
    QVERIFY(!ArticleToPositionByNumber(*DBM, "X-9", {}));
    QVERIFY(!ArticleToPositionByNumber(*DBM, "  ", {}));
    QCOMPARE(DBM->aPos.state(), db::DatasetState::Browse);
    QCOMPARE(DBM->aPos.fieldByName("Preis")->asFloat(), 4.0);
}

// On an invoice with no positions one row is written and current, quantity 1, Text from the
// article's Bemerkung, Total 1 × 2.45.
void TstInvoiceCommands::newPositionFromArticleOnEmptyInvoice()
{
    MakeArticle("A-1", "Schraube", 2.45, "Pack", "Verzinkt");
    const qlonglong nr = MakeInvoice("Kunde");
    QVERIFY(DBM->aArtikel.locate("ArtikelNr", {"A-1"}));
    NewPositionFromArticle(*DBM, DBM->aArtikel);
    db::Dataset &p = DBM->aPos;
    QCOMPARE(p.state(), db::DatasetState::Browse);
    QCOMPARE(p.recordCount(), 1);
    QCOMPARE(p.recNo(), 1);
    QCOMPARE(m_fx->fileValue("select count(*) from AufPos where AuftrNr=?", {nr}).toInt(), 1);
    QCOMPARE(m_fx->fileValue("select Menge from AufPos").toDouble(), 1.0);
    QCOMPARE(m_fx->fileValue("select Text from AufPos").toString(), QString("Verzinkt"));
    QCOMPARE(m_fx->fileValue("select Total from AufPos").toDouble(), 2.45);
    QVERIFY(m_fx->fileValue("select Total from Auftrag where AuftrNr=?", {nr}).toDouble() >= 2.45);
}

void TstInvoiceCommands::newPositionFromArticleDropsUntouchedNewPosition()
{
    // "Neue Position", nothing typed, then "Neu von Artikel": one position, not a blank one too.
    MakeArticle("A-1", "Schraube", 2.45);
    const qlonglong nr = MakeInvoice("Kunde");
    // A blank new position is opened as by "Neue Position", with nothing typed into it.
    QVERIFY(dbAct(&DBM->aPos, "new", 2));
    QVERIFY(DBM->aArtikel.locate("ArtikelNr", {"A-1"}));
    NewPositionFromArticle(*DBM, DBM->aArtikel);
    QCOMPARE(m_fx->fileValue("select count(*) from AufPos where AuftrNr=?", {nr}).toInt(), 1);
    QCOMPARE(DBM->aPos.recordCount(), 1);
}

// lockFile makes the write fail: Error is thrown after the "Fehler update" message, no row reaches
// AufPos, and aPos stays in Insert with the copied values.
void TstInvoiceCommands::newPositionFromArticleRefusedWritesNothing()
{
    MakeArticle("A-1", "Schraube", 2.45);
    MakeInvoice("Kunde");
    DBM->aArtikel.first();
    m_fx->lockFile();
    ScriptedPrompter script;
    script.ok(); // "Fehler update"
    QVERIFY_THROWS_EXCEPTION(Error, NewPositionFromArticle(*DBM, DBM->aArtikel));
    m_fx->unlockFile();
    QVERIFY(script.texts().join('|').contains("Fehler update"));
    QCOMPARE(m_fx->fileValue("select count(*) from AufPos").toInt(), 0);
    QCOMPARE(DBM->aPos.state(), db::DatasetState::Insert); // what was copied is still there
    QCOMPARE(DBM->aPos.fieldByName("Bezeichnung")->asString(), QString("Schraube"));
}

// Two positions, A-1 already in the catalogue and N-1 not; the first has an unposted Text edit.
void TstInvoiceCommands::positionToArticleAsksWhenNumberExists()
{
    MakeArticle("A-1", "Schraube", 2.5);
    MakeInvoice("Kunde");
    MakePosition("A-1", 3.0);
    MakePosition("N-1", 7.0);
    DBM->aPos.first();
    DBM->aPos.edit();
    DBM->aPos.fieldByName("Text")->setValue("Sondermass");
    ScriptedPrompter script;
    script.yes().ok();
    QVERIFY(PositionToArticle(*DBM));
    // A-1 exists, so the question is whether to copy anyway; yes adds a second A-1 with the
    // position's price 3 and its Text as Bemerkung.
    QCOMPARE(script.texts(), QStringList({"Artikel Nr. bereits vorhanden, trotzdem kopieren?", "In Artikel eingefügt"}));
    QCOMPARE(m_fx->fileValue("select count(*) from Artikel where ArtikelNr='A-1'").toInt(), 2);
    QCOMPARE(m_fx->fileValue("select Bemerkung from Artikel where Preis=3").toString(), QString("Sondermass"));
    // The pending Text edit is posted to AufPos as well.
    QCOMPARE(m_fx->fileValue("select Text from AufPos where ArtikelNr='A-1'").toString(), QString("Sondermass"));
    QCOMPARE(DBM->aPos.fieldByName("ArtikelNr")->asString(), QString("A-1")); // the cursor stays

    // N-1 is new to the catalogue, so the third message is the plain insert question.
    DBM->aPos.last();
    script.yes().ok();
    QVERIFY(PositionToArticle(*DBM));
    QCOMPARE(script.texts().value(2), QString("In Artikel (DB) einfügen?"));
}

// Answering no returns false, and the catalogue stays empty.
void TstInvoiceCommands::positionToArticleDeclinedWritesNothing()
{
    MakeInvoice("Kunde");
    MakePosition("N-1", 7.0);
    ScriptedPrompter script;
    script.no();
    QVERIFY(!PositionToArticle(*DBM));
    QCOMPARE(m_fx->fileValue("select count(*) from Artikel").toInt(), 0);
    QCOMPARE(script.unexpected(), 0);
}

// Two invoices, the second current, with Ort edited but not posted.
void TstInvoiceCommands::invoiceToAddressBook()
{
    MakeInvoice("Erste");
    const qlonglong nr = MakeInvoice("Neukunde GmbH");
    DBM->aAuftrag.edit();
    DBM->aAuftrag.fieldByName("Ort")->setValue("Chur");
    ScriptedPrompter script;
    script.yes().ok();
    QVERIFY(InvoiceToAddressBook(*DBM));
    QCOMPARE(script.texts(), QStringList({"In Adresse (DB) einfügen?", "In Adresse eingefügt"}));
    // The pending Ort reaches both the address and the invoice, and the invoice made second stays
    // current.
    QCOMPARE(m_fx->fileValue("select Ort from Adresse where Firma='Neukunde GmbH'").toString(), QString("Chur"));
    QCOMPARE(m_fx->fileValue("select Ort from Auftrag where AuftrNr=?", {nr}).toString(), QString("Chur"));
    QCOMPARE(DBM->currentAuftrNr(), nr);
}

// "D-79098" is 7 characters, cut to 5 as "D-790", and the confirmation names the cut field and its
// length.
void TstInvoiceCommands::invoiceToAddressBookTellsWhatWasCut()
{
    // The address book's postcode holds 5 characters, the invoice's more.
    MakeInvoice("Neukunde GmbH");
    DBM->aAuftrag.edit();
    DBM->aAuftrag.fieldByName("PLZ")->setValue("D-79098");
    ScriptedPrompter script;
    script.yes().ok();
    QVERIFY(InvoiceToAddressBook(*DBM));
    QCOMPARE(script.texts().value(1),
             QString("In Adresse eingefügt\nGekürzt, weil das Adressfeld kürzer ist: PLZ (5 Zeichen)"));
    QCOMPARE(m_fx->fileValue("select PLZ from Adresse where Firma='Neukunde GmbH'").toString(), QString("D-790"));
}

// With the file locked, making an invoice from the address throws after the error message and adds
// no row.
void TstInvoiceCommands::newInvoiceFromAddressRefusedWritesNothing()
{
    MakeAddress("Alpha GmbH", "Ammann");
    MakeInvoice("Alt");
    const int before = m_fx->fileValue("select count(*) from Auftrag").toInt();
    m_fx->lockFile();
    ScriptedPrompter script;
    script.ok();
    QVERIFY_THROWS_EXCEPTION(Error, NewInvoiceFromAddress(*DBM, DBM->aAdresse));
    m_fx->unlockFile();
    QVERIFY(script.texts().join('|').contains("Fehler update"));
    QCOMPARE(m_fx->fileValue("select count(*) from Auftrag").toInt(), before);
    // Once unlocked, posting the kept record writes it with a Datum.
    QCOMPARE(DBM->aAuftrag.fieldByName("Firma")->asString(), QString("Alpha GmbH")); // kept to try again
    DBM->aAuftrag.post();
    QCOMPARE(m_fx->fileValue("select count(*) from Auftrag where Firma='Alpha GmbH' and Datum is not null").toInt(), 1);
}

// The invoice numbers are 5 and 7; the current invoice, B, already has 7, yet gets the highest
// plus one, 8.
void TstInvoiceCommands::insertInvoiceNumberGivesHighestPlusOne()
{
    MakeInvoice("A", 5);
    const qlonglong nr = MakeInvoice("B", 7);
    InsertInvoiceNumber(*DBM);
    QCOMPARE(DBM->aAuftrag.fieldByName("Rechnung")->asInteger(), 8);
    PostInvoiceAndPosition(*DBM);
    QCOMPARE(m_fx->fileValue("select Rechnung from Auftrag where AuftrNr=?", {nr}).toInt(), 8);
}

// The first of positions A, B and C is moved to the typed number; a row gives the order expected
// afterwards and whether a warning follows.
void TstInvoiceCommands::movePositionAsked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("warned");
    QTest::newRow("to the end") << "3" << QStringList{"C", "B", "A"} << false; // the two change places
    // A number beyond the last position acts as the last, 3.
    QTest::newRow("beyond the end") << "9" << QStringList{"C", "B", "A"} << false;
    // Text that is no number and zero both warn and change nothing.
    QTest::newRow("not a number") << "x" << QStringList{"A", "B", "C"} << true;
    QTest::newRow("zero") << "0" << QStringList{"A", "B", "C"} << true;
    // A null string stands for cancelling the question.
    QTest::newRow("cancelled") << QString() << QStringList{"A", "B", "C"} << false;
}

void TstInvoiceCommands::movePositionAsked()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, order);
    QFETCH(bool, warned);
    MakeInvoice("Kunde");
    for (const char *a : {"A", "B", "C"})
        MakePosition(a, 1);
    DBM->aPos.first();
    ScriptedPrompter script;
    // Only the null string of the cancelled row cancels; any other string, even empty, is typed.
    if (typed.isNull())
        script.cancel();
    else
        script.type(typed);
    if (warned)
        script.ok();
    MovePositionAsked(*DBM);
    // The question always comes first; the warning only for refused input.
    QStringList asked = {"Datensatz verschieben auf Position (Nr)?"};
    if (warned)
        asked << "Bitte eine Positionsnummer ab 1 eingeben.";
    QCOMPARE(script.texts(), asked);
    QCOMPARE(positionOrder(), order);
}

// With the file locked, leaving must show one error, cancel the position's edit and leave no
// editing, in the dataset and in the file.
void TstInvoiceCommands::leavingWithFailedEditShowsErrorThenCancels()
{
    const qlonglong nr = MakeInvoice("Vorher");
    MakePosition("A", 1);
    DBM->aPos.edit();
    DBM->aPos.fieldByName("Bezeichnung")->setValue("Neu");
    m_fx->lockFile();
    ScriptedPrompter script;
    script.ok();
    PostOnLeaving(*DBM);
    m_fx->unlockFile();
    QCOMPARE(script.texts().size(), 1);
    QVERIFY(script.texts().first().contains("Fehler update"));
    QVERIFY(!InvoiceEditing(*DBM));
    QCOMPARE(DBM->aPos.fieldByName("Bezeichnung")->asString(), QString("Pos A"));
    QCOMPARE(m_fx->fileValue("select Bezeichnung from AufPos").toString(), QString("Pos A"));

    // The same for an edit of the invoice head: a second message, and Firma back to "Vorher".
    DBM->aAuftrag.edit();
    DBM->aAuftrag.fieldByName("Firma")->setValue("Nachher");
    m_fx->lockFile();
    script.ok();
    PostOnLeaving(*DBM);
    m_fx->unlockFile();
    QCOMPARE(script.texts().size(), 2);
    QVERIFY(!InvoiceEditing(*DBM));
    QCOMPARE(DBM->aAuftrag.fieldByName("Firma")->asString(), QString("Vorher"));
    QCOMPARE(m_fx->fileValue("select Firma from Auftrag where AuftrNr=?", {nr}).toString(), QString("Vorher"));
    QCOMPARE(script.unexpected(), 0);
}

void TstInvoiceCommands::calculatorFirstFound()
{
    QStringList looked;
    // Only galculator and xcalc count as found, and every name looked up is recorded.
    setProgramFinder([&](const QString &program) {
        looked << program;
        return program == "galculator" || program == "xcalc" ? "/usr/bin/" + program : QString();
    });
    QString started;
    setProgramStarter([&](const QString &path) {
        started = path;
        return true;
    });
    ScriptedPrompter script;
    QVERIFY(StartCalculator());
    QCOMPARE(started, QString("/usr/bin/galculator"));
    // The search stops at the first program found, the third name; xcalc is never looked up, and
    // the found path is started without a message.
    QCOMPARE(looked, QStringList({"gnome-calculator", "kcalc", "galculator"}));
    QVERIFY(script.texts().isEmpty());
}

void TstInvoiceCommands::calculatorNoneInstalled()
{
    // Nothing is found, so the starter must never run and a message says no calculator is
    // installed.
    setProgramFinder([](const QString &) { return QString(); });
    bool started = false;
    // The assignment sets the flag and returns true as the start's result.
    setProgramStarter([&](const QString &) { return started = true; });
    ScriptedPrompter script;
    script.ok();
    QVERIFY(!StartCalculator());
    QVERIFY(!started);
    QVERIFY(script.texts().value(0).startsWith("Es ist kein Rechner installiert"));
}

// QTEST_MAIN, not the GUI-less form, so a GUI application object exists for the windows
// PageFixture creates.
QTEST_MAIN(TstInvoiceCommands)
#include "tst_invoicecommands.moc"
