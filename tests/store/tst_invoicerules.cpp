// The invoice and position rules on a real database: totals to the cent and to five cents,
// VAT added and included, the VAT summary, numbering, SortNr, moving and deleting.
#include "dberror.h"
#include "invoicedata.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "settingsfile.h"
#include "tdbm.h"

#include <QTest>

using namespace db;

// Each slot gets its own sandbox, database and prompter from init and loses them in cleanup, so no
// invoice, VAT code or trigger made in one test is seen by the next.
class TstInvoiceRules : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newInvoice();
    void automaticNumbering();
    void positionTotal_data();
    void positionTotal();
    void headerAmounts_data();
    void headerAmounts();
    void vatSummaryLines();
    void exactAmounts_data();
    void exactAmounts();
    void storedRemaindersStayOut();
    void amountBeyondExactReach();
    void positionWithoutInvoice();
    void sortNumbers();
    void movePositions();
    void moveRefusedKeepsTypedQuantity();
    void deleteInvoiceWithPositions();
    void positionsFollowInvoice();
    void noSecondWriteWhenUnchanged();

private:
    void addMwst(const QString &code, double rate);
    void newInvoiceWritten();
    void addPosition(double menge, double preis, const QString &code = {}, double rabatt = 0);
    // Reads a header amount from the current invoice row of aAuftrag, so it reflects whatever the
    // last post or recompute left in the dataset.
    double header(const char *field) { return m_dbm->aAuftrag.fieldByName(field)->asFloat(); }
    QList<qlonglong> sortNrs();
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<TDBM> m_dbm;
    std::unique_ptr<ScriptedPrompter> m_script;
};

void TstInvoiceRules::init()
{
    m_box = std::make_unique<Sandbox>();
    m_dbm = std::make_unique<TDBM>();
    m_script = std::make_unique<ScriptedPrompter>();
    // The prompter is scripted to answer yes before SetActive runs, and SetActive must succeed for
    // the test to go on.
    m_script->yes();
    QVERIFY(m_dbm->SetActive());
}

void TstInvoiceRules::cleanup()
{
    // Fails the test if any prompt came that the script did not plan for; it is checked before the
    // objects are dropped.
    QCOMPARE(m_script->unexpected(), 0);
    // The objects are released in the reverse order of their creation, so the database goes before
    // the prompter and the sandbox.
    m_dbm.reset();
    m_script.reset();
    m_box.reset();
}

void TstInvoiceRules::addMwst(const QString &code, double rate)
{
    // The description is "Satz " followed by the rate, so a rate of 7.7 is described as "Satz
    // 7.7".
    testdata::postVatCode(*m_dbm, code, rate, QString("Satz %1").arg(rate));
}

void TstInvoiceRules::newInvoiceWritten()
{
    // Only Name is given, so every other header field keeps the default that the tests in
    // newInvoice check.
    testdata::postInvoice(*m_dbm, {{"Name", "Kunde"}});
}

void TstInvoiceRules::addPosition(double menge, double preis, const QString &code, double rabatt)
{
    testdata::Fields fields{{"Menge", menge}, {"Preis", preis}};
    // A VAT code is written only when it is not empty, and a discount only when it is not zero;
    // otherwise those fields keep the position's defaults.
    if (!code.isEmpty())
        fields.append({"MwStC", code});
    if (rabatt != 0)
        fields.append({"Rabatt", rabatt});
    testdata::postPosition(*m_dbm, fields);
}

QList<qlonglong> TstInvoiceRules::sortNrs()
{
    QList<qlonglong> out;
    // The column index is looked up once, and the values are then read row by row in the order the
    // dataset shows its rows.
    const int f = m_dbm->aPos.fieldByName("SortNr")->index();
    for (int i = 0; i < m_dbm->aPos.recordCount(); ++i)
        out.append(m_dbm->aPos.valueAt(i, f).toLongLong());
    return out;
}

