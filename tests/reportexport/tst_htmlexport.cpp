// The invoice as HTML: one file per page that html5lib parses strictly, the HTML5 doctype, the
// content-type and generator tags, every text in an absolutely placed box; a page that cannot
// be written leaves none of the pages written; the later pages of an older, longer export of the
// same name go.
#include "exporthelpers.h"
#include "makerinfo.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

class TstHtmlExport : public QObject {
    Q_OBJECT
private slots:
    void init() { m_f = std::make_unique<InvoiceFixture>(); }
    void cleanup();
    void onePagePerFileParsedStrictly_data();
    void onePagePerFileParsedStrictly();
    void textsPlacedAsOnPaper();
    void failureWritesNoPage();
    void olderLongerExportGoes();

private:
    std::unique_ptr<InvoiceFixture> m_f;
};

void TstHtmlExport::cleanup()
{
    const int unexpected = m_f->script->unexpected();
    m_f.reset();
    QCOMPARE(unexpected, 0);
}

void TstHtmlExport::onePagePerFileParsedStrictly_data()
{
    QTest::addColumn<QString>("extension");
    QTest::newRow("htm") << "htm";
    QTest::newRow("html") << "html";
}

void TstHtmlExport::onePagePerFileParsedStrictly()
{
    QFETCH(QString, extension);
    addInvoice(*m_f, true);
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung." + extension)));
    const QStringList files = QDir(m_f->box->root()).entryList({"Rechnung*"}, QDir::Files, QDir::Name);
    QVERIFY2(files.size() >= 2, qPrintable(files.join(' ')));
    QCOMPARE(files.first(), "Rechnung." + extension); // the chosen file is the first page
    QCOMPARE(files.at(1), "Rechnung_2." + extension);
    const QString creator = QString("%1 (%2)").arg(m_f->runner->Title, MakerHomePage());
    for (const QString &name : files) {
        const QString html = QString::fromUtf8(m_f->box->readFile(name));
        QVERIFY(html.startsWith("<!DOCTYPE html>\n"));
        QVERIFY(html.contains(R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8">)"));
        QVERIFY(html.contains(QString(R"(<meta name="generator" content="%1">)").arg(creator.toHtmlEscaped())));
        const ToolResult parsed = runPython("import sys, html5lib\n"
                                            "doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)"
                                            ".parse(open(sys.argv[1], 'rb'), transport_encoding='utf-8')\n"
                                            "print(''.join(doc.find('body').itertext()))",
                                            {m_f->box->path(name)});
        QVERIFY2(parsed.ok, qPrintable(name + ": " + parsed.err));
        QVERIFY(parsed.out.contains("Nr. 2017"));
    }
    const QString first = QString::fromUtf8(m_f->box->readFile(files.first()));
    QVERIFY(first.contains(QString::fromUtf8("Stück 1<")));
    QVERIFY(!first.contains(QString::fromUtf8("Stück 62<")));
    QVERIFY(QString::fromUtf8(m_f->box->readFile(files.last())).contains(QString::fromUtf8("Stück 62<")));
}

void TstHtmlExport::textsPlacedAsOnPaper()
{
    addInvoice(*m_f);
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung.html")));
    QVERIFY(!QFile::exists(m_f->box->path("Rechnung_2.html")));
    const QString html = QString::fromUtf8(m_f->box->readFile("Rechnung.html"));
    for (const QString &text : invoiceTexts())
        QVERIFY2(html.contains(text.toHtmlEscaped()), qPrintable(text));
    QVERIFY(html.contains(".page { position: relative;") && html.contains("width: 210.00mm; height: 297.00mm;"));
    // Each amount in a box of its own, right-aligned, the column's boxes sharing their right edge.
    static const QRegularExpression amountBox(
        R"re(<div style="left:([\d.]+)mm;top:[\d.]+mm;width:([\d.]+)mm;[^"]*text-align:right">(1\.000,00|40,50)</div>)re");
    QSet<QString> rights;
    int found = 0;
    for (auto it = amountBox.globalMatch(html); it.hasNext(); ++found) {
        const auto m = it.next();
        rights.insert(QString::number(m.captured(1).toDouble() + m.captured(2).toDouble(), 'f', 1));
    }
    QVERIFY2(found >= 2, qPrintable(html));
    QVERIFY(rights.size() <= 2); // the position column and the summary column at most
}

void TstHtmlExport::failureWritesNoPage()
{
    addInvoice(*m_f, true);
    m_f->box->writeFile("Rechnung_2.html/inhalt", "alt"); // the second page cannot be written
    m_f->script->ok();
    QVERIFY(!exportTo(*m_f, m_f->box->path("Rechnung.html")));
    QVERIFY(m_f->script->texts().last().contains("Rechnung_2.html"));
    QCOMPARE(QDir(m_f->box->root()).entryList({"Rechnung*"}), QStringList({"Rechnung_2.html"}));
    QCOMPARE(m_f->box->readFile("Rechnung_2.html/inhalt"), QByteArray("alt"));
}

void TstHtmlExport::olderLongerExportGoes()
{
    addInvoice(*m_f, true);
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung.html")));
    const int pages = QDir(m_f->box->root()).entryList({"Rechnung*"}).size();
    QVERIFY(pages >= 2);
    for (int n = pages + 1; n <= 6; ++n)
        m_f->box->writeFile(QString("Rechnung_%1.html").arg(n), "alt");
    m_f->addInvoice(2018, "Schulz"); // a new invoice of one page, exported under the same name
    m_f->addPosition(1, 99);
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung.html")));
    QCOMPARE(QDir(m_f->box->root()).entryList({"Rechnung*"}), QStringList({"Rechnung.html"}));
}

QTEST_MAIN(TstHtmlExport)
#include "tst_htmlexport.moc"

