// A new user's first invoice through the real main window on a fresh database: VAT codes, an
// address and two articles typed into their pages, "Neuer Auftrag von Adresse", an article
// number typed into a new position, "Neu von Artikel", quantities and a discount changed, a
// position moved and one deleted. The file, read by the sqlite3 program, must hold the positions
// and header totals equal to the sum of the positions with VAT added, and with VAT included
// after the company switches its mode. With KOLVANE_SHOTS=<folder> the window is saved there
// after every step.
#include "dialogscript.h"
#include "globals.h"
#include "numbers.h"
#include "radiogroup.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "tauftragmain.h"
#include "tdbframe.h"
#include "tdbm.h"
#include "tdbnavi.h"
#include "tformadr.h"
#include "tformarticle.h"
#include "tformauftrag.h"
#include "tformfirma.h"
#include "tformmwst.h"
#include "tkbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {
// What the sqlite3 program reads from the file: the rows, fields separated by "|".
QStringList sqlite(const QString &file, const QString &sql)
{
    QProcess p;
    p.start("sqlite3", {file, sql});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {"sqlite3 failed: " + QString::fromUtf8(p.readAllStandardError())};
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

qint64 cents(const QString &amount)
{
    return qRound64(amount.toDouble() * 100);
}

// Types into an edit as a user does: the old text selected and replaced, then the field left.
void type(QWidget *page, const char *edit, const QString &text)
{
    auto *e = page->findChild<QLineEdit *>(edit);
    QVERIFY2(e, edit);
    // The main window is active again after a record window closed, as for a user.
    e->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e->window()));
    e->setFocus();
    QCOMPARE(QApplication::focusWidget(), e);
    e->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(e, c.toLatin1());
        } else { // a key of a German keyboard: the event carries its letter
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &press);
        }
    }
    QTest::keyClick(e, Qt::Key_Tab);
}

void pick(QComboBox *combo, const QString &key)
{
    const int i = combo->findData(key);
    QVERIFY2(i >= 0, qPrintable(key));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}
} // namespace

class TstWalkthrough : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstInvoice();

private:
    void shot(const QString &step);
    void postOn(TDBFrame *frame);
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<ScriptedPrompter> m_script;
};

void TstWalkthrough::init()
{
    QCoreApplication::setApplicationName("Kolvane");
    m_box = std::make_unique<Sandbox>();
    useGermanFormats();
    m_script = std::make_unique<ScriptedPrompter>();
    CreateWindows();
    AuftragMain->resize(1000, 760);
    AuftragMain->show();
    AuftragMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(AuftragMain));
    m_script->yes(); // create the database
    AuftragMain->DbOpen();
    QVERIFY(DBM->Connected());
}

void TstWalkthrough::cleanup()
{
    DestroyWindows();
    const int unexpected = m_script->unexpected();
    const int unanswered = m_script->unanswered();
    m_script.reset();
    m_box.reset();
    QCOMPARE(unexpected, 0);
    QCOMPARE(unanswered, 0);
}

void TstWalkthrough::shot(const QString &step)
{
    QCoreApplication::processEvents();
    const QString folder = qEnvironmentVariable("KOLVANE_SHOTS");
    if (!folder.isEmpty())
        QVERIFY(AuftragMain->grab().save(QDir(folder).filePath(step + ".png")));
}

void TstWalkthrough::postOn(TDBFrame *frame)
{
    frame->DBNavi->Act("post");
    QCOMPARE(frame->DBNavi->dataset()->state(), db::DatasetState::Browse);
}