void TstInvoiceRules::newInvoice()
{
    // The country written to the settings file becomes the Land of the invoice appended next.
    IniWrite({}, "Land", "Schweiz");
    m_dbm->aAuftrag.append();
    QCOMPARE(m_dbm->aAuftrag.fieldByName("Datum")->asDateTime().date(), QDate(2026, 3, 14));
    QCOMPARE(m_dbm->aAuftrag.fieldByName("Titel")->asString(), QString("Rechnung"));
    QCOMPARE(m_dbm->aAuftrag.fieldByName("Land")->asString(), QString("Schweiz"));
    // With numbering off, an appended invoice has neither a number nor an AuftrNr until it is
    // posted; the first post gives AuftrNr 1.
    QVERIFY(m_dbm->aAuftrag.fieldByName("Rechnung")->isNull()); // numbering is off
    QVERIFY(m_dbm->aAuftrag.fieldByName("AuftrNr")->isNull());
    QCOMPARE(m_dbm->aPos.recordCount(), 0); // a new invoice shows no positions
    m_dbm->aAuftrag.fieldByName("Name")->setValue("Kunde");
    m_dbm->aAuftrag.post();
    QCOMPARE(m_dbm->aAuftrag.fieldByName("AuftrNr")->asInteger(), 1LL);

    // Adresse also defaults Datum on append; cancel discards the row so nothing is written.
    m_dbm->aAdresse.append();
    QCOMPARE(m_dbm->aAdresse.fieldByName("Datum")->asDateTime().date(), QDate(2026, 3, 14));
    m_dbm->aAdresse.cancel();
}

void TstInvoiceRules::automaticNumbering()
{
    // With autoNumber set, append proposes the next invoice number: 1 on an empty database, and 42
    // after an invoice typed by hand as 41 is posted; nextInvoiceNumber gives the same value.
    m_dbm->autoNumber = true;
    m_dbm->aAuftrag.append();
    QCOMPARE(m_dbm->aAuftrag.fieldByName("Rechnung")->asInteger(), 1LL); // empty database
    m_dbm->aAuftrag.fieldByName("Rechnung")->setValue(41);
    m_dbm->aAuftrag.post();
    m_dbm->aAuftrag.append();
    QCOMPARE(m_dbm->aAuftrag.fieldByName("Rechnung")->asInteger(), 42LL);
    QCOMPARE(m_dbm->nextInvoiceNumber(), 42);
}

void TstInvoiceRules::positionTotal_data()
{
    QTest::addColumn<double>("menge");
    QTest::addColumn<double>("preis");
    QTest::addColumn<double>("rabatt");
    QTest::addColumn<bool>("round05");
    QTest::addColumn<double>("total");
    // Worked rows: 3 × 19.99 = 59.97, and a 10 % discount gives 53.973, so 53.97; with five-cent
    // rounding 10.02 goes down to 10.00 and 10.03 goes up to 10.05.
    QTest::newRow("cents") << 3.0 << 19.99 << 0.0 << false << 59.97;
    QTest::newRow("discount 10") << 3.0 << 19.99 << 10.0 << false << 53.97;
    QTest::newRow("five cents down") << 1.0 << 10.02 << 0.0 << true << 10.00;
    QTest::newRow("five cents up") << 1.0 << 10.03 << 0.0 << true << 10.05;
    // A 100 % discount gives 0, a negative discount adds to the amount (100 × 1.10 = 110), and 2.5
    // × 1.01 = 2.525 is a tie that gives 2.52.
    QTest::newRow("discount 100") << 2.0 << 50.0 << 100.0 << false << 0.0;
    QTest::newRow("negative discount") << 1.0 << 100.0 << -10.0 << false << 110.0;
    QTest::newRow("fractional quantity") << 2.5 << 1.01 << 0.0 << false << 2.52;
}

