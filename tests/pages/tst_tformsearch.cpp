// The invoice search on a real database: the quick filter over company, last and first name on
// every keystroke in any letter case (umlauts and ß included, an apostrophe harmless), "Filter
// löschen", "offene Aufträge" exactly the invoices without a completion date, the filter kept
// when the window closes, the panel following the current invoice, a double click taking it.
#include "dbact.h"
#include "fieldvalues.h"
#include "invoicedata.h"
#include "numbers.h"
#include "pagefixture.h"
#include "scriptedprompter.h"
#include "tdbframe.h"
#include "tformsearch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

class TstTFormSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void quickFilterText();
    void quickFilterEveryKeystroke_data();
    void quickFilterEveryKeystroke();
    void clearButtonRemovesFilter();
    void openInvoicesExactly();
    void filterStaysWhenClosed();
    void panelFollowsInvoice();
    void doubleClickTakesInvoice();
    void panelShowsAmountOfNewInvoice();
    void chooserFollowsTheList_data();
    void chooserFollowsTheList();

private:
    void addInvoice(const QString &firma, const QString &name, const QString &vorname, bool done,
                    double total = 0);
    QList<QString> shownNames();
    std::unique_ptr<PageFixture> m_fx;
    TFormSearch *m_form = nullptr;
};

void TstTFormSearch::init()
{
    m_fx = std::make_unique<PageFixture>();
    addInvoice("Holz AG", "Meier", "Hans", true, 1234.5);
    addInvoice("", "MEIER", "Urs", false);
    addInvoice("", "Meißner", "Eva", false);
    addInvoice("Bäckerei Müller", "Graf", "Anna", true);
    addInvoice("", "O'Brien", "Sean", false);
    addInvoice("", "Keller", "Meike", false);
    dbAct(&DBM->aAuftrag, "refresh", 2);
    m_form = new TFormSearch(m_fx->host());
    m_form->configure(&DBM->aAuftrag);
    m_form->show();
}

void TstTFormSearch::cleanup()
{
    m_fx.reset();
    m_form = nullptr;
}

void TstTFormSearch::addInvoice(const QString &firma, const QString &name, const QString &vorname,
                                bool done, double total)
{
    m_fx->fileExec("insert into Auftrag (Rechnung, Titel, Firma, Name, Vorname, Ort, Datum, DatErl, Total) "
                   "values (?, 'Rechnung', ?, ?, ?, 'Bern', '2026-03-01 00:00:00', ?, ?)",
                   {m_fx->fileValue("select count(*) + 101 from Auftrag").toInt(), firma, name, vorname,
                    done ? QVariant("2026-04-01 00:00:00") : QVariant(), total});
}

QList<QString> TstTFormSearch::shownNames()
{
    QList<QString> names;
    db::Dataset &ds = DBM->aAuftrag;
    const auto here = ds.bookmark();
    for (ds.first(); !ds.eof(); ds.next())
        names << dbGetStr(&ds, "Name");
    if (here && ds.bookmarkValid(here))
        ds.gotoBookmark(here);
    return names;
}

void TstTFormSearch::quickFilterText()
{
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    QCOMPARE(QApplication::focusWidget(), m_form->eQFilter); // typing goes into the quick filter
    QCOMPARE(QuickFilterText("mei"),
             QString("Firma like '%mei%' or Name like '%mei%' or Vorname like '%mei%'"));
    QCOMPARE(QuickFilterText("O'B"), QString("Firma like '%O''B%' or Name like '%O''B%' or Vorname like '%O''B%'"));
    QVERIFY(QuickFilterText({}).isEmpty());
}

void TstTFormSearch::quickFilterEveryKeystroke_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("mei in any case, ß words too")
        << "mei" << QStringList{"Meier", "MEIER", "Meißner", "Keller"};
    QTest::newRow("upper case typed") << "MEIß" << QStringList{"Meißner"};
    QTest::newRow("umlaut in the company") << "MÜLL" << QStringList{"Graf"};
    QTest::newRow("an apostrophe") << "o'b" << QStringList{"O'Brien"};
    QTest::newRow("a lone apostrophe") << "'" << QStringList{"O'Brien"};
}

