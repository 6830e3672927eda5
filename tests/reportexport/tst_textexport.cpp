// The invoice as plain text: UTF-8 with a byte-order mark (characters beyond the Western code
// page kept), the lines on a character grid with amounts aligned at their right, no empty
// lines, no blank columns, one form feed between pages; a file that cannot be written is
// reported and leaves what was there.
#include "exporthelpers.h"

#include <QDir>
#include <QTest>

class TstTextExport : public QObject {
    Q_OBJECT
private slots:
    void init() { m_f = std::make_unique<InvoiceFixture>(); }
    void cleanup();
    void textsInUtf8WithByteOrderMark();
    void linesOnAGrid();
    void pagesDividedByFormFeed();
    void failureLeavesTheFileAsItWas();

private:
    QString exported(bool manyPages);
    std::unique_ptr<InvoiceFixture> m_f;
};

void TstTextExport::cleanup()
{
    const int unexpected = m_f->script->unexpected();
    m_f.reset();
    QCOMPARE(unexpected, 0);
}

QString TstTextExport::exported(bool manyPages)
{
    addInvoice(*m_f, manyPages);
    const QString file = m_f->box->path("Rechnung.txt");
    if (!exportTo(*m_f, file))
        return {};
    const QByteArray bytes = m_f->box->readFile("Rechnung.txt");
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {};
    return QString::fromUtf8(bytes.mid(3));
}

void TstTextExport::textsInUtf8WithByteOrderMark()
{
    const QString text = exported(false);
    QVERIFY(!text.isEmpty());
    for (const QString &expected : invoiceTexts())
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
    QVERIFY(!text.contains('<')); // no HTML of the texts
}

void TstTextExport::linesOnAGrid()
{
    const QString text = exported(false);
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 10);
    QCOMPARE(text.count("\r\n"), lines.size()); // no empty line
    // No blank column: none the lines all leave empty at the left, no two in a row elsewhere.
    qsizetype width = 0;
    for (const QString &l : lines)
        width = std::max(width, l.size());
    auto blank = [&](qsizetype column) {
        return std::all_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return column >= l.size() || l[column] == ' '; });
    };
    QVERIFY(!blank(0));
    for (qsizetype c = 1; c < width; ++c)
        QVERIFY2(!(blank(c) && blank(c - 1)), qPrintable(QString("columns %1 and %2 blank\n%3").arg(c - 1).arg(c).arg(text)));
    // The positions' totals end in the same column, as they do on paper.
    const auto endOf = [&](const QString &amount) {
        for (const QString &l : lines)
            if (l.contains(QString::fromUtf8("Stück")) && l.contains(amount))
                return l.lastIndexOf(amount) + amount.size();
        return qsizetype(-1);
    };
    QVERIFY2(endOf("1.000,00") > 0 && endOf("1.000,00") == endOf("40,50"), qPrintable(text));
}

void TstTextExport::pagesDividedByFormFeed()
{
    const QString text = exported(true);
    const QStringList pages = text.split('\f');
    QVERIFY2(pages.size() >= 2, qPrintable(text));
    QVERIFY(pages.first().contains(QString::fromUtf8("Stück 1 ")));
    QVERIFY(pages.last().contains(QString::fromUtf8("Stück 62")));
    for (const QString &page : pages)
        QVERIFY(page.contains("Nr. 2017"));
}

void TstTextExport::failureLeavesTheFileAsItWas()
{
    addInvoice(*m_f);
    // A folder stands where the file should go (a test run as root may write anywhere).
    m_f->box->writeFile("Rechnung.txt/inhalt", "alt");
    m_f->script->ok();
    QVERIFY(!exportTo(*m_f, m_f->box->path("Rechnung.txt")));
    const QString error = m_f->script->texts().last();
    QVERIFY2(error.contains("nicht geschrieben werden") && error.contains(QDir::toNativeSeparators(m_f->box->path("Rechnung.txt"))),
             qPrintable(error));
    QCOMPARE(m_f->box->readFile("Rechnung.txt/inhalt"), QByteArray("alt"));
    QCOMPARE(QDir(m_f->box->root()).entryList({"Rechnung*"}), QStringList({"Rechnung.txt"})); // no temporary left
}

QTEST_MAIN(TstTextExport)
#include "tst_textexport.moc"
