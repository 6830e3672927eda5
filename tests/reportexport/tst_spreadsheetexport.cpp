// The invoice as an Excel workbook (".xlsx", read by openpyxl) and as an Excel 97 workbook
// (".xls", read by xlrd): texts as texts, amounts as numbers with their format, the column
// titles' box as a fill and the rules above the totals as borders, a page break before each
// page, the logo as a PNG picture in the workbook; LibreOffice shows the same words and amounts
// as the invoice's PDF; a file that cannot be written leaves what was there.
#include "exporthelpers.h"
#include "nofilegrowth.h"
#include "xlsexport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include <clocale>
#include <string>

namespace {

// Both readers give the same summary of a workbook's one sheet: its texts, numbers with their
// formats, the fill of the cells by text, the texts of cells with a border above, the row
// breaks and the PNG pictures.
const char *kReadBack = R"(
import sys, json, zipfile
texts, numbers, fills, ruled, breaks, pictures = [], [], {}, [], [], []
def note(value, number_format, fill, top_border):
    if isinstance(value, str) and value:
        texts.append(value)
        if fill: fills[value] = fill
        if top_border: ruled.append(value)
    elif isinstance(value, (int, float)) and not isinstance(value, bool):
        numbers.append([value, number_format])
        if top_border: ruled.append(value)
if sys.argv[1].endswith('.xlsx'):
    import openpyxl
    ws = openpyxl.load_workbook(sys.argv[1]).active
    for row in ws.iter_rows():
        for c in row:
            fill = c.fill.fgColor.rgb[-6:] if c.fill.fill_type == 'solid' else None
            note(c.value, c.number_format, fill, c.border.top.style is not None)
    breaks = [b.id for b in ws.row_breaks.brk]
    # openpyxl keeps pictures only with Pillow, so they are looked for in the package itself.
    z = zipfile.ZipFile(sys.argv[1])
    pictures = [n for n in z.namelist() if n.startswith('xl/media/') and z.read(n).startswith(b'\x89PNG')]
else:
    import xlrd
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
    ws = book.sheet_by_index(0)
    for r in range(ws.nrows):
        for c in range(ws.ncols):
            cell = ws.cell(r, c)
            xf = book.xf_list[cell.xf_index]
            fill = None
            if xf.background.fill_pattern == 1:
                fill = '%02X%02X%02X' % book.colour_map[xf.background.pattern_colour_index]
            value = cell.value if cell.ctype in (xlrd.XL_CELL_TEXT, xlrd.XL_CELL_NUMBER) else None
            note(value, book.format_map[xf.format_key].format_str, fill, xf.border.top_line_style != 0)
    breaks = [b[0] for b in ws.horizontal_page_breaks]
print(json.dumps({'texts': texts, 'numbers': numbers, 'fills': fills, 'ruled': ruled, 'breaks': breaks,
                  'pictures': pictures}))
)";

// The process locale of a German desktop (as Qt sets it from the environment) for one test.
class GermanProcessLocale {
public:
    GermanProcessLocale() : m_old(std::setlocale(LC_ALL, nullptr)) { m_ok = std::setlocale(LC_ALL, "de_DE.UTF-8"); }
    ~GermanProcessLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    GermanProcessLocale(const GermanProcessLocale &) = delete;
    GermanProcessLocale &operator=(const GermanProcessLocale &) = delete;
    bool ok() const { return m_ok && *std::localeconv()->decimal_point == ','; }

private:
    std::string m_old;
    bool m_ok = false;
};

} // namespace

class TstSpreadsheetExport : public QObject {
    Q_OBJECT
private slots:
    void init() { m_f = std::make_unique<InvoiceFixture>(); }
    void cleanup();
    void textsNumbersAndPicture_data();
    void textsNumbersAndPicture();
    void linesAndBoxes_data() { textsNumbersAndPicture_data(); }
    void linesAndBoxes();
    void pageBreaks_data() { textsNumbersAndPicture_data(); }
    void pageBreaks();
    void libreOfficeShowsTheInvoice_data() { textsNumbersAndPicture_data(); }
    void libreOfficeShowsTheInvoice();
    void failureLeavesTheFileAsItWas_data() { textsNumbersAndPicture_data(); }
    void failureLeavesTheFileAsItWas();
    void coloursBeyondThePalette();
    void numbersUnderGermanLocale_data() { textsNumbersAndPicture_data(); }
    void numbersUnderGermanLocale();
    void scratchSpaceRunningOutKeepsTheFile();

private:
    QJsonObject readBack(bool manyPages);
    std::unique_ptr<InvoiceFixture> m_f;
};

void TstSpreadsheetExport::cleanup()
{
    const int unexpected = m_f->script->unexpected();
    m_f.reset();
    QCOMPARE(unexpected, 0);
}

void TstSpreadsheetExport::textsNumbersAndPicture_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("pictures"); // the Excel 97 workbook leaves pictures out
    QTest::newRow("xlsx") << "xlsx" << 1;
    QTest::newRow("xls") << "xls" << 0;
}

