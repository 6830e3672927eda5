// The invoice as an Excel workbook, read by openpyxl: texts as texts, amounts as numbers with
// their format, the logo as a PNG picture, a page break before each page.
#include "exporthelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TstXlsxExport : public QObject {
    Q_OBJECT
private slots:
    void init() { m_f = std::make_unique<InvoiceFixture>(); }
    void cleanup();
    void textsNumbersAndPicture();
    void pageBreaks();

private:
    QJsonObject readBack(bool manyPages);
    std::unique_ptr<InvoiceFixture> m_f;
};

void TstXlsxExport::cleanup()
{
    const int unexpected = m_f->script->unexpected();
    m_f.reset();
    QCOMPARE(unexpected, 0);
}

// What openpyxl finds: the cells' texts, the numbers with their formats, the pictures and the
// row breaks.
QJsonObject TstXlsxExport::readBack(bool manyPages)
{
    addInvoice(*m_f, manyPages);
    const QString file = m_f->box->path("Rechnung.xlsx");
    if (!exportTo(*m_f, file))
        return {};
    // openpyxl keeps pictures only with Pillow, so they are looked for in the package itself.
    const ToolResult r = runPython("import sys, json, openpyxl, zipfile\n"
                                   "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                   "texts, numbers = [], []\n"
                                   "for row in ws.iter_rows():\n"
                                   "    for c in row:\n"
                                   "        if isinstance(c.value, str): texts.append(c.value)\n"
                                   "        elif isinstance(c.value, (int, float)): numbers.append([c.value, c.number_format])\n"
                                   "z = zipfile.ZipFile(sys.argv[1])\n"
                                   "pics = [n for n in z.namelist() if n.startswith('xl/media/')\n"
                                   "        and z.read(n).startswith(b'\\x89PNG')]\n"
                                   "print(json.dumps({'texts': texts, 'numbers': numbers, 'pictures': pics,\n"
                                   "                  'breaks': [b.id for b in ws.row_breaks.brk]}))",
                                   {file});
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

void TstXlsxExport::textsNumbersAndPicture()
{
    const QJsonObject book = readBack(false);
    QVERIFY(!book.isEmpty());
    QStringList texts;
    for (const QJsonValue &t : book["texts"].toArray())
        texts.append(t.toString());
    const QString all = texts.join('\n');
    for (const QString &expected : {QString("Muster AG"), QString("Meier"), QString("Nr. 2017/"), QString::fromUtf8("Stück 1"),
                                    QString::fromUtf8("Lieferung frei Haus – Łódź €"), QString("Total CHF")})
        QVERIFY2(all.contains(expected), qPrintable(expected + "\n" + all));
    QVERIFY(!all.contains("1.000,00")); // amounts are numbers
    QHash<double, QString> numbers;
    for (const QJsonValue &n : book["numbers"].toArray())
        numbers.insert(n.toArray()[0].toDouble(), n.toArray()[1].toString());
    QCOMPARE(numbers.value(1000), QString("#,##0.00"));
    QCOMPARE(numbers.value(40.5), QString("#,##0.00"));
    QCOMPARE(numbers.value(1120.62), QString("#,##0.00")); // the invoice's total
    QCOMPARE(book["pictures"].toArray().size(), 1);
    QVERIFY(book["pictures"].toArray()[0].toString().endsWith(".png"));
    QVERIFY(book["breaks"].toArray().isEmpty());
}

void TstXlsxExport::pageBreaks()
{
    const QJsonObject book = readBack(true);
    QVERIFY(!book["breaks"].toArray().isEmpty());
    QVERIFY(book["texts"].toArray().contains(QString::fromUtf8("Stück 62")));
}

QTEST_MAIN(TstXlsxExport)
#include "tst_xlsxexport.moc"