void TstInvoiceRules::positionTotal()
{
    QFETCH(double, menge);
    QFETCH(double, preis);
    QFETCH(double, rabatt);
    QFETCH(bool, round05);
    QFETCH(double, total);
    // companyRound05 is a callable read when the total is computed, so the lambda captures this
    // row's setting by value.
    m_dbm->companyRound05 = [round05] { return round05; };
    newInvoiceWritten();
    addPosition(menge, preis, {}, rabatt);
    QCOMPARE(m_dbm->aPos.fieldByName("Total")->asFloat(), total);
    // The stored column is checked as well as the dataset field, so a total computed but not
    // written would fail here.
    QCOMPARE(m_dbm->ABSDatabase1.queryValue("select Total from AufPos").toDouble(), total);

    // A total typed by hand is replaced when the position is posted.
    m_dbm->aPos.edit();
    // The 999 typed here is thrown away, and the post sets the total back to the amount computed
    // from Menge, Preis and Rabatt.
    m_dbm->aPos.fieldByName("Total")->setValue(999.0);
    m_dbm->aPos.post();
    QCOMPARE(m_dbm->aPos.fieldByName("Total")->asFloat(), total);
}

void TstInvoiceRules::headerAmounts_data()
{
    // Mode 1 adds VAT to the price and 2 takes it as included; 0 behaves like 1, and a non-zero
    // invoiceMode written into Auftrag.MwStArt wins over the company mode.
    QTest::addColumn<int>("mode"); // company VAT mode
    QTest::addColumn<int>("invoiceMode");
    QTest::addColumn<bool>("round05");
    QTest::addColumn<double>("preis");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("netto");
    QTest::addColumn<double>("vat");
    QTest::addColumn<double>("total");
    QTest::newRow("added") << 1 << 0 << false << 100.0 << "N" << 100.0 << 7.7 << 107.7;
    // VAT included: 107.7 at 7.7 % splits into 100.00 net and 7.70 VAT.
    QTest::newRow("included") << 2 << 0 << false << 107.7 << "N" << 100.0 << 7.7 << 107.7;
    QTest::newRow("invoice overrides company") << 1 << 2 << false << 107.7 << "N" << 100.0 << 7.7 << 107.7;
    QTest::newRow("no selection is added") << 0 << 0 << false << 100.0 << "N" << 100.0 << 7.7 << 107.7;
    // At 2.5 %, 10.00 added gives 0.25 VAT and a total of 10.25. When included, 10 / 1.025 = 9.756
    // gives 9.76 net and 0.24 VAT, so VAT is rounded to cents even with five-cent rounding on.
    QTest::newRow("added, five cents") << 1 << 0 << true << 10.0 << "R" << 10.0 << 0.25 << 10.25;
    QTest::newRow("included rounds VAT to cents") << 2 << 0 << true << 10.0 << "R" << 9.76 << 0.24 << 10.0;
    // A code with no row in MwSt, or no code at all, adds no VAT but still counts in the net and
    // the total.
    QTest::newRow("code missing in MwSt") << 1 << 0 << false << 50.0 << "X" << 50.0 << 0.0 << 50.0;
    QTest::newRow("no code") << 1 << 0 << false << 50.0 << "" << 50.0 << 0.0 << 50.0;
}

void TstInvoiceRules::headerAmounts()
{
    QFETCH(int, mode);
    QFETCH(int, invoiceMode);
    QFETCH(bool, round05);
    QFETCH(double, preis);
    QFETCH(QString, code);
    QFETCH(double, netto);
    QFETCH(double, vat);
    QFETCH(double, total);
    addMwst("N", 7.7);
    addMwst("R", 2.5);
    m_dbm->companyVatMode = [mode] { return mode; };
    m_dbm->companyRound05 = [round05] { return round05; };
    newInvoiceWritten();
    if (invoiceMode != 0) {
        // MwStArt is set straight in SQL, so refresh is needed for the dataset to see it before
        // the position is posted.
        m_dbm->ABSDatabase1.exec("update Auftrag set MwStArt=?", {invoiceMode});
        m_dbm->aAuftrag.refresh();
    }
    addPosition(1, preis, code);
    QCOMPARE(header("Netto"), netto);
    QCOMPARE(header("BetrMwst"), vat);
    QCOMPARE(header("Total"), total);
    auto stored = [this](const char *col) {
        // An unqualified select is enough because the test has written only one invoice.
        return m_dbm->ABSDatabase1.queryValue(QString("select %1 from Auftrag").arg(col)).toDouble();
    };
    QCOMPARE(stored("Netto"), netto);
    QCOMPARE(stored("BetrMwst"), vat);
    QCOMPARE(stored("Total"), total);
}