void TstTFormSearch::quickFilterEveryKeystroke()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    ScriptedPrompter prompter; // an error box would be recorded here
    for (const QChar c : typed) {
        m_form->eQFilter->insert(QString(c)); // one keystroke at a time
        QVERIFY(DBM->aAuftrag.filtered());
    }
    QCOMPARE(shownNames(), names);
    QCOMPARE(DBM->aAuftrag.filter(), QuickFilterText(typed));
    QCOMPARE(m_form->DBFrame->DBGrid->model()->rowCount(), names.size());
    QCOMPARE(prompter.asked().size(), 0);
    // Deleting the text shows every invoice again.
    m_form->eQFilter->clear();
    QVERIFY(!DBM->aAuftrag.filtered());
    QCOMPARE(DBM->aAuftrag.recordCount(), 6);
}

void TstTFormSearch::clearButtonRemovesFilter()
{
    QTest::keyClicks(m_form->eQFilter, "keller");
    QCOMPARE(DBM->aAuftrag.recordCount(), 1);
    QTest::mouseClick(m_form->btQFilDel, Qt::LeftButton);
    QVERIFY(m_form->eQFilter->text().isEmpty());
    QVERIFY(!DBM->aAuftrag.filtered());
    QCOMPARE(DBM->aAuftrag.recordCount(), 6);
    // With the box already empty it still removes a filter set otherwise.
    m_form->sQFilter->setCurrentIndex(1);
    m_form->btFilterClick();
    QVERIFY(DBM->aAuftrag.filtered());
    QTest::mouseClick(m_form->btQFilDel, Qt::LeftButton);
    QVERIFY(!DBM->aAuftrag.filtered());
}

void TstTFormSearch::openInvoicesExactly()
{
    QCOMPARE(m_form->sQFilter->itemText(1), QString("offene Aufträge"));
    // Its name is not cut off in the chooser.
    QVERIFY(m_form->sQFilter->width() > m_form->sQFilter->fontMetrics().horizontalAdvance("offene Aufträge"));
    m_form->sQFilter->setCurrentIndex(1);
    emit m_form->sQFilter->activated(1);
    QCOMPARE(DBM->aAuftrag.filter(), QString("DatErl is Null"));
    QCOMPARE(m_form->Filter, QString("DatErl is Null"));
    QCOMPARE(DBM->aAuftrag.recordCount(), m_fx->fileValue("select count(*) from Auftrag where DatErl is null").toInt());
    QCOMPARE(shownNames(), (QList<QString>{"MEIER", "Meißner", "O'Brien", "Keller"}));
    m_form->sQFilter->setCurrentIndex(0);
    emit m_form->sQFilter->activated(0);
    QVERIFY(!DBM->aAuftrag.filtered());
}

void TstTFormSearch::filterStaysWhenClosed()
{
    QTest::keyClicks(m_form->eQFilter, "mei");
    m_form->close();
    QVERIFY(DBM->aAuftrag.filtered());
    QCOMPARE(DBM->aAuftrag.recordCount(), 4);
}

void TstTFormSearch::panelFollowsInvoice()
{
    db::Dataset &ds = DBM->aAuftrag;
    ds.first();
    QVERIFY(m_form->lAdr->text().contains("Holz AG"));
    QVERIFY(m_form->lAdr->text().contains("Hans Meier"));
    QCOMPARE(m_form->lBetrag->text(), AmountText(1234.5));
    QCOMPARE(m_form->lRechnung->text(), QString("101"));
    QCOMPARE(m_form->lTitel->text(), QString("Rechnung"));
    QVERIFY(!m_form->lDatErl->text().isEmpty());
    QTest::keyClick(m_form->DBFrame->DBGrid, Qt::Key_Down); // the user moves in the grid
    QCOMPARE(dbGetStr(&ds, "Name"), QString("MEIER"));
    QVERIFY(m_form->lAdr->text().contains("Urs MEIER"));
    QCOMPARE(m_form->lBetrag->text(), AmountText(0));
    QCOMPARE(m_form->lRechnung->text(), QString("102"));
    QVERIFY(m_form->lDatErl->text().isEmpty());
    // Filtered to nothing: no invoice, an empty panel.
    QTest::keyClicks(m_form->eQFilter, "zzz");
    QVERIFY(m_form->lAdr->text().isEmpty());
    QCOMPARE(m_form->lBetrag->text(), AmountText(0));
}