// The invoice exported in the format of the test's row, read back by its reader.
QJsonObject TstSpreadsheetExport::readBack(bool manyPages)
{
    QFETCH(QString, extension);
    addInvoice(*m_f, manyPages);
    const QString file = m_f->box->path("Rechnung." + extension);
    if (!exportTo(*m_f, file))
        return {};
    return QJsonDocument::fromJson(runPython(kReadBack, {file}).out.toUtf8()).object();
}

void TstSpreadsheetExport::textsNumbersAndPicture()
{
    QFETCH(int, pictures);
    const QJsonObject book = readBack(false);
    QVERIFY(!book.isEmpty());
    QStringList texts;
    for (const QJsonValue &t : book["texts"].toArray())
        texts.append(t.toString());
    const QString all = texts.join('\n');
    for (const QString &expected : {QString("Muster AG"), QString("Meier"), QString("Nr. 2017"), QString::fromUtf8("Stück 1"),
                                    QString::fromUtf8("Lieferung frei Haus – Łódź €"), QString("Total CHF")})
        QVERIFY2(all.contains(expected), qPrintable(expected + "\n" + all));
    QVERIFY(!all.contains("1.000,00")); // amounts are numbers
    QHash<double, QString> numbers;
    for (const QJsonValue &n : book["numbers"].toArray())
        numbers.insert(n.toArray()[0].toDouble(), n.toArray()[1].toString());
    QCOMPARE(numbers.value(1000), QString("#,##0.00"));
    QCOMPARE(numbers.value(40.5), QString("#,##0.00"));
    QCOMPARE(numbers.value(1120.62), QString("#,##0.00")); // the invoice's total
    const QJsonArray pngs = book["pictures"].toArray();
    QCOMPARE(pngs.size(), pictures);
    for (const QJsonValue &p : pngs)
        QVERIFY(p.toString().endsWith(".png"));
    QVERIFY(book["breaks"].toArray().isEmpty());
}

void TstSpreadsheetExport::linesAndBoxes()
{
    const QJsonObject book = readBack(false);
    QVERIFY(!book.isEmpty());
    // The silver box behind the column titles fills their cells, and only theirs.
    const QJsonObject fills = book["fills"].toObject();
    for (const char *title : {"Menge", "Bezeichnung", "Preis"})
        QVERIFY2(fills.value(title).toString() == "C0C0C0", qPrintable(QString(title) + ": " + QJsonDocument(fills).toJson()));
    QVERIFY2(!fills.contains("Meier") && !fills.contains(QString::fromUtf8("Stück 1")) && !fills.contains("Summe CHF"),
             QJsonDocument(fills).toJson().constData());
    // The rule above the sums is the top border of their row, not of a position's.
    const QJsonArray ruled = book["ruled"].toArray();
    QVERIFY2(ruled.contains(QString("Summe CHF")) && ruled.contains(1040.5), QJsonDocument(ruled).toJson().constData());
    QVERIFY2(!ruled.contains(QString::fromUtf8("Stück 2")) && !ruled.contains(40.5) && !ruled.contains(1120.62),
             QJsonDocument(ruled).toJson().constData());
}

void TstSpreadsheetExport::pageBreaks()
{
    const QJsonObject book = readBack(true);
    QVERIFY(!book["breaks"].toArray().isEmpty());
    QVERIFY(book["texts"].toArray().contains(QString::fromUtf8("Stück 62")));
}

// LibreOffice opens the workbook and prints it to PDF: every line of words and amounts of a
// six-page invoice's own PDF, with the amounts in the number format (shown German, as the
// invoice is), on its page (the sheet fits the paper and keeps its page breaks).
void TstSpreadsheetExport::libreOfficeShowsTheInvoice()
{
    QFETCH(QString, extension);
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        QSKIP("LibreOffice is not installed (libreoffice-calc-nogui)");
    addLongInvoice(*m_f);
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung.pdf")));
    const QString file = m_f->box->path("Rechnung." + extension);
    QVERIFY(exportTo(*m_f, file));
    const QString converted = convertWithLibreOffice(file, "pdf", m_f->box->path("out"), "de_DE.UTF-8");
    QVERIFY(!converted.isEmpty());
    QCOMPARE(pdfPageCount(m_f->box->path("Rechnung.pdf")), 6);
    // Every line of the six pages on its page: its words whole, apart and in their order (the
    // sheet's scale moves them, so not at the same place).
    const QString line = lineMissing(m_f->box->path("Rechnung.pdf"), converted, false);
    QVERIFY2(line.isEmpty(), qPrintable(line));
    const QString ours = pdfText(m_f->box->path("Rechnung.pdf")), theirs = pdfText(converted);
    for (const QString &expected : invoiceTexts() + QStringList{"Total CHF", QString::fromUtf8("Stück 150")}) {
        QVERIFY2(ours.contains(expected), qPrintable(expected + "\n" + ours));
        QVERIFY2(theirs.contains(expected), qPrintable(expected + "\n" + theirs));
    }
}

