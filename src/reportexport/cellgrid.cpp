/*
 * Lays the texts and pictures of a prepared report on one grid of cells and converts its
 * millimetres into spreadsheet units. cellGrid first gathers the left edges of all pages into one
 * set of columns that every page shares. It then gives each page its own rows from the tops on
 * that page, appending them after the rows already placed, so firstRow counts the rows of earlier
 * pages. On each page, texts become cells, pictures are pinned to a cell with an offset, and
 * addPageRules turns lines and boxes into cell looks using the same rows and columns. The
 * remaining functions convert widths, heights, print scale, paper size, number formats and the
 * sheet name for the writers.
 */
#include "cellgrid.h"

#include "cellrules.h"
#include "expression.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace report {

namespace {

// Upper limit for the grid's bottom margin; the first page's lowest text may leave less.
constexpr double kBottomMarginMm = 10;
// No row is lower than this, even when the next top is closer or its texts are shorter.
constexpr double kMinRowMm = 4;
// The spreadsheet programs set a line a little taller than the report does.
constexpr double kLineAllowanceMm = 0.5;

// Sorts the edges and keeps each one lying more than kCellSnapMm beyond the last one kept, so a
// run of close edges collapses onto its lowest. Because each edge is compared with the last kept
// edge rather than its neighbour, 10, 11, 12, 20 gives 10, 12, 20: 11 is within 1.5 of 10, but 12
// is 2 past 10. Empty input gives an empty list.
QList<double> snapped(QList<double> edges)
{
    std::sort(edges.begin(), edges.end());
    QList<double> out;
    for (double e : edges)
        if (out.isEmpty() || e - out.last() > kCellSnapMm)
            out.append(e);
    return out;
}

// The last edge not above v + kCellSnapMm, so a value up to the snap distance short of an edge
// still belongs to it. With edges 10 and 20, v 18.6 gives 1 and v 18.4 gives 0. A value before the
// first edge, or an empty list, gives 0.
int indexOf(const QList<double> &edges, double v)
{
    const auto it = std::upper_bound(edges.cbegin(), edges.cend(), v + kCellSnapMm);
    return std::max(0, int(it - edges.cbegin()) - 1);
}

} // namespace