void TstTFormSearch::doubleClickTakesInvoice()
{
    QStringList told;
    m_form->act = [&](TdbSearchForm &, const QString &w) { told << w; };
    QTableView *grid = m_form->DBFrame->DBGrid;
    const QModelIndex third = grid->model()->index(2, 1);
    const QRect cell = grid->visualRect(third);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(told.value(0), QString("ok"));
    QCOMPARE(m_form->res, QString("ok"));
    QVERIFY(!m_form->isVisible());
    QCOMPARE(dbGetStr(&DBM->aAuftrag, "Name"), QString("Meißner")); // the invoice the page shows
}

// An invoice written while the window is open gets its total from its positions after it was
// posted: the panel shows that amount at once, not only after another row was chosen.
void TstTFormSearch::panelShowsAmountOfNewInvoice()
{
    db::Dataset &invoices = DBM->aAuftrag;
    testdata::postInvoice(*DBM, {{"Name", "Neu"}});
    QCOMPARE(m_form->lBetrag->text(), AmountText(0));
    testdata::postPosition(*DBM, {{"Menge", 2}, {"Preis", 21.5}});
    QCOMPARE(dbGetStr(&invoices, "Name"), QString("Neu"));
    QCOMPARE(dbGetFloat(&invoices, "Total"), 43.0);
    QCOMPARE(m_form->lBetrag->text(), AmountText(43));
    QVERIFY(m_form->lAdr->text().contains("Neu"));
}

// "offene Aufträge" chosen, then the list is given another set by other means: the chooser says
// so ("*") instead of naming a filter the list no longer shows. A search within the chosen
// filter keeps it named.
void TstTFormSearch::chooserFollowsTheList_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("chosen");
    QTest::newRow("quick filter typed") << "typed" << 0;
    QTest::newRow("quick filter deleted") << "qfildel" << 0;
    QTest::newRow("filter removed in the tool bar") << "filterdel" << 0;
    QTest::newRow("lifted by the invoice page") << "lifted" << 0;
    QTest::newRow("a search within it") << "within" << 1;
}

void TstTFormSearch::chooserFollowsTheList()
{
    QFETCH(QString, how);
    QFETCH(int, chosen);
    if (how == "qfildel")
        QTest::keyClicks(m_form->eQFilter, "e");
    m_form->sQFilter->setCurrentIndex(1);
    emit m_form->sQFilter->activated(1);
    QCOMPARE(DBM->aAuftrag.filter(), QString("DatErl is Null"));
    QCOMPARE(m_form->sQFilter->currentText(), QString("offene Aufträge"));
    if (how == "typed") {
        QTest::keyClicks(m_form->eQFilter, "mei");
    } else if (how == "qfildel") {
        QTest::mouseClick(m_form->btQFilDel, Qt::LeftButton);
    } else if (how == "filterdel") {
        m_form->btFilterDelClick();
    } else if (how == "lifted") {
        DBM->setAufFilter();
    } else {
        m_form->eSearch->setEditText("keller");
        m_form->btFilterClick();
        QCOMPARE(DBM->aAuftrag.recordCount(), 1);
    }
    QCOMPARE(m_form->sQFilter->currentIndex(), chosen);
    if (chosen == 0)
        QVERIFY(!DBM->aAuftrag.filtered() || DBM->aAuftrag.filter() != "DatErl is Null");
}

QTEST_MAIN(TstTFormSearch)
#include "tst_tformsearch.moc"