void TstInvoiceRules::vatSummaryLines()
{
    // Swiss formats give the apostrophe thousands separator seen in 1'000.00.
    useSwissFormats();
    addMwst("N", 7.7);
    addMwst("R", 2.5);
    m_dbm->companyVatMode = [] { return 1; };
    newInvoiceWritten();
    addPosition(2, 500.0, "N");
    addPosition(1, 40.0, "R");
    addPosition(1, 10.0, "X"); // unknown code: in the total, not in the summary
    // getMwst fills one line per known code, joined by CRLF in code order: N has net 2 × 500 =
    // 1000, VAT 77 and gross 1077; R has 40, 1.00 and 41. The 10 under code X appears only in the
    // header, making net 1050, VAT 78 and total 1128.
    m_dbm->getMwst();
    QCOMPARE(m_dbm->MwstCx, QString("N\r\nR"));
    QCOMPARE(m_dbm->MwstSx, QString("7.70%\r\n2.50%"));
    QCOMPARE(m_dbm->MwstNx, QString("1'000.00\r\n40.00"));
    QCOMPARE(m_dbm->MwstBx, QString("1'077.00\r\n41.00"));
    QCOMPARE(m_dbm->Mwstx, QString("77.00\r\n1.00"));
    QCOMPARE(header("Netto"), 1050.0);
    QCOMPARE(header("BetrMwst"), 78.0);
    QCOMPARE(header("Total"), 1128.0);
}

namespace {
// The shortest text that reads back as the double: the amounts written must be exactly the
// doubles nearest to the decimal results (QCOMPARE on doubles allows a remainder).
QString exact(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}
} // namespace

// Amounts whose binary value lies on the other side of a half than the decimal amount.
void TstInvoiceRules::exactAmounts_data()
{
    QTest::addColumn<QList<double>>("preise"); // one position per price
    QTest::addColumn<double>("menge");
    QTest::addColumn<double>("rabatt");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("posTotal"); // of the last position
    QTest::addColumn<double>("netto");
    QTest::addColumn<double>("vat");
    QTest::addColumn<double>("total");
    // Summed in binary, 25 × 0.60 is not exactly 15, yet the header must read 15.00; its VAT of
    // 1.155 is a tie that rounds to 1.16.
    QTest::newRow("25 x 0.60 at 7.7 %") << QList<double>(25, 0.60) << 1.0 << 0.0 << 7.7 << 0.60 << 15.00 << 1.16 << 16.16;
    // 0.25 × 19.90 = 4.975 gives 4.98; 3 × 0.335 = 1.005 gives 1.00; 2 % off 37.75 is 36.995,
    // giving 37.00, and its VAT of 2.997 gives 3.00.
    QTest::newRow("0.25 kg at 19.90") << QList<double>{19.90} << 0.25 << 0.0 << 8.1 << 4.98 << 4.98 << 0.40 << 5.38;
    QTest::newRow("3 x 0.335") << QList<double>{0.335} << 3.0 << 0.0 << 8.1 << 1.00 << 1.00 << 0.08 << 1.08;
    QTest::newRow("2 % off 37.75") << QList<double>{37.75} << 1.0 << 2.0 << 8.1 << 37.00 << 37.00 << 3.00 << 40.00;
    // The net of 25.00 at 8.1 % gives 2.025 VAT, which rounds to 2.02; in the next row 110 at 8.1
    // % gives exactly 8.91.
    QTest::newRow("16.10 + 5.80 + 3.10 at 8.1 %") << QList<double>{16.10, 5.80, 3.10} << 1.0 << 0.0 << 8.1 << 3.10
                                                  << 25.00 << 2.02 << 27.02;
    QTest::newRow("discount -10 on 100.00") << QList<double>{100.0} << 1.0 << -10.0 << 8.1 << 110.00 << 110.00 << 8.91
                                            << 118.91;
}