CellGrid cellGrid(const PreparedReport &report)
{
    CellGrid grid;
    QList<QList<TextFrame>> texts;
    QList<double> lefts;
    double right = 0;
    // First pass: each page's text frames are kept in texts by page index for the second pass, and
    // every left edge of texts and pictures goes into one pool; right is the rightmost text edge
    // on any page.
    for (const PreparedPage &page : report.pages) {
        texts.append(pageTexts(page));
        for (const TextFrame &f : texts.last()) {
            lefts.append(f.rect.left());
            right = std::max(right, f.rect.right());
        }
        for (const PageItem &item : page.items)
            if (const auto *p = std::get_if<PictureItem>(&item))
                lefts.append(pictureArea(*p).left());
    }
    // Columns are shared by all pages. Each is as wide as the distance to the next; the last
    // reaches to the rightmost text but is at least 10 mm wide. With columns 20 and 60 and right
    // at 55, the widths are 40 and 10.
    const QList<double> columns = snapped(lefts);
    for (qsizetype c = 0; c < columns.size(); ++c)
        grid.columnWidthsMm.append((c + 1 < columns.size() ? columns[c + 1] : std::max(right, columns[c] + 10)) - columns[c]);

    // Paper and margins come from the first page only: left is the first column, top the highest
    // text on that page (0 without texts), right what the columns leave of the paper's width. The
    // bottom is set to the 10 mm limit and then replaced by the smaller of 10 mm and the space
    // below the page's lowest text.
    if (!report.pages.isEmpty() && !columns.isEmpty()) {
        const QSizeF paper = report.pages.first().size;
        const double width = std::accumulate(grid.columnWidthsMm.cbegin(), grid.columnWidthsMm.cend(), 0.0);
        const QList<TextFrame> &first = texts.first();
        double bottom = 0;
        for (const TextFrame &f : first)
            bottom = std::max(bottom, f.rect.bottom());
        const double top = first.isEmpty() ? 0
                                           : std::min_element(first.cbegin(), first.cend(), [](const TextFrame &a, const TextFrame &b) {
                                                 return a.rect.top() < b.rect.top();
                                             })->rect.top();
        grid.paperMm = paper;
        grid.marginsMm = QMarginsF(columns.first(), top, std::max(0.0, paper.width() - columns.first() - width), kBottomMarginMm);
        grid.marginsMm.setBottom(std::min(kBottomMarginMm, std::max(0.0, paper.height() - bottom)));
    }

    int firstRow = 0;
    // Second pass, one page at a time: rows come from the tops of this page's texts and pictures
    // and are numbered from firstRow.
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        const PreparedPage &page = report.pages[p];
        QList<double> tops;
        for (const TextFrame &f : texts[p])
            tops.append(f.rect.top());
        QList<const PictureItem *> pictures;
        for (const PageItem &item : page.items)
            if (const auto *pic = std::get_if<PictureItem>(&item)) {
                pictures.append(pic);
                tops.append(pictureArea(*pic).top());
            }
        const QList<double> rows = snapped(tops);
        // Spreadsheets take each break once, after row 0, and at most about a thousand of them
        // (Excel 1 026, libxlsxwriter 1 023); later pages then break where the program decides.
        if (p > 0 && firstRow > 0 && (grid.pageStartRows.isEmpty() || firstRow > grid.pageStartRows.last()) &&
            grid.pageStartRows.size() < kMaxPageBreaks)
            grid.pageStartRows.append(firstRow);
        // A row reaches to the next, and further when a text beginning in it is taller (a
        // spreadsheet cuts a cell's text at its row); the rows after it move down only until
        // a gap on the page takes the difference up.
        QList<double> needed(rows.size(), 0.0);
        // A text needs its row to reach from the row's top to the text's bottom, plus the
        // allowance; texts sharing a row take the largest.
        for (const TextFrame &f : texts[p]) {
            const int r = indexOf(rows, f.rect.top());
            needed[r] = std::max(needed[r], f.rect.bottom() - rows[r] + kLineAllowanceMm);
        }
        // top is where the current row starts in the grid, which may lie below its place on the
        // page. Example with rows at 0, 5 and 20 and row 0 needing 8: row 0 gets max(5, 8, 4) = 8,
        // row 1 gets 20 − 8 = 12, and row 1 ends at 20 again. The last row has no next top, so it
        // is as high as its texts need, at least 4 mm.
        double top = rows.isEmpty() ? 0 : rows.first();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const double next = r + 1 < rows.size() ? rows[r + 1] : top;
            const double height = std::max({next - top, needed[r], kMinRowMm});
            grid.rowHeightsMm.append(height);
            top += height;
        }
        // Index of this page's first cell, so that spreading over columns below touches only this
        // page's cells.
        const qsizetype pageCells = grid.cells.size();
        // Grid row and column to cell index, for this page's texts only.
        QHash<std::pair<int, int>, qsizetype> taken;
        for (const TextFrame &f : texts[p]) {
            const int row = firstRow + indexOf(rows, f.rect.top()), column = indexOf(columns, f.rect.left());
            if (const auto same = taken.constFind({row, column}); same != taken.cend()) {
                GridCell &cell = grid.cells[*same];
                cell.frame.lines += f.lines; // two texts in one cell: the text of both, no number
                cell.frame.value = QVariant();
                cell.frame.rect |= f.rect;
                continue;
            }
            // A new cell first covers only its own column.
            taken.insert({row, column}, grid.cells.size());
            grid.cells.append({row, column, column, f});
        }
        // Runs only after every text of the page is placed, so taken is complete. A cell spreads
        // over each next column that begins more than kCellSnapMm left of its right edge, and
        // stops at the first column already holding a text in the same row.
        for (qsizetype i = pageCells; i < grid.cells.size(); ++i) {
            GridCell &cell = grid.cells[i];
            while (cell.lastColumn + 1 < columns.size() && columns[cell.lastColumn + 1] < cell.frame.rect.right() - kCellSnapMm &&
                   !taken.contains({cell.row, cell.lastColumn + 1}))
                ++cell.lastColumn;
        }
        // A picture belongs to the cell whose row and column hold its top left corner. The offset
        // is measured from that cell's edges and can be slightly negative, down to the snap
        // distance, when the picture starts just short of an edge.
        for (const PictureItem *pic : pictures) {
            const QRectF area = pictureArea(*pic);
            const int row = indexOf(rows, area.top()), column = indexOf(columns, area.left());
            grid.pictures.append({firstRow + row, column, QPointF(area.left() - columns[column], area.top() - rows[row]), pic});
        }
        // The rules take the page's own row tops with firstRow, and the shared columns.
        addPageRules(grid, page, rows, columns, firstRow);
        firstRow += int(rows.size());
    }
    return grid;
}

double spreadsheetColumnWidth(double mm)
{
    const double pixels = mm / 25.4 * 96;
    return pixels >= 12 ? (pixels - 5) / 7 : pixels / 12;
}

// Without the five pixels taken off: 30 mm gives 16.20.
double spreadsheetStoredColumnWidth(double mm)
{
    return mm / 25.4 * 96 / 7;
}

