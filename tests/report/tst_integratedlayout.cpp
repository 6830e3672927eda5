// The integrated invoice layout on a real database: the company's layout parameters move,
// rename, show and hide columns, place the address and decide whether later pages repeat it;
// a parameter of 0 keeps the design position.
#include "integratedlayout.h"
#include "invoicefixture.h"
#include "reporttemplate.h"
#include "templatexml.h"

#include <QRegularExpression>
#include <QTest>

using namespace report;

class TstIntegratedLayout : public QObject {
    Q_OBJECT
private slots:
    // Each test gets its own fixture, so layout rows and parameters changed by one test never
    // reach the next.
    void init() { m_f = std::make_unique<InvoiceFixture>(); }
    void cleanup();
    void columnsFollowTheParameters();
    void addressOnLaterPages_data();
    void addressOnLaterPages();
    void zeroKeepsTheDesign();

private:
    void setColumn(const QString &name, const QString &text, int pos, int vis);
    QString exportPdf(int positions);
    std::unique_ptr<InvoiceFixture> m_f;
};

void TstIntegratedLayout::cleanup()
{
    // The count is read while the fixture still owns the prompter. It is compared only after the
    // reset, so the fixture is destroyed even when the comparison fails and returns early.
    const int unexpected = m_f->script->unexpected();
    m_f.reset();
    QCOMPARE(unexpected, 0);
}

void TstIntegratedLayout::setColumn(const QString &name, const QString &text, int pos, int vis)
{
    db::Dataset &l = m_f->dbm->VarForm.aLayout;
    // The layout row is found by its Name, and Text, Pos and Vis are set in one edit and one post.
    QVERIFY(l.locate("Name", {name}));
    l.edit();
    l.fieldByName("Text")->setValue(text);
    l.fieldByName("Pos")->setValue(pos);
    l.fieldByName("Vis")->setValue(vis);
    l.post();
}

QString TstIntegratedLayout::exportPdf(int positions)
{
    // The parameters changed by setColumn or ShowSeite2 are saved before the invoice is written
    // and printed.
    m_f->dbm->SaveParam();
    m_f->addInvoice(2017, "Meier");
    for (int i = 1; i <= positions; ++i) {
        m_f->addPosition(1, 2.5);
        m_f->dbm->aPos.edit();
        // Every position gets a Feld1 value, so a shown Feld1 column has a word to place.
        m_f->dbm->aPos.fieldByName("Feld1")->setValue("Regal 7");
        m_f->dbm->aPos.post();
    }
    const QString file = m_f->box->path("intern.pdf");
    m_f->runner->ExportFile = file;
    // A failed print gives an empty path, which the callers check.
    if (!m_f->rep->Pr("e"))
        return {};
    // If KOLVANE_KEEP_PDF is set, it names a directory, and the PDF is copied there under the test
    // function's name.
    if (qEnvironmentVariableIsSet("KOLVANE_KEEP_PDF"))
        QFile::copy(file, qEnvironmentVariable("KOLVANE_KEEP_PDF") + "/" + QTest::currentTestFunction() + ".pdf");
    return file;
}

void TstIntegratedLayout::columnsFollowTheParameters()
{
    QCOMPARE(m_f->dbm->VarForm.ReportIndex, 0); // a new database prints the integrated layout
    setColumn("Menge", "Anz.", 15, 0);
    // Pos is in mm from the paper's edge. With Vis 0 for Menge and 1 for Feld1, the test below
    // expects both columns printed.
    setColumn("Feld1", "Lager", 100, 1);
    setColumn("Preis", "Ansatz", 150, 0);
    const QString pdf = exportPdf(3);
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(m_f->runner->Status, QString("AuftragIntern(r)"));
    const QString bbox = toolOutput("pdftotext", {"-bbox", pdf, "-"});
    auto left = [&bbox](const QString &word) {
        // The first word exactly equal to the given text gives its xMin in mm; an absent word
        // gives -1, which fails every check below.
        const QRegularExpression re("xMin=\"([\\d.]+)\"[^>]*>" + QRegularExpression::escape(word) + "<");
        const QRegularExpressionMatch m = re.match(bbox);
        return m.hasMatch() ? m.captured(1).toDouble() * 25.4 / 72 : -1.0;
    };
    // The new captions replace the template's "Menge" and "Preis".
    QVERIFY(left("Anz.") > 0 && !bbox.contains(">Menge<") && !bbox.contains(">Preis<"));
    QVERIFY(qAbs(left("Lager") - 100) < 0.3);       // shown, at 100 mm from the paper's edge
    QVERIFY(qAbs(left("Regal") - 100) < 0.3);
    QVERIFY(left("Ansatz") > 0);
    QVERIFY(qAbs(left("Anz.") - 15) < 0.3);
}

void TstIntegratedLayout::addressOnLaterPages_data()
{
    QTest::addColumn<int>("showSeite2");
    QTest::addColumn<bool>("repeated");
    // ShowSeite2 0 repeats the address on later pages, 1 keeps it to page 1.
    QTest::newRow("repeated") << 0 << true;
    QTest::newRow("page 1 only") << 1 << false;
}

void TstIntegratedLayout::addressOnLaterPages()
{
    QFETCH(int, showSeite2);
    QFETCH(bool, repeated);
    m_f->dbm->VarForm.ShowSeite2 = showSeite2;
    // 80 positions run past page 1, so there is a page 2 to check.
    const QString pdf = exportPdf(80);
    QVERIFY(!pdf.isEmpty());
    const QString page2 = toolOutput("pdftotext", {"-layout", "-f", "2", "-l", "2", pdf, "-"});
    QVERIFY(page2.contains("Seite: 2"));
    QCOMPARE(page2.contains("Gartenweg 5"), repeated);
    // Repeated, the address stands where it does on page 1.
    auto street = [&pdf](int page) {
        for (const PdfWord &w : pdfWords(pdf, page))
            if (w.text == "Gartenweg")
                return w.yMin;
        return -1.0;
    };
    if (repeated)
        QVERIFY(std::abs(street(2) - street(1)) < 0.3);
}

void TstIntegratedLayout::zeroKeepsTheDesign()
{
    // The template is loaded and changed directly, without a database or a print.
    ReportTemplate r = loadTemplate(TFPr::resourceTemplate("AuftragIntern.fr3"));
    const double designX = r.findObject("Logo")->x, designW = r.findObject("Logo")->w;
    // A 0 for LogoPosX and LogoPosL leaves the logo's design x and width. AbsPosX is from the
    // paper's edge, so 30 mm puts the letterhead at 15 mm inside the page's left margin. The Total
    // line's length of 200 is wider than the page.
    applyLayoutParameters(r, parameterTable("LogoPosX=0\nLogoPosL=0\nAbsPosX=30\nBezeichnung=B;61;0;1;0\nTotal=T;190;200;-1;0\n"), 2);
    QCOMPARE(r.findObject("Logo")->x, designX);
    QCOMPARE(r.findObject("Logo")->w, designW);
    QCOMPARE(r.findObject("Briefkopf")->x, 15.0);
    QVERIFY(r.findObject("PosTextText")->w >= 10); // a total wider than the page leaves some room
    QVERIFY(r.findBand("PageFooter1")->height >= 9);
}

QTEST_MAIN(TstIntegratedLayout)
#include "tst_integratedlayout.moc"