void TstInvoiceRules::exactAmounts()
{
    QFETCH(QList<double>, preise);
    QFETCH(double, menge);
    QFETCH(double, rabatt);
    QFETCH(double, rate);
    QFETCH(double, posTotal);
    QFETCH(double, netto);
    QFETCH(double, vat);
    QFETCH(double, total);
    useSwissFormats();
    addMwst("N", rate);
    m_dbm->companyVatMode = [] { return 1; };
    newInvoiceWritten();
    // Every price becomes its own position, with the same quantity, code N and discount.
    for (double preis : preise)
        addPosition(menge, preis, "N", rabatt);
    SqlConnection &c = m_dbm->ABSDatabase1;
    QCOMPARE(exact(m_dbm->aPos.fieldByName("Total")->asFloat()), exact(posTotal));
    // The position with the highest PosNr is the one added last, which is the one posTotal
    // describes.
    QCOMPARE(exact(c.queryValue("select Total from AufPos order by PosNr desc limit 1").toDouble()), exact(posTotal));
    QCOMPARE(exact(header("Netto")), exact(netto));
    QCOMPARE(exact(header("BetrMwst")), exact(vat));
    QCOMPARE(exact(header("Total")), exact(total));
    QCOMPARE(exact(c.queryValue("select Netto from Auftrag").toDouble()), exact(netto));
    QCOMPARE(exact(c.queryValue("select BetrMwst from Auftrag").toDouble()), exact(vat));
    QCOMPARE(exact(c.queryValue("select Total from Auftrag").toDouble()), exact(total));
    m_dbm->getMwst();
    // With a single VAT code, each summary string is one line equal to the header amount with two
    // decimals; no amount here reaches a thousand, so no separator appears.
    QCOMPARE(m_dbm->MwstNx, QString::number(netto, 'f', 2));
    QCOMPARE(m_dbm->Mwstx, QString::number(vat, 'f', 2));
    QCOMPARE(m_dbm->MwstBx, QString::number(total, 'f', 2));
}

// A total stored with a binary remainder (as a sum in binary leaves one) counts as the amount
// it stands for: 14.999999999999998 is 15.00, whose VAT at 7.7 % is 1.155, so 1.16.
void TstInvoiceRules::storedRemaindersStayOut()
{
    addMwst("N", 7.7);
    m_dbm->companyVatMode = [] { return 1; };
    newInvoiceWritten();
    addPosition(1, 15.0, "N");
    // The remainder is written past the dataset, and recomputeHeader then builds the header
    // amounts again from the stored positions.
    m_dbm->ABSDatabase1.exec("update AufPos set Total=?", {14.999999999999998});
    m_dbm->recomputeHeader();
    QCOMPARE(exact(header("Netto")), exact(15.0));
    QCOMPARE(exact(header("BetrMwst")), exact(1.16));
    QCOMPARE(exact(header("Total")), exact(16.16));
}

// An amount too large to compute exactly is refused with a German message; the typed values
// stay in the position to correct, nothing is written.
void TstInvoiceRules::amountBeyondExactReach()
{
    newInvoiceWritten();
    Dataset &p = m_dbm->aPos;
    p.append();
    // 1e10 × 1e30 = 1e40, far beyond what can be computed exactly.
    p.fieldByName("Menge")->setValue(1e10);
    p.fieldByName("Preis")->setValue(1e30);
    try {
        p.post();
        QFAIL("posted");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains("zu viele Stellen"), qPrintable(e.message()));
    }
    // After the refusal the row stays in insert with the typed price, and no row reaches AufPos.
    QCOMPARE(p.state(), DatasetState::Insert);
    QCOMPARE(p.fieldByName("Preis")->asFloat(), 1e30);
    QCOMPARE(m_dbm->ABSDatabase1.queryValue("select count(*) from AufPos").toInt(), 0);
    // Once the price is corrected, the same pending row posts: 1e10 × 12.5 = 125000000000.
    p.fieldByName("Preis")->setValue(12.5);
    p.post();
    QCOMPARE(header("Total"), 125000000000.0);
}

