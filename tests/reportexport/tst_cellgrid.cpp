// Lines and boxes of a page as the borders and fills of the spreadsheet grid's cells, on a
// small page: a filled title box, a rule above the sum, a rule below everything and a vertical
// line left of the amounts; a wide text merges the free columns it covers.
#include "cellgrid.h"

#include <QTest>

using namespace report;

namespace {

TextItem text(const QString &s, double x, double y, double w, HAlign align = HAlign::Left, QVariant value = {})
{
    TextItem t;
    t.rect = QRectF(x, y, w, 5);
    t.text = s;
    t.value = value;
    t.format = value.isValid() ? "%2.2n" : QString();
    t.style.font = QFont("Liberation Sans");
    t.style.font.setPointSizeF(10);
    t.style.align = align;
    t.lineBottoms = {4.2};
    return t;
}

LineItem line(double x1, double y1, double x2, double y2)
{
    LineItem l;
    l.line = QLineF(x1, y1, x2, y2);
    return l;
}

PreparedReport smallPage()
{
    PreparedPage page;
    page.size = QSizeF(210, 297);
    RectItem box;
    box.rect = QRectF(15, 39.5, 115, 6);
    box.fill = QColor(192, 192, 192);
    page.items = {text("Titel", 15, 20, 40),
                  text("Notiz", 15, 30, 115),
                  box,
                  text("Menge", 15, 40, 20),
                  text("Preis", 100, 40, 30, HAlign::Right),
                  text("Stück", 15, 50, 20),
                  text("2,00", 100, 50, 30, HAlign::Right, 2.0),
                  line(15, 59, 130, 59),
                  text("Summe", 15, 60, 20),
                  text("12,50", 100, 60, 30, HAlign::Right, 12.5),
                  line(15, 80, 130, 80),
                  line(99, 39, 99, 66)};
    PreparedReport report;
    report.pages = {page};
    return report;
}

} // namespace

class TstCellGrid : public QObject {
    Q_OBJECT
private slots:
    void looks_data();
    void looks();
    void wideTextsMergeFreeColumns();
    void pageBreaksRiseAfterTheFirstRow();
};

void TstCellGrid::looks_data()
{
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<bool>("left");
    QTest::newRow("outside everything") << "Titel" << false << false << false << false;
    QTest::newRow("in the box") << "Menge" << true << false << false << false;
    QTest::newRow("in the box, right of the line") << "Preis" << true << false << false << true;
    QTest::newRow("below the box") << QString::fromUtf8("Stück") << false << false << false << false;
    QTest::newRow("right of the line") << "2,00" << false << false << false << true;
    QTest::newRow("below the rule") << "Summe" << false << true << true << false;
    QTest::newRow("below the rule, right of the line") << "12,50" << false << true << true << true;
}

void TstCellGrid::looks()
{
    QFETCH(QString, cellText);
    QFETCH(bool, filled);
    QFETCH(bool, top);
    QFETCH(bool, bottom);
    QFETCH(bool, left);
    const CellGrid grid = cellGrid(smallPage());
    const auto cell = std::find_if(grid.cells.cbegin(), grid.cells.cend(), [&](const GridCell &c) { return c.frame.text() == cellText; });
    QVERIFY(cell != grid.cells.cend());
    const CellLook look = grid.looks.value({cell->row, cell->column});
    QCOMPARE(look.fill.isValid(), filled);
    if (filled)
        QCOMPARE(look.fill, QColor(192, 192, 192));
    QCOMPARE(look.top.widthMm > 0, top);
    QCOMPARE(look.bottom.widthMm > 0, bottom); // the rule below everything: the last row's bottom
    QCOMPARE(look.left.widthMm > 0, left);
    QCOMPARE(look.right.widthMm > 0, false);
}

void TstCellGrid::wideTextsMergeFreeColumns()
{
    const CellGrid grid = cellGrid(smallPage());
    QCOMPARE(grid.columnWidthsMm.size(), 2);
    // The filled box fills the empty cells between the titles too.
    int filledRow = -1;
    for (const GridCell &c : grid.cells)
        if (c.frame.text() == "Menge")
            filledRow = c.row;
    for (int column = 0; column < grid.columnWidthsMm.size(); ++column)
        QVERIFY2(grid.looks.value({filledRow, column}).fill.isValid(), qPrintable(QString::number(column)));
    // A text reaches over the free columns its frame covers, and no further.
    for (const GridCell &c : grid.cells)
        QCOMPARE(c.lastColumn, c.frame.text() == "Notiz" ? c.column + 1 : c.column);
    QCOMPARE(grid.marginsMm.left(), 15.0);
    QCOMPARE(grid.paperMm, QSizeF(210, 297));
    QCOMPARE(spreadsheetPaper(grid.paperMm), 9);
    QCOMPARE(spreadsheetPaper(QSizeF(297, 210)), 9);
}

// A page with nothing on it starts no new row: its break would repeat the one before, and an
// empty first page would break before row 0; spreadsheets refuse both.
void TstCellGrid::pageBreaksRiseAfterTheFirstRow()
{
    PreparedPage empty;
    empty.size = QSizeF(210, 297);
    const PreparedPage filled = smallPage().pages.first();
    PreparedReport report;
    report.pages = {empty, filled, empty, empty, filled};
    const CellGrid grid = cellGrid(report);
    QVERIFY(!grid.pageStartRows.isEmpty());
    QVERIFY(grid.pageStartRows.first() > 0);
    for (qsizetype i = 1; i < grid.pageStartRows.size(); ++i)
        QVERIFY(grid.pageStartRows[i] > grid.pageStartRows[i - 1]);
}

QTEST_MAIN(TstCellGrid)
#include "tst_cellgrid.moc"