void TstSpreadsheetExport::failureLeavesTheFileAsItWas()
{
    QFETCH(QString, extension);
    addInvoice(*m_f);
    const QString name = "Rechnung." + extension;
    // A folder stands where the file should go (a test run as root may write anywhere).
    m_f->box->writeFile(name + "/inhalt", "alt");
    m_f->script->ok();
    QVERIFY(!exportTo(*m_f, m_f->box->path(name)));
    const QString error = m_f->script->texts().last();
    QVERIFY2(error.contains("nicht geschrieben werden") && error.contains(QDir::toNativeSeparators(m_f->box->path(name))),
             qPrintable(error));
    QCOMPARE(m_f->box->readFile(name + "/inhalt"), QByteArray("alt"));
    QCOMPARE(QDir(m_f->box->root()).entryList({"Rechnung*"}), QStringList({name})); // no temporary left
}

// An Excel 97 workbook has 56 colours. Texts in 60: the first 56 keep theirs, and the last four,
// each one step from one of the first, take that one rather than black.
void TstSpreadsheetExport::coloursBeyondThePalette()
{
    QList<QColor> colours;
    for (int i = 0; i < 56; ++i)
        colours.append(QColor::fromHsv(i * 6, 255, 100 + i * 2));
    for (int i : {3, 20, 37, 55})
        colours.append(QColor(colours.at(i).red() + 1, colours.at(i).green(), colours.at(i).blue()));
    report::PreparedPage page;
    page.size = QSizeF(210, 297);
    for (int i = 0; i < colours.size(); ++i) {
        report::TextItem t;
        t.rect = QRectF(15, 10 + i * 4.5, 60, 4);
        t.text = QString("Farbe %1").arg(i);
        t.style.font = QFont("Liberation Sans");
        t.style.font.setPointSizeF(9);
        t.style.color = colours.at(i);
        t.lineBottoms = {3.5};
        page.items.append(t);
    }
    report::PreparedReport pages;
    pages.pages = {page};
    const QString file = m_f->box->path("Farben.xls");
    m_f->box->writeFile("Farben.xls", report::xlsExport(pages));
    const ToolResult read = runPython(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
ws = book.sheet_by_index(0)
for r in range(ws.nrows):
    for c in range(ws.ncols):
        cell = ws.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_TEXT:
            font = book.font_list[book.xf_list[cell.xf_index].font_index]
            print(cell.value + ':%02X%02X%02X' % book.colour_map[font.colour_index])
)", {file});
    QVERIFY2(read.ok, qPrintable(read.err));
    QHash<QString, QString> shown;
    for (const QString &line : read.out.split('\n', Qt::SkipEmptyParts))
        shown.insert(line.section(':', 0, 0), line.section(':', 1));
    const auto hex = [](const QColor &c) { return c.name().mid(1).toUpper(); };
    for (int i = 0; i < 56; ++i)
        QCOMPARE(shown.value(QString("Farbe %1").arg(i)), hex(colours.at(i)));
    QCOMPARE(shown.value("Farbe 56"), hex(colours.at(3)));
    QCOMPARE(shown.value("Farbe 57"), hex(colours.at(20)));
    QCOMPARE(shown.value("Farbe 58"), hex(colours.at(37)));
    QCOMPARE(shown.value("Farbe 59"), hex(colours.at(55)));
}

void TstSpreadsheetExport::numbersUnderGermanLocale()
{
    const GermanProcessLocale german;
    QVERIFY2(german.ok(), "de_DE.UTF-8 is missing: scripts/setup.sh generates it");
    const QJsonObject book = readBack(false);
    QVERIFY(!book.isEmpty());
    QHash<double, QString> numbers;
    for (const QJsonValue &n : book["numbers"].toArray())
        numbers.insert(n.toArray()[0].toDouble(), n.toArray()[1].toString());
    QCOMPARE(numbers.value(40.5), QString("#,##0.00"));
    QCOMPARE(numbers.value(1120.62), QString("#,##0.00"));
    QCOMPARE(*std::localeconv()->decimal_point, ','); // the process's locale is left as it was
}

void TstSpreadsheetExport::scratchSpaceRunningOutKeepsTheFile()
{
    // The long invoice: its sheet's XML (36 KB) is written to a scratch file first, the workbook
    // itself is 13 KB.
    addInvoice(*m_f, true);
    const QString file = m_f->box->path("Rechnung.xlsx");
    QVERIFY(exportTo(*m_f, file));
    const QByteArray before = m_f->box->readFile("Rechnung.xlsx");
    QVERIFY(before.size() < 20 * 1024);
    {
        // Again while no file may grow past 20 KB: the scratch write fails (EFBIG) as in a full
        // temporary folder.
        NoFileGrowth full(20 * 1024);
        QVERIFY(full.active());
        m_f->script->ok();
        QVERIFY(!exportTo(*m_f, file)); // refused, not written
    }
    QVERIFY2(m_f->script->texts().last().contains("unvollständig"), qPrintable(m_f->script->texts().last()));
    QVERIFY(m_f->box->readFile("Rechnung.xlsx") == before);
}

QTEST_MAIN(TstSpreadsheetExport)
#include "tst_spreadsheetexport.moc"