void TstInvoiceRules::positionWithoutInvoice()
{
    try {
        // With no current invoice, appending a position throws DbError, and aPos stays in browse
        // with no rows.
        m_dbm->aPos.append();
        QFAIL("inserted");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QString("Auftrag fehlt!"));
    }
    QCOMPARE(m_dbm->aPos.state(), DatasetState::Browse);
    QCOMPARE(m_dbm->aPos.recordCount(), 0);

    // An invoice being edited is written first, which gives it its number.
    m_dbm->aAuftrag.append();
    m_dbm->aAuftrag.fieldByName("Name")->setValue("Neu");
    // addPosition posts the unsaved header first, so the position carries the number the invoice
    // gets from that post.
    addPosition(1, 5);
    QCOMPARE(m_dbm->aAuftrag.state(), DatasetState::Browse);
    QCOMPARE(m_dbm->aPos.fieldByName("AuftrNr")->asInteger(), m_dbm->currentAuftrNr());
    QCOMPARE(header("Total"), 5.0);
}

void TstInvoiceRules::sortNumbers()
{
    newInvoiceWritten();
    addPosition(1, 1);
    // SortNr goes up in steps of 10 from 10; once the only position is deleted, the next one gets
    // 10 again.
    QCOMPARE(sortNrs(), QList<qlonglong>({10}));
    m_dbm->aPos.del();
    QCOMPARE(m_dbm->ABSDatabase1.queryValue("select count(*) from AufPos").toInt(), 0);
    addPosition(1, 1); // after deleting the first, the next gets 10 again
    addPosition(1, 2);
    addPosition(1, 3);
    QCOMPARE(sortNrs(), QList<qlonglong>({10, 20, 30}));
    // Here a move of "0" returns 30, and the header total stays 1 + 2 + 3 = 6.
    QCOMPARE(m_dbm->movePosition("0"), 30);
    QCOMPARE(header("Total"), 6.0);
}

void TstInvoiceRules::moveRefusedKeepsTypedQuantity()
{
    // A quantity typed into a position, then a move the file refuses: the quantity is written,
    // only the move is taken back.
    newInvoiceWritten();
    addPosition(1, 1);
    addPosition(1, 2);
    // The trigger aborts any update that changes SortNr, so the move fails in the database while
    // an update of Menge alone still goes through.
    m_dbm->exec("create trigger noMoves before update on AufPos when new.SortNr <> old.SortNr "
                "begin select raise(abort, 'keine Verschiebung'); end");
    m_dbm->aPos.first();
    m_dbm->aPos.edit();
    m_dbm->aPos.fieldByName("Menge")->setValue(7);
    // The refused write shows one message; the script acknowledges it with ok so cleanup does not
    // count it as unexpected.
    m_script->ok(); // the refused write is shown
    try {
        // movePosition throws on the refusal; the error is swallowed because only the outcome is
        // checked.
        m_dbm->movePosition("+1");
    } catch (const Error &) {
    }
    // The first position keeps SortNr 10 and now holds quantity 7: the order is unchanged and the
    // typed value is stored.
    QCOMPARE(m_dbm->ABSDatabase1.queryValue("select group_concat(Menge) from (select Menge from AufPos order by SortNr)")
                 .toString(),
             QString("7.0,1.0"));
    QCOMPARE(m_dbm->aPos.state(), db::DatasetState::Browse);
    QCOMPARE(m_dbm->aPos.fieldByName("Menge")->asFloat(), 7.0);
}