void TstWalkthrough::firstInvoice()
{
    const QString file = DBM->FileName();

    // Two VAT codes.
    AuftragMain->showPage("tabMwst");
    for (const auto &[code, text, rate] : {std::tuple{"N", "Normalsatz", "8,1"}, {"R", "Reduziert", "2,6"}}) {
        FormMwSt->btNewClick();
        type(FormMwSt, "eMwstC", code);
        type(FormMwSt, "DBEdit3", text);
        type(FormMwSt, "DBEdit6", rate);
        postOn(FormMwSt->DBFrame);
    }
    shot("1-mwst");

    // An address.
    AuftragMain->showPage("tabAdresse");
    FormAdr->btNewClick();
    type(FormAdr, "eFirma", "Meier Holzbau AG");
    type(FormAdr, "eVorname", "Hans");
    type(FormAdr, "eName", "Meier");
    type(FormAdr, "eStrasse", "Bahnhofstrasse 12");
    type(FormAdr, "ePLZ", "8001");
    type(FormAdr, "DBEdit15", "Zürich");
    postOn(FormAdr->DBFrame);
    shot("2-adresse");

    // Two articles with their VAT codes.
    AuftragMain->showPage("tabArticle");
    const struct {
        const char *nr, *unit, *name, *price, *code;
    } articles[] = {{"SCH-10", "Pack", "Schrauben 4x40", "12,50", "N"}, {"BR-200", "Stk", "Brett Eiche", "89,90", "R"}};
    for (const auto &a : articles) {
        FormArticle->btNewClick();
        type(FormArticle, "eArtNr", a.nr);
        type(FormArticle, "DBEdit12", a.unit);
        type(FormArticle, "DBEdit13", a.name);
        type(FormArticle, "DBEdit14", a.price);
        pick(FormArticle->findChild<QComboBox *>("DBLookupComboBox4"), a.code);
        postOn(FormArticle->DBFrame);
    }
    shot("3-artikel");
    QCOMPARE(sqlite(file, "select ArtikelNr, MwStC, Preis from Artikel order by ArtikelNr"),
             QStringList({"BR-200|R|89.9", "SCH-10|N|12.5"}));

    // "Neuer Auftrag von Adresse": the address chosen in the record window.
    AuftragMain->showPage("tabAuftrag");
    TFormAuftrag *page = FormAuftrag;
    DialogScript dialogs;
    dialogs.inspect([](QDialog &d) {
        DBM->aAdresse.first();
        QTest::mouseClick(findButton(d, "OK - übernehmen"), Qt::LeftButton);
    });
    page->btClick("btNew");
    shot("4-neu-panel");
    page->btNewClick("btNewAdr");
    QCOMPARE(page->edFirma->text(), QString("Meier Holzbau AG"));
    QCOMPARE(page->dbTitelCom1->currentText(), QString("Rechnung")); // shown though the title list is empty
    shot("5-neuer-auftrag");

    // A new position with an article number typed in, then three of them.
    page->btPosNewClick();
    type(page, "edArtNr", "sch-10"); // the article is found without regard to case
    QCOMPARE(page->edBez->text(), QString("Schrauben 4x40"));
    type(page, "edMenge", "3");
    QTest::mouseClick(page->btOk, Qt::LeftButton);
    QVERIFY(page->btOk->isHidden());
    shot("6-position-artikelnr");

    // "Neu von Artikel", then 4 boards with 10 % discount.
    dialogs.inspect([](QDialog &d) {
        DBM->aArtikel.locate("ArtikelNr", {"BR-200"});
        QTest::mouseClick(findButton(d, "OK - übernehmen"), Qt::LeftButton);
    });
    page->btPosArtClick();
    type(page, "edMenge", "4");
    type(page, "edRabatt", "10");
    QVERIFY(page->btOk->isVisible());
    QTest::mouseClick(page->btOk, Qt::LeftButton);
    shot("7-neu-von-artikel");

    // A third position, moved up to the top, then the first one deleted.
    dialogs.inspect([](QDialog &d) {
        DBM->aArtikel.locate("ArtikelNr", {"SCH-10"});
        QTest::mouseClick(findButton(d, "OK - übernehmen"), Qt::LeftButton);
    });
    page->btPosArtClick();
    page->btUpClick();
    page->btUpClick();
    QCOMPARE(DBM->aPos.recNo(), 1);
    QCOMPARE(DBM->aPos.fieldByName("Menge")->asFloat(), 1.0);
    shot("8-verschoben");
    m_script->yes(); // "Datensatz löschen?"
    page->fPos->DBNavi->Act("delete");
    shot("9-geloescht");
    QCOMPARE(dialogs.pending(), 0);

    // The file: the invoice numbered 1 with its two positions in their order (the number as
    // typed), each total
    // quantity x price less discount, and the header with the VAT of each code added.
    QCOMPARE(sqlite(file, "select AuftrNr, Firma, AdrNr from Auftrag"), QStringList({"1|Meier Holzbau AG|1"}));
    QCOMPARE(sqlite(file, "select AuftrNr, ArtikelNr, MwStC, Menge, Preis, Rabatt, Total from AufPos order by SortNr"),
             QStringList({"1|sch-10|N|3.0|12.5||37.5", "1|BR-200|R|4.0|89.9|10.0|323.64"}));
    const auto header = [&] { return sqlite(file, "select Total, Netto, BetrMwst from Auftrag").value(0).split('|'); };
    const qint64 net = 3750 + 32364;
    const qint64 vatAdded = qRound64(37.5 * 8.1) + qRound64(323.64 * 2.6); // cents: 304 + 841
    QStringList h = header();
    QCOMPARE(cents(h.value(0)), net + vatAdded);
    QCOMPARE(cents(h.value(1)), net);
    QCOMPARE(cents(h.value(2)), vatAdded);
    QCOMPARE(page->lTotal->text(), AmountText((net + vatAdded) / 100.0));

    // The company switches to amounts that include VAT; "Neu berechnen" on the invoice.
    AuftragMain->showPage("tabFirma");
    const QList<QRadioButton *> modes = FormFirma->eMwstArt->findChildren<QRadioButton *>();
    QCOMPARE(modes.size(), 2);
    QTest::mouseClick(modes[1], Qt::LeftButton);
    shot("10-firma-inklusive");
    AuftragMain->showPage("tabAuftrag"); // leaving the company page stores its settings
    QCOMPARE(sqlite(file, "select MwStArt from Firma"), QStringList({"2"}));
    QTest::mouseClick(page->btSumme, Qt::LeftButton);
    shot("11-inklusive");
    const qint64 vatIncluded = qRound64(3750 * 8.1 / 108.1) + qRound64(32364 * 2.6 / 102.6); // 281 + 820
    h = header();
    QCOMPARE(cents(h.value(0)), net);
    QCOMPARE(cents(h.value(1)), net - vatIncluded);
    QCOMPARE(cents(h.value(2)), vatIncluded);
    QCOMPARE(page->lTotal->text(), AmountText(net / 100.0));
}

QTEST_MAIN(TstWalkthrough)
#include "tst_walkthrough.moc"