// 25.4 mm are 72 points: 5 mm give 14.17.
double spreadsheetRowHeight(double mm)
{
    return mm * 72 / 25.4;
}

int spreadsheetPrintScale(const CellGrid &grid)
{
    // Excel draws a column of w characters 7 w + 5 pixels wide, which the widths are made for;
    // LibreOffice about 5 % wider (it takes a character of the default font as 7.33 pixels).
    double width = 0;
    // Turns each width back into Excel's pixels, using the inverse of spreadsheetColumnWidth for
    // both its ranges.
    for (double mm : grid.columnWidthsMm) {
        const double w = spreadsheetColumnWidth(mm);
        width += w >= 1 ? 7 * w + 5 : 12 * w;
    }
    // Widens by LibreOffice's character width and converts the pixels at 96 dpi back to
    // millimetres.
    width = width * 7.33 / 7 / 96 * 25.4;
    // The rows of the tallest page.
    double height = 0;
    // Pages are split at pageStartRows; p runs one past its size so the last page counts, and with
    // no breaks the whole grid is one page.
    for (qsizetype p = 0; p <= grid.pageStartRows.size(); ++p) {
        const int first = p == 0 ? 0 : grid.pageStartRows[p - 1];
        const int end = p < grid.pageStartRows.size() ? grid.pageStartRows[p] : int(grid.rowHeightsMm.size());
        height = std::max(height, std::accumulate(grid.rowHeightsMm.cbegin() + first, grid.rowHeightsMm.cbegin() + end, 0.0));
    }
    const QMarginsF &m = grid.marginsMm;
    // The tighter of the two directions decides; max with 1 keeps an empty grid from dividing by
    // zero. A printable width of 190 mm for 250 mm of columns gives 0.76 and a scale of int(97 ×
    // 0.76) = 73. Room above about 1.03 clamps to 100, and margins larger than the paper give 100.
    const double room = std::min((grid.paperMm.width() - m.left() - m.right()) / std::max(width, 1.0),
                                 (grid.paperMm.height() - m.top() - m.bottom()) / std::max(height, 1.0));
    // A little to spare: the programs round widths to whole pixels.
    return room <= 0 ? 100 : std::clamp(int(97 * room), 10, 100);
}

int spreadsheetPaper(const QSizeF &mm)
{
    // Sorting the sides ignores orientation; each side may differ by less than 2 mm.
    const QSizeF portrait(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height()));
    const auto near = [&](double w, double h) { return std::abs(portrait.width() - w) < 2 && std::abs(portrait.height() - h) < 2; };
    return near(210, 297) ? 9 : near(215.9, 279.4) ? 1 : near(148, 210) ? 11 : 0;
}

// Only a format made of literal characters, "%%" and exactly one %W.P placeholder with lower-case
// n, f, g or d is translated; the width W is dropped, and a missing P means two decimals. Each
// literal character is quoted on its own, so "%2.2n €" gives #,##0.00" ""€". Any other
// placeholder, a lone "%", a second number placeholder or no placeholder at all gives an empty
// text.
QString spreadsheetFormat(const QVariant &value, const QString &format)
{
    if (!isNumber(value))
        return {};
    static const QRegularExpression part(R"(%(\d*)(?:\.(\d+))?([nfgd])|%%|[^%])");
    QString out;
    qsizetype at = 0;
    bool number = false;
    for (auto it = part.globalMatch(format); it.hasNext();) {
        const auto m = it.next();
        // A part the pattern cannot match leaves a gap between matches and refuses the whole
        // format; a gap at the end is caught by the last check instead.
        if (m.capturedStart() != at)
            return {};
        at = m.capturedEnd();
        const QString kind = m.captured(3);
        if (kind.isEmpty()) {
            out += m.captured() == "%%" ? QString("\\%") : "\"" + m.captured() + "\"";
            continue;
        }
        if (number)
            return {};
        number = true;
        const int places = m.captured(2).isEmpty() ? 2 : m.captured(2).toInt();
        const QString decimals = places > 0 ? "." + QString(places, '0') : QString();
        if (kind == "n")
            out += "#,##0" + decimals;
        else if (kind == "f")
            out += "0" + decimals;
        else if (kind == "d")
            out += "0";
        else
            out += "General";
    }
    // An empty format matches nothing, so it is checked here, before the empty result of the loop
    // would refuse it.
    if (format.isEmpty())
        return "General";
    return number && at == format.size() ? out : QString();
}

QString sheetName(const QString &reportName)
{
    QString name = reportName;
    for (QChar &c : name)
        if (QString(":\\/?*[]").contains(c))
            c = '_';
    name = name.left(31).trimmed();
    return name.isEmpty() ? QString("Tabelle1") : name;
}

} // namespace report