void TstInvoiceRules::movePositions()
{
    newInvoiceWritten();
    addPosition(1, 1);
    addPosition(1, 2);
    addPosition(1, 3);
    // Prices are read in dataset order, which the stored query at the end shows to follow SortNr.
    auto prices = [this] {
        QList<double> out;
        const int f = m_dbm->aPos.fieldByName("Preis")->index();
        for (int i = 0; i < m_dbm->aPos.recordCount(); ++i)
            out.append(m_dbm->aPos.valueAt(i, f).toDouble());
        return out;
    };
    m_dbm->aPos.first();
    m_dbm->movePosition("-1"); // the first cannot move up
    QCOMPARE(prices(), QList<double>({1, 2, 3}));
    m_dbm->movePosition("+1");
    QCOMPARE(prices(), QList<double>({2, 1, 3}));
    QCOMPARE(m_dbm->aPos.fieldByName("Preis")->asFloat(), 1.0); // the cursor stays on it
    // The prices change order while the SortNr values stay 10, 20, 30, so a move swaps the SortNr
    // of two rows.
    m_dbm->movePosition("99"); // clamped: swaps with the last
    QCOMPARE(prices(), QList<double>({2, 3, 1}));
    QCOMPARE(sortNrs(), QList<qlonglong>({10, 20, 30}));
    const QString stored = m_dbm->ABSDatabase1
                               .queryValue("select group_concat(Preis) from (select Preis from AufPos order by SortNr)")
                               .toString();
    // The stored order by SortNr matches the order the dataset shows.
    QCOMPARE(stored, QString("2.0,3.0,1.0"));
}

void TstInvoiceRules::deleteInvoiceWithPositions()
{
    newInvoiceWritten();
    addPosition(1, 1);
    addPosition(1, 2);
    newInvoiceWritten();
    addPosition(1, 5);
    // The first invoice becomes current again, and with it its two positions.
    m_dbm->aAuftrag.first();
    QCOMPARE(m_dbm->aPos.recordCount(), 2);
    // Deleting the invoice deletes its positions too; invoice 2 and its one position remain, and
    // aPos shows them.
    m_dbm->aAuftrag.del();
    SqlConnection &c = m_dbm->ABSDatabase1;
    QCOMPARE(c.queryValue("select count(*) from Auftrag").toInt(), 1);
    QCOMPARE(c.queryValue("select count(*) from AufPos").toInt(), 1);
    QCOMPARE(c.queryValue("select AuftrNr from AufPos").toInt(), 2);
    QCOMPARE(m_dbm->aPos.recordCount(), 1); // the positions of the invoice now current
}

void TstInvoiceRules::positionsFollowInvoice()
{
    newInvoiceWritten();
    addPosition(1, 1);
    addPosition(1, 2);
    newInvoiceWritten();
    addPosition(1, 7);
    QCOMPARE(m_dbm->aPos.recordCount(), 1);
    m_dbm->aAuftrag.first();
    QCOMPARE(m_dbm->aPos.recordCount(), 2);
    // aPos is filtered by the AuftrNr of the current invoice, and it changes whenever the invoice
    // cursor moves.
    QCOMPARE(m_dbm->aPos.filter(), QString("AuftrNr=1"));
    QCOMPARE(header("Total"), 3.0);
    m_dbm->aAuftrag.next();
    QCOMPARE(m_dbm->aPos.recordCount(), 1);
    QCOMPARE(header("Total"), 7.0);
    // PosNr is unique over all invoices
    QCOMPARE(m_dbm->ABSDatabase1.queryValue("select count(distinct PosNr) from AufPos").toInt(), 3);
}

void TstInvoiceRules::noSecondWriteWhenUnchanged()
{
    newInvoiceWritten();
    addPosition(1, 10);
    // The file counts the writes of invoice headers.
    m_dbm->exec("create table HeaderWrites (n integer)");
    m_dbm->exec("create trigger countHeaderWrites after update on Auftrag begin insert into HeaderWrites values (1); end");
    const auto writes = [this] { return m_dbm->ABSDatabase1.queryValue("select count(*) from HeaderWrites").toInt(); };
    m_dbm->aPos.edit();
    // A change to the text leaves every amount the same, so the header is not written.
    m_dbm->aPos.fieldByName("Bezeichnung")->setValue("Nur Text");
    m_dbm->aPos.post();
    QCOMPARE(writes(), 0);
    m_dbm->aPos.edit();
    // A new price changes the total, which causes exactly one header write.
    m_dbm->aPos.fieldByName("Preis")->setValue(11.0);
    m_dbm->aPos.post();
    QCOMPARE(writes(), 1);
    QCOMPARE(header("Total"), 11.0);
}

QTEST_GUILESS_MAIN(TstInvoiceRules)
#include "tst_invoicerules.moc"
